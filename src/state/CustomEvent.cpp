/*
 * Passes an event name to the stage, which dispatches it.
 */
#include "state/CustomEvent.h"

#include "platform/Runtime.h"

namespace talvani {

void CustomEvent::Broadcast(std::string const& type)
{
    platform::Runtime::get().stage().dispatch(type);
}

}
