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

class TOpenDialog {
public:
    TOpenDialog() = default;
    virtual ~TOpenDialog() = default;

    QString Title;
    QString Filter;     // "Description|pattern|Description|pattern"
    QString DefaultExt; // appended to a chosen name without extension
    QString FileName;   // offered before, the chosen file after Execute
    QString InitialDir;
    unsigned Options = 0; // TOpenOption bits

    // Runs the dialog. True when the user confirmed: FileName is then the
    // chosen file, with DefaultExt added where the name had no extension.
    // False leaves FileName as it was.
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
