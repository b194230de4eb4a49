#pragma once
// What the window says under an error's message: which file, which icon and
// what is wrong with it, in the user's terms ("mylib.ics, icon 2 of 5: its
// picture is cut short"). The message itself stays the class library's, and
// the engine's and the system's own words go to the box's details.

#include "app/model/IconRun.h"
#include "platform/Exceptions.h"

#include <QString>

#include <exception>
#include <functional>

// What `fault` means for one icon: "its picture is cut short".
QString IconFaultWords(Fault fault);

// "mylib.ics, icon 2 of 5": record `index` (from 0) of the `count` of the
// collection `path`; "shell.dll, icon 3" for an icon of a file (count 0).
QString IconName(const QString &path, int index, int count);

// `error`, met while reading the file `path` (a collection opened, the icons
// of a file extracted), with a sentence that names the file.
Exception ReadingError(const Exception &error, const QString &path);

// `error`, met while saving the file `path`, with a sentence that names the
// file and says that nothing was changed.
Exception SavingError(const Exception &error, const QString &path);

// Runs `save`; an error of the class library leaves it told about `path`.
void SavingNamed(const QString &path, const std::function<void()> &save);

// Throws what ended a run, told about the file it was reading.
[[noreturn]] void RethrowRunError(const IconRun::Taken &end);
// Throws `error`, met while reading `path`, told about that file.
[[noreturn]] void RethrowReadingError(std::exception_ptr error, const QString &path);

// What is wrong with `count` icons that cannot be drawn, the first being
// `first`: "mylib.ics, icon 2 of 5: its picture is cut short."
QString UndrawableIconsText(int count, const UndrawableIcon &first);
// The same as the error of a command, its details being the first's.
Exception UndrawableIconsError(int count, const UndrawableIcon &first);

// A file opened as a collection that does not end as one: the sentence that
// says so, and the details.
QString NotACollectionText(const QString &path);
QString NotACollectionDetails();
