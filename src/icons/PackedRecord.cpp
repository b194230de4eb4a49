#include "icons/PackedRecord.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {

enum Step : std::uint8_t { Literal = 0, RepeatLast = 1, RepeatRow4 = 2, RepeatRow16 = 3, Standard = 4 };
constexpr std::size_t kDistance[] = {0, 1, 4, 16};
constexpr std::size_t kLongestStep = 32;

// Larger records (icon files of several large images) are few, and packing
// one costs time in proportion to its size: they are kept as they are.
constexpr std::size_t kMostPacked = 1 << 20;

// The first 126 bytes of the standard record (IconRecord.h): its headers,
// then the standard 16 colours as records of icons drawn in them hold them.
constexpr std::array<std::uint8_t, 126> kStandard = {
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20, 0x20, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x02,
    0x00, 0x00, 0x16, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x40, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // blue, green, red, 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x80, 0x00,
    0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x80, 0x00, 0x00, 0xC0, 0xC0, 0xC0, 0x00,
    0x80, 0x80, 0x80, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00,
    0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00,
};

std::uint8_t stepByte(Step step, std::size_t length)
{
    return std::uint8_t((step << 5) | (length - 1));
}

std::uint64_t load64(const std::uint8_t *bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Which byte of a word read from memory is the first not zero.
int firstByte(std::uint64_t word)
{
    return (std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word)) / 8;
}

// How many of the bytes at `bytes` equal those at `reference`, up to `most`;
// eight at a time where they can.
std::size_t sameBytes(const std::uint8_t *bytes, const std::uint8_t *reference, std::size_t most)
{
    std::size_t length = 0;
    while (length + 8 <= most) {
        const std::uint64_t differ = load64(bytes + length) ^ load64(reference + length);
        if (differ)
            return length + std::size_t(firstByte(differ));
        length += 8;
    }
    while (length < most && bytes[length] == reference[length])
        ++length;
    return length;
}

// 0x80 in each byte of `word` that is zero, nothing elsewhere.
std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// How many of the first seven places from `here` start no repeat of two
// bytes or more (the eight bytes from `here` and the 16 before are read).
std::size_t literalPlaces(const std::uint8_t *here)
{
    const std::uint64_t bytes = load64(here);
    std::uint64_t starts = 0;
    for (const std::size_t distance : {kDistance[RepeatLast], kDistance[RepeatRow4], kDistance[RepeatRow16]}) {
        const std::uint64_t same = zeroBytes(bytes ^ load64(here - distance));
        // A place whose byte and the next are both repeated.
        starts |= std::endian::native == std::endian::little ? same & (same >> 8) : same & (same << 8);
    }
    constexpr std::uint64_t kFirstSeven = std::endian::native == std::endian::little ? 0x0080808080808080ull
                                                                                     : 0x8080808080808000ull;
    starts &= kFirstSeven;
    return starts ? std::size_t(firstByte(starts)) : 7;
}

// Packs `record` into `out`; 0 when it does not fit there.
std::size_t pack(std::span<const std::uint8_t> record, std::span<std::uint8_t> out)
{
    std::size_t written = 0;
    std::size_t literalFrom = 0;
    const auto endLiteral = [&](std::size_t end) {
        while (literalFrom < end) {
            const std::size_t length = std::min(kLongestStep, end - literalFrom);
            if (written + 1 + length > out.size())
                return false;
            out[written++] = stepByte(Literal, length);
            std::memcpy(out.data() + written, record.data() + literalFrom, length);
            written += length;
            literalFrom += length;
        }
        return true;
    };
    std::size_t at = 0;
    while (at < record.size()) {
        // Past the standard bytes, eight places are looked at together,
        // and those where no step of two bytes or more starts are literal.
        if (at >= kStandard.size() && at >= kDistance[RepeatRow16] && record.size() - at >= 8) {
            if (const std::size_t plain = literalPlaces(record.data() + at)) {
                at += plain;
                continue;
            }
        }
        const std::uint8_t *here = record.data() + at;
        const std::size_t most = std::min(kLongestStep, record.size() - at);
        Step best = Literal;
        std::size_t longest = 0;
        if (at < kStandard.size()) {
            longest = sameBytes(here, kStandard.data() + at, std::min(most, kStandard.size() - at));
            best = Standard;
        }
        for (Step step : {RepeatLast, RepeatRow4, RepeatRow16}) {
            const std::size_t distance = kDistance[step];
            // Only a step longer than the best so far is worth counting.
            if (at < distance || longest >= most || here[longest] != (here - distance)[longest])
                continue;
            if (const std::size_t length = sameBytes(here, here - distance, most); length > longest) {
                longest = length;
                best = step;
            }
        }
        // A single byte is no shorter as a step of its own.
        if (longest < 2) {
            ++at;
            continue;
        }
        if (!endLiteral(at) || written == out.size())
            return 0;
        out[written++] = stepByte(best, longest);
        at += longest;
        literalFrom = at;
    }
    return endLiteral(record.size()) ? written : 0;
}

// Walks the steps of `packed`, handing each run of the record to `run` as
// (offset, length, literal bytes or null, step); stops early when `run`
// answers false or the steps would run past `size` bytes. True when the
// steps made exactly `size` bytes.
template <typename Run>
bool walk(std::span<const std::uint8_t> packed, std::size_t size, Run &&run)
{
    std::size_t at = 0;
    std::size_t in = 0;
    while (in < packed.size()) {
        const auto step = Step(packed[in] >> 5);
        const std::size_t length = (packed[in] & 0x1F) + 1u;
        ++in;
        if (length > size - at)
            return false;
        const std::uint8_t *literal = nullptr;
        if (step == Literal) {
            if (length > packed.size() - in)
                return false;
            literal = packed.data() + in;
            in += length;
        } else if (step == Standard ? at + length > kStandard.size() : step > Standard || at < kDistance[step]) {
            return false;
        }
        if (!run(at, length, literal, step))
            return false;
        at += length;
    }
    return at == size;
}

} // namespace

bool PackedRecord::Packs(std::size_t size)
{
    return size > 1 && size <= kMostPacked;
}

std::size_t PackedRecord::PackInto(std::span<const std::uint8_t> record, std::span<std::uint8_t> out)
{
    // Packed only when it comes out smaller.
    if (!Packs(record.size()))
        return 0;
    return pack(record, out.first(std::min(out.size(), record.size() - 1)));
}

PackedRecordCopy PackedRecordCopy::Of(std::span<const std::uint8_t> record)
{
    PackedRecordCopy copy;
    copy.m_record = PackedRecord::Pack(record, [&](std::size_t size) {
        copy.m_bytes.reset(new std::uint8_t[std::max<std::size_t>(size, 1)]);
        return copy.m_bytes.get();
    });
    return copy;
}

PackedRecordCopy PackedRecordCopy::Of(const QByteArray &record)
{
    return Of(std::span(reinterpret_cast<const std::uint8_t *>(record.constData()), std::size_t(record.size())));
}

void PackedRecord::Unpack(std::span<std::uint8_t> out) const
{
    if (out.size() != m_size)
        return;
    if (m_packedSize == 0) {
        std::copy_n(m_held, m_size, out.data());
        return;
    }
    walk(std::span(m_held, m_packedSize), m_size,
         [&](std::size_t at, std::size_t length, const std::uint8_t *literal, Step step) {
             if (literal)
                 std::memcpy(out.data() + at, literal, length);
             else if (step == Standard)
                 std::memcpy(out.data() + at, kStandard.data() + at, length);
             else
                 for (std::size_t i = at; i < at + length; ++i)
                     out[i] = out[i - kDistance[step]];
             return true;
         });
}

QByteArray PackedRecord::Bytes() const
{
    QByteArray bytes(qsizetype(m_size), Qt::Uninitialized);
    Unpack(std::span(reinterpret_cast<std::uint8_t *>(bytes.data()), std::size_t(bytes.size())));
    return bytes;
}

bool PackedRecord::Holds(std::span<const std::uint8_t> record) const
{
    if (record.size() != m_size)
        return false;
    if (m_packedSize == 0)
        return m_size == 0 || std::memcmp(m_held, record.data(), m_size) == 0;
    // Compared step by step: a byte that repeats an earlier one is compared
    // with that one in `record`, which holds the same there so far.
    return walk(std::span(m_held, m_packedSize), m_size,
                [&](std::size_t at, std::size_t length, const std::uint8_t *literal, Step step) {
                    const std::uint8_t *expected = literal             ? literal
                                                   : step == Standard ? kStandard.data() + at
                                                                      : record.data() + at - kDistance[step];
                    // Each byte equal to the one `distance` before it, in
                    // `record` itself: the two runs compare equal.
                    return std::memcmp(record.data() + at, expected, length) == 0;
                });
}

bool PackedRecord::Holds(const QByteArray &record) const
{
    return Holds(std::span(reinterpret_cast<const std::uint8_t *>(record.constData()), std::size_t(record.size())));
}
