#pragma once
// One icon panel as the user sees it: a scrolling area that draws the icons in
// view from the panel's model, the raised highlight frame behind them, and
// the panel's background colour. It holds no icon of its own; the window
// tells it what changed and answers its mouse and key events.
//
// Positions given to and by the view are content positions (the panel
// scrolled to its top, its icons at 32 pixels) unless they say otherwise;
// the content is as tall as the range the window sets, as the design's scroll
// box was. A panel that draws its icons larger (its zoom) scales the whole
// grid, gaps and frame included, so the model's cells stay as they are.
//
// A find field can open over the icons: what is typed is handed to the
// window, which tells the model what to show.

#include "app/Controls.h"
#include "app/model/PanelModel.h"
#include "platform/gui/Colors.h"

#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <vector>

class IconDrawings;
class QLineEdit;
class QMenu;
class QRubberBand;

class IconPanelView : public QAbstractScrollArea {
    Q_OBJECT
public:
    IconPanelView(QWidget *parent, const QString &name, QRect bounds, const PanelModel &model,
                  IconDrawings &drawings);

    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    // The side of an icon as drawn, in points: 32 (the design's), 48, 64 or 96.
    int IconSide() const { return m_side; }
    void SetIconSide(int side);
    static constexpr int kIconSides[] = {32, 48, 64, 96};

    // The find field over the icons, and its text.
    void ShowFind();
    void CloseFind();
    bool FindShown() const;
    QLineEdit *FindField() const { return m_find; }

    int VertRange() const { return m_range; }
    void SetVertRange(int range);
    int VertPosition() const;
    // Clamped to the largest position the range allows.
    void SetVertPosition(int position);

    // The highlight frame: 39 x 39 pixels, standing 3 pixels outside the icon
    // it frames.
    QPoint FramePos() const { return m_framePos; }
    void MoveFrame(QPoint contentPos);
    bool FrameShown() const { return m_frameShown; }
    void ShowFrame(bool shown);
    static constexpr int kFrameSide = 39;

    // The keyboard's cursor: the icon it stands on (NoIcon: none), framed by
    // a focus rectangle while the panel has the focus.
    IconId Cursor() const { return m_cursor; }
    void SetCursor(IconId icon);
    // The icons drawn as selected.
    void SetSelection(std::vector<IconId> icons);
    bool IsSelected(IconId icon) const;

    // Scrolls the least that brings icon `icon` wholly into view.
    void ScrollTo(IconId icon);

    // The shown icon under `viewportPos`, or NoIcon.
    IconId IconAt(QPoint viewportPos) const;
    // Where icon `icon` stands in the viewport now (an empty rectangle for
    // an icon the panel does not hold).
    QRect IconRect(IconId icon) const;
    // Whether an icon or the highlight frame lies under `viewportPos`: a
    // dragged icon is not dropped there.
    bool RefusesDropAt(QPoint viewportPos) const;
    // Rows of icons that fit the visible area, for a page of the cursor.
    int VisibleRows() const;
    // Columns of icons that fit the view's width at the icons' side.
    int ColumnsThatFit() const;

    // The model changed: draw again.
    void IconsChanged() { viewport()->update(); }

    // The mouse moves over the background / over a shown icon; a button is
    // pressed on a shown icon (at `globalPos` on the screen); a context menu
    // is asked for from the keyboard; a key is pressed (true: handled).
    std::function<void(QPoint viewportPos)> OnBackgroundMouseMove;
    std::function<void(IconId icon)> OnIconMouseMove;
    std::function<void(IconId icon, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos)>
        OnIconMouseDown;
    // A left click without a modifier on an icon: pressed and let go without
    // moving the desktop's drag distance in between.
    std::function<void(IconId icon)> OnIconClicked;
    // A press on the background, and the rubber band drawn from it: the
    // band covers `contentRect`.
    std::function<void(Qt::KeyboardModifiers modifiers)> OnBackgroundMouseDown;
    std::function<void(QRect contentRect)> OnRubberBand;
    std::function<void()> OnKeyboardMenu;
    std::function<bool(QKeyEvent *event)> OnKey;
    std::function<void()> OnFocusIn;
    // The view's width changed; `columns` fit it now.
    std::function<void(int columns)> OnWidthChanged;
    // The keyboard's cursor moved to `icon` by a key;
    // the mouse left the icons' area.
    std::function<void(IconId icon)> OnCursorMoved;
    std::function<void()> OnMouseLeave;
    // Ctrl with the wheel: `steps` sizes larger (less than 0: smaller).
    std::function<void(int steps)> OnZoom;
    // The find's text changed (empty: the find ended).
    std::function<void(const QString &text)> OnFindChanged;
    // What an icon holds, for its tooltip.
    std::function<QString(IconId icon)> IconTooltip;
    // Opened by a right click on the background.
    QMenu *PopupMenu = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScrollBar();
    // Content positions (at 32 pixels) and lengths to what is drawn, and back.
    int drawn(int length) const { return length * m_side / CellSide; }
    QRect drawn(QRect content) const;
    QPoint toContent(QPoint viewportPos) const;
    void drawFrame(QPainter &painter, QRect frame) const;

    const PanelModel &m_model;
    IconDrawings &m_drawings;
    int m_side = CellSide;
    bool m_keyPressed = false; // a key press is being answered
    QLineEdit *m_find = nullptr;
    QColor m_color = DesktopColor();
    int m_range = 0;
    QPoint m_framePos{5, 5};
    bool m_frameShown = false;
    IconId m_cursor = NoIcon;
    // The last press was a right press on an icon, which opened its menu.
    bool m_pressOpenedMenu = false;
    // The icon a plain left press fell on, and where, until the button is
    // let go or the mouse moves away far enough to drag.
    IconId m_clickedIcon = NoIcon;
    QPoint m_clickedAt;
    std::vector<IconId> m_selection; // sorted
    // The rubber band and where it began, in content coordinates.
    QRubberBand *m_band = nullptr;
    std::optional<QPoint> m_bandOrigin;
};
