#pragma once
// Colour numbers stay 32-bit values everywhere (settings, dialogs, state):
// 0x00BBGGRR for a colour given by its parts, 0x80000000 + n for colour n of
// the desktop's scheme. They become a QColor only to paint.

#include <QColor>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBackground = TColor(0x80000001u); // the desktop colour
constexpr TColor clBtnFace = TColor(0x8000000Fu);
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clBlack = 0x00000000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clPurple = 0x00800080;

QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor &color);
