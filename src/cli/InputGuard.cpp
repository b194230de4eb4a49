/*
 * Remembers the files a run reads by device and inode, and tells whether an output name reaches
 * one of them; add() must have seen the inputs before inputAt() is asked.
 */
#include "cli/InputGuard.h"

#include "cli/Cli.h"
#include "platform/FileNames.h"

#include <sys/stat.h>

namespace cli {

namespace {

std::optional<std::pair<dev_t, ino_t>> FileAt(const QString &path)
{
    struct stat status {};
    if (::stat(EncodeFileName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::make_pair(status.st_dev, status.st_ino);
}

} // namespace

void InputGuard::add(const QString &path)
{
    // When two names reach one file, emplace keeps the first, and inputAt() returns that one.
    if (const auto file = FileAt(path))
        m_inputs.emplace(*file, path);
}

std::optional<QString> InputGuard::inputAt(const QString &output) const
{
    if (m_inputs.empty())
        return std::nullopt;
    const auto file = FileAt(output);
    if (!file)
        return std::nullopt;
    const auto found = m_inputs.find(*file);
    if (found == m_inputs.end())
        return std::nullopt;
    return found->second;
}

QString InputGuard::Refusal(const QString &input)
{
    return Texts::tr("is the same file as the input %1; nothing was written to it").arg(input);
}

} // namespace cli
