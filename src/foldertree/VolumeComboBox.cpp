/*
 * Fills a combo box with one entry per volume root and keeps the chosen root in m_drive. User
 * picks, setDrive and BuildList all go through indexChanged, which alone stores the root and emits
 * driveChanged. While BuildList refills the list, m_building mutes that path, and one call at the
 * end reports the outcome.
 */
#include "foldertree/VolumeComboBox.h"

#include "foldertree/FolderIcons.h"
#include "platform/FileNames.h"
#include "platform/Volumes.h"
#include "platform/qt/Application.h"

#include <QDir>

VolumeComboBox::VolumeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this,
            CatchingExceptions([this](int index) { indexChanged(index); }));
    BuildList();
}

void VolumeComboBox::BuildList()
{
    const IVolumeService &volumes = Volumes::service();
    QString wanted = m_drive;
    if (wanted.isEmpty()) {
        const std::optional<Volume> here = volumes.VolumeOf(QDir::currentPath());
        wanted = here ? here->root : QString();
    }

    m_building = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_building};
    clear();
    for (const Volume &volume : volumes.VolumeList()) {
        const int kind = volumes.DriveType(volume.root);
        if (kind <= VolumeKind::NoRoot || findData(volume.root) >= 0)
            continue;
        addItem(DriveIcon(kind), DisplayFileName(volume.root), volume.root);
    }
    int index = findData(wanted);
    if (index < 0 && count() > 0)
        index = 0;
    setCurrentIndex(index);
    // Cleared by hand because the guard acts only on leaving the function, and the call below
    // would return early while the flag is set.
    m_building = false;

    // The chosen volume may have gone away with its medium.
    indexChanged(index);
}

void VolumeComboBox::setDrive(const QString &root)
{
    if (root.isEmpty())
        return;
    const int index = findData(QDir::cleanPath(root));
    if (index >= 0)
        setCurrentIndex(index);
}

void VolumeComboBox::indexChanged(int index)
{
    if (m_building)
        return;
    const QString root = index >= 0 ? itemData(index).toString() : QString();
    // A rebuild that keeps the volume stays silent.
    if (root == m_drive)
        return;
    m_drive = root;
    emit driveChanged(m_drive);
}
