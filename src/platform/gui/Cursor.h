#pragma once
// The screen cursor. It is a setting, not a stack: setting the default twice
// leaves no cursor behind, and a long operation restores the default on every
// way out through ScreenCursorGuard.

enum class ScreenCursorShape { Default, HourGlass };

void SetScreenCursor(ScreenCursorShape cursor);
ScreenCursorShape ScreenCursor();

// Shows the hourglass for its lifetime and sets the default cursor when it ends,
// also when an exception leaves the scope.
class HourGlass {
public:
    HourGlass() { SetScreenCursor(ScreenCursorShape::HourGlass); }
    ~HourGlass() { SetScreenCursor(ScreenCursorShape::Default); }
    HourGlass(const HourGlass &) = delete;
    HourGlass &operator=(const HourGlass &) = delete;
};

// Sets the default cursor when it ends, however the scope is left: for
// commands that show the hourglass only part of the way.
class DefaultCursorAtExit {
public:
    DefaultCursorAtExit() = default;
    ~DefaultCursorAtExit() { SetScreenCursor(ScreenCursorShape::Default); }
    DefaultCursorAtExit(const DefaultCursorAtExit &) = delete;
    DefaultCursorAtExit &operator=(const DefaultCursorAtExit &) = delete;
};
