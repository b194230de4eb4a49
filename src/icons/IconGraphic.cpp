#include "icons/IconGraphic.h"

#include "icons/IconDirectory.h"
#include "icons/IconRecord.h"
#include "icons/PackedRecord.h"

#include <QIODevice>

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

struct IconGraphic::State {
    // Packed: a window holds a hundred thousand of them.
    PackedRecord record;     // empty: none
    IconImage image;         // null: none, or not decodable
    // Why the record does not decode; apart, as few records have one and a
    // window holds a state for each different record.
    std::unique_ptr<const ParseError> decodeError;
    bool imageMade = false;  // `image` is final (given, decoded, or failed)
    bool decodeErrorTaken = false;
    bool drawable = false;   // the record is known to decode (RecordPool)
};

bool IconGraphic::holdsRecord(const State &state, const QByteArray &bytes)
{
    return state.record.Holds(bytes);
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
    auto state = std::make_shared<State>();
    state->image = image.scaled(QSize(StandardIconSize, StandardIconSize));
    state->imageMade = true;
    m_state = std::move(state);
}

const IconImage &IconGraphic::Image() const
{
    static const IconImage none;
    if (!m_state)
        return none;
    State &s = *m_state;
    if (!s.imageMade) {
        auto decoded = decodeRecord(s.record);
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
    if (s.record.IsEmpty()) {
        QByteArray built = BuildIconRecord(s.image);
        if (built.isEmpty())
            throw EInvalidGraphic::icon();
        s.record = PackedRecord::Of(built);
        return built;
    }
    return s.record.Bytes();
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
    if (bytes.size() < 6)
        throw EReadError(Fault::CutShort,
                         QStringLiteral("icon record: %1 bytes, shorter than its 6-byte header").arg(bytes.size()));
    const auto header = ReadRecord<IconDirectoryHeader>(bytesOf(bytes), 0);
    if (!header || (header->type != 0 && header->type != kIconDirectoryType))
        throw EInvalidGraphic::icon(Fault::NotAnIcon, QStringLiteral("icon record: type %1, neither 0 nor 1 (offset 2)")
                                                          .arg(header ? header->type : 0));
    if (bytes.size() > kMaxStoredRecord)
        throw tooLarge(bytes.size());
    auto state = std::make_shared<State>();
    state->record = PackedRecord::Of(bytes);
    m_state = std::move(state);
}

void IconGraphic::Draw(Picture &canvas, int x, int y) const
{
    Image().drawOnto(canvas, x, y);
}

std::optional<EInvalidGraphic> IconGraphic::TakeDecodeError() const
{
    Image();
    if (!m_state || !m_state->decodeError || m_state->decodeErrorTaken)
        return std::nullopt;
    m_state->decodeErrorTaken = true;
    return EInvalidGraphic(QStringLiteral("Icon image is not valid: %1").arg(m_state->decodeError->describe()));
}

std::optional<QString> IconGraphic::DecodeError() const
{
    Image();
    if (!m_state || !m_state->decodeError)
        return std::nullopt;
    return m_state->decodeError->describe();
}

IconImage IconGraphic::Drawing() const
{
    if (!m_state)
        return {};
    if (m_state->imageMade)
        return m_state->image;
    auto decoded = decodeRecord(m_state->record);
    return decoded ? *decoded : IconImage();
}

std::optional<ParseError> IconGraphic::DrawingError() const
{
    if (!m_state || m_state->drawable)
        return std::nullopt;
    if (m_state->imageMade)
        return m_state->decodeError ? std::optional<ParseError>(*m_state->decodeError) : std::nullopt;
    auto decoded = decodeRecord(m_state->record);
    if (decoded)
        return std::nullopt;
    return decoded.error();
}

std::size_t IconGraphic::HeldBytes() const
{
    if (!m_state)
        return 0;
    return sizeof(State) + m_state->record.HeldBytes() + m_state->image.byteCount();
}
