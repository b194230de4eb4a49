#pragma once
// What an icon holds, as the window tells it when the mouse rests on the
// icon or the keyboard's cursor reaches it: where it came from (a file and
// its resource, or a collection and its record) and the images of its group,
// each with its size, its colours and whether it is stored as PNG or bitmap.

#include "app/model/IconStore.h"
#include "icons/IconGroup.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

class IconExtractor;

struct IconDetails {
    Q_DECLARE_TR_FUNCTIONS(IconDetails)

public:
    QString origin;                 // "shell32.dll, resource #3" / "mylib.ics, record 5"
    std::vector<ImageInfo> images;  // in the group's order
    QString note;                   // why the images are not the file's, when they are not

    // One line for the hint line and several for a tooltip.
    QString Line() const;
    QString Lines() const;
};

// The details of an icon from `source` whose graphic is `icon`. A file still
// as it was when the icon was read is asked for its group through
// `extractor` (which keeps the file parsed for the next icon of it); a
// collection's record, or a file changed or gone since, gives the one image
// the window holds.
IconDetails DescribeIcon(IconExtractor &extractor, const IconSource &source, const IconGraphic &icon);

// "48 x 48, 256 colours, bitmap".
QString ImageText(const ImageInfo &image);
