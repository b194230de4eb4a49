#pragma once
// A volume service made of temporary folders, so a test can have a fixed disk,
// a drive without a medium, a CD-ROM or a stick without touching this
// machine's mounts. Each volume is a folder of its own under one temporary
// folder; the test decides its kind and whether it holds data.
//
//     FakeVolumes volumes;
//     const QString disk = volumes.add("disk", VolumeKind::Fixed);
//     const QString cd = volumes.add("cdrom", VolumeKind::CdRom);
//     const QString empty = volumes.add("floppy", VolumeKind::Removable, false);
//     Volumes::setService(&volumes);   // undone when `volumes` ends

#include "platform/Volumes.h"

#include <QTemporaryDir>

class FakeVolumes : public IVolumeService {
public:
    FakeVolumes();
    // Puts the machine's service back when this one is still installed.
    ~FakeVolumes() override;
    FakeVolumes(const FakeVolumes &) = delete;
    FakeVolumes &operator=(const FakeVolumes &) = delete;

    // A new volume in folder `name` of the temporary folder; returns its root.
    QString add(const QString &name, int kind, bool hasData = true);
    // A volume at any root, created as a folder when missing (for a test that
    // needs "/" or a path of its own among the volumes).
    void addRoot(const QString &root, int kind, bool hasData = true);
    // A medium inserted or taken out.
    void setHasData(const QString &root, bool hasData);
    void remove(const QString &root);

    // The temporary folder that holds the volumes made by add().
    QString basePath() const { return m_base.path(); }

    QList<Volume> VolumeList() const override;
    int DriveType(const QString &root) const override;
    bool HasData(const QString &root) const override;
    std::optional<Volume> VolumeOf(const QString &path) const override;

private:
    struct Entry {
        Volume volume;
        bool hasData = true;
    };
    const Entry *find(const QString &root) const;

    QTemporaryDir m_base;
    QList<Entry> m_entries;
};
