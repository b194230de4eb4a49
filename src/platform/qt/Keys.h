#pragma once
// Key presses in the terms the program's handlers test: the virtual key code of
// a key (F1 is 112) and the character a key press types.

#include <QChar>

class QKeyEvent;

// Virtual key codes the handlers compare against.
enum TVirtualKey : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_NUMPAD0 = 96,
    VK_F1 = 112,
    VK_F12 = 123,
};

// The virtual key code of the key pressed: letters 'A'..'Z' whatever the
// shift state, digits '0'..'9' (VK_NUMPAD0.. on the keypad), F1..F24 from 112,
// the keys of TVirtualKey; 0 for a key the program has no code for.
int VirtualKeyOf(const QKeyEvent *event);

// The character the key press types, as a character handler receives it:
// Enter is '\r', Escape 27, Backspace 8, Tab 9; 0 for keys that type nothing
// (arrows, function keys, modifiers).
QChar KeyCharOf(const QKeyEvent *event);
