#pragma once
// An image control: a picture (an icon graphic or a bitmap) drawn at its place.
// Icon images on the panels are TImages tagged IconTag; the main window keeps
// the hidden Image1 and the view panel's ViewImage as bitmap canvases.

#include "app/Controls.h"
#include "icons/IconGraphic.h"

#include <QImage>
#include <QWidget>

#include <variant>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr, const QString &name = QString());

    int Tag = 0;
    bool AutoSize = false;   // the control takes its picture's size
    bool Stretch = false;    // the picture is scaled to the control's size
    bool Transparent = false; // a bitmap's bottom-left colour is not drawn

    // The picture's icon graphic; a picture holding anything else is replaced
    // by a new, empty icon graphic first.
    TIcon &PictureIcon();
    bool HoldsIcon() const { return std::holds_alternative<TIcon>(m_picture); }
    void SetIcon(const TIcon &icon);

    // The picture's bitmap to draw on; the first use makes it a bitmap of the
    // control's size at that moment, which it keeps from then on.
    QImage &Canvas();
    // Call after drawing on Canvas() so the control shows it.
    void CanvasChanged() { update(); }
    // Replaces the bitmap by `canvas`, of any size.
    void SetCanvas(const QImage &canvas)
    {
        m_picture = canvas;
        update();
    }
    bool HoldsBitmap() const { return std::holds_alternative<QImage>(m_picture); }

    // Sizes the control to its picture when AutoSize is set.
    void AdjustToPicture();

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QSize pictureSize() const;

    std::variant<std::monostate, TIcon, QImage> m_picture;
};
