#pragma once
// Key presses in the terms the program's character handlers test: the
// character a key press types.

#include <QChar>

class QKeyEvent;

// The character the key press types, as a character handler receives it:
// Enter is '\r', Escape 27, Backspace 8, Tab 9; 0 for keys that type nothing
// (arrows, function keys, modifiers).
QChar KeyCharOf(const QKeyEvent *event);
