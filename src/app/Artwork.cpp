/*
 * Paints small pictures with QPainter and hands them out as icons or a pixmap. Each picture is a
 * drawing function in its own square units, 16 or 32 to a side. RenderedAt runs it once on a clear
 * pixmap under a scale that maps those units to the wanted pixels, and Rendered repeats that for a
 * list of scales and gathers the bitmaps in one QIcon. No state is kept between calls, so each
 * call paints afresh.
 */
#include "app/Artwork.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using Drawing = std::function<void(QPainter &painter)>;

// `draw`, which paints a picture `side` units square, made into an icon with
// a bitmap for each scale a screen may have.
// `draw`, which paints a picture `side` units square, drawn `pixels` square.
QPixmap RenderedAt(int side, const Drawing &draw, int pixels)
{
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's contents are undefined, so without this the parts a drawing leaves bare would
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(qreal(pixels) / side, qreal(pixels) / side);
    draw(painter);
    return pixmap;
}

QIcon Rendered(int side, const Drawing &draw, std::initializer_list<qreal> scales = {1, 1.25, 1.5, 2, 3, 4})
{
    QIcon icon;
    // At side 16 the default scales give bitmaps of 16, 20, 24, 32, 48 and 64 pixels.
    for (const qreal scale : scales)
        icon.addPixmap(RenderedAt(side, draw, qRound(side * scale)));
    return icon;
}

QIcon RoundGlyph(const QColor &fill, const QString &letter)
{
    return Rendered(16, [=](QPainter &painter) {
            painter.setPen(QPen(fill.darker(150), 1));
            painter.setBrush(fill);
            // Half the 1-unit pen lies outside the ellipse, so the ring spans 1 to 15 and is not
            // cut off.
            painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
            QFont font = painter.font();
            // Counted in the picture's units, so the letter grows with the painter's scale.
            font.setPixelSize(11);
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, letter);
    });
}

} // namespace

namespace Artwork {

QIcon HelpGlyph() { return RoundGlyph(QColor(30, 100, 200), QStringLiteral("?")); }

QIcon AboutGlyph() { return RoundGlyph(QColor(40, 140, 70), QStringLiteral("i")); }

QIcon ExitGlyph()
{
    return Rendered(16, [](QPainter &painter) {
        // A door standing open with an arrow leaving through it.
        painter.setPen(QPen(QColor(90, 60, 30), 1));
        painter.setBrush(QColor(170, 120, 60));
        painter.drawRect(QRectF(2.5, 1.5, 7, 13));
        painter.setPen(QPen(QColor(180, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(7, 8), QPointF(14, 8));
        // A polyline is never filled, so the door's brush, still set, does not colour the
        // arrowhead.
        painter.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(14, 8), QPointF(11, 11)}));
    });
}

QIcon CloseGlyph()
{
    return Rendered(16, [](QPainter &painter) {
        painter.setPen(QPen(QColor(160, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    });
}

// The program icon: a frame holding a grid of four small icons, one of them
// picked out; 32 units square.
static void DrawProgram(QPainter &painter)
{
    painter.setPen(QPen(QColor(40, 40, 60), 1.2));
    painter.setBrush(QColor(0, 128, 128));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
    const QColor tiles[] = {QColor(250, 200, 40), QColor(230, 70, 60), QColor(80, 170, 240),
                            QColor(120, 200, 90)};
    for (int i = 0; i < 4; ++i) {
        // Column is i % 2 and row is i / 2: tile 3 starts at (17, 17) and ends at 26.
        const QRectF cell(6 + (i % 2) * 11, 6 + (i / 2) * 11, 9, 9);
        painter.setPen(QPen(Qt::white, 0.8));
        painter.setBrush(tiles[i]);
        painter.drawRoundedRect(cell, 1.5, 1.5);
    }
    painter.setPen(QPen(Qt::white, 1.4));
    // The outline encloses tile 3 with 1.5 units to spare; a brush left set would paint over it.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(15.5, 15.5, 12, 12), 2, 2);
}

QPixmap ProgramPicture(int pixels) { return RenderedAt(32, DrawProgram, pixels); }

QIcon ProgramIcon() { return Rendered(32, DrawProgram, {0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 8}); }

QIcon LinkPicture()
{
    return Rendered(32, [](QPainter &painter) {
        // A globe, the picture of a link.
        painter.setPen(QPen(QColor(20, 60, 140), 1.5));
        painter.setBrush(QColor(90, 160, 230));
        painter.drawEllipse(QRectF(3, 3, 26, 26));
        // The ellipse and the open curves below would otherwise be filled, hiding lines already
        // drawn.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(10, 3, 12, 26));
        painter.drawLine(QPointF(16, 3), QPointF(16, 29));
        painter.drawLine(QPointF(3, 16), QPointF(29, 16));
        QPainterPath latitudes;
        latitudes.moveTo(5.5, 9.5);
        // The curve reaches only halfway to its control point, so it passes y = 11 at the middle.
        latitudes.quadTo(16, 12.5, 26.5, 9.5);
        latitudes.moveTo(5.5, 22.5);
        latitudes.quadTo(16, 19.5, 26.5, 22.5);
        painter.drawPath(latitudes);
    });
}

} // namespace Artwork
