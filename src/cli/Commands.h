#pragma once
// The commands of pictaro-cli, each given the arguments after its name and
// returning the tool's exit status.

#include <QStringList>

namespace cli {

int Count(const QStringList &arguments);
int List(const QStringList &arguments);
int Extract(const QStringList &arguments);
int Export(const QStringList &arguments);
int Thumbnail(const QStringList &arguments);

} // namespace cli
