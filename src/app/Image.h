#pragma once
// An image control: a bitmap drawn at its place, stretched to the control's
// size when asked. The view panel shows the chosen icon through one.

#include <QImage>
#include <QWidget>

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr, const QString &name = QString());

    bool Stretch = false;     // the picture is scaled to the control's size
    bool Transparent = false; // the bitmap's bottom-left colour is not drawn

    // The bitmap to draw on; the first use makes it a white bitmap of the
    // control's size at that moment, which it keeps from then on.
    QImage &Canvas();
    // Call after drawing on Canvas() so the control shows it.
    void CanvasChanged() { update(); }
    // Replaces the bitmap by `canvas`, of any size.
    void SetCanvas(const QImage &canvas)
    {
        m_bitmap = canvas;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage m_bitmap;
};
