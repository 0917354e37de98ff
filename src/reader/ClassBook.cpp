#include "reader/ClassBook.h"

namespace talvani {

ClassBook::ClassBook(std::string name)
    : BookName(std::move(name))
{
}

void ClassBook::LoadBook() { }

void ClassBook::LoadImage() { }

}
