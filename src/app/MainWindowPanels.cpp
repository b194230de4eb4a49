// The icon panels: placing icon images on the grid, captions and scroll
// ranges, clearing, the current panel and its highlight frame.

#include "app/MainWindow.h"

#include "platform/qt/Application.h"

#include <QLabel>
#include <QTimer>

TImage *TForm1::NewIconImage()
{
    auto *image = new TImage(this);
    image->hide();
    const IconId id = ++m_lastIconId;
    m_iconImages.emplace(id, image);
    m_iconIds.insert(image, id);
    return image;
}

void TForm1::FreeIconImage(TImage *Image)
{
    const IconId id = IconIdOf(Image);
    ExtractedPanel.Model.Release(id);
    LibraryPanel.Model.Release(id);
    m_iconImages.erase(id);
    m_iconIds.remove(Image);
    if (SelectedIcon == Image)
        SelectedIcon = nullptr;
    delete Image;
}

QList<TImage *> TForm1::IconImages() const
{
    QList<TImage *> images;
    images.reserve(qsizetype(m_iconImages.size()));
    for (const auto &[id, image] : m_iconImages)
        images.append(image);
    return images;
}

TImage *TForm1::IconImageOf(IconId id) const
{
    const auto found = m_iconImages.find(id);
    return found == m_iconImages.end() ? nullptr : found->second;
}

void TForm1::PlaceIcon(TImage *Image)
{
    TPanelState &panel = *CurrentPanel;
    const IconId id = IconIdOf(Image);
    // An icon belongs to one panel: the one it came from lets it go.
    (isExtracted(&panel) ? LibraryPanel : ExtractedPanel).Model.Release(id);
    const QPoint cell = panel.Model.Place(id, Image->size());
    panel.ScrollBox->PlaceChild(Image, cell.x(), cell.y());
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
    const QPoint cell = panel.Model.Place(IconIdOf(Image), Image->size());
    panel.ScrollBox->PlaceChild(Image, cell.x(), cell.y());
    Image->show();
    noteUndrawableIcon(Image->PictureIcon());
}

void TForm1::UpdatePanelCaption(TImage *Image, int Count)
{
    CurrentPanel->Model.UpdateCaption(Count, Image->height());
    showCaption(*CurrentPanel);
}

void TForm1::showCaption(const TPanelState &panel)
{
    QLabel *label = captionLabel(panel);
    label->setText(panel.Model.Caption());
    label->adjustSize();
    panel.ScrollBox->SetVertRange(panel.Model.ScrollRange());
}

void TForm1::endPlacements(TImage *last)
{
    if (last)
        UpdatePanelCaption(last, CurrentPanel->Model.IconCount());
}

void TForm1::noteUndrawableIcon(const TIcon &icon)
{
    // Taking the error decodes the record now and marks it reported, so
    // painting the icon later has nothing left to say.
    if (!icon.TakeDecodeError())
        return;
    if (m_undrawableIcons++ == 0) {
        m_firstUndrawableReason = icon.DecodeError().value_or(QString());
        QTimer::singleShot(0, this, Guarded(this, [this] { reportUndrawableIcons(); }));
    }
}

void TForm1::reportUndrawableIcons()
{
    if (m_undrawableIcons == 0)
        return;
    const QString text = m_undrawableIcons == 1
                             ? QStringLiteral("Icon image is not valid: %1").arg(m_firstUndrawableReason)
                             : QStringLiteral("Icon image is not valid: %1 icons cannot be drawn; the first: %2")
                                   .arg(m_undrawableIcons)
                                   .arg(m_firstUndrawableReason);
    m_undrawableIcons = 0;
    m_firstUndrawableReason.clear();
    if (TApplication *application = Application())
        application->HandleException(this, EInvalidGraphic(text));
}

void TForm1::ClearPanel()
{
    TPanelState &panel = *CurrentPanel;
    if (panel.Model.HasIcons()) {
        // Hidden icons go too; icons moved to the other panel are no longer
        // this panel's and stay.
        const std::vector<IconId> held = panel.Model.Clear();
        for (auto id = held.rbegin(); id != held.rend(); ++id)
            FreeIconImage(IconImageOf(*id));
        panel.ScrollBox->SetVertPosition(0);
        showCaption(panel);
        panel.Frame->hide();
        if (!isExtracted(&panel))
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
    panel->Frame->setVisible(panel->Model.HasIcons());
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
    if (!image || !CurrentPanel->Model.Holds(IconIdOf(image)))
        return;
    CurrentPanel->Frame->move(image->x() - FrameMargin, image->y() - FrameMargin);
}

void TForm1::Clearlibrary1Click(QObject *)
{
    ClearPanel();
}
