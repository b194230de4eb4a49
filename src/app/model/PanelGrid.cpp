#include "app/model/PanelGrid.h"

QPoint PanelGrid::Place(QSize size)
{
    const QPoint at(NextLeft, NextTop);
    ++Column;
    if (Column > GridColumns - 1) {
        NextLeft = GridGap;
        NextTop += size.height() + GridGap;
        Column = 0;
    } else {
        NextLeft += size.width() + GridGap;
    }
    HasIcons = true;
    ++IconCount;
    return at;
}

void PanelGrid::Reset()
{
    *this = PanelGrid();
}

int PanelScrollRange(int count, int imageHeight)
{
    const int rows = count / GridColumns + (count % GridColumns > 0 ? 1 : 0);
    return rows * (imageHeight + GridGap) + GridGap;
}

QString PanelCaption(bool extractedPanel, int count)
{
    return QStringLiteral("%1 %2 Icons").arg(EmptyPanelCaption(extractedPanel)).arg(count);
}

QString EmptyPanelCaption(bool extractedPanel)
{
    return extractedPanel ? QStringLiteral("Extracted :") : QStringLiteral("Library :");
}
