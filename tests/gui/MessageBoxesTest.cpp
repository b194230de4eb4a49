// The message box component: kinds with their icons and buttons, indexes, what a box does
// to the other forms while it is open, and the exception hooks it installs.

#include "messages/MessageBoxes.h"
#include "platform/gui/Cursor.h"
#include "support/TestMain.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

// Drives the component through ShowMsg and ShowBox against a fake box service, which records what
// would have appeared on screen and hands back answers primed by the test. Rows of data feed one
// checking method per subject; that method compares the recorded requests, the stored result and
// the messageShown signal. The later tests raise exceptions through the application's hook, since
// error boxes depend on that hook being swapped and put back in the right order. The hook, the
// screen cursor and the fake services are shared by the whole process, so the fixture resets them
// before a test and checks the hook again afterwards.
Q_DECLARE_METATYPE(MessageKind)

namespace {
// The caption that init() gives the component, so tests that select no other caption expect to
// find it in the recorded request.
const QString title = QStringLiteral("Pictaro 1.0");
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data supplies the rows for
// the slot of the same name, and init() and cleanup() surround every row, so no row sees the
// component of another.
class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void kindsShowTheirIconsAndButtons_data();
    void kindsShowTheirIconsAndButtons();
    void defaultKindIsChosenFromTheMessage_data();
    void defaultKindIsChosenFromTheMessage();
    void indexesSelectLinesOrTheProperties_data();
    void indexesSelectLinesOrTheProperties();
    void emptyTextShowsNothing_data();
    void emptyTextShowsNothing();
    void formatsArguments_data();
    void formatsArguments();
    void argumentsThatDoNotFitTouchNothing_data();
    void argumentsThatDoNotFitTouchNothing();
    void waitCursorTurnsIntoTheArrow();
    void onMessageReadsTheAnswer();
    void otherFormsAreHeldAndPutBack_data();
    void otherFormsAreHeldAndPutBack();

    void standingHandlerShowsMessagesUnformatted_data();
    void standingHandlerShowsMessagesUnformatted();
    void standingHandlerShowsTheExplanationAndDetails();
    void errorBoxEndsTheOperationSilently();
    void secondErrorBoxKeepsTheHookToGoBackTo();
    void hooksAreRestoredInReverseOrderOfCreation();
    void terminateEndsTheMessageLoopAfterTheHandler();

private:
    // Returns the fake itself by reference: answers and callbacks set through it act on the next
    // box, and its request list grows as boxes are shown.
    static FakeMessageBox &boxes() { return FakeServices::current().messageBox; }

    std::unique_ptr<QObject> m_owner;
    MessageBoxes *m_msg = nullptr; // owned by m_owner, as the main window owns Messages
};

// The order matters: the hook is cleared before the component is created, because the component
// remembers the hook it finds and puts that one back when destroyed. cleanup() relies on the
// remembered hook being null.
void MessageBoxesTest::init()
{
    FakeServices::current().reset();
    PictaroApplication::setExceptionHandler(nullptr);
    SetScreenCursor(ScreenCursorShape::Default);
    m_owner = std::make_unique<QObject>();
    m_msg = new MessageBoxes(m_owner.get());
    m_msg->BoxCaption = title;
}

void MessageBoxesTest::cleanup()
{
    // Deleting the owner deletes the component with it, so the raw pointer is cleared right after.
    // When a test has already reset the owner, this does nothing.
    m_owner.reset();
    m_msg = nullptr;
    // Destroying the component puts back the hook it found.
    QVERIFY(!PictaroApplication::exceptionHandler());
    SetScreenCursor(ScreenCursorShape::Default);
}

void MessageBoxesTest::kindsShowTheirIconsAndButtons_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<bool>("showIcons");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("answer");

    using B = QMessageBox;
    // A lone B::Ok is wrapped in StandardButtons because a row value must have exactly the type of
    // its column. Combinations made with | already have that type.
    QTest::newRow("information") << MessageKind::Information << true << B::Information << B::StandardButtons(B::Ok)
                                 << B::Ok;
    QTest::newRow("exclamation") << MessageKind::Exclamation << true << B::Warning << B::StandardButtons(B::Ok)
                                 << B::Ok;
    QTest::newRow("confirmation") << MessageKind::Confirmation << true << B::Question << (B::Yes | B::No) << B::No;
    QTest::newRow("selection") << MessageKind::Selection << true << B::Question << (B::Yes | B::No | B::Cancel)
                               << B::Cancel;
    QTest::newRow("retry") << MessageKind::Retry << true << B::Question << (B::Retry | B::Cancel) << B::Retry;
    QTest::newRow("ignore") << MessageKind::Ignore << true << B::Question << (B::Abort | B::Retry | B::Ignore)
                            << B::Ignore;
    QTest::newRow("stop") << MessageKind::Stop << true << B::Critical << B::StandardButtons(B::Ok) << B::Ok;
    // Without icons the buttons stay those of the kind: Stop still offers Ok, with NoIcon in place
    // of Critical.
    QTest::newRow("stop, no icons") << MessageKind::Stop << false << B::NoIcon << B::StandardButtons(B::Ok) << B::Ok;
    QTest::newRow("selection, no icons") << MessageKind::Selection << false << B::NoIcon
                                         << (B::Yes | B::No | B::Cancel) << B::Yes;
    QTest::newRow("ignore, no icons") << MessageKind::Ignore << false << B::NoIcon << (B::Abort | B::Retry | B::Ignore)
                                      << B::Abort;
}

void MessageBoxesTest::kindsShowTheirIconsAndButtons()
{
    QFETCH(MessageKind, kind);
    QFETCH(bool, showIcons);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::StandardButton, answer);

    m_msg->ShowIcons = showIcons;
    // The answer of the row is both primed here and expected back, so it shows that the user's
    // choice passes through unchanged; it says nothing about which button is preselected.
    boxes().answers = {answer};
    // Only MessageKind::Default looks at "?" and "!".
    QCOMPARE(m_msg->ShowMsg(kind, QStringLiteral("No icons found ! Really?")), answer);

    QCOMPARE(boxes().requests.size(), 1);
    // The reference points into the fake's list, so no further box may be shown while it is in
    // use.
    const MessageBoxRequest &box = boxes().requests.first();
    QCOMPARE(box.icon, icon);
    QCOMPARE(box.buttons, buttons);
    QCOMPARE(box.text, QStringLiteral("No icons found ! Really?"));
    QCOMPARE(box.caption, title);
    // ShowMsg leaves its text in BoxMessage, so a text passed as an argument replaces what the
    // property held before.
    QCOMPARE(m_msg->BoxMessage, box.text);
    QCOMPARE(m_msg->BoxResult(), answer);
}

void MessageBoxesTest::defaultKindIsChosenFromTheMessage_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");

    using B = QMessageBox;
    // The question mark wins when both signs occur: this text contains "?" and "!" and must give
    // Question with Yes and No, not Warning with Ok.
    QTest::newRow("question and exclamation") << QStringLiteral("Delete it? Sure!") << QVariantList() << B::Question
                                              << (B::Yes | B::No);
    QTest::newRow("exclamation") << QStringLiteral("Saved!") << QVariantList() << B::Warning
                                 << B::StandardButtons(B::Ok);
    QTest::newRow("neither") << QStringLiteral("Saved.") << QVariantList() << B::Information
                             << B::StandardButtons(B::Ok);
    // The kind follows the message as shown, arguments included.
    QTest::newRow("question from an argument") << QStringLiteral("Open %s") << QVariantList{QStringLiteral("what?")}
                                                << B::Question << (B::Yes | B::No);
}

void MessageBoxesTest::defaultKindIsChosenFromTheMessage()
{
    QFETCH(QString, pattern);
    QFETCH(QVariantList, args);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);

    m_msg->BoxMessage = pattern;
    // No is primed for the rows that offer just Ok as well. The fake returns it regardless of the
    // buttons, which lets one expectation serve every row.
    boxes().answers = {QMessageBox::No};
    // Index 0 for caption and message selects BoxCaption and BoxMessage, so the pattern set above
    // serves as the template for args.
    QCOMPARE(m_msg->ShowBox(MessageKind::Default, 0, 0, args), QMessageBox::No);
    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(boxes().requests.first().icon, icon);
    QCOMPARE(boxes().requests.first().buttons, buttons);
}

void MessageBoxesTest::indexesSelectLinesOrTheProperties_data()
{
    QTest::addColumn<int>("captionIndex");
    QTest::addColumn<int>("messageIndex");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    // Indexes count from one: message index 1 is "Message one" and 2 is "Message two".
    QTest::newRow("first lines") << 1 << 1 << "Caption one" << "Message one";
    QTest::newRow("last message line") << 1 << 2 << "Caption one" << "Message two";
    QTest::newRow("zero") << 0 << 0 << title << "Box message";
    QTest::newRow("negative") << -1 << -1 << title << "Box message";
    // There is one caption and there are two messages, so 2 and 3 lie just past the end. Out of
    // range is not an error; like zero and negative values it falls back to the properties.
    QTest::newRow("one past the end") << 2 << 3 << title << "Box message";
}

void MessageBoxesTest::indexesSelectLinesOrTheProperties()
{
    QFETCH(int, captionIndex);
    QFETCH(int, messageIndex);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    QStringList captions{QStringLiteral("Caption one")};
    m_msg->Captions = captions;
    captions.clear(); // the component keeps its own copy
    m_msg->Messages = {QStringLiteral("Message one"), QStringLiteral("Message two")};
    m_msg->BoxMessage = QStringLiteral("Box message");

    m_msg->ShowBox(MessageKind::Information, captionIndex, messageIndex);
    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(boxes().requests.first().caption, caption);
    QCOMPARE(boxes().requests.first().text, text);
}

void MessageBoxesTest::emptyTextShowsNothing_data()
{
    QTest::addColumn<MessageKind>("kind");
    QTest::newRow("information") << MessageKind::Information;
    QTest::newRow("error") << MessageKind::Error;
    QTest::newRow("terminate") << MessageKind::Terminate;
    QTest::newRow("default") << MessageKind::Default;
}

void MessageBoxesTest::emptyTextShowsNothing()
{
    QFETCH(MessageKind, kind);

    boxes().answers = {QMessageBox::No};
    // One real box is shown first so that BoxResult holds No. The empty calls below must leave
    // that value alone, and this box is the single request counted at the end.
    m_msg->ShowMsg(MessageKind::Confirmation, QStringLiteral("Keep?"));
    // The spy and the hourglass come after the first box on purpose: that box emits the signal and
    // resets the cursor, which would spoil the checks for zero signals and an unchanged cursor.
    const QSignalSpy messages(m_msg, &MessageBoxes::messageShown);
    SetScreenCursor(ScreenCursorShape::HourGlass);

    // The call returns NoButton although BoxResult stays No, so callers must use the return value
    // to tell that nothing was shown. With Error the call also returns normally instead of
    // throwing.
    QCOMPARE(m_msg->ShowMsg(kind, QString()), QMessageBox::NoButton);
    // An empty line of Messages is as empty as an empty BoxMessage.
    m_msg->Messages = {QString()};
    QCOMPARE(m_msg->ShowBox(kind, 0, 1), QMessageBox::NoButton);

    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(m_msg->BoxResult(), QMessageBox::No);
    QCOMPARE(ScreenCursor(), ScreenCursorShape::HourGlass);
    QCOMPARE(messages.count(), 0);
}

void MessageBoxesTest::formatsArguments_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("text");

    QTest::newRow("string and number") << "File %s holds %d icons" << QVariantList{QStringLiteral("a.ico"), 3}
                                       << "File a.ico holds 3 icons";
    // %x accepts an unsigned value and writes upper-case digits without a prefix: 255 becomes FF.
    QTest::newRow("negative and hex") << "%d / %x" << QVariantList{-5, 255u} << "-5 / FF";
    // %% produces one percent sign and takes no argument, so 50 goes to %d and "it" to %s.
    QTest::newRow("percent") << "%d%% of %s" << QVariantList{50, QStringLiteral("it")} << "50% of it";
    // The cast comes before the shift because the result, 2 to the power of 40, does not fit a
    // 32-bit int. The row shows that formatting keeps the full 64-bit value.
    QTest::newRow("large") << "%d" << QVariantList{qint64(1) << 40} << "1099511627776";
    // Without arguments the template is shown as it is.
    QTest::newRow("no arguments") << "100% %d %s" << QVariantList() << "100% %d %s";
}

void MessageBoxesTest::formatsArguments()
{
    QFETCH(QString, pattern);
    QFETCH(QVariantList, args);
    QFETCH(QString, text);

    m_msg->Messages = {pattern};
    m_msg->ShowBox(MessageKind::Information, 0, 1, args);
    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(boxes().requests.first().text, text);
}

void MessageBoxesTest::argumentsThatDoNotFitTouchNothing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QVariantList>("args");

    QTest::newRow("too few") << "%s and %s" << QVariantList{QStringLiteral("one")};
    // Surplus arguments are refused just as missing ones are; the second string is not silently
    // dropped.
    QTest::newRow("too many") << "%s" << QVariantList{QStringLiteral("one"), QStringLiteral("two")};
    // Types are not converted in either direction: 1 is refused for %s, and in the next row the
    // string "1" is refused for %d.
    QTest::newRow("number for a string") << "%s" << QVariantList{1};
    QTest::newRow("string for a number") << "%d" << QVariantList{QStringLiteral("1")};
    QTest::newRow("unknown directive") << "%q" << QVariantList{1};
    // The argument fits %d, so the percent sign left at the end is the one thing that can make
    // this row fail.
    QTest::newRow("lone percent at the end") << "%d%" << QVariantList{1};
}

void MessageBoxesTest::argumentsThatDoNotFitTouchNothing()
{
    QFETCH(QString, pattern);
    QFETCH(QVariantList, args);

    // A visible, enabled form is what an open box would disable, so it reveals whether the call
    // got that far before failing.
    QWidget form;
    form.show();
    SetScreenCursor(ScreenCursorShape::HourGlass);
    const QSignalSpy messages(m_msg, &MessageBoxes::messageShown);
    m_msg->Messages = {pattern};

    // Error is the kind with the most to undo, since its box arms a one-shot handler and then
    // throws. The empty request list below shows that the exception came from formatting, before a
    // box was opened.
    QVERIFY_THROWS_EXCEPTION(Exception, m_msg->ShowBox(MessageKind::Error, 0, 1, args));
    QVERIFY(boxes().requests.isEmpty());
    QCOMPARE(ScreenCursor(), ScreenCursorShape::HourGlass);
    QVERIFY(form.isEnabled());
    QCOMPARE(messages.count(), 0);
    // No one-shot handler was armed: the hook still shows the next exception.
    PictaroApplication::handleException(EReadError());
    QCOMPARE(boxes().requests.size(), 1);
}

void MessageBoxesTest::waitCursorTurnsIntoTheArrow()
{
    SetScreenCursor(ScreenCursorShape::HourGlass);
    // Starts as the hourglass so that the comparison fails if the callback never runs.
    ScreenCursorShape during = ScreenCursorShape::HourGlass;
    boxes().whileOpen = [&](const MessageBoxRequest &) { during = ScreenCursor(); };
    m_msg->ShowMsg(MessageKind::Information, QStringLiteral("Done"));
    QCOMPARE(during, ScreenCursorShape::Default);
    // The hourglass does not come back after the box; code that continues with long work has to
    // set it again.
    QCOMPARE(ScreenCursor(), ScreenCursorShape::Default);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void MessageBoxesTest::onMessageReadsTheAnswer()
{
    QMessageBox::StandardButton seen = QMessageBox::NoButton;
    // The slot reads BoxResult while the signal is being emitted, so the component must store the
    // answer before it emits. Otherwise a listener would see the previous result.
    connect(m_msg, &MessageBoxes::messageShown, this, [&] { seen = m_msg->BoxResult(); });
    const QSignalSpy messages(m_msg, &MessageBoxes::messageShown);
    boxes().answers = {QMessageBox::No};
    QCOMPARE(m_msg->ShowMsg(MessageKind::Confirmation, QStringLiteral("Replace the file?")), QMessageBox::No);
    QCOMPARE(seen, QMessageBox::No);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().value<QMessageBox::StandardButton>(), QMessageBox::No);
}

void MessageBoxesTest::otherFormsAreHeldAndPutBack_data()
{
    QTest::addColumn<bool>("boxFails");
    QTest::newRow("box answers") << false;
    QTest::newRow("box fails") << true;
}

void MessageBoxesTest::otherFormsAreHeldAndPutBack()
{
    QFETCH(bool, boxFails);

    // A stay-on-top tool window, a form the program had disabled, and the
    // main form whose edit box has the focus.
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    QWidget disabledBefore;
    QWidget main;
    auto *edit = new QLineEdit(&main);
    // A second edit box gives the focus another place to land, so finding it on the first one
    // afterwards means something.
    new QLineEdit(&main);
    for (QWidget *form : {&onTop, &disabledBefore, &main}) {
        form->resize(200, 100);
    }
    onTop.move(300, 200);
    // This form must still be disabled at the end: the component has to put back the state it
    // found, not simply enable every form.
    disabledBefore.setEnabled(false);
    onTop.show();
    disabledBefore.show();
    main.show();
    main.activateWindow();
    // The focus widget is known to the application only once the window is active, so setting and
    // checking the focus must wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&main));
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);
    // Changing window flags in Qt hides the window and may move it. The position is kept to check
    // that dropping and restoring stay-on-top leaves the window visible and in place.
    const QPoint onTopPosition = onTop.pos();

    // A failing QVERIFY inside the callback returns from the callback alone. The flag is set after
    // those checks, so the test body can tell that they were all reached and passed.
    bool checkedDuringBox = false;
    boxes().whileOpen = [&](const MessageBoxRequest &) {
        QVERIFY(!main.isEnabled());
        QVERIFY(!onTop.isEnabled());
        QVERIFY(!disabledBefore.isEnabled());
        QVERIFY(!onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(onTop.isVisible());
        checkedDuringBox = true;
        // Thrown after the checks, while the forms are still held, to show that they are released
        // on the exception path too.
        if (boxFails)
            throw Exception(QStringLiteral("The box could not be shown"));
    };
    const QSignalSpy messages(m_msg, &MessageBoxes::messageShown);
    boxes().answers = {QMessageBox::Yes};

    if (boxFails)
        QVERIFY_THROWS_EXCEPTION(Exception, m_msg->ShowMsg(MessageKind::Confirmation, QStringLiteral("Go on?")));
    else
        QCOMPARE(m_msg->ShowMsg(MessageKind::Confirmation, QStringLiteral("Go on?")), QMessageBox::Yes);

    QVERIFY(checkedDuringBox);
    QVERIFY(main.isEnabled());
    QVERIFY(onTop.isEnabled());
    QVERIFY(!disabledBefore.isEnabled());
    QVERIFY(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(onTop.isVisible());
    QCOMPARE(onTop.pos(), onTopPosition);
    // Focus returns through window system events, so this check retries for a while instead of
    // looking once.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // A failed box leaves no answer behind and tells no one.
    QCOMPARE(m_msg->BoxResult(), boxFails ? QMessageBox::NoButton : QMessageBox::Yes);
    QCOMPARE(messages.count(), boxFails ? 0 : 1);
}

void MessageBoxesTest::standingHandlerShowsTheExplanationAndDetails()
{
    // Raised deep down with its details, told about the file further up, and
    // converted to the base class on its way to the hook: nothing is lost.
    const EReadError raised(Fault::FileTooShort, QStringLiteral("collection trailer: 13 bytes needed"));
    // The explanation follows the message after a blank line, and the details travel separately
    // into their own field. The percent sign in the file name must survive, so the text may not be
    // treated as a template.
    PictaroApplication::handleException(raised.Explained(QStringLiteral("100% x.ics is not whole.")));

    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(boxes().requests.first().text, QStringLiteral("Stream read error\n\n100% x.ics is not whole."));
    QCOMPARE(boxes().requests.first().details, QStringLiteral("collection trailer: 13 bytes needed"));
    QCOMPARE(boxes().requests.first().icon, QMessageBox::Critical);

    // A message without them shows as it did, with no details.
    PictaroApplication::handleException(EReadError());
    QCOMPARE(boxes().requests.last().text, QStringLiteral("Stream read error"));
    QVERIFY(boxes().requests.last().details.isEmpty());
}

void MessageBoxesTest::standingHandlerShowsMessagesUnformatted_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");

    QTest::newRow("percent signs") << "Cannot open file /tmp/100% %s %d.ico" << title;
    // An exception before the main window set the caption: an empty title.
    QTest::newRow("no caption yet") << "Stream read error" << QString();
}

void MessageBoxesTest::standingHandlerShowsMessagesUnformatted()
{
    QFETCH(QString, message);
    QFETCH(QString, caption);

    m_msg->BoxCaption = caption;
    PictaroApplication::handleException(Exception(message));

    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(boxes().requests.first().text, message);
    QCOMPARE(boxes().requests.first().caption, caption);
    QCOMPARE(boxes().requests.first().icon, QMessageBox::Critical);
    // The handler stores the raw message in BoxMessage, overwriting an earlier value, so a text
    // set there does not survive an exception shown by the hook.
    QCOMPARE(m_msg->BoxMessage, message);
}

void MessageBoxesTest::errorBoxEndsTheOperationSilently()
{
    bool wentOn = false;
    // The way a menu command runs: an exception leaving it goes to the hook.
    auto command = CatchingExceptions([&] {
        // ShowMsg shows the box and then throws, so the next line must not run. The exception
        // reaches the one-shot handler, which shows nothing, and the request count stays at one.
        m_msg->ShowMsg(MessageKind::Error, QStringLiteral("Collection is damaged"));
        wentOn = true;
    });
    command();

    QVERIFY(!wentOn);
    QCOMPARE(boxes().requests.size(), 1);
    QCOMPARE(boxes().requests.first().icon, QMessageBox::Critical);
    QCOMPARE(m_msg->BoxResult(), QMessageBox::Ok);

    // The one-shot handler has put the standing handler back.
    CatchingExceptions([] { throw EReadError(); })();
    QCOMPARE(boxes().requests.size(), 2);
    QCOMPARE(boxes().requests.last().text, QStringLiteral("Stream read error"));
    QCOMPARE(boxes().requests.last().icon, QMessageBox::Critical);
}

void MessageBoxesTest::secondErrorBoxKeepsTheHookToGoBackTo()
{
    // A caller catches the first EMsgError; a second error box follows
    // before any exception reached the hook.
    QVERIFY_THROWS_EXCEPTION(EMsgError, m_msg->ShowMsg(MessageKind::Error, QStringLiteral("First")));
    // The one-shot handler is still armed here. The second box must not take it for the hook to go
    // back to, or the standing handler would be lost and later exceptions would keep being
    // swallowed.
    QVERIFY_THROWS_EXCEPTION(EMsgError, m_msg->ShowMsg(MessageKind::Error, QStringLiteral("Second")));
    QCOMPARE(boxes().requests.size(), 2);

    // The next exception is swallowed, as the boxes already spoke ...
    PictaroApplication::handleException(EMsgError());
    QCOMPARE(boxes().requests.size(), 2);
    // ... and the one after it is shown again.
    PictaroApplication::handleException(EWriteError());
    QCOMPARE(boxes().requests.size(), 3);
    QCOMPARE(boxes().requests.last().text, QStringLiteral("Stream write error"));
}

void MessageBoxesTest::hooksAreRestoredInReverseOrderOfCreation()
{
    // Replace the fixture's component by a chain: a hook of the program's
    // own, then two components on top of it.
    m_owner.reset();
    QStringList reachedFirstHook;
    PictaroApplication::setExceptionHandler([&](const Exception &error) { reachedFirstHook << error.Message(); });
    auto first = std::make_unique<MessageBoxes>();
    first->BoxCaption = QStringLiteral("first");
    // Created last, it sits on top and remembers the hook of first. The components must therefore
    // be destroyed in the opposite order, so that each puts back a hook whose owner still exists.
    auto second = std::make_unique<MessageBoxes>();
    second->BoxCaption = QStringLiteral("second");

    const auto raise = [] { PictaroApplication::handleException(EReadError()); };
    // The three calls walk down the chain: second shows the first exception, first shows the next,
    // and the program's own hook receives the last. That gives two boxes and one entry in
    // reachedFirstHook.
    raise();
    second.reset();
    raise();
    first.reset();
    raise();

    QCOMPARE(boxes().requests.size(), 2);
    QCOMPARE(boxes().requests[0].caption, QStringLiteral("second"));
    QCOMPARE(boxes().requests[1].caption, QStringLiteral("first"));
    QCOMPARE(reachedFirstHook, QStringList{QStringLiteral("Stream read error")});
    // The hook refers to a local list, so it must be gone before this method returns; cleanup()
    // also expects none.
    PictaroApplication::setExceptionHandler(nullptr);
}

void MessageBoxesTest::terminateEndsTheMessageLoopAfterTheHandler()
{
    QMessageBox::StandardButton result = QMessageBox::NoButton;
    bool handlerFinished = false;
    // The zero timer makes the box open from inside the running loop, because a request to quit
    // has no effect before exec() has started.
    QTimer::singleShot(0, this, [&] {
        result = m_msg->ShowMsg(MessageKind::Terminate, QStringLiteral("Fatal error, the program ends"));
        // Reached because Terminate, unlike Error, returns to its caller with the answer. The loop
        // ends after this handler has finished.
        handlerFinished = true;
    });
    // Should the loop not end, this ends it and the checks below fail.
    bool watchdogFired = false;
    QTimer::singleShot(5000, this, [&] {
        watchdogFired = true;
        // Exit code 1 differs from the 0 expected of a normal end, so a loop stopped this way also
        // fails the comparison on exec().
        QCoreApplication::exit(1);
    });
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(!watchdogFired);
    QVERIFY(handlerFinished);
    QCOMPARE(result, QMessageBox::Ok);
    QCOMPARE(boxes().requests.size(), 1);
    // Terminate uses the Warning icon, while Error and the standing handler use Critical.
    QCOMPARE(boxes().requests.first().icon, QMessageBox::Warning);
}

// Supplies the program's main function. The moc file included after it is needed because the class
// with Q_OBJECT is declared in this source file and not in a header.
PICTARO_GUI_TEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
