/*
 * Records what the program asks of the message box, file, colour and drag services and answers
 * from scripts held in the doubles. A box or dialog records its request, runs the callback, then
 * takes the next scripted answer, so a callback can still script the answer to the one that is
 * open. Installing an instance points the service registry at its members, and instances nest as a
 * stack.
 */
#include "support/FakeServices.h"

#include <QDrag>
#include <QMimeData>

namespace {

FakeServices *installedFakes = nullptr;

// Empty means the script is used up; each caller then supplies its own fallback.
template <typename T>
std::optional<T> takeFirst(QList<T> &answers)
{
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

} // namespace

QMessageBox::StandardButton FakeMessageBox::show(QWidget *owner, const QString &text, const QString &caption,
                                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                 const QString &details)
{
    requests.append({owner, text, caption, icon, buttons, details});
    // A copy: the callback may reassign whileOpen or open another box.
    if (const auto callback = whileOpen)
        callback(requests.constLast());
    return takeFirst(answers).value_or(FirstButton(buttons));
}

bool FakeFileDialog::run(QWidget *owner, FileDialogRequest &request)
{
    requests.append(request);
    if (const auto callback = whileOpen)
        callback(request);
    const QString answer = takeFirst(answers).value_or(QString());
    // Taken before the cancel check, so a cancelled dialog uses up its type too: with answers {"",
    // "b"} and types {1, 2}, the second dialog confirms "b" with type 2.
    const std::optional<int> type = takeFirst(chosenTypes);
    if (answer.isEmpty())
        return false;
    request.fileName = answer;
    if (type)
        request.filterIndex = *type;
    return true;
}

bool FakeColorDialog::run(QWidget *owner, QColor &color)
{
    requests.append(color);
    if (const auto callback = whileOpen)
        callback(color);
    // The outer optional is the script's, the inner one the answer's; a used-up script and a
    // scripted std::nullopt both end as a cancel.
    const std::optional<QColor> answer = takeFirst(answers).value_or(std::nullopt);
    if (!answer)
        return false;
    color = *answer;
    return true;
}

Qt::DropAction FakeDrag::exec(QDrag &drag, Qt::DropActions actions, Qt::DropAction defaultAction)
{
    Q_UNUSED(actions);
    Q_UNUSED(defaultAction);
    // A drag without data adds an empty list, so the count still grows by one per drag.
    requests.append(drag.mimeData() ? drag.mimeData()->formats() : QStringList());
    // Let go where nothing takes it, unless the test drops it somewhere.
    return whileOpen ? whileOpen(drag) : Qt::IgnoreAction;
}

FakeServices::FakeServices() : m_previous(installedFakes)
{
    installedFakes = this;
    Services::setMessageBox(&messageBox);
    Services::setFileDialog(&fileDialog);
    Services::setColorDialog(&colorDialog);
    Services::setHelp(&help);
    Services::setDesktop(&desktop);
    Services::setClipboard(&clipboard);
    Services::setDrag(&drag);
}

FakeServices::~FakeServices()
{
    // Instances must go in reverse order of creation, or this would reinstate one already
    // destroyed.
    installedFakes = m_previous;
    FakeServices *const previous = m_previous;
    Services::setMessageBox(previous ? &previous->messageBox : nullptr);
    Services::setFileDialog(previous ? &previous->fileDialog : nullptr);
    Services::setColorDialog(previous ? &previous->colorDialog : nullptr);
    Services::setHelp(previous ? &previous->help : nullptr);
    Services::setDesktop(previous ? &previous->desktop : nullptr);
    Services::setClipboard(previous ? &previous->clipboard : nullptr);
    Services::setDrag(previous ? &previous->drag : nullptr);
}

FakeServices &FakeServices::current()
{
    Q_ASSERT_X(installedFakes, "FakeServices::current", "no FakeServices installed");
    return *installedFakes;
}

void FakeServices::reset()
{
    // Assigned in place: the addresses registered by the constructor stay valid.
    messageBox = FakeMessageBox();
    fileDialog = FakeFileDialog();
    colorDialog = FakeColorDialog();
    help = FakeHelp();
    desktop = FakeDesktop();
    clipboard = FakeClipboard();
    drag = FakeDrag();
}
