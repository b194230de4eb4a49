#include "cli/InputFiles.h"

#include "cli/Cli.h"
#include "cli/Json.h"
#include "platform/FileNames.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace cli {

namespace {

// A folder by its device and inode: how a link that leads back into the
// walked path is recognised, whatever names lead to it.
using FolderId = std::pair<dev_t, ino_t>;

class FolderWalk {
public:
    explicit FolderWalk(InputFiles &inputs) : m_inputs(inputs) {}

    void walk(const QString &folder, const QString &below, const struct stat &status)
    {
        const FolderId id{status.st_dev, status.st_ino};
        if (std::find(m_path.begin(), m_path.end(), id) != m_path.end()) {
            ++m_inputs.skipped; // a link back into the walked path
            return;
        }
        std::vector<QByteArray> names;
        if (!list(folder, names))
            return;
        m_path.push_back(id);
        for (const QByteArray &name : names) {
            const QString entry = JoinPath(folder, DecodeFileName(name));
            const QString entryBelow = JoinPath(below, DecodeFileName(name));
            struct stat entryStatus {};
            if (::stat(EncodeFileName(entry).constData(), &entryStatus) != 0) {
                if (errno == ELOOP || errno == ENOENT) {
                    ++m_inputs.skipped; // a link loop or a dangling link
                } else {
                    m_inputs.failures.push_back({entry, QString::fromLocal8Bit(std::strerror(errno))});
                }
            } else if (S_ISDIR(entryStatus.st_mode)) {
                walk(entry, entryBelow, entryStatus);
            } else if (S_ISREG(entryStatus.st_mode)) {
                m_inputs.files.push_back({entry, entryBelow, true});
            } else {
                ++m_inputs.skipped;
            }
        }
        m_path.pop_back();
    }

private:
    // The names in `folder`, sorted by their bytes.
    bool list(const QString &folder, std::vector<QByteArray> &names)
    {
        const FolderContents contents = ReadFolder(folder);
        if (contents.error != 0)
            fail(folder, contents.error);
        for (const FolderEntry &entry : contents.entries)
            names.push_back(entry.name);
        std::sort(names.begin(), names.end());
        return !names.empty() || contents.error == 0;
    }

    void fail(const QString &folder, int error)
    {
        m_inputs.failures.push_back(
            {folder, Texts::tr("cannot read the folder: %1").arg(QString::fromLocal8Bit(std::strerror(error)))});
    }

    InputFiles &m_inputs;
    std::vector<FolderId> m_path; // the folders being walked, outermost first
};

} // namespace

InputFiles CollectInputFiles(const QStringList &arguments, bool recursive)
{
    InputFiles inputs;
    FolderWalk walk(inputs);
    for (const QString &argument : arguments) {
        struct stat status {};
        if (recursive && ::stat(EncodeFileName(argument).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
            walk.walk(argument, QString(), status);
            continue;
        }
        // Anything else is opened as a file, which says what is wrong with it.
        inputs.files.push_back({argument, ExtractFileName(argument), false});
    }
    return inputs;
}

QString SharedOutputName(const std::vector<InputFile> &files)
{
    std::set<QString> names;
    for (const InputFile &file : files)
        if (!names.insert(file.outputName).second)
            return file.outputName;
    return {};
}

int ReportInputFailures(const InputFiles &inputs, JsonFileList &files)
{
    for (const auto &failure : inputs.failures) {
        FileError(failure.path, failure.reason);
        files.entry(failure.path, ", \"error\": " + JsonString(failure.reason), true);
    }
    return inputs.failures.empty() ? kSuccess : kFailure;
}

} // namespace cli
