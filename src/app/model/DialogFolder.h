#pragma once
// Where an open or save dialog opens: in the folder being browsed; used again
// before the browser has moved on, where the user went with it last time.

#include <QString>

class DialogFolder {
public:
    QString OpenIn(const QString &browsed) const
    {
        return !m_chosenIn.isEmpty() && m_browsed == browsed ? m_chosenIn : browsed;
    }
    // The user chose `fileName` with the dialog while `browsed` was browsed.
    void Chosen(const QString &fileName, const QString &browsed);
    // The user chose the folder `folder` itself.
    void ChosenFolder(const QString &folder, const QString &browsed)
    {
        m_chosenIn = folder;
        m_browsed = browsed;
    }

private:
    QString m_chosenIn; // the folder of the file last chosen with the dialog
    QString m_browsed;  // the folder browsed then
};
