#pragma once
// The open, save and colour dialogs as the main window uses them: set the
// fields, call exec(), read the answer back. They run through Services, so a
// test answers them with its doubles and never waits on a real window.

#include "platform/gui/Colors.h"
#include "platform/qt/Services.h"

#include <QString>
#include <QStringList>

class QWidget;

// `fileName` with ".`suffix`" appended when its name part has no extension;
// unchanged when `suffix` is empty. A leading dot of `suffix` is optional.
QString WithDefaultSuffix(const QString &fileName, const QString &suffix);

// The patterns of a Qt name filter: those in its last brackets ("Bitmap,
// Icon (*.bmp *.ico)" gives "*.bmp" and "*.ico"), or the whole filter when it
// has none.
QStringList NameFilterPatterns(const QString &nameFilter);

// The extension a name filter gives a name: that of its first pattern
// ("Bitmap (*.bmp)" gives "bmp"), or none for a filter that takes any name
// ("All files (*)").
QString NameFilterSuffix(const QString &nameFilter);

// The name a dialog proposes under `nameFilter`: `fileName` with its
// extension replaced by the filter's, so that content of one type is never
// offered under another type's name. A name without an extension, or with
// one of the filter's own, and a filter that takes any name, leave it as it is.
QString FileNameForFilter(const QString &fileName, const QString &nameFilter);

class FileDialog {
public:
    using Kind = FileDialogRequest::Kind;
    static constexpr Kind Open = FileDialogRequest::Open;
    static constexpr Kind Save = FileDialogRequest::Save;
    static constexpr Kind Folder = FileDialogRequest::Folder;
    explicit FileDialog(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }

    QString title;
    QStringList nameFilters;
    QString defaultSuffix; // given to a chosen name without an extension
    QString fileName;      // offered before, the chosen file after exec()
    QString directory;     // where the dialog opens
    // The file type offered, from 0 in nameFilters; after a confirmed exec(),
    // the type the user chose.
    int filterIndex = 0;
    FileDialogOptions options;

    // Runs the dialog. fileName is offered with the offered type's extension.
    // True when the user confirmed: fileName is then the chosen file, with
    // the chosen type's extension (or defaultSuffix, for a type that takes
    // any name) added where the name had none. False leaves fileName and
    // filterIndex as they were.
    bool exec(QWidget *owner = nullptr);

private:
    Kind m_kind;
};

class ColorDialog {
public:
    // Offered before, the chosen colour after a confirmed exec().
    QColor color = Qt::black;

    // Runs the dialog; true when the user confirmed. False leaves color as it was.
    bool exec(QWidget *owner = nullptr);
};
