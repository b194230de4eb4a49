#include "app/Image.h"

#include "app/Controls.h"

#include <QContextMenuEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    resize(105, 105);
    // Nothing is dropped on an image, even inside a panel that takes drops.
    ControlDrag::MakeRefusing(this);
}

QImage &PictureView::Canvas()
{
    if (m_bitmap.isNull()) {
        m_bitmap = QImage(size(), QImage::Format_RGB32);
        m_bitmap.fill(Qt::white);
    }
    return m_bitmap;
}

void PictureView::paintEvent(QPaintEvent *)
{
    if (m_bitmap.isNull())
        return;
    QPainter painter(this);
    QImage shown = m_bitmap;
    if (Transparent) {
        // The bottom-left pixel's colour is the bitmap's transparent colour.
        shown = shown.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = shown.pixel(0, shown.height() - 1);
        for (int y = 0; y < shown.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(shown.scanLine(y));
            for (int x = 0; x < shown.width(); ++x)
                if (row[x] == key)
                    row[x] = 0;
        }
    }
    if (Stretch)
        painter.drawImage(rect(), shown);
    else
        painter.drawImage(QPoint(0, 0), shown);
}

void PictureView::contextMenuEvent(QContextMenuEvent *event)
{
    // The view panel lies over the file browser, whose menu must not open
    // from a right click on the picture.
    event->accept();
}
