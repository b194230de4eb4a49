#include "cli/FilesCommand.h"

#include <unistd.h>

namespace cli {

FilesCommand::FilesCommand(const QString &name, const char *helpHead, const char *helpTail)
    : m_name(name), m_helpHead(helpHead), m_helpTail(helpTail)
{
}

std::optional<int> FilesCommand::start(const QStringList &arguments)
{
    const auto help = [this] {
        return HelpText({m_helpHead, kNamesShownHelp, kFileOptionsHelp, kHelpOptionHelp, m_helpTail}) + BudgetsHelp();
    };
    if (const auto status = ReadArguments(m_name, arguments, m_options.options(), help, m_names))
        return status;
    m_inputs = CollectInputFiles(m_names, m_options.recursive, m_options.follow);
    m_selection = IconSelection(m_options.ids);
    // A JSON document opens as soon as the files are known.
    m_json.emplace(m_options.json);
    m_status = ReportInputFailures(m_inputs, *m_json);
    // The command's own output on the same terminal shows how far it is.
    m_progress = std::make_unique<Progress>(Messages(), m_inputs.files.size(), !::isatty(STDOUT_FILENO));
    return std::nullopt;
}

void FilesCommand::fileDone(long long icons)
{
    m_progress->update(++m_filesDone, icons);
}

} // namespace cli
