#include "icons/IconGraphic.h"

#include "icons/IconDirectory.h"
#include "icons/IconRecord.h"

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

EInvalidGraphic tooLarge(qint64 size)
{
    return EInvalidGraphic::icon(Fault::TooLarge, QStringLiteral("icon record: more than %1 bytes (%2 at least)")
                                                      .arg(kMaxStoredRecord)
                                                      .arg(size));
}

} // namespace

struct TIcon::State {
    QByteArray record;       // empty: none
    IconImage image;         // null: none, or not decodable
    bool imageMade = false;  // `image` is final (given, decoded, or failed)
    std::optional<ParseError> decodeError;
    bool decodeErrorTaken = false;
};

int TIcon::Width() const
{
    return StandardIconSize;
}

int TIcon::Height() const
{
    return StandardIconSize;
}

void TIcon::SetWidth(int)
{
    throw EInvalidGraphicOperation::iconResize();
}

void TIcon::SetHeight(int)
{
    throw EInvalidGraphicOperation::iconResize();
}

void TIcon::SetHandle(const IconImage &image)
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

const IconImage &TIcon::Handle() const
{
    static const IconImage none;
    if (!m_state)
        return none;
    State &s = *m_state;
    if (!s.imageMade) {
        auto decoded = DecodeIconRecord(bytesOf(s.record));
        if (decoded)
            s.image = *decoded;
        else
            s.decodeError = decoded.error();
        s.imageMade = true;
    }
    return s.image;
}

QByteArray TIcon::SaveToBytes() const
{
    if (!m_state)
        throw EInvalidGraphic::icon();
    State &s = *m_state;
    if (s.record.isEmpty()) {
        s.record = BuildIconRecord(s.image);
        if (s.record.isEmpty())
            throw EInvalidGraphic::icon();
    }
    return s.record;
}

void TIcon::SaveToStream(QIODevice &device) const
{
    const QByteArray bytes = SaveToBytes();
    if (device.write(bytes) != bytes.size())
        throw EWriteError();
}

void TIcon::LoadFromStream(QIODevice &device)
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
    LoadFromBytes(bytes);
}

void TIcon::LoadFromBytes(const QByteArray &bytes)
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
    state->record = bytes;
    m_state = std::move(state);
}

void TIcon::Draw(Picture &canvas, int x, int y) const
{
    Handle().drawOnto(canvas, x, y);
}

std::optional<EInvalidGraphic> TIcon::TakeDecodeError() const
{
    Handle();
    if (!m_state || !m_state->decodeError || m_state->decodeErrorTaken)
        return std::nullopt;
    m_state->decodeErrorTaken = true;
    return EInvalidGraphic(QStringLiteral("Icon image is not valid: %1").arg(m_state->decodeError->describe()));
}

std::optional<QString> TIcon::DecodeError() const
{
    Handle();
    if (!m_state || !m_state->decodeError)
        return std::nullopt;
    return m_state->decodeError->describe();
}

IconImage TIcon::Drawing() const
{
    if (!m_state)
        return {};
    if (m_state->imageMade)
        return m_state->image;
    auto decoded = DecodeIconRecord(bytesOf(m_state->record));
    return decoded ? *decoded : IconImage();
}

std::optional<ParseError> TIcon::DrawingError() const
{
    if (!m_state)
        return std::nullopt;
    if (m_state->imageMade)
        return m_state->decodeError;
    auto decoded = DecodeIconRecord(bytesOf(m_state->record));
    if (decoded)
        return std::nullopt;
    return decoded.error();
}

std::size_t TIcon::HeldBytes() const
{
    if (!m_state)
        return 0;
    return sizeof(State) + std::size_t(m_state->record.size()) + m_state->image.byteCount();
}
