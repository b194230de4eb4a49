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

// A folder by its device and inode: how a folder met again is recognised,
// whatever names lead to it.
using FolderId = std::pair<dev_t, ino_t>;

class FolderWalk {
public:
    FolderWalk(InputFiles &inputs, bool follow) : m_inputs(inputs), m_follow(follow) {}

    void walk(const QString &folder, const QString &below, const struct stat &status)
    {
        const FolderId id{status.st_dev, status.st_ino};
        // A folder inside its own path (a mount or a followed link), or one
        // walked already through a followed link.
        if (std::find(m_path.begin(), m_path.end(), id) != m_path.end()
            || (m_follow && !m_walked.insert(id).second)) {
            ++m_inputs.skipped;
            return;
        }
        std::vector<QByteArray> names;
        if (!list(folder, names))
            return;
        m_path.push_back(id);
        for (const QByteArray &name : names) {
            const QString entry = JoinPath(folder, DecodeFileName(name));
            const QString entryBelow = JoinPath(below, DecodeFileName(name));
            const QByteArray entryBytes = EncodeFileName(entry);
            struct stat entryStatus {};
            const bool link = ::lstat(entryBytes.constData(), &entryStatus) == 0 && S_ISLNK(entryStatus.st_mode);
            if (::stat(entryBytes.constData(), &entryStatus) != 0) {
                if (errno == ELOOP || errno == ENOENT) {
                    ++m_inputs.skipped; // a link loop or a dangling link
                } else {
                    m_inputs.failures.push_back({entry, QString::fromLocal8Bit(std::strerror(errno))});
                }
            } else if (S_ISDIR(entryStatus.st_mode)) {
                if (link && !m_follow)
                    ++m_inputs.skipped; // a link to a folder, perhaps outside the tree
                else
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
    const bool m_follow;
    std::vector<FolderId> m_path; // the folders being walked, outermost first
    std::set<FolderId> m_walked;  // every folder walked, when links are followed
};

} // namespace

InputFiles CollectInputFiles(const QStringList &arguments, bool recursive, bool follow)
{
    InputFiles inputs;
    FolderWalk walk(inputs, follow);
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
