#include "platform/gui/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The scheme's colours by index, taken from the application palette; the
// desktop itself (index 1) has no palette role and is the classic teal.
QColor systemColor(int index)
{
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 1: return QColor(0, 128, 128);
    case 5: return palette.color(QPalette::Base);            // window background
    case 6: return palette.color(QPalette::Mid);             // window frame
    case 8: return palette.color(QPalette::Text);            // window text
    case 9: return palette.color(QPalette::HighlightedText); // caption text
    case 13: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case 15: return palette.color(QPalette::Button);         // button face
    case 16: return palette.color(QPalette::Dark);           // button shadow
    case 17: return palette.color(QPalette::PlaceholderText);// grey text
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);          // button highlight
    case 23: return palette.color(QPalette::ToolTipText);
    case 24: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Window);
    }
}

} // namespace

QColor DesktopColor()
{
    return systemColor(DesktopColorNumber & 0xFF);
}

QColor ColorOfNumber(std::int32_t number)
{
    const auto value = std::uint32_t(number);
    if (value & 0x80000000u)
        return systemColor(int(value & 0xFFu));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::int32_t NumberOfColor(const QColor &color)
{
    if (color.rgb() == DesktopColor().rgb())
        return DesktopColorNumber;
    return std::int32_t(std::uint32_t(color.red()) | std::uint32_t(color.green()) << 8
                        | std::uint32_t(color.blue()) << 16);
}
