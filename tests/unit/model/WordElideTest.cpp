#include "app/model/WordElide.h"

#include <gtest/gtest.h>

namespace {

// One unit a character, so that the widths read as lengths.
int Length(const QString &text) { return int(text.size()); }

TEST(WordElide, AWholeWordEndsTheLine)
{
    struct Case {
        const char *text;
        int width;
        const char *expected;
    };
    const Case cases[] = {
        {"Fits as it is", 13, "Fits as it is"},
        // German and French hints that were cut by the buttons.
        {"Symbol in die Bibliothek verschieben - auch mit Ziehen und Ablegen", 30, "Symbol in die Bibliothek…"},
        {"Ouvrir une collection et ajouter les icônes", 24, "Ouvrir une collection…"},
        // The punctuation that closed the word goes with the blank.
        {"Stopped after file 338 of 500: 62,192 icons kept", 32, "Stopped after file 338 of 500…"},
        // One word longer than the line is cut within itself.
        {"Bibliothekssymbolverwaltung ist hier", 10, "Bibliothe…"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString elided = ElideAtWordEnd(QString::fromUtf8(c.text), c.width, Length);
        EXPECT_EQ(elided, QString::fromUtf8(c.expected));
        EXPECT_LE(elided.size(), c.width);
    }
}

} // namespace
