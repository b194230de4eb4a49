/*
 * Turns one icon of a file into bytes ready to save or copy, either an icon file of its whole
 * group or a PNG of one image. Both functions go through the extractor and hand failures back as
 * results.
 */
#include "icons/FullSizeIcon.h"

#include "icons/IconExtractor.h"
#include "icons/IconFileWriter.h"
#include "icons/PngWriter.h"

namespace {

// The returned pointer leads into the set that held keeps alive, so the caller must keep held for
// as long as it uses the icon. With 3 icons, index 2 is the last one accepted.
Result<const FileIcon *> IconOf(IconExtractor &extractor, const QString &path, int index,
                                std::shared_ptr<const IconSet> &held)
{
    held = extractor.Icons(path);
    if (!held)
        return Fail(QStringLiteral("not a file whose icons can be read"));
    if (index < 0 || std::size_t(index) >= held->icons.size())
        return Fail(QStringLiteral("the file has no icon %1 (it has %2)").arg(index).arg(held->icons.size()));
    return &held->icons[std::size_t(index)];
}

} // namespace

Result<QByteArray> EveryImageIconFile(IconExtractor &extractor, const QString &path, int index)
{
    std::shared_ptr<const IconSet> held;
    const auto icon = IconOf(extractor, path, index, held);
    if (!icon)
        return icon.error();
    return IconFileOfIcon(extractor, path, **icon);
}

Result<QByteArray> LargestImagePng(IconExtractor &extractor, const QString &path, int index)
{
    // A stored PNG known to decode is the picture as it is.
    if (auto stored = extractor.LargestStoredPng(path, index))
        return std::move(*stored);
    // Reached when the top-ranked image is not a stored PNG or could not be read as one. Drawing
    // can fall back to another candidate, so drawnFrom says which image was really used.
    const ExtractResult drawn = extractor.Draw(path, index, kLargestImage);
    if (!drawn.hasIcon())
        return Fail(drawn.reason);
    // The image decoded, so its stored bytes are a whole PNG.
    if (drawn.drawnFrom && drawn.drawnFrom->info.png)
        if (auto stored = extractor.ReadImage(path, *drawn.drawnFrom))
            return std::move(*stored);
    QByteArray bytes = PngOfPicture(drawn.icon.color());
    if (bytes.isEmpty())
        return Fail(QStringLiteral("the picture could not be made into a PNG"));
    return bytes;
}
