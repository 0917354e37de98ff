#pragma once

#include "platform/Container.h"

namespace talvani {

class ClassRatingForm : public platform::Container {
public:
    ClassRatingForm();
    void Destroy();
};

}
