#include "filelist/model/LetterCase.h"

#include "platform/Paths.h"

#include <algorithm>

QString ApplyCharCase(const QString &caption, LetterCase charCase)
{
    switch (charCase) {
    case LetterCase::Upper:
        return AsciiUpper(caption);
    case LetterCase::Lower:
        return AsciiLower(caption);
    default:
        return caption;
    }
}

QString CaseBlind(const QString &text)
{
    return text.toCaseFolded();
}

int CompareLetterCase(const QString &a, const QString &b)
{
    // Compares where each name has an upper-case letter, position by
    // position: a plain order on every pair of names, so that it can settle
    // ties in a sort.
    const auto upper = [](QChar c) { return c != c.toLower(); };
    const qsizetype length = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const bool x = upper(a[i]);
        const bool y = upper(b[i]);
        if (x != y)
            return x ? 1 : -1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
