#pragma once
// The icon graphic: what every icon image of the program holds. It keeps a
// drawable icon (an IconImage), a stored icon record (see IconRecord.h), or
// both; copies share that state, which lives as long as its last holder.
//
//   nothing           a new graphic; Empty()
//   stored record     after LoadRecord; drawn from the record when first needed
//   drawable only     after SetImage (an extracted icon)
//   both              after the first draw of a loaded record, or the first
//                     save of an extracted icon (the record built is kept, so
//                     every later save writes the same bytes)
//
// Reading a record and setting an image give the graphic new state of its
// own; copies made before keep what they held. Not for use from several threads at once.

#include "icons/IconImage.h"
#include "icons/Result.h"
#include "platform/Exceptions.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <utility>

class QIODevice;

class IconGraphic {
public:
    IconGraphic() = default; // empty

    // True only for a graphic that holds neither a drawable icon nor a record.
    bool Empty() const { return !m_state; }

    // Always the standard icon size, whatever image a record holds.
    int Width() const;
    int Height() const;

    // Takes over an extracted icon as the drawable icon, without a stored
    // record; an image of another size is scaled to 32 x 32. A null image
    // leaves the graphic empty.
    void SetImage(const IconImage &image);

    // The drawable icon, made from the stored record the first time it is
    // needed. Null for an empty graphic and for a record that cannot be
    // decoded (see TakeDecodeError).
    const IconImage &Image() const;

    // Writes the stored record byte for byte; without one, builds the 766-byte
    // record from the drawable icon and keeps it. Throws EInvalidGraphic
    // "Icon image is not valid" for an empty graphic, EWriteError "Stream
    // write error" when the device does not take every byte.
    void WriteRecord(QIODevice &device) const;
    // The bytes WriteRecord writes.
    QByteArray RecordBytes() const;

    // Takes the rest of the device as the stored record. Throws EReadError
    // "Stream read error" when fewer than 6 bytes are left, EInvalidGraphic
    // "Icon image is not valid" when the type field is neither 0 nor 1 (or the
    // rest is larger than any icon file), each with its Fault; the graphic is
    // then unchanged. No other field is examined until the icon is drawn.
    void LoadRecord(QIODevice &device);
    void LoadRecord(const QByteArray &bytes);

    // Draws the icon at its own size with its mask applied onto the opaque
    // `canvas`; an empty graphic, or one whose record cannot be decoded,
    // draws nothing.
    void Draw(Picture &canvas, int x, int y) const;

    // A record that loads but cannot be decoded draws as an empty picture.
    // This hands out why, once for the graphic and all its copies, so that the
    // caller can report it through the exception hook outside of painting
    // (for example from a slot queued by the paint event). Makes the drawable
    // icon first if no one has yet, so it can also be called right after loading.
    std::optional<EInvalidGraphic> TakeDecodeError() const;
    // The same reason without using it up (nothing for a decodable graphic).
    std::optional<QString> DecodeError() const;

    // The drawable icon, as Image() gives it, but a drawing decoded from a
    // stored record is not kept: for a view that draws many icons and keeps
    // the drawings of a few. Null for an empty or undecodable graphic.
    IconImage Drawing() const;
    // Why the stored record cannot be drawn, worked out without keeping the
    // drawing; nothing for a drawable graphic.
    std::optional<ParseError> DrawingError() const;

    // Roughly the bytes this graphic holds (its record and its drawing), for
    // a holder of many that watches what they cost.
    std::size_t HeldBytes() const;

private:
    // Shares the state of identical records among graphics.
    friend class RecordPool;
    struct State;
    // A counted hold on a state: copies share it, the last to let go frees
    // it. Counted by hand rather than by a shared pointer so that a state
    // and its record are one allocation: a window holds a hundred thousand.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(State *state) : m_state(state) {} // takes over a count
        Hold(const Hold &other);
        Hold(Hold &&other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}
        Hold &operator=(Hold other) noexcept
        {
            std::swap(m_state, other.m_state);
            return *this;
        }
        ~Hold();
        void reset() { *this = Hold(); }
        State *get() const { return m_state; }
        State *operator->() const { return m_state; }
        State &operator*() const { return *m_state; }
        explicit operator bool() const { return m_state != nullptr; }

    private:
        State *m_state = nullptr;
    };
    static bool holdsRecord(const State &state, const QByteArray &bytes);
    // LoadRecord, the record held packed when `packed` (see PackedRecord.h):
    // the pool's graphics are the window's many; a graphic loaded on its own
    // keeps the bytes as they are and pays no time for packing them.
    void loadRecord(const QByteArray &bytes, bool packed);
    // Notes that the record decodes, so that DrawingError need not decode it.
    void markDrawable();
    // What the pool keeps of a state: a watch that keeps its memory but not
    // its graphics. `held` gives a graphic of it while any other holds it.
    static State *watch(const IconGraphic &icon);
    static void unwatch(State *state);
    static IconGraphic held(State *state);
    static bool expired(const State *state);
    Hold m_state;
};
