/*
 * Keeps the chosen file's folder paired with the browsed one, which OpenIn compares.
 */
#include "app/model/DialogFolder.h"

#include "platform/Paths.h"

void DialogFolder::Chosen(const QString &fileName, const QString &browsed)
{
    m_chosenIn = ExtractFileDir(fileName);
    m_browsed = browsed;
}
