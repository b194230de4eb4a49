#pragma once
// A line of text made to fit a width without cutting a word: the words that
// fit, then an ellipsis. Widths come from the caller (a font's metrics), so
// that the rule is the same for any font.

#include <QString>

#include <functional>

// `text` where it fits in `width` as measured by `widthOf`; otherwise its
// longest start that ends at the end of a word and fits with "…" after it,
// with that "…". A first word too wide for the line is cut within itself, as
// nothing else would show.
QString ElideAtWordEnd(const QString &text, int width, const std::function<int(const QString &)> &widthOf);
