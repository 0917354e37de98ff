#pragma once

#include "platform/Container.h"

namespace talvani {

class ClassGeneral : public platform::Container {
public:
    ClassGeneral();
    void Destroy();
};

}
