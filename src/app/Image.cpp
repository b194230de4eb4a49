#include "app/Image.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    resize(105, 105);
    setMouseTracking(true);
    // Nothing is dropped on an image, even inside a panel that takes drops.
    ControlDrag::MakeRefusing(this);
}

TIcon &TImage::PictureIcon()
{
    if (!HoldsIcon())
        m_picture = TIcon();
    return std::get<TIcon>(m_picture);
}

void TImage::SetIcon(const TIcon &icon)
{
    m_picture = icon;
    AdjustToPicture();
    update();
}

QImage &TImage::Canvas()
{
    if (!HoldsBitmap()) {
        QImage bitmap(size(), QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        m_picture = bitmap;
    }
    return std::get<QImage>(m_picture);
}

QSize TImage::pictureSize() const
{
    if (const auto *icon = std::get_if<TIcon>(&m_picture))
        return QSize(icon->Width(), icon->Height());
    if (const auto *bitmap = std::get_if<QImage>(&m_picture))
        return bitmap->size();
    return QSize();
}

void TImage::AdjustToPicture()
{
    const QSize picture = pictureSize();
    if (AutoSize && picture.isValid())
        resize(picture);
}

void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (const auto *icon = std::get_if<TIcon>(&m_picture)) {
        // A record that cannot be decoded draws as nothing. Painting reports
        // nothing: the window counted the icon when it placed it and reports
        // such icons together, once per command.
        if (Stretch && size() != QSize(icon->Width(), icon->Height())) {
            QImage drawn(icon->Width(), icon->Height(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            QPainter inner(&drawn);
            icon->Draw(inner, QPoint(0, 0));
            inner.end();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), drawn);
        } else {
            icon->Draw(painter, QPoint(0, 0));
        }
        return;
    }
    if (const auto *bitmap = std::get_if<QImage>(&m_picture)) {
        QImage shown = *bitmap;
        if (Transparent && !shown.isNull()) {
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
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->position().toPoint());
    event->accept();
}

void TImage::mouseMoveEvent(QMouseEvent *event)
{
    ControlDrag::MouseMoved(this, event->globalPosition().toPoint(), event->buttons());
    if (OnMouseMove)
        OnMouseMove(this, event->position().toPoint());
    event->accept();
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    ControlDrag::Disarm();
    event->accept();
}

void TImage::contextMenuEvent(QContextMenuEvent *event)
{
    // A right press on an image opens the icon menu from its mouse-down handler;
    // the panel behind must not open it a second time.
    event->accept();
}
