/*
 * Gathers what is known about one icon and puts it into words. DescribeIcon fills in the origin,
 * then takes the images from the icon's file while that is unchanged, or else the single image of
 * the graphic's own record. Line and Lines only read the result, and both cope with an empty image
 * list.
 */
#include "app/model/IconDetails.h"

#include "icons/IconExtractor.h"
#include "icons/IconGraphic.h"
#include "icons/IconRecord.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole path is returned.
QString FileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Colours(int depth)
{
    // The bounds keep the shift small: a depth of 4 gives 1 << 4 = 16 colours, 8 gives 256.
    if (depth >= 1 && depth <= 8)
        return IconDetails::tr("%n colours", nullptr, 1 << depth);
    // Has to come before the test for 16 and more, which 32 would pass too.
    if (depth == 32)
        return IconDetails::tr("true colour with alpha");
    if (depth >= 16)
        return IconDetails::tr("true colour");
    // Left for depths of 9 to 15 and for 0 or less.
    return IconDetails::tr("%n bits a pixel", nullptr, depth);
}

// The record's own image, as a collection stores it.
std::optional<ImageInfo> RecordImage(const IconGraphic &icon)
{
    // An icon whose record cannot be had or read is still described, just without an image.
    try {
        const QByteArray record = icon.RecordBytes();
        const auto image = IconRecordImage(Bytes(reinterpret_cast<const std::uint8_t *>(record.constData()),
                                                 std::size_t(record.size())));
        if (!image)
            return std::nullopt;
        const auto info = ReadImageInfo(*image);
        return info ? std::optional<ImageInfo>(*info) : std::nullopt;
    } catch (const Exception &) {
        return std::nullopt;
    }
}

} // namespace

QString ImageText(const ImageInfo &image)
{
    return IconDetails::tr("%1 x %2, %3, %4")
        .arg(image.width)
        .arg(image.height)
        .arg(Colours(image.depth), image.png ? IconDetails::tr("PNG") : IconDetails::tr("bitmap"));
}

QString IconDetails::Line() const
{
    // The hint line is one short line: a group of many images says how
    // many and from which size to which; the tooltip lists them.
    QString summary;
    if (images.size() == 1) {
        summary = ImageText(images.front());
    } else if (!images.empty()) {
        // Widened before multiplying, so that large sizes do not overflow an int. 16 x 16 counts
        // as 256, 48 x 48 as 2304.
        const auto area = [](const ImageInfo &image) { return qint64(image.width) * image.height; };
        // Among images of equal area, the smallest is the first of them and the largest the last.
        const auto [smallest, largest] =
            std::minmax_element(images.begin(), images.end(),
                                [&](const ImageInfo &a, const ImageInfo &b) { return area(a) < area(b); });
        summary = tr("%n images, %1 x %2 to %3 x %4", nullptr, int(images.size()))
                      .arg(smallest->width)
                      .arg(smallest->height)
                      .arg(largest->width)
                      .arg(largest->height);
    }
    // No images were found, so the origin stands without a colon after it.
    if (summary.isEmpty())
        return origin;
    return IconDetails::tr("%1: %2", "where an icon came from: its images")
        .arg(origin, summary);
}

QString IconDetails::Lines() const
{
    QStringList lines{origin};
    if (images.size() > 1)
        lines << tr("%n images:", nullptr, int(images.size()));
    for (const ImageInfo &image : images)
        lines << ImageText(image);
    if (!note.isEmpty())
        lines << note;
    return lines.join(QLatin1Char('\n'));
}

IconDetails DescribeIcon(IconExtractor &extractor, const IconSource &source, const IconGraphic &icon)
{
    IconDetails details;
    if (source.known()) {
        details.origin = source.resource.isEmpty()
                             ? IconDetails::tr("%1, icon %2").arg(FileName(source.path)).arg(source.index + 1)
                             : IconDetails::tr("%1, resource %2").arg(FileName(source.path), source.resource);
        if (source.unchanged()) {
            // known() has ruled out a negative index, so the cast below is sound. Without a set,
            // or with an index past its end, control goes on to the note and the record's own
            // image.
            const auto set = extractor.Icons(source.path);
            if (set && std::size_t(source.index) < set->icons.size()) {
                for (const IconCandidate &image : set->icons[std::size_t(source.index)].candidates)
                    details.images.push_back(image.info);
                return details;
            }
        }
        details.note =
            IconDetails::tr("Its file changed since the icon was read: the window holds it at 32 x 32 only.");
    } else if (!source.collection.isEmpty()) {
        details.origin = IconDetails::tr("%1, record %2").arg(FileName(source.collection)).arg(source.record + 1);
    } else {
        details.origin = IconDetails::tr("An icon read from a collection");
    }
    // Reached by every source whose file did not supply the images.
    if (const std::optional<ImageInfo> own = RecordImage(icon))
        details.images.push_back(*own);
    return details;
}
