// The icon panels: placing icon images on the grid, captions and scroll
// ranges, clearing, the current panel and its highlight frame.

#include "app/MainWindow.h"

#include "platform/qt/Application.h"

#include <QLabel>

TImage *TForm1::NewIconImage()
{
    auto *image = new TImage(this);
    image->hide();
    m_iconImages.append(image);
    return image;
}

void TForm1::FreeIconImage(TImage *Image)
{
    m_iconImages.removeOne(Image);
    if (SelectedIcon == Image)
        SelectedIcon = nullptr;
    delete Image;
}

void TForm1::PlaceIcon(TImage *Image)
{
    TPanelState &panel = *CurrentPanel;
    const QPoint at = panel.Place(Image->size());
    panel.ScrollBox->PlaceChild(Image, at.x(), at.y());
}

void TForm1::AppendIcon(TImage *Image)
{
    TPanelState &panel = *CurrentPanel;
    Image->setParent(panel.ScrollBox->Content());
    Image->AutoSize = true;
    Image->AdjustToPicture();
    Image->Tag = IconTag;
    Image->OnMouseMove = [this](QObject *sender, QPoint at) { Image1MouseMove(sender, at); };
    Image->OnMouseDown = [this](QObject *sender, Qt::MouseButton button, QPoint at) {
        Image1MouseDown(sender, button, at);
    };
    const QPoint at = panel.Place(Image->size());
    panel.ScrollBox->PlaceChild(Image, at.x(), at.y());
    Image->show();
}

void TForm1::UpdatePanelCaption(TImage *Image, int Count)
{
    const bool extracted = isExtracted(CurrentPanel);
    (extracted ? Label1 : Label2)->setText(PanelCaption(extracted, Count));
    (extracted ? Label1 : Label2)->adjustSize();
    CurrentPanel->ScrollBox->SetVertRange(PanelScrollRange(Count, Image->height()));
}

void TForm1::ClearPanel()
{
    TPanelState &panel = *CurrentPanel;
    if (panel.HasIcons) {
        for (qsizetype i = m_iconImages.size() - 1; i >= 0; --i) {
            TImage *image = m_iconImages[i];
            if (image->Tag == IconTag && panel.ScrollBox->IsParentOf(image))
                FreeIconImage(image);
        }
        panel.ScrollBox->SetVertPosition(0);
        panel.ScrollBox->SetVertRange(0);
        panel.Frame->hide();
        static_cast<PanelGrid &>(panel).Reset();
        const bool extracted = isExtracted(&panel);
        (extracted ? Label1 : Label2)->setText(EmptyPanelCaption(extracted));
        (extracted ? Label1 : Label2)->adjustSize();
        if (!extracted)
            setWindowTitle(Application()->Title);
    }
    ResetFrame();
}

void TForm1::ResetFrame()
{
    CurrentPanel->ScrollBox->PlaceChild(CurrentPanel->Frame, FrameHome, FrameHome);
    CurrentPanel->Frame->lower();
}

void TForm1::switchCurrentPanel(TPanelState *panel)
{
    // Until the first activation binds the panels there is nothing to switch.
    if (CurrentPanel == panel || !panel->ScrollBox)
        return;
    CurrentPanel = panel;
    panel->Frame->setVisible(panel->HasIcons);
}

void TForm1::ScrollBox1MouseMove(QObject *, QPoint)
{
    switchCurrentPanel(&ExtractedPanel);
}

void TForm1::ScrollBox2MouseMove(QObject *, QPoint)
{
    switchCurrentPanel(&LibraryPanel);
}

void TForm1::Image1MouseMove(QObject *Sender, QPoint)
{
    auto *image = qobject_cast<TImage *>(Sender);
    if (!image || !CurrentPanel->ScrollBox || !CurrentPanel->ScrollBox->IsParentOf(image))
        return;
    CurrentPanel->Frame->move(image->x() - FrameMargin, image->y() - FrameMargin);
}

void TForm1::Clearlibrary1Click(QObject *)
{
    ClearPanel();
}
