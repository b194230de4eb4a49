// The worker threads behind the file list's icons: files read once however
// often asked, the newest first, the oldest dropped beyond the bound, a
// folder's waiting files forgotten, budgets of time and of work that give a
// file up without holding up the others, and quitting that never waits for
// a file that is still being read.

#include "fileicons/FileIconReader.h"
#include "support/TestMain.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Holds the reads of the files it names until opened, or until a while has
// passed, so that a reader that waits for them fails the test instead of
// hanging it. Shared with the reads, which may outlive the test's reader.
class Gate {
public:
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_wake.notify_all();
    }
    bool isOpen()
    {
        std::lock_guard lock(m_mutex);
        return m_open;
    }
    // Waits until opened; false when it gave up waiting.
    bool pass()
    {
        std::unique_lock lock(m_mutex);
        return m_wake.wait_for(lock, 10s, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_open = false;
};

// What the fake reads do, and what they did.
struct Files {
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    QStringList held;   // these wait at the gate
    QStringList burned; // these burn processor time until the gate opens
    std::mutex mutex;
    QStringList read; // in the order the reads began
    std::atomic<bool> gaveUpWaiting = false;

    FileIconReader::Read makeRead()
    {
        return [this, gate = gate](const QString &path) {
            {
                std::lock_guard lock(mutex);
                read.append(path);
            }
            if (held.contains(path) && !gate->pass())
                gaveUpWaiting = true;
            if (burned.contains(path)) {
                const auto end = std::chrono::steady_clock::now() + 10s;
                while (!gate->isOpen() && std::chrono::steady_clock::now() < end) {
                }
            }
            FileIconReader::Found found;
            found.large = QImage(32, 32, QImage::Format_ARGB32);
            found.mimeType = path;
            return found;
        };
    }
    QStringList readSoFar()
    {
        std::lock_guard lock(mutex);
        return read;
    }
};

using Outcome = FileIconReader::Outcome;

// Collects every answer of `reader` as it comes.
struct Answers {
    QStringList paths;
    QList<Outcome> outcomes;

    explicit Answers(FileIconReader &reader)
    {
        QObject::connect(&reader, &FileIconReader::arrived, &reader, [this, &reader] {
            for (const FileIconReader::Answer &answer : reader.take()) {
                paths.append(answer.path);
                outcomes.append(answer.outcome);
            }
        });
    }
    Outcome of(const QString &path) const { return outcomes.value(paths.indexOf(path), Outcome(-1)); }
};

FileIconReader::Limits oneWorker()
{
    FileIconReader::Limits limits;
    limits.workers = 1;
    return limits;
}

} // namespace

class TestFileIconReader : public QObject {
    Q_OBJECT

private slots:
    void eachFileIsReadOnceNewestFirst();
    void theOldestWaitingAreDroppedBeyondTheBound();
    void aFoldersWaitingFilesAreForgotten();
    void aFileOverItsBudgetIsGivenUpWithoutHoldingUpOthers_data();
    void aFileOverItsBudgetIsGivenUpWithoutHoldingUpOthers();
    void quittingWaitsForNoFileAndReadsNoMore();
};

void TestFileIconReader::eachFileIsReadOnceNewestFirst()
{
    Files files;
    files.held = {"/f/first"};
    FileIconReader reader([&] { return files.makeRead(); }, oneWorker());
    Answers answers(reader);

    reader.request("/f/first");
    QTRY_COMPARE(files.readSoFar(), QStringList{"/f/first"});
    // While the one worker is held: three more, one of them asked twice, and
    // the file being read asked again.
    for (const char *path : {"/f/a", "/f/b", "/f/a", "/f/c", "/f/first"})
        reader.request(QString::fromLatin1(path));
    QVERIFY(reader.pending("/f/a"));
    files.gate->open();

    QTRY_COMPARE(answers.paths.size(), 4);
    QCOMPARE(files.readSoFar(), (QStringList{"/f/first", "/f/c", "/f/b", "/f/a"}));
    QCOMPARE(answers.paths, (QStringList{"/f/first", "/f/c", "/f/b", "/f/a"}));
    QVERIFY(answers.outcomes == QList<Outcome>(4, Outcome::Read));
    QVERIFY(!reader.pending("/f/a"));

    // Answered, a file is read again when asked again (the caller keeps what
    // it learnt for as long as it wants).
    reader.request("/f/a");
    QTRY_COMPARE(answers.paths.size(), 5);
    QCOMPARE(files.readSoFar().count("/f/a"), 2);
}

void TestFileIconReader::theOldestWaitingAreDroppedBeyondTheBound()
{
    Files files;
    files.held = {"/f/held"};
    FileIconReader::Limits limits = oneWorker();
    limits.waiting = 2;
    FileIconReader reader([&] { return files.makeRead(); }, limits);
    Answers answers(reader);

    reader.request("/f/held");
    QTRY_COMPARE(files.readSoFar().size(), 1);
    for (const char *path : {"/f/1", "/f/2", "/f/3", "/f/4"})
        reader.request(QString::fromLatin1(path));
    // The two oldest made room at once; asked again, one waits again.
    QTRY_COMPARE(answers.paths, (QStringList{"/f/1", "/f/2"}));
    QVERIFY(answers.outcomes == QList<Outcome>(2, Outcome::Dropped));
    QVERIFY(!reader.pending("/f/1"));
    reader.request("/f/1");
    QTRY_COMPARE(answers.of("/f/3"), Outcome::Dropped);

    files.gate->open();
    QTRY_COMPARE(answers.paths.size(), 6);
    QCOMPARE(files.readSoFar(), (QStringList{"/f/held", "/f/1", "/f/4"}));
}

void TestFileIconReader::aFoldersWaitingFilesAreForgotten()
{
    Files files;
    files.held = {"/f/held"};
    FileIconReader reader([&] { return files.makeRead(); }, oneWorker());
    Answers answers(reader);

    reader.request("/f/held");
    QTRY_COMPARE(files.readSoFar().size(), 1);
    for (const char *path : {"/f/a", "/f/sub/b", "/g/c", "/f2/d", "/f/e"})
        reader.request(QString::fromLatin1(path));

    QStringList dropped = reader.dropFolder("/f");
    dropped.sort();
    QCOMPARE(dropped, (QStringList{"/f/a", "/f/e"}));
    QVERIFY(!reader.pending("/f/a"));
    QVERIFY(reader.pending("/f/held")); // being read: it finishes

    files.gate->open();
    QTRY_COMPARE(answers.paths.size(), 4);
    QStringList read = files.readSoFar();
    read.sort();
    QCOMPARE(read, (QStringList{"/f/held", "/f/sub/b", "/f2/d", "/g/c"}));
}

void TestFileIconReader::aFileOverItsBudgetIsGivenUpWithoutHoldingUpOthers_data()
{
    QTest::addColumn<bool>("burns");
    QTest::newRow("out of time (waits on a disk)") << false;
    QTest::newRow("out of work (busy decoding)") << true;
}

void TestFileIconReader::aFileOverItsBudgetIsGivenUpWithoutHoldingUpOthers()
{
    QFETCH(bool, burns);
    Files files;
    (burns ? files.burned : files.held) = {"/f/hostile1", "/f/hostile2"};
    FileIconReader::Limits limits;
    limits.workers = 2;
    limits.stragglers = 2;
    // The budget that is to run out is short; the other cannot run out.
    limits.time = burns ? 60s : 200ms;
    limits.work = burns ? 200ms : 60s;
    FileIconReader reader([&] { return files.makeRead(); }, limits);
    Answers answers(reader);

    // Both workers take up a hostile file before the good ones are asked.
    reader.request("/f/hostile1");
    reader.request("/f/hostile2");
    QTRY_COMPARE(files.readSoFar().size(), 2);
    for (const char *path : {"/f/good1", "/f/good2", "/f/good3"})
        reader.request(QString::fromLatin1(path));

    // Both given up, and the good files read by the workers that took their
    // places. Processor time comes slowly on a loaded machine (and under the
    // sanitizers), so the wait is long; it ends as soon as the answers come.
    QTRY_COMPARE_WITH_TIMEOUT(answers.paths.size(), 5, 60000);
    QCOMPARE(answers.of("/f/hostile1"), Outcome::TooSlow);
    QCOMPARE(answers.of("/f/hostile2"), Outcome::TooSlow);
    for (const char *path : {"/f/good1", "/f/good2", "/f/good3"})
        QCOMPARE(answers.of(QString::fromLatin1(path)), Outcome::Read);
    QVERIFY(!reader.pending("/f/hostile1"));

    // What the stragglers find later is thrown away.
    files.gate->open();
    QTest::qWait(100);
    QCOMPARE(answers.paths.size(), 5);
    QVERIFY(!files.gaveUpWaiting);
}

void TestFileIconReader::quittingWaitsForNoFileAndReadsNoMore()
{
    Files files;
    files.held = {"/f/held"};
    const std::shared_ptr<Gate> gate = files.gate;
    {
        FileIconReader reader([&] { return files.makeRead(); }, oneWorker());
        reader.request("/f/held");
        QTRY_COMPARE(files.readSoFar().size(), 1);
        reader.request("/f/next");
        // Destroyed with its worker held: a reader that waited for it would
        // only go when the gate gives up.
    }
    QVERIFY(!files.gaveUpWaiting);
    gate->open();
    // The worker ends after its file and takes no other.
    QTest::qWait(100);
    QCOMPARE(files.readSoFar(), QStringList{"/f/held"});
}

PICTARO_GUI_TEST_MAIN(TestFileIconReader)
#include "FileIconReaderTest.moc"
