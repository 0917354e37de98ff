#pragma once

#include "platform/Container.h"

namespace talvani {

class ClassMusicLoad : public platform::Container {
public:
    ClassMusicLoad();
    void Destroy();
};

}
