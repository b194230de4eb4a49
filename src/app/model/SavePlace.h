#pragma once
// Where a save dialog opens and the name it proposes. It opens where the user
// last saved, else in their Pictures folder, else at home: never in the
// folder being browsed, which is often a system folder the user cannot
// write to. The name comes from what is saved, not from the last save.

#include <QString>

#include <functional>

// The first of the folder last saved to, the Pictures folder and the home
// folder that `mayWrite` allows (a folder that is there and can be written
// to); the home folder when none does.
QString SaveFolder(const QString &lastSaved, const QString &pictures, const QString &home,
                   const std::function<bool(const QString &folder)> &mayWrite);

// The name for icon `index` (from 0) of the file `sourcePath`:
// "shell32-4" for the fourth icon of shell32.dll; "icon" for an icon whose
// file is not known. Characters a name cannot hold become "_".
QString IconSaveName(const QString &sourcePath, int index);

// The name for a collection: the collection's own name without its
// extension where it has one, else "icons".
QString CollectionSaveName(const QString &collectionName);
