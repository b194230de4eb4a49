#include "app/Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap roundGlyph(const QColor &fill, const QString &letter)
{
    QPixmap pixmap = canvas(16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(150), 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return pixmap;
}

} // namespace

namespace Artwork {

QPixmap HelpGlyph() { return roundGlyph(QColor(30, 100, 200), QStringLiteral("?")); }

QPixmap AboutGlyph() { return roundGlyph(QColor(40, 140, 70), QStringLiteral("i")); }

QPixmap ExitGlyph()
{
    QPixmap pixmap = canvas(16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A door standing open with an arrow leaving through it.
    painter.setPen(QPen(QColor(90, 60, 30), 1));
    painter.setBrush(QColor(170, 120, 60));
    painter.drawRect(QRectF(2.5, 1.5, 7, 13));
    painter.setPen(QPen(QColor(180, 30, 30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(7, 8), QPointF(14, 8));
    painter.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(14, 8), QPointF(11, 11)}));
    return pixmap;
}

QPixmap CloseGlyph()
{
    QPixmap pixmap = canvas(16);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(160, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return pixmap;
}

QPixmap ProgramPicture(int size)
{
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    // A frame holding a grid of four small icons, one of them picked out.
    painter.setPen(QPen(QColor(40, 40, 60), 1.2));
    painter.setBrush(QColor(0, 128, 128));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
    const QColor tiles[] = {QColor(250, 200, 40), QColor(230, 70, 60), QColor(80, 170, 240),
                            QColor(120, 200, 90)};
    for (int i = 0; i < 4; ++i) {
        const QRectF cell(6 + (i % 2) * 11, 6 + (i / 2) * 11, 9, 9);
        painter.setPen(QPen(Qt::white, 0.8));
        painter.setBrush(tiles[i]);
        painter.drawRoundedRect(cell, 1.5, 1.5);
    }
    painter.setPen(QPen(Qt::white, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(15.5, 15.5, 12, 12), 2, 2);
    return pixmap;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 256})
        icon.addPixmap(ProgramPicture(size));
    return icon;
}

QPixmap LinkPicture()
{
    QPixmap pixmap = canvas(32);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A globe: the web address's picture.
    painter.setPen(QPen(QColor(20, 60, 140), 1.5));
    painter.setBrush(QColor(90, 160, 230));
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(10, 3, 12, 26));
    painter.drawLine(QPointF(16, 3), QPointF(16, 29));
    painter.drawLine(QPointF(3, 16), QPointF(29, 16));
    QPainterPath latitudes;
    latitudes.moveTo(5.5, 9.5);
    latitudes.quadTo(16, 12.5, 26.5, 9.5);
    latitudes.moveTo(5.5, 22.5);
    latitudes.quadTo(16, 19.5, 26.5, 22.5);
    painter.drawPath(latitudes);
    return pixmap;
}

} // namespace Artwork
