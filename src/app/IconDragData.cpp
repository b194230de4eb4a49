/*
 * Serves a drag of icons in several formats, building each one inside retrieveData() on first
 * request and keeping the result in mutable members, so that later requests get the same bytes.
 * Files and picture prefer the icon's source file while it is unchanged and fall back on the held
 * icon; the program's own format uses records alone. EncodeDraggedIcons() and DecodeDraggedIcons()
 * are the two ends of that format and must agree field by field. DragPicture() is independent of
 * the data object and only paints what follows the mouse.
 */
#include "app/IconDragData.h"

#include "app/Controls.h"
#include "icons/FullSizeIcon.h"
#include "icons/IconExtractor.h"
#include "icons/PngWriter.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace {

const QString UriList = QStringLiteral("text/uri-list");
const QString Png = QStringLiteral("image/png");
constexpr quint32 Magic = 0x50494344; // "PICD"
// The decoder refuses any other number, so a change to the fields or their order needs a new one.
constexpr quint32 Version = 1;
// More than any panel holds: a count beyond it is not believed.
constexpr quint32 MostIcons = 1'000'000;

// Letters and digits of any script pass; everything else, dots and spaces included, becomes '_',
// so "my icons.v2" gives "my_icons_v2". The cut at 60 characters applies to each part, not to the
// whole name.
QString SafePart(const QString &text)
{
    QString safe;
    for (const QChar c : text)
        safe += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_');
    return safe.left(60);
}

QString BaseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

// Every image of the icon's group where its file gives them, else the
// record the window holds.
QByteArray IconFileOf(IconExtractor &extractor, const DraggedIcon &dragged)
{
    // The index is used only while the file is unchanged, since in a changed file it could point
    // at a different icon.
    if (dragged.source.unchanged())
        if (auto whole = EveryImageIconFile(extractor, dragged.source.path, dragged.source.index))
            return *whole;
    try {
        return dragged.icon.RecordBytes();
    } catch (const Exception &) {
        // Empty bytes tell fileList() to skip this icon and go on with the others.
        return {};
    }
}

} // namespace

QString DraggedIconFileName(const IconSource &source)
{
    QString name;
    if (source.known()) {
        QString resource = source.resource;
        resource.remove(QLatin1Char('#'));
        name = SafePart(BaseName(source.path));
        // A resource "#12" in "tools.dll" gives "tools-12"; without a resource, index 3 gives
        // "tools-4", counted from one.
        if (!resource.isEmpty())
            name += QLatin1Char('-') + SafePart(resource);
        else
            name += QLatin1Char('-') + QString::number(source.index + 1);
    } else if (!source.collection.isEmpty()) {
        name = SafePart(BaseName(source.collection)) + QLatin1Char('-') + QString::number(source.record + 1);
    }
    // No name may start with a dot (hidden) or be empty.
    while (name.startsWith(QLatin1Char('_')) || name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    // Reached when the source names neither file nor collection, or when stripping the leading
    // characters left nothing.
    if (name.isEmpty())
        name = QStringLiteral("icon");
    return name + QStringLiteral(".ico");
}

// The range check reads m_icons, not the parameter, which has been moved from by then; this relies
// on m_icons being declared before m_pictured. An index out of range falls back to 0, which is no
// valid index when there are no icons, so picture() tests for that first.
IconDragData::IconDragData(std::vector<DraggedIcon> icons, std::size_t pictured,
                           std::shared_ptr<QTemporaryDir> folder)
    : m_icons(std::move(icons)), m_pictured(pictured < m_icons.size() ? pictured : 0), m_folder(std::move(folder))
{
}

IconDragData::~IconDragData() = default;

// The program's own format comes first, and formats set on the base class follow without
// duplicates. The base call is qualified because an unqualified one would recurse.
QStringList IconDragData::formats() const
{
    QStringList all{ControlDrag::IconsMimeType, UriList, Png};
    for (const QString &other : QMimeData::formats())
        if (!all.contains(other))
            all << other;
    return all;
}

bool IconDragData::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant IconDragData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType == ControlDrag::IconsMimeType) {
        // Encoded data has at least its 12-byte header, even for no icons, so empty can only mean
        // not made yet.
        if (m_records.isEmpty())
            m_records = EncodeDraggedIcons(m_icons);
        return m_records;
    }
    if (mimeType == UriList)
        return fileList();
    if (mimeType == Png)
        return picture();
    return QMimeData::retrieveData(mimeType, type);
}

// Writes the files and returns their URLs. If no file could be written the list stays empty, and
// the next request tries again.
QByteArray IconDragData::fileList() const
{
    if (!m_fileList.isEmpty() || !m_folder || !m_folder->isValid())
        return m_fileList;
    IconExtractor extractor;
    const QDir folder(m_folder->path());
    std::size_t files = 0;
    qint64 bytesWritten = 0;
    for (const DraggedIcon &dragged : m_icons) {
        // Only files really written count. Exactly 1000 icons pass without a notice; it takes
        // another icon after the 1000th file to reach this.
        if (files == kMostDraggedFiles) {
            tellCut(files);
            break;
        }
        const QByteArray bytes = IconFileOf(extractor, dragged);
        if (bytes.isEmpty())
            continue;
        // Tested before writing, so the total never exceeds the limit. The first file that would
        // not fit ends the list, even if a later, smaller one would.
        if (bytesWritten + bytes.size() > kMostDraggedBytes) {
            tellCut(files);
            break;
        }
        // Icons of one name are told apart by a number.
        const QString name = DraggedIconFileName(dragged.source);
        QString path = folder.filePath(name);
        // chopped(4) takes off ".ico", so a second "tools-4.ico" becomes "tools-4-2.ico" and a
        // third "tools-4-3.ico".
        for (int n = 2; QFile::exists(path); ++n)
            path = folder.filePath(name.chopped(4) + QLatin1Char('-') + QString::number(n) + QStringLiteral(".ico"));
        QFile file(path);
        // An icon whose file cannot be opened or is written short is left out of the list and of
        // both counts.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()) {
            file.remove();
            continue;
        }
        // The uri-list format wants encoded URLs, each line ended by CR LF.
        m_fileList += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        ++files;
        bytesWritten += bytes.size();
    }
    return m_fileList;
}

void IconDragData::tellCut(std::size_t files) const
{
    // The hint line follows status tips; the drop itself goes on with the
    // files written, and every icon still travels to another window.
    const QLocale locale;
    QStatusTipEvent tip(tr("Files for the first %1 of %2 icons only: a drag gives at most %3 files or %4 MB")
                            .arg(locale.toString(qulonglong(files)), locale.toString(qulonglong(m_icons.size())),
                                 locale.toString(qulonglong(kMostDraggedFiles)),
                                 locale.toString(kMostDraggedBytes / (1024 * 1024))));
    // sendEvent() delivers before it returns, which is why the event can live on the stack.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &tip);
}

QByteArray IconDragData::picture() const
{
    if (!m_picture.isEmpty() || m_icons.empty())
        return m_picture;
    const DraggedIcon &first = m_icons[m_pictured];
    if (first.source.unchanged()) {
        IconExtractor extractor;
        if (auto png = LargestImagePng(extractor, first.source.path, first.source.index))
            m_picture = *png;
    }
    // Also reached when the file is unchanged but yielded no PNG.
    if (m_picture.isEmpty()) {
        const IconImage drawing = first.icon.Drawing();
        if (!drawing.isNull())
            m_picture = PngOfPicture(drawing.color());
    }
    return m_picture;
}

QPixmap DragPicture(const std::vector<QPixmap> &pictures, std::size_t count)
{
    if (pictures.empty())
        return {};
    if (count <= 1)
        return pictures.front();
    // The front picture sets the ratio and size for the whole stack, so the others are expected to
    // match it.
    const qreal ratio = pictures.front().devicePixelRatio();
    const QSizeF side = pictures.front().deviceIndependentSize();
    const int shown = int(std::min<std::size_t>(pictures.size(), 3));
    // Pictures 32 wide step by 4, and 48 wide by 6; three of 32 by 32 thus make a stack of 40 by
    // 40.
    const qreal step = std::max(4.0, side.width() / 8);

    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(std::max(7.0, side.height() / 4));
    const QString text = QLocale().toString(qulonglong(count));
    const QFontMetricsF metrics(font);
    const qreal badgeHeight = metrics.height() + 2;
    // Never narrower than high, so a short count gets a round badge and a longer one a pill.
    const qreal badgeWidth = std::max(badgeHeight, metrics.horizontalAdvance(text) + badgeHeight / 2 + 2);
    const QSizeF stack(side.width() + step * (shown - 1), side.height() + step * (shown - 1));
    const QSizeF whole(stack.width() + badgeWidth / 2, stack.height() + badgeHeight / 2);

    // The pixmap is sized in device pixels; once its ratio is set, the painter works in the same
    // logical units as the sizes above.
    QPixmap picture((whole * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The icons behind first, each a step further down and right.
    for (int i = shown - 1; i >= 0; --i)
        painter.drawPixmap(QPointF(step * i, step * i), pictures[std::size_t(i)]);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF badge(whole.width() - badgeWidth, whole.height() - badgeHeight, badgeWidth, badgeHeight);
    const QPalette palette = QApplication::palette();
    painter.setPen(QPen(palette.color(QPalette::HighlightedText), 1));
    painter.setBrush(palette.color(QPalette::Highlight));
    // The half-unit inset keeps the one-unit outline inside the badge's rectangle, which touches
    // the pixmap's edge.
    painter.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), badgeHeight / 2, badgeHeight / 2);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, text);
    return picture;
}

QByteArray EncodeDraggedIcons(const std::vector<DraggedIcon> &icons)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    // Collected before anything is written, because the count precedes the records and must leave
    // out icons whose record cannot be made. The source pointers stay valid as `icons` is not
    // changed here.
    std::vector<std::pair<QByteArray, const IconSource *>> records;
    for (const DraggedIcon &dragged : icons) {
        try {
            records.emplace_back(dragged.icon.RecordBytes(), &dragged.source);
        } catch (const Exception &) {
        }
    }
    out << Magic << Version << quint32(records.size());
    // The casts fix each number's width in the stream; DecodeDraggedIcons() reads the same types
    // in the same order.
    for (const auto &[record, source] : records)
        out << record << source->path << qint32(source->index) << quint64(source->size) << qint64(source->modifiedNs)
            << source->resource << source->collection << qint32(source->record);
    return bytes;
}

std::vector<DraggedIcon> DecodeDraggedIcons(const QByteArray &bytes)
{
    std::vector<DraggedIcon> icons;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0, count = 0;
    in >> magic >> version >> count;
    // Bytes too short for the header fail on the stream's status. The count only bounds the loop
    // and reserves no memory.
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version || count > MostIcons)
        return icons;
    for (quint32 i = 0; i < count; ++i) {
        QByteArray record;
        IconSource source;
        qint32 index = -1, recordNumber = -1;
        quint64 size = 0;
        qint64 modified = 0;
        in >> record >> source.path >> index >> size >> modified >> source.resource >> source.collection
            >> recordNumber;
        // After a failed read the position of the next record is unknown, so reading ends; the
        // icons already read are kept.
        if (in.status() != QDataStream::Ok)
            break;
        source.index = index;
        source.size = size;
        source.modifiedNs = modified;
        source.record = recordNumber;
        DraggedIcon dragged{IconGraphic(), source};
        try {
            dragged.icon.LoadRecord(record);
        } catch (const Exception &) {
            // Here the record was read whole, so the stream already stands at the next one and
            // only this icon is dropped.
            continue;
        }
        icons.push_back(std::move(dragged));
    }
    return icons;
}
