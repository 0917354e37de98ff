#pragma once

#include "platform/Container.h"

#include <string>

namespace talvani {

// A loaded book folder and the screen that reads it page by page.
class ClassBook : public platform::Container {
public:
    explicit ClassBook(std::string BookName);
    void LoadBook();
    void LoadImage();

    std::string BookName;
};

}
