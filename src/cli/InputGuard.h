#pragma once
// An output of a run must never be one of its inputs: written over, the
// input would be lost for what was made of it. The same file may be reached
// by the same name, a symbolic link or a hard link, so files are compared by
// device and inode, not by name.

#include <QString>

#include <map>
#include <optional>
#include <sys/types.h>
#include <utility>

namespace cli {

class InputGuard {
public:
    // Notes the file `path` names (following links); a name that names no
    // file is passed over (it cannot be written through).
    void add(const QString &path);

    // The input that writing `output` would write over, or nothing.
    std::optional<QString> inputAt(const QString &output) const;

    // The refusal, about the output: names the input too.
    static QString Refusal(const QString &input);

private:
    std::map<std::pair<dev_t, ino_t>, QString> m_inputs;
};

} // namespace cli
