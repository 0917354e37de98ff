#include "platform/PhysicalSize.h"

#include "platform/Runtime.h"

namespace platform {

namespace {

// A device that reports no DPI is taken as the common baseline density.
constexpr double FallbackDpi = 160;

}

PhysicalSize::PhysicalSize(double dpi)
    : m_dpi(dpi > 0 ? dpi : FallbackDpi)
{
}

PhysicalSize PhysicalSize::OfDevice()
{
    return PhysicalSize(Runtime::get().device().dpi);
}

double PhysicalSize::pixels(double mm) const
{
    return mm / MmPerInch * m_dpi;
}

double PhysicalSize::millimetres(double px) const
{
    return px / m_dpi * MmPerInch;
}

}
