#include "app/model/WordElide.h"

QString ElideAtWordEnd(const QString &text, int width, const std::function<int(const QString &)> &widthOf)
{
    if (widthOf(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // Each blank ends a word; the text before it, without the blanks and
    // punctuation that close it, is a candidate.
    QString best;
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        QString start = text.left(at);
        while (!start.isEmpty() && (start.back().isSpace() || start.back() == QLatin1Char(',')
                                    || start.back() == QLatin1Char(':') || start.back() == QLatin1Char(';')))
            start.chop(1);
        if (start.isEmpty())
            continue;
        if (widthOf(start + ellipsis) > width)
            break;
        best = start;
    }
    if (!best.isEmpty())
        return best + ellipsis;
    QString cut = text;
    while (!cut.isEmpty() && widthOf(cut + ellipsis) > width)
        cut.chop(1);
    return cut + ellipsis;
}
