#pragma once
// Writing a file so that it is either complete or not there: the new content
// goes to a temporary file beside the target, which replaces the target only
// when every byte has been written. A failed save leaves the earlier file as
// it was.

#include <QString>

#include <functional>

class QIODevice;

// Calls `write` with a device for the new content, then puts the file in
// place. Throws EFCreateError "Cannot create file %s" when the file cannot be
// created and EWriteError "Stream write error" when the content cannot be
// written; exceptions of `write` travel on, and in every failing case the
// earlier file stays.
void SaveFileAtomically(const QString &fileName, const std::function<void(QIODevice &device)> &write);
