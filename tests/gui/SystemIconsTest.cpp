// The desktop icon service: a file's own first icon, the folder and drive
// icons, reading a file once until it changes, type names with their
// fallback, FIFOs that must never be opened, and names that are not UTF-8.

#include "icons/Collection.h"
#include "icons/qt/PictureImage.h"
#include "fileicons/SystemIcons.h"
#include "support/FakeVolumes.h"
#include "support/ResourceWriters.h"
#include "platform/FileNames.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray solidIco(QRgb colour)
{
    return fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 24, colour)}});
}

QRgb centre(const QIcon &icon, int side)
{
    const QImage image = icon.pixmap(side, side).toImage();
    return image.size() == QSize(side, side) ? image.pixel(side / 2, side / 2) : 0;
}

QImage picture(const QIcon &icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Asks for the icon of `path` and waits until the service has worked it out.
bool settle(DesktopSystemIcons &icons, const QString &path)
{
    icons.Icon(path, SystemIconSize::Small);
    return QTest::qWaitFor([&] { return !icons.Waiting(path); });
}

// Frees whoever blocks opening `fifos` for reading: when the work it guards
// has not finished after a while, it opens each FIFO's writing end (which
// lets a blocked reader's open return) and closes it again (so its reads see
// the end). A service that opens a FIFO then fails the test instead of
// hanging it.
class FifoWatchdog {
public:
    explicit FifoWatchdog(QList<QByteArray> fifos) : m_fifos(std::move(fifos))
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_done) {
                if (m_wake.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; }))
                    break;
                m_fired = true;
                for (const QByteArray &fifo : m_fifos) {
                    const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
        });
    }
    ~FifoWatchdog() { finish(); }

    // Ends the watch; whether it had to free a blocked reader.
    bool finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    QList<QByteArray> m_fifos;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace

class TestSystemIcons : public QObject {
    Q_OBJECT

private slots:
    void init();

    void filesShowTheirOwnFirstIconAtBothSizes_data();
    void filesShowTheirOwnFirstIconAtBothSizes();
    void anIconIsReadOnceUntilTheFileChanges();
    void foldersAndVolumeRootsGetTheirIcons();
    void otherFilesGetAGenericIcon();
    void fifosAreNeverOpened();
    void namesThatAreNotUtf8AreReadByTheirBytes();

    void typeNames_data();
    void typeNames();

private:
    QTemporaryDir m_dir;
};

void TestSystemIcons::init()
{
    QVERIFY(m_dir.isValid());
}

void TestSystemIcons::filesShowTheirOwnFirstIconAtBothSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    const QRgb red = 0xFFFF0000;
    fixtures::IconResources resources;
    resources.images = {{1, fixtures::SolidDib(32, 24, red)}, {2, fixtures::SolidDib(32, 24, 0xFF00FF00)}};
    resources.groups = {{std::nullopt, 1, {1}}, {std::nullopt, 2, {2}}};

    QTest::newRow("icon file") << "a.ico" << solidIco(red);
    QTest::newRow("program, first of two icons") << "setup.EXE" << fixtures::MakePe(resources);
    QTest::newRow("16-bit icon library") << "old.icl" << fixtures::MakeNe(resources, true);

    // A collection: its records (766 bytes each, made from pictures), then
    // the trailer.
    IconGraphic first;
    first.SetImage(IconImageOf(fixtures::SolidImage(32, red)));
    IconGraphic second;
    second.SetImage(IconImageOf(fixtures::SolidImage(32, 0xFF0000FF)));
    QByteArray collection = first.RecordBytes() + second.RecordBytes();
    QCOMPARE(collection.size(), 2 * IconRecordSize);
    collection.append(CollectionTrailer.data(), qsizetype(CollectionTrailer.size()));
    QTest::newRow("collection") << "lib.ics" << collection;
}

void TestSystemIcons::filesShowTheirOwnFirstIconAtBothSizes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);

    DesktopSystemIcons icons;
    QSignalSpy told(&SystemIcons::events(), &SystemIconEvents::iconsChanged);
    // At once the icon the name gives; the file's own when a worker has it.
    QVERIFY(!icons.Icon(path, SystemIconSize::Large).isNull());
    QVERIFY(icons.Waiting(path));
    QTRY_VERIFY(!icons.Waiting(path));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toStringList(), QStringList{path});
    const QIcon large = icons.Icon(path, SystemIconSize::Large);
    const QIcon small = icons.Icon(path, SystemIconSize::Small);
    QCOMPARE(large.availableSizes(), QList<QSize>{QSize(32, 32)});
    QCOMPARE(small.availableSizes(), QList<QSize>{QSize(16, 16)});
    // A collection record holds 16 colours, so red comes back nearly red.
    QVERIFY(qRed(centre(large, 32)) > 240);
    QVERIFY(qGreen(centre(large, 32)) < 16);
    QVERIFY(qRed(centre(small, 16)) > 240);
}

void TestSystemIcons::anIconIsReadOnceUntilTheFileChanges()
{
    const QString path = m_dir.filePath(QStringLiteral("change.ico"));
    writeFile(path, solidIco(0xFFFF0000));

    DesktopSystemIcons icons;
    // Asked while it is worked out and after.
    for (int i = 0; i < 5; ++i) {
        icons.Icon(path, SystemIconSize::Small);
        icons.Icon(path, SystemIconSize::Large);
    }
    QVERIFY(settle(icons, path));
    icons.Icon(path, SystemIconSize::Large);
    QCOMPARE(icons.filesRead(), 1);

    // Another picture of another size: the new icon is read.
    writeFile(path, fixtures::MakeIcoFile({{1, fixtures::SolidDib(32, 32, 0xFF0000FF)}}));
    QVERIFY(settle(icons, path));
    const QRgb now = centre(icons.Icon(path, SystemIconSize::Large), 32);
    QCOMPARE(icons.filesRead(), 2);
    QCOMPARE(qBlue(now), 255);
    QCOMPARE(qRed(now), 0);
}

void TestSystemIcons::foldersAndVolumeRootsGetTheirIcons()
{
    FakeVolumes volumes;
    const QString disk = volumes.add(QStringLiteral("disk"), VolumeKind::Fixed);
    const QString share = volumes.add(QStringLiteral("share"), VolumeKind::Remote);
    Volumes::setService(&volumes);
    QVERIFY(QDir(disk).mkdir(QStringLiteral("sub")));

    QFileIconProvider provider;
    DesktopSystemIcons icons;
    QCOMPARE(picture(icons.Icon(disk, SystemIconSize::Large)), picture(provider.icon(QAbstractFileIconProvider::Drive)));
    QCOMPARE(picture(icons.Icon(share, SystemIconSize::Large)),
             picture(provider.icon(QAbstractFileIconProvider::Network)));
    QCOMPARE(picture(icons.Icon(disk + QStringLiteral("/sub"), SystemIconSize::Large)),
             picture(provider.icon(QAbstractFileIconProvider::Folder)));
}

void TestSystemIcons::otherFilesGetAGenericIcon()
{
    // Not an icon file despite its name, and a text file: neither has an icon
    // of its own, both get something to draw.
    const QString fake = m_dir.filePath(QStringLiteral("fake.exe"));
    const QString text = m_dir.filePath(QStringLiteral("notes.txt"));
    writeFile(fake, "MZ but nothing else");
    writeFile(text, "hello");

    DesktopSystemIcons icons;
    for (const QString &path : {fake, text, m_dir.filePath(QStringLiteral("missing"))}) {
        QVERIFY(settle(icons, path));
        const QIcon icon = icons.Icon(path, SystemIconSize::Small);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.pixmap(16, 16).size(), QSize(16, 16));
    }
}

void TestSystemIcons::fifosAreNeverOpened()
{
    // Named like each kind of file the service would read: a collection, a
    // program, an icon file, a file typed by its name, and one without an
    // extension, whose type only its contents could tell.
    QList<QByteArray> fifos;
    QStringList paths;
    for (const char *name : {"pipe.ics", "pipe.exe", "pipe.ico", "pipe.txt", "pipe"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QCOMPARE(::mkfifo(EncodeFileName(path).constData(), 0600), 0);
        fifos << EncodeFileName(path);
        paths << path;
    }

    QFileIconProvider provider;
    const QImage generic = picture(provider.icon(QAbstractFileIconProvider::File));
    DesktopSystemIcons icons;
    QList<QImage> drawn;
    QStringList types;
    FifoWatchdog watchdog(fifos);
    for (const QString &path : paths) {
        drawn << picture(icons.Icon(path, SystemIconSize::Large));
        icons.Icon(path, SystemIconSize::Small);
        types << icons.TypeName(path);
    }
    QVERIFY2(!watchdog.finish(), "the icon service blocked opening a FIFO");

    for (qsizetype i = 0; i < paths.size(); ++i)
        QVERIFY2(drawn[i] == generic, qPrintable(paths[i]));
    QCOMPARE(icons.filesRead(), 0);
    // Its type still comes from its name.
    QCOMPARE(types[1].isEmpty(), false);
    QCOMPARE(types[4], QString());
}

void TestSystemIcons::namesThatAreNotUtf8AreReadByTheirBytes()
{
    // "café" in Latin-1: the byte 0xE9 is not UTF-8.
    const QString icon = DecodeFileName(QFile::encodeName(m_dir.path()) + "/caf\xE9.ico");
    const QString folder = DecodeFileName(QFile::encodeName(m_dir.path()) + "/dossier-\xE9t\xE9");
    QVERIFY(HasUndecodableBytes(icon));
    {
        // Made by its bytes: a QFile would make "caf\uFFFD.ico" instead.
        const QByteArray bytes = solidIco(0xFFFF0000);
        const int fd = ::open(EncodeFileName(icon).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    QCOMPARE(::mkdir(EncodeFileName(folder).constData(), 0700), 0);
    // QTemporaryDir removes by Qt's names, which cannot reach these.
    const auto removeByBytes = qScopeGuard([&] {
        ::unlink(EncodeFileName(icon).constData());
        ::rmdir(EncodeFileName(folder).constData());
    });

    DesktopSystemIcons icons;
    QVERIFY(settle(icons, icon));
    QCOMPARE(qRed(centre(icons.Icon(icon, SystemIconSize::Large), 32)), 255);
    QCOMPARE(icons.filesRead(), 1);
    QVERIFY(!icons.TypeName(icon).endsWith(QLatin1String(" File")));

    QFileIconProvider provider;
    QCOMPARE(picture(icons.Icon(folder, SystemIconSize::Large)), picture(provider.icon(QAbstractFileIconProvider::Folder)));
    QCOMPARE(icons.TypeName(folder), icons.TypeName(m_dir.path()));
}

void TestSystemIcons::typeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // "*" for any description but the fallback

    QTest::newRow("unknown extension, lower-cased") << "data.QQZZ" << ".qqzz File";
    QTest::newRow("no extension") << "plainname" << "";
    QTest::newRow("ends in a dot") << "trail." << "";
    QTest::newRow("dot only in the folder") << "x.d/plain" << "";
    QTest::newRow("known type") << "setup.exe" << "*";
    QTest::newRow("folder") << "x.d" << "*";
}

void TestSystemIcons::typeNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QDir(m_dir.path()).mkpath(QStringLiteral("x.d"));
    const QString path = m_dir.filePath(name);
    if (!QFileInfo(path).isDir())
        writeFile(path, "x");

    DesktopSystemIcons icons;
    const QString type = icons.TypeName(path);
    if (expected == QLatin1String("*")) {
        QVERIFY(!type.isEmpty());
        QVERIFY(!type.endsWith(QLatin1String(" File")));
    } else {
        QCOMPARE(type, expected);
    }
}

PICTARO_GUI_TEST_MAIN(TestSystemIcons)
#include "SystemIconsTest.moc"
