#pragma once
// The drive box: a drop-down list of the machine's volumes, each shown by its
// root path with an icon of its kind. Its Drive is the chosen volume's root,
// and driveChanged is emitted whenever that changes, whether the user picked it or the
// program set it, so a directory tree and the box can follow each other.

#include <QComboBox>
#include <QString>

class VolumeComboBox : public QComboBox {
    Q_OBJECT
public:
    // Lists the volumes and starts on the one that holds the current folder.
    explicit VolumeComboBox(QWidget *parent = nullptr);

    // Root of the chosen volume ("/", "/media/usb"); empty when none is listed.
    const QString &Drive() const { return m_drive; }
    // Chooses volume `root` (a trailing "/" allowed). A root that is not
    // listed, or the current one, changes nothing.
    void setDrive(const QString &root);

    // Reads the volumes again, staying on Drive while it is still listed.
    void BuildList();

signals:
    void driveChanged(const QString &drive);

private:
    void indexChanged(int index);

    QString m_drive;
    bool m_building = false;
};
