#pragma once
// The program's own pictures, drawn in code so that they stay sharp and need
// no files: the glyphs of the small buttons, the program icon and the about
// box's link picture.

#include <QIcon>
#include <QPixmap>

namespace Artwork {
QPixmap HelpGlyph();    // 16 x 16
QPixmap AboutGlyph();   // 16 x 16
QPixmap ExitGlyph();    // 16 x 16
QPixmap CloseGlyph();   // 16 x 16
QPixmap ProgramPicture(int size);
QIcon ProgramIcon();    // 16, 32, 48 and 256 pixels
QPixmap LinkPicture();  // 32 x 32, the web link of the about box
} // namespace Artwork
