#include "platform/Stage.h"

namespace platform {

Stage::Stage()
{
    setName("stage");
}

void Stage::resize(double width, double height, double fullWidth, double fullHeight)
{
    m_width = width;
    m_height = height;
    m_fullWidth = fullWidth;
    m_fullHeight = fullHeight;
    onResize.emit();
}

Subscription Stage::subscribe(std::string const& type, std::function<void()> handler)
{
    auto& signal = m_events[type];
    if (!signal)
        signal = std::make_unique<Signal<>>();
    return signal->subscribe(std::move(handler));
}

void Stage::dispatch(std::string const& type)
{
    auto it = m_events.find(type);
    if (it == m_events.end())
        return;
    it->second->emit();
}

}
