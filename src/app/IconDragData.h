#pragma once
// What a drag of icons out of a panel offers other programs, made only when
// a program asks for it:
//  - text/uri-list: an icon file for each icon, in a folder of the user's own
//    that lives until the next drag: every image of the icon's group where
//    its file is known and unchanged, else the 766-byte record. A drag of
//    very many icons gives files for the first ones only, up to
//    kMostDraggedFiles files and kMostDraggedBytes bytes, and the hint line
//    says so: the files are written when a program asks for them, and a
//    file manager should not have to copy a panel of 100,000 icons;
//  - image/png: the largest image of one of them (the icon pressed), with
//    its transparency;
//  - IconsMimeType: the icons themselves, records and sources, for another
//    window of the program to add to the panel they are dropped on.

#include "app/model/IconStore.h"

#include <QMimeData>
#include <QPixmap>

#include <memory>
#include <vector>

class QTemporaryDir;

struct DraggedIcon {
    IconGraphic icon;
    IconSource source;
};

class IconDragData : public QMimeData {
    Q_OBJECT
public:
    // `folder` receives the icon files; the drag keeps it while it lives.
    // `pictured` is the index of the icon whose picture is offered.
    IconDragData(std::vector<DraggedIcon> icons, std::size_t pictured, std::shared_ptr<QTemporaryDir> folder);
    ~IconDragData() override;

    // At most this many icon files, of at most so many bytes in all, are
    // written for one drag; the records and the picture are not limited.
    static constexpr std::size_t kMostDraggedFiles = 1000;
    static constexpr qint64 kMostDraggedBytes = 64 * 1024 * 1024;

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    QByteArray fileList() const;
    // Tells the user that only the first `files` icons were given as files.
    void tellCut(std::size_t files) const;
    QByteArray picture() const;

    std::vector<DraggedIcon> m_icons;
    std::size_t m_pictured;
    std::shared_ptr<QTemporaryDir> m_folder;
    // Made once, when first asked for.
    mutable QByteArray m_fileList, m_picture, m_records;
};

// The picture a drag of `count` icons shows: with one icon its own picture
// (`pictures` front first, as the panel draws them); with several, up to
// three of them stacked, the first in front, and the count on a badge. Made
// at the pictures' device pixel ratio, so it is sharp at any scale.
QPixmap DragPicture(const std::vector<QPixmap> &pictures, std::size_t count);

// The bytes of IconsMimeType for `icons`, and the icons read back from such
// bytes; what is damaged or not an icon is left out.
QByteArray EncodeDraggedIcons(const std::vector<DraggedIcon> &icons);
std::vector<DraggedIcon> DecodeDraggedIcons(const QByteArray &bytes);

// The name of the icon file for `source`, made from its file and resource
// (or its collection and record) with only letters, digits, '.', '-' and '_'.
QString DraggedIconFileName(const IconSource &source);
