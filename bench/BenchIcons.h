#pragma once
// Real icons for the benchmarks: every full-colour PNG under a folder (an
// icon theme), as the 32 x 32 icon images the program works with.

#include "icons/IconImage.h"
#include "icons/qt/PictureImage.h"

#include <QDirIterator>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// Removes "--name=value" from the arguments and gives its value, or `fallback`.
inline QString TakeOption(int &argc, char **argv, const char *name, const QString &fallback)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            const QString value = QString::fromLocal8Bit(argv[i] + prefix.size());
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    }
    return fallback;
}

// Sorted by path so that every run sees the same icons in the same order.
// One-colour "symbolic" icons are left out: they say nothing about colours.
// Larger icons are scaled smoothly to 32 x 32, as the extraction engine does.
inline std::vector<IconImage> LoadIcons(const QString &folder, QStringList *names = nullptr)
{
    QStringList paths;
    QDirIterator it(folder, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("symbolic")))
            paths << path;
    }
    std::sort(paths.begin(), paths.end());
    std::vector<IconImage> icons;
    for (const QString &path : paths) {
        const QImage image(path);
        // Icons drawn for smaller sizes would only be blown up.
        if (image.isNull() || image.width() < 32 || image.height() < 32)
            continue;
        IconImage icon = IconImageOf(image).scaled(QSize(32, 32));
        // Skip pictures with no opaque pixel at all.
        bool opaque = false;
        for (int y = 0; y < 32 && !opaque; ++y)
            for (int x = 0; x < 32 && !opaque; ++x)
                opaque = !icon.mask().transparent(x, y);
        if (!opaque)
            continue;
        icons.push_back(icon);
        if (names)
            *names << path;
    }
    return icons;
}

// The icons a benchmark works on: every PNG icon under --icons=FOLDER (an
// icon theme by default). Reports and gives none when the folder holds none.
inline std::vector<IconImage> BenchmarkIcons(int &argc, char **argv, QString *folder = nullptr)
{
    const QString from = TakeOption(argc, argv, "icons", QStringLiteral("/usr/share/icons/Adwaita"));
    if (folder)
        *folder = from;
    std::vector<IconImage> icons = LoadIcons(from);
    if (icons.empty())
        std::fprintf(stderr, "No PNG icons under %s (give --icons=FOLDER)\n", qPrintable(from));
    return icons;
}
