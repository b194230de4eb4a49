// Commands on single icons and on whole panels: selecting, the icon menu,
// removing, moving to the library (also by drag and drop), the view panel and
// the background colours.

#include "app/MainWindow.h"

#include "platform/qt/Dialogs.h"

#include <QAbstractButton>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace {

// Sizes of the view panel's picture, by the item chosen.
constexpr int ViewSizes[] = {32, 24, 16, 64};

} // namespace

void TForm1::Image1MouseDown(QObject *Sender, Qt::MouseButton Button, QPoint)
{
    auto *image = qobject_cast<TImage *>(Sender);
    if (!image || !CurrentPanel->Model.Holds(IconIdOf(image)))
        return;
    SelectedIcon = image;
    if (CurrentPanel->Model.HasIcons() && Button == Qt::RightButton) {
        if (image->HoldsIcon()) {
            const QPoint at = QCursor::pos();
            PopupOnIcon = true;
            struct ClearFlag {
                bool &flag;
                ~ClearFlag() { flag = false; }
            } clear{PopupOnIcon};
            IconMenu->exec(at);
        }
        return;
    }
    // Only icons of the extracted panel are dragged, and only once the mouse
    // has moved the desktop's drag distance with the button held.
    if (isExtracted(CurrentPanel))
        ControlDrag::Arm(image, QCursor::pos());
}

void TForm1::IconMenuPopup(QObject *)
{
    auto item = [this](const char *name) { return MenuItem(name); };
    const bool onIcon = PopupOnIcon;
    const bool hasIcons = CurrentPanel->Model.HasIcons();
    for (const char *name : {"View1", "Hide1", "Copytoclipboard1", "Saveas1", "SaveIconasBMP1", "N1"})
        item(name)->setVisible(onIcon);
    item("MoveIcontolibrary1")->setVisible(onIcon && isExtracted(CurrentPanel));
    for (const char *name : {"Addcollection1", "Savelibraryas1", "Clearlibrary1"})
        item(name)->setVisible(hasIcons);
}

void TForm1::Hide1Click(QObject *)
{
    if (!SelectedIcon)
        return;
    const IconId id = IconIdOf(SelectedIcon);
    if (!ExtractedPanel.Model.Hide(id))
        LibraryPanel.Model.Hide(id);
    SelectedIcon->hide();
}

void TForm1::ScrollBox2DragOver(QObject *, QObject *Source, QPoint, bool &Accept)
{
    Accept = qobject_cast<TImage *>(Source) != nullptr;
}

void TForm1::ScrollBox2DragDrop(QObject *, QObject *, QPoint)
{
    if (!SelectedIcon)
        return;
    CurrentPanel = &LibraryPanel;
    // Whatever fails below, commands go back to acting on the extracted panel.
    struct BackToExtracted {
        TForm1 *form;
        ~BackToExtracted() { form->CurrentPanel = &form->ExtractedPanel; }
    } restore{this};
    LibraryPanel.ScrollBox->SetVertPosition(0);
    SelectedIcon->hide();
    PlaceIcon(SelectedIcon);
    UpdatePanelCaption(SelectedIcon, LibraryPanel.Model.IconCount());
    SelectedIcon->show();
}

void TForm1::MoveIcontolibrary1Click(QObject *Sender)
{
    ScrollBox2DragDrop(Sender, SelectedIcon, QPoint(0, 0));
}

void TForm1::View1Click(QObject *)
{
    QImage &canvas = ViewImage->Canvas();
    canvas.fill(Qt::white);
    if (SelectedIcon) {
        const TIcon icon = SelectedIcon->PictureIcon();
        QPainter painter(&canvas);
        icon.Draw(painter, QPoint(0, 0));
    }
    ViewImage->CanvasChanged();
    Panel5->show();
}

void TForm1::RadioGroup1Click(QObject *)
{
    const QList<QAbstractButton *> items = RadioGroup1->findChildren<QAbstractButton *>();
    for (int i = 0; i < items.size() && i < int(std::size(ViewSizes)); ++i)
        if (items[i]->isChecked())
            ViewImage->resize(ViewSizes[i], ViewSizes[i]);
}

void TForm1::SpeedButton4Click(QObject *)
{
    Panel5->hide();
}

void TForm1::Setbackgroundcolor1Click(QObject *)
{
    ColorDialog1->Color = CurrentPanel->ScrollBox->Color();
    if (ColorDialog1->Execute(this))
        CurrentPanel->ScrollBox->SetColor(ColorDialog1->Color);
}

void TForm1::SetdefaultcolorClick(QObject *)
{
    CurrentPanel->ScrollBox->SetColor(clBackground);
}
