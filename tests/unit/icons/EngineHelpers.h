#pragma once
// Shared by the extraction engine's tests: run the engine over bytes held in
// memory or written to a temporary file.

#include "icons/IconExtractor.h"

#include <QByteArray>
#include <QFile>
#include <QRgb>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

inline Bytes AsBytes(const QByteArray &bytes)
{
    return Bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
}

// The 32 x 32 icons a file's bytes give, in order; a null image for an icon
// that does not decode. Empty when the bytes are not a file the engine reads.
inline std::vector<IconImage> IconsOf(const QByteArray &file)
{
    std::vector<IconImage> icons;
    const MemorySource source(file);
    const auto set = ReadIconSet(source);
    if (!set)
        return icons;
    for (const FileIcon &icon : set->icons) {
        const auto decoded = DecodeFileIcon(source, icon);
        icons.push_back(decoded ? *decoded : IconImage());
    }
    return icons;
}

inline QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// The colour at (x, y) as a QRgb, for messages that show it in hex.
inline QRgb PixelAt(const IconImage &icon, int x, int y)
{
    return icon.color().pixel(x, y);
}
