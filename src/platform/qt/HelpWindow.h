#pragma once
// The program's own window for its help page, for a desktop where no web
// browser can be started: the page with its pictures and links inside the
// page; a link that leads outside goes to the desktop, and one the desktop
// cannot open says so.

#include <QTextBrowser>

class HelpWindow : public QTextBrowser {
    Q_OBJECT
public:
    // Shows `file` in the help window, made on first use and raised after.
    static HelpWindow *ShowPage(const QString &file);
    // The help window, if one was made and is still open.
    static HelpWindow *Current();

private:
    HelpWindow();
    void followLink(const QUrl &link);
};
