#pragma once
// Files dragged in from a file manager, held over a control of the window
// and let go there.

#include "app/MainWindow.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace FileDrops {

struct DragAnswer {
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

inline QList<QUrl> urlsOf(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// A file manager's drag held over `target`, then let go when `drop` is set;
// the answer to the last event sent. A drop returns once the runs it
// started have ended.
inline DragAnswer drag(MainWindow &window, QWidget *target, const QList<QUrl> &urls, bool drop,
                       Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!drop || !enter.isAccepted())
        return {enter.isAccepted(), enter.dropAction()};
    QDropEvent dropped(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    const DragAnswer answer{dropped.isAccepted(), dropped.dropAction()};
    // The files are taken once the drop has been answered.
    QCoreApplication::processEvents();
    window.Runs().WaitForRuns();
    return answer;
}

} // namespace FileDrops
