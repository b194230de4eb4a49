#pragma once
// Icon records as the window holds them: a collection of a hundred thousand
// different records would hold 80 MB of bytes that are mostly runs of one
// colour index, rows like the row below them and the same 62 bytes of
// headers. A record is kept packed by a short code made for those, fast
// enough to pack every record as it is read (a few microseconds, where a
// general compressor takes ten times as long), and unpacked where its bytes
// are needed: to draw it, to save it, to compare it with another.
//
//   PackedRecord packed = PackedRecord::Of(bytes);  // any size; kept as they are
//                                                   // when packing does not pay
//   packed.Bytes()                                  // the record again, byte for byte
//   packed.Holds(other)                             // compares without unpacking
//
// The code: one byte per step, its top 3 bits what comes and its low 5 bits
// how many bytes (1 to 32):
//   0  that many literal bytes follow
//   1  each byte repeats the byte before it
//   2  each byte repeats the one 4 bytes before (the mask's rows, the colour
//      table's entries)
//   3  each byte repeats the one 16 bytes before (the colour pixels' rows)
//   4  the bytes of the standard record at the same offset (its headers, and
//      the standard 16 colours)

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <span>

class PackedRecord {
public:
    PackedRecord() = default; // no record
    // `record` packed, or kept as it is when packing would not make it
    // smaller or it is larger than is worth packing.
    static PackedRecord Of(std::span<const std::uint8_t> record);
    static PackedRecord Of(const QByteArray &record);

    bool IsEmpty() const { return m_size == 0; }
    // The record's own size, and what is held for it.
    std::size_t Size() const { return m_size; }
    std::size_t HeldBytes() const { return m_packedSize ? m_packedSize : m_size; }

    // The record, byte for byte as given.
    QByteArray Bytes() const;
    // Writes the record into `out` of exactly Size() bytes.
    void Unpack(std::span<std::uint8_t> out) const;
    // Whether the record is byte for byte `record`.
    bool Holds(std::span<const std::uint8_t> record) const;
    bool Holds(const QByteArray &record) const;

    // Calls `use` with the record's bytes: in place when kept as they are,
    // else unpacked into a buffer that lives for the call.
    template <typename Use>
    auto WithBytes(Use &&use) const
    {
        if (m_packedSize == 0)
            return use(std::span<const std::uint8_t>(m_bytes.get(), m_size));
        return withUnpacked(use);
    }

private:
    template <typename Use>
    auto withUnpacked(Use &use) const
    {
        constexpr std::size_t kOnStack = 1024;
        if (m_size <= kOnStack) {
            std::uint8_t buffer[kOnStack];
            Unpack(std::span(buffer, m_size));
            return use(std::span<const std::uint8_t>(buffer, m_size));
        }
        const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[m_size]);
        Unpack(std::span(buffer.get(), m_size));
        return use(std::span<const std::uint8_t>(buffer.get(), m_size));
    }

    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::uint32_t m_size = 0;       // the record's
    std::uint32_t m_packedSize = 0; // 0: m_bytes is the record as it is
};
