#pragma once
// The about box: the program's title, its notice and a link to its help page.
// A click almost anywhere or any character key but Tab closes it; the link
// picture and the link text open the page and leave the box open, and so do
// Enter and Space on the link, which Tab reaches. A click is a press and a
// release on the same part of the box.

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QFontMetrics;
class QLabel;
class PictureView;
class BevelPanel;

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *owner);

    void ShowTitle(QObject *Sender);
    void BoxClicked(QObject *Sender);
    void KeyPressed(QObject *Sender, QChar &Key);
    void OpenHelpPage(QObject *Sender);

    // `path` in lines no wider than `width` (where a folder's name alone is
    // not wider), each broken after a slash.
    static QStringList PathLines(const QString &path, const QFontMetrics &metrics, int width);

    BevelPanel *Frame = nullptr;
    QLabel *ProgramPicture = nullptr;
    QLabel *Title = nullptr;
    QLabel *HelpLinkPicture = nullptr;
    QLabel *RightsLabel = nullptr;
    QLabel *Comments = nullptr;
    QLabel *HelpPageLabel = nullptr;
    QLabel *HelpPageLink = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The part of the box the left button went down on, until it comes up.
    QPointer<QWidget> m_pressed;
};
