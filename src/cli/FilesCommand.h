#pragma once
// What count and list share around their work on each file: reading their
// options and the files they name, the JSON list of those files, the
// progress line, and the exit status so far. Each command runs its own work
// on the files in order (OrderedRun.h) and says what each file gave.

#include "cli/Arguments.h"
#include "cli/InputFiles.h"
#include "cli/Json.h"
#include "cli/Progress.h"
#include "cli/TakenIcons.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace cli {

class FilesCommand {
public:
    // `helpHead` and `helpTail` (untranslated) stand around the help lines
    // of the options every such command takes.
    FilesCommand(const QString &name, const char *helpHead, const char *helpTail);
    FilesCommand(const FilesCommand &) = delete;
    FilesCommand &operator=(const FilesCommand &) = delete;

    // Reads `arguments` and collects the files they name, telling of those
    // that cannot be read. Returns the exit status when the command ends
    // there (its help, a usage error).
    std::optional<int> start(const QStringList &arguments);

    const FileOptions &options() const { return m_options; }
    // The names as given, files and folders.
    const QStringList &names() const { return m_names; }
    const InputFiles &inputs() const { return m_inputs; }
    std::size_t fileCount() const { return m_inputs.files.size(); }
    const QString &path(std::size_t file) const { return m_inputs.files[file].path; }
    const IconSelection &selection() const { return m_selection; }
    // How many files are read at once.
    int jobs() const { return m_options.jobCount(m_inputs.files.size()); }
    JsonFileList &json() { return *m_json; }

    // One more file is done; `icons` found so far (below 0: not counted)
    // for the progress line.
    void fileDone(long long icons);
    // A file could not be read: the command ends with a failure.
    void failed() { m_status = kFailure; }
    int status() const { return m_status; }

private:
    QString m_name;
    const char *m_helpHead;
    const char *m_helpTail;
    FileOptions m_options;
    QStringList m_names;
    InputFiles m_inputs;
    IconSelection m_selection;
    std::optional<JsonFileList> m_json;
    int m_status = kSuccess;
    std::size_t m_filesDone = 0;
    std::unique_ptr<Progress> m_progress;
};

} // namespace cli
