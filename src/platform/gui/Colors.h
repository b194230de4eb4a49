#pragma once
// The settings file keeps colours as 32-bit numbers: 0x00BBGGRR for a colour
// given by its parts, 0x80000000 + n for colour n of the desktop's scheme.
// The program holds QColors and meets those numbers only there.

#include <QColor>
#include <cstdint>

// The panels' background until the user chooses one: the desktop's colour.
QColor DesktopColor();
// The number the settings file keeps the desktop's colour as.
constexpr std::int32_t DesktopColorNumber = std::int32_t(0x80000001u);

// A colour number as it shows now (a scheme's colour from the application's
// palette).
QColor ColorOfNumber(std::int32_t number);
// The number kept for `color`: the desktop's colour as the desktop's own
// number, any other by its parts.
std::int32_t NumberOfColor(const QColor &color);
