/*
 * Answers the volume service's questions from a list in memory, so whatever a test adds, empties
 * or removes shows in the next call. Roots are normalized both when stored and when looked up, so
 * different spellings of one path meet in the same entry. Drive type and data checks go through
 * find(), while VolumeOf() searches the sorted list.
 */
#include "FakeVolumes.h"

#include <QDir>

#include <algorithm>

namespace {

// Drops a trailing slash, so "/a/b/" and "/a/b" compare equal; an empty root stays empty.
QString normalized(const QString &root)
{
    return root.isEmpty() ? root : QDir::cleanPath(root);
}

} // namespace

FakeVolumes::FakeVolumes() = default;

FakeVolumes::~FakeVolumes()
{
    // A fake that is not the installed service must leave the current one alone.
    if (&Volumes::service() == this)
        Volumes::setService(nullptr);
}

QString FakeVolumes::add(const QString &name, int kind, bool hasData)
{
    const QString root = QDir::cleanPath(m_base.path() + QLatin1Char('/') + name);
    addRoot(root, kind, hasData);
    return root;
}

// Removes any entry with the same root before appending, so roots stay unique and adding one again
// replaces its kind and data flag.
void FakeVolumes::addRoot(const QString &root, int kind, bool hasData)
{
    const QString clean = normalized(root);
    QDir().mkpath(clean);
    remove(clean);
    m_entries.append({Volume{clean, kind, QStringLiteral("fake:") + clean, QStringLiteral("fake")},
                      hasData});
}

void FakeVolumes::setHasData(const QString &root, bool hasData)
{
    for (Entry &entry : m_entries) {
        if (entry.volume.root == normalized(root))
            entry.hasData = hasData;
    }
}

void FakeVolumes::remove(const QString &root)
{
    const QString clean = normalized(root);
    m_entries.removeIf([&](const Entry &entry) { return entry.volume.root == clean; });
}

const FakeVolumes::Entry *FakeVolumes::find(const QString &root) const
{
    const QString clean = normalized(root);
    for (const Entry &entry : m_entries) {
        if (entry.volume.root == clean)
            return &entry;
    }
    return nullptr;
}

QList<Volume> FakeVolumes::VolumeList() const
{
    QList<Volume> volumes;
    for (const Entry &entry : m_entries)
        volumes.append(entry.volume);
    // Puts "/" first and orders the rest by path.
    std::sort(volumes.begin(), volumes.end(), [](const Volume &a, const Volume &b) {
        const bool aRoot = a.root == QLatin1String("/");
        const bool bRoot = b.root == QLatin1String("/");
        return aRoot != bRoot ? aRoot : a.root < b.root;
    });
    return volumes;
}

int FakeVolumes::DriveType(const QString &root) const
{
    const Entry *entry = find(root);
    return entry ? entry->volume.kind : VolumeKind::NoRoot;
}

bool FakeVolumes::HasData(const QString &root) const
{
    const Entry *entry = find(root);
    return entry && entry->hasData;
}

std::optional<Volume> FakeVolumes::VolumeOf(const QString &path) const
{
    return FindVolumeOf(VolumeList(), path);
}
