// What the window tells about damaged and missing files: the message first,
// as the class library words it, then a sentence naming the file and the icon
// and saying what is wrong, and the technical part behind the box's details
// button.

#include "support/TestMain.h"

#include "app/MainWindow.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"
#include "support/IconFixtures.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <cerrno>
#include <memory>

namespace {

using fixtures::CollectionFile;

QByteArray good(QRgb colour = qRgb(10, 120, 200))
{
    return fixtures::SolidRecord(colour, true);
}

// A record whose picture lies past its 766 bytes.
QByteArray cutShort()
{
    QByteArray record = good();
    fixtures::Put32(record, 18, 5000);
    return record;
}

// A record whose directory lists no picture.
QByteArray withoutPicture()
{
    QByteArray record = good();
    fixtures::Put16(record, 4, 0);
    return record;
}

// A record whose bitmap claims 3 bits per pixel, a depth no icon uses.
QByteArray unsupportedDepth()
{
    QByteArray record = good();
    fixtures::Put16(record, 22 + 14, 3);
    return record;
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;

    TForm1 &form() { return *m_form; }
    FakeMessageBox &boxes() { return FakeServices::current().messageBox; }
    QString path(const QString &name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        FakeServices::current().reset();
        m_dir = std::make_unique<QTemporaryDir>();
        Application()->SetExeName(path(QStringLiteral("pictaro")));
        Application()->Title = QStringLiteral("Pictaro 1.0");
        QVERIFY(fixtures::WriteFile(path(QStringLiteral("pictaro.INI")), "[Options]\n"));
        m_form = std::make_unique<TForm1>();
        m_form->FormActivate(m_form.get());
        m_form->show();
    }

    void cleanup()
    {
        m_form.reset();
        SetScreenCursor(crDefault);
    }

    // Each row: how the file reaches the window ("open": "Open collection
    // ...", "named": on the command line, "save": "Save collection ..." to
    // it), the file and its bytes (none: it does not exist), then the box:
    // its first line (%1 is the folder), the sentence under it, and a piece
    // of its details (empty: it has none).
    void messagesNameTheFileAndSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("details");

        const QString tooShort = QStringLiteral(
            "mylib.ics is not a whole collection: the file ends before the mark that closes every collection.");
        QTest::newRow("10-byte collection opened")
            << "open" << "mylib.ics" << QByteArray("0123456789") << "Stream read error" << tooShort
            << "13 bytes needed, the file holds 10";
        QTest::newRow("10-byte collection named on the command line")
            << "named" << "mylib.ics" << QByteArray("0123456789") << "Stream read error" << tooShort
            << "13 bytes needed, the file holds 10";
        QTest::newRow("empty collection file")
            << "open" << "mylib.ics" << QByteArray("") << "Stream read error" << tooShort
            << "the file holds 0";
        QTest::newRow("collection that is not there")
            << "open" << "gone.ics" << QByteArray() << "Cannot open file %1/gone.ics"
            << QStringLiteral("gone.ics cannot be opened: %1.").arg(SystemReason(ENOENT)) << "";
        QTest::newRow("collection without its end")
            << "open" << "notes.ics" << (good() + QByteArray("BEGIN:VCALENDAR"))
            << "notes.ics is not a whole collection: it does not end with the mark that closes every collection."
            << "" << "collection trailer";
        QTest::newRow("picture cut short")
            << "open" << "mylib.ics" << CollectionFile({good(), cutShort(), good(), good(), good()})
            << "Icon image is not valid" << "mylib.ics, icon 2 of 5: its picture is cut short."
            << "image of 744 bytes at 5000 runs past the end of 766 bytes (offset 18)";
        QTest::newRow("picture cut short, named on the command line")
            << "named" << "mylib.ics" << CollectionFile({cutShort(), good()}) << "Icon image is not valid"
            << "mylib.ics, icon 1 of 2: its picture is cut short." << "runs past the end";
        QTest::newRow("no picture")
            << "open" << "empty.ics" << CollectionFile({withoutPicture()}) << "Icon image is not valid"
            << "empty.ics, icon 1 of 1: it holds no picture." << "no image in its directory (offset 4)";
        QTest::newRow("picture of a form icons do not use")
            << "open" << "odd.ics" << CollectionFile({good(), good(), unsupportedDepth()})
            << "Icon image is not valid"
            << "odd.ics, icon 3 of 3: its picture is stored in a form that icons do not use."
            << "3 bits per pixel";
        QTest::newRow("several broken icons")
            << "open" << "many.ics" << CollectionFile({good(), cutShort(), withoutPicture(), cutShort()})
            << "Icon image is not valid"
            << "3 icons cannot be drawn. The first of them is many.ics, icon 2 of 4: its picture is cut short."
            << "runs past the end";
        QTest::newRow("saved into a folder that is not there")
            << "save" << "missing/out.ics" << QByteArray() << "Cannot create file %1/missing/out.ics"
            << QStringLiteral("out.ics was not saved: %1. Nothing on the disk was changed.").arg(SystemReason(ENOENT))
            << "";
    }

    void messagesNameTheFileAndSayWhatIsWrong()
    {
        QFETCH(QString, how);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstLine);
        QFETCH(QString, sentence);
        QFETCH(QString, details);

        const QString file = path(name);
        if (!bytes.isNull())
            QVERIFY(fixtures::WriteFile(file, bytes));
        auto &dialogs = FakeServices::current().fileDialog;
        if (how == "open") {
            dialogs.answers = {file};
            form().MenuItem("Openlibrary1")->trigger();
        } else if (how == "named") {
            form().OpenFiles({file});
        } else {
            TIcon icon;
            icon.LoadFromBytes(good());
            form().AppendIcon(icon);
            dialogs.answers = {file};
            form().MenuItem("Savelibraryas1")->trigger();
        }
        form().WaitForRuns();

        QCOMPARE(boxes().requests.size(), 1);
        const MessageBoxRequest &box = boxes().requests[0];
        QCOMPARE(box.firstLine(), firstLine.contains("%1") ? firstLine.arg(m_dir->path()) : firstLine);
        const QString expected = sentence.isEmpty() ? box.firstLine() : box.firstLine() + "\n\n" + sentence;
        QCOMPARE(box.text, expected);
        if (details.isEmpty())
            QVERIFY2(box.details.isEmpty(), qPrintable(box.details));
        else
            QVERIFY2(box.details.contains(details), qPrintable(box.details));
        // The sentence is for people: no offsets or byte counts in it.
        QVERIFY2(!box.text.contains("offset") && !box.text.contains("bytes"), qPrintable(box.text));
        QCOMPARE(ScreenCursor(), crDefault);
    }
};

PICTARO_GUI_TEST_MAIN(TestMessages)
#include "tst_messages.moc"
