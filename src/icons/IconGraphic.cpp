#include "icons/IconGraphic.h"

#include "icons/IconDirectory.h"
#include "icons/IconRecord.h"
#include "icons/PackedRecord.h"
#include "platform/Slabs.h"

#include <QIODevice>

#include <atomic>
#include <new>

namespace {

// The largest rest of a stream taken as a record. The program's records are
// 766 bytes; icon files with several large images run to a few hundred
// kilobytes. More than this is not an icon and is not read into memory.
constexpr qint64 kMaxStoredRecord = 16 * 1024 * 1024;

Bytes bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

Result<IconImage> decodeRecord(const PackedRecord &record)
{
    return record.WithBytes([](Bytes bytes) { return DecodeIconRecord(bytes); });
}

EInvalidGraphic tooLarge(qint64 size)
{
    return EInvalidGraphic::icon(Fault::TooLarge, QStringLiteral("icon record: more than %1 bytes (%2 at least)")
                                                      .arg(kMaxStoredRecord)
                                                      .arg(size));
}

} // namespace

namespace {

// What a graphic draws: the drawable icon it was given or decoded from its
// record, and why a record does not decode. Apart from the state, as a window
// holds many records and draws only those in view.
struct Drawn {
    IconImage image;         // null: none, or not decodable
    std::unique_ptr<const ParseError> decodeError;
    bool imageMade = false;  // `image` is final (given, decoded, or failed)
    bool decodeErrorTaken = false;
    PackedRecordCopy built;  // the record built from the image, for a graphic without one
};

} // namespace

struct IconGraphic::State {
    // The graphics that hold it, and the pool's watches plus one for all the
    // graphics together: the drawing goes with the last graphic, the memory
    // with the last of either (as a shared pointer's counts do).
    std::atomic<std::uint32_t> holders{1};
    std::atomic<std::uint32_t> watchers{1};
    // The record loaded (size 0: none), its bytes right after the state.
    std::uint32_t recordSize = 0;
    std::uint32_t packedSize = 0;
    std::unique_ptr<Drawn> drawn;
    bool drawable = false;   // the record is known to decode (RecordPool)
    std::uint32_t slabOffset = 0; // where it lies in its slab (platform/Slabs.h); 0: on the heap

    // A state with `record` held in the same allocation.
    static State *Make(Bytes record, bool pack)
    {
        void *memory = nullptr;
        std::uint32_t offset = 0;
        // The pool's states live as long as the window holds their icons,
        // and are many: in slabs. Others, often loaded and let go again one
        // after another, reuse the heap's memory.
        const auto place = [&](std::size_t held) {
            memory = pack ? SlabAllocate(sizeof(State) + held, offset) : ::operator new(sizeof(State) + held);
            return static_cast<std::uint8_t *>(memory) + sizeof(State);
        };
        const PackedRecord packed = pack ? PackedRecord::Pack(record, place) : PackedRecord::Copy(record, place);
        static_assert(alignof(State) <= 8, "slabs align to 8 bytes");
        State *state = new (memory) State;
        state->slabOffset = offset;
        state->recordSize = std::uint32_t(packed.Size());
        state->packedSize = std::uint32_t(packed.PackedSize());
        return state;
    }
    static State *Make() { return Make({}, false); }

    Drawn &drawing()
    {
        if (!drawn)
            drawn = std::make_unique<Drawn>();
        return *drawn;
    }
    PackedRecord record() const
    {
        return PackedRecord(reinterpret_cast<const std::uint8_t *>(this + 1), recordSize, packedSize);
    }
    // The record loaded, or the one built from the drawable icon.
    PackedRecord storedRecord() const
    {
        return recordSize || !drawn ? record() : drawn->built.Record();
    }

    void hold() { holders.fetch_add(1, std::memory_order_relaxed); }
    void release()
    {
        if (holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            drawn.reset();
            unwatch();
        }
    }
    bool holdIfHeld()
    {
        std::uint32_t count = holders.load(std::memory_order_relaxed);
        while (count != 0)
            if (holders.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel, std::memory_order_relaxed))
                return true;
        return false;
    }
    void unwatch()
    {
        if (watchers.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            const std::uint32_t offset = slabOffset;
            this->~State();
            SlabFree(this, offset);
        }
    }
};

IconGraphic::Hold::Hold(const Hold &other) : m_state(other.m_state)
{
    if (m_state)
        m_state->hold();
}

IconGraphic::Hold::~Hold()
{
    if (m_state)
        m_state->release();
}

IconGraphic::State *IconGraphic::watch(const IconGraphic &icon)
{
    State *state = icon.m_state.get();
    if (state)
        state->watchers.fetch_add(1, std::memory_order_relaxed);
    return state;
}

void IconGraphic::unwatch(State *state)
{
    state->unwatch();
}

IconGraphic IconGraphic::held(State *state)
{
    IconGraphic graphic;
    if (state->holdIfHeld())
        graphic.m_state = Hold(state);
    return graphic;
}

bool IconGraphic::expired(const State *state)
{
    return state->holders.load(std::memory_order_acquire) == 0;
}

bool IconGraphic::holdsRecord(const State &state, const QByteArray &bytes)
{
    return state.record().Holds(bytes);
}

void IconGraphic::markDrawable()
{
    if (m_state)
        m_state->drawable = true;
}

int IconGraphic::Width() const
{
    return StandardIconSize;
}

int IconGraphic::Height() const
{
    return StandardIconSize;
}

void IconGraphic::SetImage(const IconImage &image)
{
    if (image.isNull()) {
        m_state.reset();
        return;
    }
    Hold state(State::Make());
    Drawn &drawn = state->drawing();
    drawn.image = image.scaled(QSize(StandardIconSize, StandardIconSize));
    drawn.imageMade = true;
    m_state = std::move(state);
}

const IconImage &IconGraphic::Image() const
{
    static const IconImage none;
    if (!m_state)
        return none;
    Drawn &s = m_state->drawing();
    if (!s.imageMade) {
        auto decoded = decodeRecord(m_state->record());
        if (decoded)
            s.image = *decoded;
        else
            s.decodeError = std::make_unique<const ParseError>(decoded.error());
        s.imageMade = true;
    }
    return s.image;
}

QByteArray IconGraphic::RecordBytes() const
{
    if (!m_state)
        throw EInvalidGraphic::icon();
    State &s = *m_state;
    if (s.storedRecord().IsEmpty()) {
        QByteArray built = BuildIconRecord(s.drawing().image);
        if (built.isEmpty())
            throw EInvalidGraphic::icon();
        s.drawing().built = PackedRecordCopy::Of(built);
        return built;
    }
    return s.storedRecord().Bytes();
}

void IconGraphic::WriteRecord(QIODevice &device) const
{
    const QByteArray bytes = RecordBytes();
    if (device.write(bytes) != bytes.size())
        throw EWriteError();
}

void IconGraphic::LoadRecord(QIODevice &device)
{
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk = device.read(kMaxStoredRecord + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > kMaxStoredRecord)
            throw tooLarge(bytes.size());
    }
    LoadRecord(bytes);
}

void IconGraphic::LoadRecord(const QByteArray &bytes)
{
    loadRecord(bytes, false);
}

void IconGraphic::loadRecord(const QByteArray &bytes, bool packed)
{
    if (bytes.size() < 6)
        throw EReadError(Fault::CutShort,
                         QStringLiteral("icon record: %1 bytes, shorter than its 6-byte header").arg(bytes.size()));
    const auto header = ReadRecord<IconDirectoryHeader>(bytesOf(bytes), 0);
    if (!header || (header->type != 0 && header->type != kIconDirectoryType))
        throw EInvalidGraphic::icon(Fault::NotAnIcon, QStringLiteral("icon record: type %1, neither 0 nor 1 (offset 2)")
                                                          .arg(header ? header->type : 0));
    if (bytes.size() > kMaxStoredRecord)
        throw tooLarge(bytes.size());
    m_state = Hold(State::Make(bytesOf(bytes), packed));
}

void IconGraphic::Draw(Picture &canvas, int x, int y) const
{
    Image().drawOnto(canvas, x, y);
}

std::optional<EInvalidGraphic> IconGraphic::TakeDecodeError() const
{
    Image();
    if (!m_state || !m_state->drawn->decodeError || m_state->drawn->decodeErrorTaken)
        return std::nullopt;
    m_state->drawn->decodeErrorTaken = true;
    return EInvalidGraphic(QStringLiteral("Icon image is not valid: %1").arg(m_state->drawn->decodeError->describe()));
}

std::optional<QString> IconGraphic::DecodeError() const
{
    Image();
    if (!m_state || !m_state->drawn->decodeError)
        return std::nullopt;
    return m_state->drawn->decodeError->describe();
}

IconImage IconGraphic::Drawing() const
{
    if (!m_state)
        return {};
    if (m_state->drawn && m_state->drawn->imageMade)
        return m_state->drawn->image;
    auto decoded = decodeRecord(m_state->record());
    return decoded ? *decoded : IconImage();
}

std::optional<ParseError> IconGraphic::DrawingError() const
{
    if (!m_state || m_state->drawable)
        return std::nullopt;
    if (const Drawn *drawn = m_state->drawn.get(); drawn && drawn->imageMade)
        return drawn->decodeError ? std::optional<ParseError>(*drawn->decodeError) : std::nullopt;
    auto decoded = decodeRecord(m_state->record());
    if (decoded)
        return std::nullopt;
    return decoded.error();
}

std::size_t IconGraphic::HeldBytes() const
{
    if (!m_state)
        return 0;
    const Drawn *drawn = m_state->drawn.get();
    return sizeof(State) + m_state->storedRecord().HeldBytes()
           + (drawn ? sizeof(Drawn) + drawn->image.byteCount() : 0);
}
