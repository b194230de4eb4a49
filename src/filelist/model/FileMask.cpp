#include "filelist/model/FileMask.h"

#include "platform/Paths.h"

SplitMask SplitFileMask(const QString &text)
{
    SplitMask result;
    QString rest = text;
    while (!rest.isEmpty()) {
        QString piece;
        const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
        if (semicolon >= 0) {
            piece = rest.left(semicolon);
            rest = rest.mid(semicolon + 1, kMaskPieceLength);
        } else {
            piece = rest.left(kMaskPieceLength);
            rest.clear();
        }
        const qsizetype slash = piece.lastIndexOf(QLatin1Char('/'));
        result.directory = slash >= 0 ? piece.left(slash + 1) : QString();
        result.patterns.append(AsciiLower(piece.mid(slash + 1)));
    }
    return result;
}

// One pattern against one name. Positions k (pattern) and j (name) count from
// 1, so 0 means "before the start" and "the name has no dot" alike.
static bool matchesPattern(const QString &name, const QString &pattern)
{
    const qsizetype n = name.size();
    const qsizetype m = pattern.size();
    const qsizetype patternDot = pattern.indexOf(QLatin1Char('.')) + 1;
    qsizetype k = 0;
    qsizetype j = 0;
    for (;;) {
        ++k;
        ++j;
        if (pattern[k - 1] == QLatin1Char('*')) {
            // A "*" after the dot, or in a pattern without one, takes the rest.
            if (patternDot == 0 || k > patternDot)
                return true;
            // Before the dot: whatever the pattern holds up to its dot is
            // skipped, and the name goes on at its own first dot.
            k = patternDot;
            j = name.indexOf(QLatin1Char('.')) + 1;
        }
        const QChar wanted = pattern[k - 1];
        if (wanted != QLatin1Char('?')) {
            if (j == 0 || j > n || name[j - 1] != wanted)
                return false;
        }
        // A "?" matches any character and also the end of the name.
        if (k == m)
            return j >= n;
    }
}

bool MatchesFileMask(const QString &name, const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        if (!pattern.isEmpty() && matchesPattern(name, pattern))
            return true;
    }
    return false;
}
