#pragma once
// The program's own pictures, drawn in code so that they need no files and
// stay sharp on any screen: each is drawn again at every size a screen may
// ask for (from 1 to 4 device pixels to a point), not scaled from one bitmap.

#include <QIcon>
#include <QPixmap>

namespace Artwork {
QIcon HelpGlyph();   // 16 x 16 points
QIcon AboutGlyph();  // 16 x 16 points
QIcon ExitGlyph();   // 16 x 16 points
QIcon CloseGlyph();  // 16 x 16 points
QIcon ProgramIcon(); // 16 to 256 points
QPixmap ProgramPicture(int pixels); // the program icon drawn `pixels` square
QIcon LinkPicture(); // 32 x 32 points, the help link of the about box
} // namespace Artwork
