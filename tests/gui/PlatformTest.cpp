// The Qt side of the platform layer: the dialog objects over the services'
// doubles, key translation, and how exceptions find the application's hook.

#include "platform/qt/Dialogs.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/Keys.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

// Taken from the range Qt reserves for applications, so no event that Qt itself sends to the
// object has this type.
const QEvent::Type Failing = QEvent::Type(QEvent::User + 1);

// Fails in its event function, as a widget's paint or mouse handler could.
class FailingObject : public QObject {
public:
    // Chooses which exception the next Failing event throws; set it before the event is delivered.
    bool abort = false;
    bool event(QEvent *event) override
    {
        // Events of other types take QObject's normal path, so the object fails only when a test
        // asks it to.
        if (event->type() != Failing)
            return QObject::event(event);
        if (abort)
            throw EAbort();
        // Built without arguments, it carries the text "Stream read error", which
        // exceptionsReachTheHook compares with.
        throw EReadError();
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot named without that ending. init and cleanup run around each row, not just once per
// function.
class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveDialogAddsTheDefaultExtension_data();
    void saveDialogAddsTheDefaultExtension();
    void dialogsPassTheirPropertiesAndKeepThemOnCancel();
    void theProposedNameFollowsTheFileType_data();
    void theProposedNameFollowsTheFileType();
    void dialogsOfferTheTypesNameAndTakeTheChosenType();
    void colorDialogTakesTheChosenColor();

    void qtMessageBoxShowsItsIconAndButtonsAndAnswersThePressedOne_data();
    void qtMessageBoxShowsItsIconAndButtonsAndAnswersThePressedOne();
    void qtMessageBoxKeepsDetailsBehindItsButton();
    void qtFileDialogTakesTheRequest();
    void qtFileDialogNameFollowsTheChosenType();

    void keysTranslate_data();
    void keysTranslate();

    void exceptionsReachTheHook_data();
    void exceptionsReachTheHook();

    void everyClipboardFormIsTheFullSizePicture();

    void helpShowsHereWhenTheDesktopsOpenerGivesUp_data();
    void helpShowsHereWhenTheDesktopsOpenerGivesUp();

private:
    // The texts the exception handler has received since the last init, in order of arrival.
    QStringList m_hookMessages;
};

void TestPlatform::init()
{
    // Tests look at requests[0] or expect exactly one request, so what an earlier row left in the
    // doubles has to be gone.
    FakeServices::current().reset();
    m_hookMessages.clear();
    PictaroApplication::setExceptionHandler([this](const Exception &error) { m_hookMessages << error.Message(); });
}

void TestPlatform::cleanup()
{
    // The handler captured `this`, so it must not stay installed longer than the test object
    // lives.
    PictaroApplication::setExceptionHandler(nullptr);
}

// `answer` is the name the dialog double returns, and `fileName` is what the dialog object must
// hold after exec.
void TestPlatform::saveDialogAddsTheDefaultExtension_data()
{
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("no extension") << "ics" << "/home/u/lib" << "/home/u/lib.ics";
    // A default may be given with its dot, and the result must still have just one: ".bmp" and
    // "pic" give "pic.bmp".
    QTest::newRow("dotted default") << ".bmp" << "/home/u/pic" << "/home/u/pic.bmp";
    QTest::newRow("own extension kept") << "ics" << "/home/u/lib.dat" << "/home/u/lib.dat";
    // Only a dot after the last slash marks an extension. The one in "v1.2" does not count, so
    // "icon" still gets ".ico".
    QTest::newRow("dot in the folder only") << "ico" << "/home/u/v1.2/icon" << "/home/u/v1.2/icon.ico";
    QTest::newRow("no default") << "" << "/home/u/lib" << "/home/u/lib";
}

void TestPlatform::saveDialogAddsTheDefaultExtension()
{
    QFETCH(QString, defaultExt);
    QFETCH(QString, answer);
    QFETCH(QString, fileName);

    FakeServices::current().fileDialog.answers = {answer};
    FileDialog dialog(FileDialog::Save);
    dialog.defaultSuffix = defaultExt;
    QVERIFY(dialog.exec());
    QCOMPARE(dialog.fileName, fileName);
}

void TestPlatform::dialogsPassTheirPropertiesAndKeepThemOnCancel()
{
    FakeFileDialog &files = FakeServices::current().fileDialog;
    FileDialog save(FileDialog::Save);
    save.title = QStringLiteral("Save collection");
    save.nameFilters = {QStringLiteral("Icon collections (*.ics)"), QStringLiteral("All files (*)")};
    save.defaultSuffix = QStringLiteral("ics");
    save.fileName = QStringLiteral("old.ics");
    save.directory = QStringLiteral("/home/u");
    save.options = FileDialogOption::ConfirmOverwrite | FileDialogOption::PathMustExist;
    files.answers = {QString()}; // cancel

    QVERIFY(!save.exec());
    // A cancelled exec returns false and leaves the old name in place, so callers must check the
    // result and not the name.
    QCOMPARE(save.fileName, QStringLiteral("old.ics"));
    QCOMPARE(files.requests.size(), 1);
    // This reference is used only until the next exec, which appends another request and may move
    // the list's elements.
    const FileDialogRequest &asked = files.requests.first();
    QCOMPARE(asked.kind, FileDialogRequest::Save);
    QCOMPARE(asked.title, save.title);
    QCOMPARE(asked.nameFilters, save.nameFilters);
    QCOMPARE(asked.defaultSuffix, QStringLiteral("ics"));
    // The name already fits the first filter, *.ics, so it is offered unchanged. A name of another
    // type would be altered, as dialogsOfferTheTypesNameAndTakeTheChosenType shows.
    QCOMPARE(asked.fileName, QStringLiteral("old.ics"));
    QCOMPARE(asked.directory, QStringLiteral("/home/u"));
    QCOMPARE(asked.options, FileDialogOption::ConfirmOverwrite | FileDialogOption::PathMustExist);

    FileDialog open(FileDialog::Open);
    QVERIFY(!open.exec()); // no answer scripted: cancelled
    QCOMPARE(files.requests.last().kind, FileDialogRequest::Open);
}

// Rows for FileNameForFilter, which swaps an extension that does not belong to the filter and
// otherwise leaves the name alone.
void TestPlatform::theProposedNameFollowsTheFileType_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("proposed");

    const QString icon = QStringLiteral("Icon (*.ico)");
    const QString bitmapOrIcon = QStringLiteral("Bitmap, Icon (*.bmp *.ico)");
    QTest::newRow("another type's name") << icon << "/home/u/t1.bmp" << "/home/u/t1.ico";
    // Extensions are compared without regard to case, and a match keeps the name as it was
    // written: ".ICO" is not rewritten to ".ico".
    QTest::newRow("one of the type's own") << bitmapOrIcon << "/home/u/t1.ICO" << "/home/u/t1.ICO";
    // "png" is in neither pattern, so the first one decides: *.bmp turns t1.png into t1.bmp.
    QTest::newRow("the first of the type's") << bitmapOrIcon << "t1.png" << "t1.bmp";
    // The pattern * accepts any name and offers no extension to put in place of the old one.
    QTest::newRow("any name") << "All files (*)" << "t1.png" << "t1.png";
    // Without brackets the whole filter is read as the list of patterns.
    QTest::newRow("patterns without a description") << "*.bmp *.ico" << "t1.png" << "t1.bmp";
    // The patterns are in the last pair of brackets; reading the first pair would yield "old
    // style".
    QTest::newRow("brackets in the description") << "Icon (old style) (*.ico)" << "t1.png" << "t1.ico";
    // Extensions are replaced here, not added. A bare name gets its extension after the dialog is
    // answered, from the default suffix.
    QTest::newRow("no extension") << icon << "/home/u/t1" << "/home/u/t1";
    QTest::newRow("dot in the folder only") << icon << "/home/u/v1.2/icon" << "/home/u/v1.2/icon";
    QTest::newRow("no filter") << "" << "t1.png" << "t1.png";
    QTest::newRow("no name") << icon << "" << "";
}

void TestPlatform::theProposedNameFollowsTheFileType()
{
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    QFETCH(QString, proposed);
    QCOMPARE(FileNameForFilter(fileName, filter), proposed);
}

void TestPlatform::dialogsOfferTheTypesNameAndTakeTheChosenType()
{
    FakeFileDialog &files = FakeServices::current().fileDialog;
    FileDialog save(FileDialog::Save);
    save.nameFilters = {QStringLiteral("Icon (*.ico)"), QStringLiteral("PNG picture (*.png)")};
    save.defaultSuffix = QStringLiteral("ico");
    save.fileName = QStringLiteral("/home/u/t1.bmp");

    // Offered as an icon; the user picks PNG and types a name without an
    // extension: it gets PNG's.
    files.answers = {QStringLiteral("/home/u/t2")};
    // Indexes into nameFilters count from 0, so 1 is the PNG type.
    files.chosenTypes = {1};
    QVERIFY(save.exec());
    // t1.bmp does not fit *.ico, the type at index 0, so exec adjusts the name before the service
    // sees it.
    QCOMPARE(files.requests[0].fileName, QStringLiteral("/home/u/t1.ico"));
    QCOMPARE(files.requests[0].filterIndex, 0);
    QCOMPARE(files.requests[0].defaultSuffix, QStringLiteral("ico"));
    // The suffix follows the type chosen in the dialog, not the defaultSuffix set above: t2
    // becomes t2.png although "ico" was the default.
    QCOMPARE(save.fileName, QStringLiteral("/home/u/t2.png"));
    QCOMPARE(save.filterIndex, 1);

    // Next time PNG is offered, under its own name; a cancel keeps both.
    QVERIFY(!save.exec());
    QCOMPARE(files.requests[1].fileName, QStringLiteral("/home/u/t2.png"));
    QCOMPARE(files.requests[1].filterIndex, 1);
    // The chosen type is remembered in filterIndex, and the suffix passed on follows it, so the
    // second request says "png" without the caller setting anything.
    QCOMPARE(files.requests[1].defaultSuffix, QStringLiteral("png"));
    QCOMPARE(save.filterIndex, 1);
}

void TestPlatform::colorDialogTakesTheChosenColor()
{
    FakeColorDialog &colors = FakeServices::current().colorDialog;
    const QColor purple(128, 0, 128), teal(0, 128, 128);
    // One answer is used up per exec: purple is a choice, and std::nullopt is a cancel.
    colors.answers = {purple, std::nullopt};
    ColorDialog dialog;
    dialog.color = teal;

    QVERIFY(dialog.exec());
    QCOMPARE(dialog.color, purple);
    QVERIFY(!dialog.exec());
    QCOMPARE(dialog.color, purple);
    // Each request records the colour the dialog opened with. The second opens with purple,
    // because the first choice had become the dialog's colour.
    QCOMPARE(colors.requests, (QList<QColor>{teal, purple}));
}

// The Qt services themselves: a window really opens here, so a queued call
// finds it and answers it as a user would.
template <typename Window, typename Answer>
static void answerWhenOpen(Answer answer)
{
    // Call this before the blocking call that opens the window: the timer fires in that call's own
    // event loop. `answer` is copied into the timer's function, but whatever it captured by
    // reference must live until the window has closed.
    QTimer::singleShot(0, qApp, [answer] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible()) {
                // Only the first visible window of the type is answered, so every further window
                // needs its own call of answerWhenOpen.
                answer(window);
                return;
            }
        QFAIL("no window to answer");
    });
}

void TestPlatform::everyClipboardFormIsTheFullSizePicture()
{
    // A 64 x 64 picture, half clear: the clear half is white in the forms
    // without transparency, and the PNG is handed out as it is.
    QImage large(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before the loops paint columns 0 to 31
    // blue and leave 32 to 63 transparent.
    large.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            large.setPixel(x, y, qRgba(0, 0, 200, 255));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(large.save(&buffer, "PNG"));
    // Differs from the PNG in both size and colour, so the checks can tell which of the two
    // pictures a clipboard form was made from.
    QImage small(32, 32, QImage::Format_RGB32);
    small.fill(Qt::red);

    // A null service selects the real Qt one, here and in the tests below; otherwise the double
    // would take the picture and the system clipboard would stay untouched.
    Services::setClipboard(nullptr);
    Services::clipboard().setImage(small, png);
    const QMimeData *content = QGuiApplication::clipboard()->mimeData();
    QVERIFY(content);
    // The image form has to come from the PNG: 64 x 64, not the 32 x 32 of the bitmap passed with
    // it.
    const QImage image = qvariant_cast<QImage>(content->imageData());
    QCOMPARE(image.size(), QSize(64, 64));
    QCOMPARE(image.pixel(10, 10), qRgb(0, 0, 200));
    // x = 50 lies in the transparent half, which must be flattened onto white, while x = 10 above
    // is in the blue half and keeps its colour.
    QCOMPARE(image.pixel(50, 10), qRgb(255, 255, 255));
    QCOMPARE(content->data(QStringLiteral("image/png")), png);

    // Without a PNG the bitmap is every form.
    Services::clipboard().setImage(small);
    // The clipboard's content was replaced, so mimeData() is asked again; the earlier `content`
    // pointer may no longer be valid.
    QCOMPARE(qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData()).size(), QSize(32, 32));
    Services::setClipboard(&FakeServices::current().clipboard);
}

// Enum values travel as int and are cast back in the test. `firstButton` is the button expected to
// be the default.
void TestPlatform::qtMessageBoxShowsItsIconAndButtonsAndAnswersThePressedOne_data()
{
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("pressed");
    QTest::addColumn<int>("firstButton");

    QTest::newRow("information, OK") << int(QMessageBox::Information) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                                     << int(QMessageBox::Ok);
    // No is pressed while Yes is the default, so a service that merely returned the default button
    // would fail this row.
    QTest::newRow("question, Yes No") << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No)
                                      << int(QMessageBox::No) << int(QMessageBox::Yes);
    QTest::newRow("question, Yes No Cancel")
        << int(QMessageBox::Question) << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
        << int(QMessageBox::Cancel) << int(QMessageBox::Yes);
    QTest::newRow("question, Save Discard Cancel")
        << int(QMessageBox::Question) << int(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
        << int(QMessageBox::Discard) << int(QMessageBox::Save);
    QTest::newRow("question, Retry Cancel") << int(QMessageBox::Question)
                                            << int(QMessageBox::Retry | QMessageBox::Cancel)
                                            << int(QMessageBox::Retry) << int(QMessageBox::Retry);
    // The default is Abort, the first of the three, although Ignore is the one pressed.
    QTest::newRow("question, Abort Retry Ignore")
        << int(QMessageBox::Question) << int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)
        << int(QMessageBox::Ignore) << int(QMessageBox::Abort);
    QTest::newRow("exclamation, OK") << int(QMessageBox::Warning) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                                     << int(QMessageBox::Ok);
    QTest::newRow("stop, OK") << int(QMessageBox::Critical) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                              << int(QMessageBox::Ok);
    QTest::newRow("no icon") << int(QMessageBox::NoIcon) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                             << int(QMessageBox::Ok);
}

void TestPlatform::qtMessageBoxShowsItsIconAndButtonsAndAnswersThePressedOne()
{
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, pressed);
    QFETCH(int, firstButton);

    Services::setMessageBox(nullptr);
    // No icon or button set has the value -1, so the comparisons fail if the box was never
    // answered.
    int shownIcon = -1;
    int shownButtons = -1;
    int defaultButton = -1;
    QString shownText;
    bool plainText = false;
    answerWhenOpen<QMessageBox>([&](QMessageBox *box) {
        shownIcon = box->icon();
        shownButtons = int(box->standardButtons());
        // defaultButton() gives a push button, and standardButton() turns it back into the enum
        // value that the row can be compared with.
        defaultButton = int(box->standardButton(box->defaultButton()));
        shownText = box->text();
        plainText = box->textFormat() == Qt::PlainText;
        // The click comes last because it ends the box; its properties are read while it is still
        // open.
        box->button(QMessageBox::StandardButton(pressed))->click();
    });
    const QMessageBox::StandardButton answer
        = Services::messageBox().show(nullptr, QStringLiteral("<b>50%</b>"), QStringLiteral("Title"),
                                      QMessageBox::Icon(icon), QMessageBox::StandardButtons(buttons));
    // The double goes back before the comparisons, since a failing QCOMPARE returns at once and
    // would leave the real message box to the tests that follow.
    Services::setMessageBox(&FakeServices::current().messageBox);

    QCOMPARE(int(answer), pressed);
    QCOMPARE(shownIcon, icon);
    QCOMPARE(shownButtons, buttons);
    QCOMPARE(defaultButton, firstButton);
    // Texts carry file names and exception messages: shown as they are.
    QCOMPARE(shownText, QStringLiteral("<b>50%</b>"));
    // text() returns the same string whether or not the tags are interpreted, so only the format
    // proves that "<b>" is shown literally.
    QVERIFY(plainText);
}

void TestPlatform::qtMessageBoxKeepsDetailsBehindItsButton()
{
    const QString text = QStringLiteral("Icon image is not valid\n\nx.ics, icon 2 of 5: its picture is cut short.");
    const QString details = QStringLiteral("icon record: image of 744 bytes at 5000 runs past the end (offset 18)");
    Services::setMessageBox(nullptr);
    // Collects from both boxes in turn: text and details of the first, then the details of the
    // second.
    QStringList shown;
    answerWhenOpen<QMessageBox>([&](QMessageBox *box) {
        shown << box->text() << box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    Services::messageBox().show(nullptr, text, QStringLiteral("Title"), QMessageBox::Critical, QMessageBox::Ok,
                                details);
    // The first answer was used up by the first box, so the second needs its own before show
    // blocks.
    answerWhenOpen<QMessageBox>([&](QMessageBox *box) {
        shown << box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    Services::messageBox().show(nullptr, QStringLiteral("No icons found !"), QStringLiteral("Title"),
                                QMessageBox::NoIcon, QMessageBox::Ok);
    Services::setMessageBox(&FakeServices::current().messageBox);

    // The last entry is empty: a box shown without the details argument must not carry over those
    // of the box before it.
    QCOMPARE(shown, QStringList({text, details, QString()}));
}

// A save request for the real file dialog, opening in `folder`.
static FileDialogRequest saveRequest(const QStringList &nameFilters, const QString &defaultSuffix,
                                     const QString &folder)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.nameFilters = nameFilters;
    request.defaultSuffix = defaultSuffix;
    request.directory = folder;
    return request;
}

// Runs `request` through Qt's own file dialog, answered by `answer`.
static bool runQtFileDialog(FileDialogRequest &request, const std::function<void(QFileDialog *)> &answer)
{
    // The order matters: the Qt service is selected, the answer is queued, and then run() blocks
    // until the dialog closes. It writes the chosen name and filter index back into `request`.
    Services::setFileDialog(nullptr);
    answerWhenOpen<QFileDialog>(answer);
    const bool confirmed = Services::fileDialog().run(nullptr, request);
    // Restored before returning, so a failed check in the caller cannot leave the real dialog in
    // place.
    Services::setFileDialog(&FakeServices::current().fileDialog);
    return confirmed;
}

void TestPlatform::qtFileDialogTakesTheRequest()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FileDialogRequest request = saveRequest(
        {QStringLiteral("Icon collections (*.ics)"), QStringLiteral("Icons and programs (*.ico *.exe)"),
         QStringLiteral("All files (*)")},
        QStringLiteral("ics"), dir.path());
    request.title = QStringLiteral("Save collection");
    // The temporary folder is new and holds no library.ics, so this option does not bring up a
    // question that nobody would answer.
    request.options = FileDialogOption::ConfirmOverwrite;

    QStringList filters;
    bool saving = false;
    QString suffix;
    const bool confirmed = runQtFileDialog(request, [&](QFileDialog *dialog) {
        filters = dialog->nameFilters();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        suffix = dialog->defaultSuffix();
        dialog->selectFile(dir.filePath(QStringLiteral("library")));
        // QFileDialog makes accept() protected, while in QDialog it is public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });

    QVERIFY(confirmed);
    QCOMPARE(filters, (QStringList{QStringLiteral("Icon collections (*.ics)"),
                                   QStringLiteral("Icons and programs (*.ico *.exe)"),
                                   QStringLiteral("All files (*)")}));
    QVERIFY(saving);
    QCOMPARE(suffix, QStringLiteral("ics"));
    // "library" was selected without an extension, and the suffix "ics" completes it.
    QCOMPARE(request.fileName, dir.filePath(QStringLiteral("library.ics")));
}

void TestPlatform::qtFileDialogNameFollowsTheChosenType()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FileDialogRequest request = saveRequest({QStringLiteral("Icon (*.ico)"), QStringLiteral("PNG picture (*.png)")},
                                            QStringLiteral("ico"), dir.path());
    request.fileName = QStringLiteral("t1.ico");

    QString proposed;
    const bool confirmed = runQtFileDialog(request, [&](QFileDialog *dialog) {
        // The user picks the second type in the dialog's type box.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        // A key press makes the box emit the signals of a user's choice, which setting the index
        // from code would not all do.
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentIndex(), 1);
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            proposed = name->text();
        // Comes after the proposed name was read, because selecting a file overwrites the name
        // field. "picture" must end as picture.png although the request's default was "ico".
        dialog->selectFile(QStringLiteral("picture"));
        static_cast<QDialog *>(dialog)->accept();
    });

    QVERIFY(confirmed);
    QCOMPARE(proposed, QStringLiteral("t1.png"));
    QCOMPARE(request.fileName, dir.filePath(QStringLiteral("picture.png")));
    QCOMPARE(request.filterIndex, 1);
}

// `text` is what the key event carries, and `character` is the expected code, with 0 for a key
// that types nothing.
void TestPlatform::keysTranslate_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("character");

    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "" << 0;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << "" << 0;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r" << 13;
    // Both Enter keys must give 13, although Qt has separate key codes for them.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << "\x1b" << 27;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << 9;
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "" << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "" << 0;
    // Synthetic events may carry a NUL as their text.
    QTest::newRow("Up, NUL text") << int(Qt::Key_Up) << 0 << QString(QChar()) << 0;
    // Qt::Key_A has the code of the capital letter, 65, but 97 is expected: the character comes
    // from the event's text and not from its key code.
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "a" << int('a');
    QTest::newRow("shift Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << "Z" << int('Z');
    QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << int('5');
    QTest::newRow("keypad digit") << int(Qt::Key_5) << int(Qt::KeypadModifier) << "5" << int('5');
    QTest::newRow("unknown") << int(Qt::Key_LaunchMail) << 0 << "" << 0;
}

void TestPlatform::keysTranslate()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, character);

    // The event is only built and read, never sent, so no widget or focus is needed.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(int(KeyCharOf(&event).unicode()), character);
}

void TestPlatform::exceptionsReachTheHook_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("abort");

    // Three routes, each with an error to be reported and with a silent abort, make six rows.
    for (const char *route : {"slot of a button click", "sent event", "posted event"}) {
        QTest::newRow(route) << route << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, silent abort").arg(QLatin1String(route)))) << route << true;
    }
}

void TestPlatform::exceptionsReachTheHook()
{
    QFETCH(QString, route);
    QFETCH(bool, abort);

    QPushButton button;
    FailingObject failing;
    failing.abort = abort;
    bool goesOn = false;

    if (route == QLatin1String("slot of a button click")) {
        // This slot is wrapped where it is connected. The two event routes below have no wrapper
        // of their own and reach FailingObject through the application's notify().
        connect(&button, &QPushButton::clicked, &button, CatchingExceptions([abort](bool) {
                    if (abort)
                        throw EAbort();
                    throw EReadError();
                }));
        button.show();
        // The click goes to a real window, so the test first waits until it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
    } else if (route == QLatin1String("sent event")) {
        QEvent event(Failing);
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack.
        QCoreApplication::sendEvent(&failing, &event);
    } else {
        // postEvent takes ownership and deletes the event after delivery, so it has to be created
        // with new.
        QCoreApplication::postEvent(&failing, new QEvent(Failing));
        // Delivers the queued event now, limited to this receiver and type, instead of waiting for
        // the event loop.
        QCoreApplication::sendPostedEvents(&failing, Failing);
    }
    // The application goes on with the next event.
    QTimer::singleShot(0, this, [&] { goesOn = true; });
    // Runs the event loop until the timer has fired, which shows that the exception did not end
    // event handling.
    QTRY_VERIFY(goesOn);

    if (abort) {
        QVERIFY(m_hookMessages.isEmpty());
    } else {
        // Exactly one entry: the error must reach the hook and must not be reported twice on its
        // way out.
        QCOMPARE(m_hookMessages, QStringList{QStringLiteral("Stream read error")});
    }
    // Nothing was reported past the hook either.
    QVERIFY(FakeServices::current().messageBox.requests.isEmpty());
}

PICTARO_GUI_TEST_MAIN(TestPlatform)
void TestPlatform::helpShowsHereWhenTheDesktopsOpenerGivesUp_data()
{
    QTest::addColumn<int>("openerStatus");
    QTest::addColumn<bool>("shownHere");
    // Status 3: the opener found no program for the page; 4: it started one
    // and that failed.
    QTest::newRow("no program for the page") << 3 << true;
    QTest::newRow("the program failed") << 4 << true;
    QTest::newRow("a browser shows it") << 0 << false;
}

void TestPlatform::helpShowsHereWhenTheDesktopsOpenerGivesUp()
{
    QFETCH(int, openerStatus);
    QFETCH(bool, shownHere);
    // The real help and desktop services over an opener that answers, a
    // moment after it started, with the status given.
    QTemporaryDir dir;
    // The space in the name is deliberate: if the path were split into words, the script's first
    // argument would be only part of it.
    const QString page = dir.filePath(QStringLiteral("help page.html"));
    QFile pageFile(page);
    QVERIFY(pageFile.open(QIODevice::WriteOnly));
    pageFile.write("<html><head><title>Pictaro help</title></head><body><p>Every command.</p></body></html>");
    pageFile.close();
    const QString opened = dir.filePath(QStringLiteral("opened"));
    QFile opener(dir.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    // The answer appears whole (moved into place), or the test could read
    // the file between its creation and its writing.
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\nsleep 0.2\nexit %2\n")
                     .arg(opened, QString::number(openerStatus))
                     .toUtf8());
    // Closing flushes the script to disk, and Linux refuses to execute a file that is still open
    // for writing.
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front so that its xdg-open is found first. The old path stays behind it
    // because the script itself needs mv and sleep.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
    Services::setHelp(nullptr);
    Services::setDesktop(nullptr);

    Services::help().show(page, 0);

    // show() returns while the opener is still running, so this check comes before any wait that
    // would let its exit be handled.
    QVERIFY(!HelpWindow::Current()); // nothing is decided before the opener answers
    // The file appears about 0.2 seconds before the script exits. It proves the opener was
    // started, not that its status is known, so the window needs a wait of its own.
    QTRY_VERIFY(QFile::exists(opened));
    QFile answer(opened);
    QVERIFY(answer.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(answer.readAll()), page); // one argument, spaces and all
    if (shownHere) {
        QTRY_VERIFY(HelpWindow::Current());
        // The QPointer becomes null when the window is destroyed, which lets the test check that
        // closing also deletes it.
        QPointer<HelpWindow> help = HelpWindow::Current();
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Pictaro help"));
        help->close();
        QTRY_VERIFY(!help);
    } else {
        // Nothing can be waited for here: the page is with the browser, and
        // the window must stay away once the opener has ended well.
        QTest::qWait(600);
        QVERIFY(!HelpWindow::Current());
    }
    // The temporary folder is removed when the test returns, so the search path must not go on
    // naming it.
    qputenv("PATH", path);
    Services::setHelp(&FakeServices::current().help);
    Services::setDesktop(&FakeServices::current().desktop);
}

#include "PlatformTest.moc"
