#pragma once
// The about box: the program's title, its notice and a link to its help page.
// A click almost anywhere or any character key closes it; the link picture and
// the link text open the page and leave the box open. A click is a press and a
// release on the same part of the box.

#include <QDialog>
#include <QPointer>

class QLabel;
class TImage;
class TPanel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *owner);

    void FormCreate(QObject *Sender);
    void FormClick(QObject *Sender);
    void FormKeyPress(QObject *Sender, QChar &Key);
    void Image2Click(QObject *Sender);

    TPanel *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Title = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *RightsLabel = nullptr;
    QLabel *Comments = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The part of the box the left button went down on, until it comes up.
    QPointer<QWidget> m_pressed;
};
