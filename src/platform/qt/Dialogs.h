#pragma once
// The common dialogs as the main window uses them: set the properties, call
// Execute, read the answer back. They run through Services, so a test answers
// them with its doubles and never waits on a real window.

#include "platform/Colors.h"
#include "platform/qt/Services.h"

#include <QString>

class QWidget;

// `fileName` with ".`defaultExt`" appended when its name part has no
// extension; unchanged when `defaultExt` is empty. A leading dot of
// `defaultExt` is optional.
QString WithDefaultExt(const QString &fileName, const QString &defaultExt);

// The extension that file type `index` (from 0) of `filter` gives a name:
// that of its first pattern ("*.bmp" gives "bmp"), or none for a type that
// takes any name ("*.*", "*") and for an index the filter does not have.
QString FilterExtension(const QString &filter, int index);

// The name a dialog proposes for file type `index` of `filter`: `fileName`
// with its extension replaced by the type's, so that content of one type is
// never offered under another type's name. A name without an extension, or
// with one of the type's own, and a type that takes any name, leave it as
// it is.
QString FileNameForType(const QString &fileName, const QString &filter, int index);

class TOpenDialog {
public:
    TOpenDialog() = default;
    virtual ~TOpenDialog() = default;

    QString Title;
    QString Filter;     // "Description|pattern|Description|pattern"
    QString DefaultExt; // appended to a chosen name without extension
    QString FileName;   // offered before, the chosen file after Execute
    QString InitialDir;
    // The file type offered, from 1 as the filter lists them; after a
    // confirmed Execute, the type the user chose.
    int FilterIndex = 1;
    unsigned Options = 0; // TOpenOption bits

    // Runs the dialog. FileName is offered with the offered type's
    // extension. True when the user confirmed: FileName is then the chosen
    // file, with the chosen type's extension (or DefaultExt, for a type that
    // takes any name) added where the name had none. False leaves FileName
    // and FilterIndex as they were.
    bool Execute(QWidget *owner = nullptr);

protected:
    explicit TOpenDialog(FileDialogRequest::Kind kind) : m_kind(kind) {}

private:
    FileDialogRequest::Kind m_kind = FileDialogRequest::Open;
};

class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() : TOpenDialog(FileDialogRequest::Save) {}
};

class TColorDialog {
public:
    // Offered before, the chosen colour after a confirmed Execute.
    TColor Color = clBlack;

    // Runs the dialog; true when the user confirmed. False leaves Color as it was.
    bool Execute(QWidget *owner = nullptr);
};
