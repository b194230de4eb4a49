// Commands on single icons and on whole panels: selecting, the icon menu,
// removing, moving to the library (also by drag and drop), the view panel and
// the background colours.

#include "app/MainWindow.h"

#include "app/IconPanelView.h"

#include "platform/qt/Dialogs.h"

#include <QAbstractButton>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// Sizes of the view panel's picture, by the item chosen.
constexpr int ViewSizes[] = {32, 24, 16, 64};

} // namespace

void TForm1::Image1MouseDown(IconPanelView *View, IconId Icon, Qt::MouseButton Button)
{
    if (View != CurrentPanel->View || !CurrentPanel->Model.Holds(Icon))
        return;
    SelectedIcon = Icon;
    View->SetCursor(Icon);
    if (CurrentPanel->Model.HasIcons() && Button == Qt::RightButton) {
        openIconMenuOn(Icon, QCursor::pos());
        return;
    }
    // Only icons of the extracted panel are dragged, and only once the mouse
    // has moved the desktop's drag distance with the button held; the icon's
    // picture follows the mouse.
    if (isExtracted(CurrentPanel))
        ControlDrag::Arm(View, QCursor::pos(), Drawings.Drawing(Icon, View->devicePixelRatioF()));
}

void TForm1::IconMenuPopup(QObject *)
{
    auto item = [this](const char *name) { return MenuItem(name); };
    const bool onIcon = PopupOnIcon;
    const bool hasIcons = CurrentPanel->Model.HasIcons();
    for (const char *name : {"View1", "Hide1", "Copytoclipboard1", "Saveas1", "SaveIconasBMP1", "N1"})
        item(name)->setVisible(onIcon);
    item("MoveIcontolibrary1")->setVisible(onIcon && isExtracted(CurrentPanel));

    // Where only the icon's 32 x 32 record is known, the commands that hand
    // it out offer no full-size form, and their hints say why.
    QString why;
    if (onIcon && !fullSizeSource(SelectedIcon))
        why = Icons.SourceOf(SelectedIcon).known()
                  ? tr("only at 32 x 32: its file changed since the icon was read")
                  : tr("only at 32 x 32: an icon read from a collection keeps no other size");
    for (const char *name : {"Copytoclipboard1", "Saveas1", "SaveIconasBMP1"}) {
        const QString hint = item(name)->property(OwnHint).toString();
        item(name)->setStatusTip(why.isEmpty() ? hint : tr("%1 (%2)", "a menu item's hint and why it says more").arg(hint, why));
    }
    for (const char *name : {"Addcollection1", "Savelibraryas1", "Clearlibrary1"})
        item(name)->setVisible(hasIcons);
}

void TForm1::Hide1Click(QObject *)
{
    if (!Icons.Holds(SelectedIcon))
        return;
    for (TPanelState *panel : {&ExtractedPanel, &LibraryPanel})
        if (panel->Model.Hide(SelectedIcon))
            panel->View->IconsChanged();
}

void TForm1::ScrollBox2DragOver(QObject *, QObject *Source, QPoint, bool &Accept)
{
    // Only icons are dragged inside the program, and only from the
    // extracted panel.
    Accept = qobject_cast<IconPanelView *>(Source) != nullptr;
}

void TForm1::ScrollBox2DragDrop(QObject *, QObject *, QPoint)
{
    if (!Icons.Holds(SelectedIcon) || refuseWhileRunning(LibraryPanel))
        return;
    CurrentPanel = &LibraryPanel;
    // Whatever fails below, commands go back to acting on the extracted panel.
    struct BackToExtracted {
        TForm1 *form;
        ~BackToExtracted() { form->CurrentPanel = &form->ExtractedPanel; }
    } restore{this};
    LibraryPanel.View->SetVertPosition(0);
    PlaceIcon(SelectedIcon);
    UpdatePanelCaption(LibraryPanel.Model.IconCount());
}

void TForm1::MoveIcontolibrary1Click(QObject *Sender)
{
    ScrollBox2DragDrop(Sender, ExtractedView, QPoint(0, 0));
}

void TForm1::View1Click(QObject *)
{
    m_viewedIcon = Icons.Holds(SelectedIcon) ? SelectedIcon : NoIcon;
    drawViewedIcon();
    Panel5->show();
}

void TForm1::drawViewedIcon()
{
    // The picture has as many pixels as the view has device pixels, so that
    // the larger sizes and a screen of scale 2 show the icon's own image of
    // that size where its file has one.
    const qreal ratio = ViewImage->devicePixelRatioF();
    const int side = ViewImage->width();
    const int pixels = qMax(1, qRound(side * ratio));
    QImage canvas(pixels, pixels, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (Icons.Holds(m_viewedIcon)) {
        QPainter painter(&canvas);
        painter.drawPixmap(QRect(0, 0, pixels, pixels), Drawings.Drawing(m_viewedIcon, ratio, side));
    }
    ViewImage->SetCanvas(canvas);
}

void TForm1::RadioGroup1Click(QObject *)
{
    const QList<QAbstractButton *> items = RadioGroup1->findChildren<QAbstractButton *>();
    for (int i = 0; i < items.size() && i < int(std::size(ViewSizes)); ++i)
        if (items[i]->isChecked())
            ViewImage->resize(ViewSizes[i], ViewSizes[i]);
    drawViewedIcon();
}

void TForm1::SpeedButton4Click(QObject *)
{
    Panel5->hide();
}

void TForm1::Setbackgroundcolor1Click(QObject *)
{
    ColorDialog1->Color = CurrentPanel->View->Color();
    if (ColorDialog1->Execute(this))
        CurrentPanel->View->SetColor(ColorDialog1->Color);
}

void TForm1::SetdefaultcolorClick(QObject *)
{
    CurrentPanel->View->SetColor(clBackground);
}

// ---------------------------------------------------------------- keyboard

bool TForm1::panelKey(TPanelState &panel, QKeyEvent *event)
{
    // Keys act on the panel that has the focus, whichever the mouse last
    // passed over.
    switchCurrentPanel(&panel);
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    IconId cursor = panel.View->Cursor();
    if (!panel.Model.Holds(cursor) || panel.Model.IsHidden(cursor))
        cursor = panel.Model.Holds(SelectedIcon) && !panel.Model.IsHidden(SelectedIcon) ? SelectedIcon : NoIcon;

    static const std::pair<int, CursorMove> moves[] = {
        {Qt::Key_Left, CursorMove::Left},         {Qt::Key_Right, CursorMove::Right},
        {Qt::Key_Up, CursorMove::Up},             {Qt::Key_Down, CursorMove::Down},
        {Qt::Key_PageUp, CursorMove::PageUp},     {Qt::Key_PageDown, CursorMove::PageDown},
        {Qt::Key_Home, CursorMove::First},        {Qt::Key_End, CursorMove::Last},
    };
    if (modifiers == Qt::NoModifier)
        for (const auto &[key, move] : moves)
            if (event->key() == key) {
                moveCursor(panel, panel.Model.Step(cursor, move, panel.View->VisibleRows()));
                return true;
            }

    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openMenuAtCursor(panel);
        return true;
    }
    if (cursor == NoIcon)
        return false;
    SelectedIcon = cursor;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        View1Click(MenuItem("View1"));
        return true;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        // The cursor goes on to the next icon, as a list's does.
        IconId next = panel.Model.Step(cursor, CursorMove::Right, 1);
        if (next == cursor)
            next = panel.Model.Step(cursor, CursorMove::Left, 1);
        Hide1Click(MenuItem("Hide1"));
        moveCursor(panel, next == cursor ? NoIcon : next);
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        Copytoclipboard1Click(MenuItem("Copytoclipboard1"));
        return true;
    }
    return false;
}

void TForm1::moveCursor(TPanelState &panel, IconId icon)
{
    panel.View->SetCursor(icon);
    if (icon == NoIcon)
        return;
    SelectedIcon = icon;
    panel.View->ScrollTo(icon);
    // The frame follows the cursor as it follows the mouse.
    Image1MouseMove(panel.View, icon);
    panel.View->ShowFrame(true);
}

void TForm1::openMenuAtCursor(TPanelState &panel)
{
    switchCurrentPanel(&panel);
    const IconId cursor = panel.View->Cursor();
    QWidget *area = panel.View->viewport();
    if (!panel.Model.Holds(cursor) || panel.Model.IsHidden(cursor)) {
        IconMenu->exec(area->mapToGlobal(QPoint(GridGap, GridGap)));
        return;
    }
    openIconMenuOn(cursor, area->mapToGlobal(panel.View->IconRect(cursor).center()));
}

void TForm1::openIconMenuOn(IconId icon, QPoint globalPos)
{
    SelectedIcon = icon;
    PopupOnIcon = true;
    struct ClearFlag {
        bool &flag;
        ~ClearFlag() { flag = false; }
    } clear{PopupOnIcon};
    IconMenu->exec(globalPos);
}
