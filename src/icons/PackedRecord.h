#pragma once
// Icon records as the window holds them: a collection of a hundred thousand
// different records would hold 80 MB of bytes that are mostly runs of one
// colour index, rows like the row below them and the same 62 bytes of
// headers. A record is kept packed by a short code made for those, fast
// enough to pack every record as it is read (a few microseconds, where a
// general compressor takes ten times as long), and unpacked where its bytes
// are needed: to draw it, to save it, to compare it with another.
//
//   PackedRecordCopy copy = PackedRecordCopy::Of(bytes); // any size; kept as they
//   const PackedRecord &packed = copy.Record();          // are when packing does not pay
//   packed.Bytes()                                       // the record again, byte for byte
//   packed.Holds(other)                                  // compares without unpacking
//
// PackedRecord::Pack packs into memory of one's own (the icon graphic holds
// the bytes in the same allocation as its state).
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

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

// A record as it is held, packed or as it is, in bytes someone else keeps.
class PackedRecord {
public:
    PackedRecord() = default; // no record
    PackedRecord(const std::uint8_t *held, std::uint32_t size, std::uint32_t packedSize)
        : m_held(held), m_size(size), m_packedSize(packedSize)
    {
    }

    // Packs `record` into the room `place(n)` gives for the n bytes to hold
    // (packed, or as they are when packing would not make them smaller or
    // the record is larger than is worth packing), and returns the record
    // held there. Records of up to 4 GB.
    template <typename Place>
    static PackedRecord Pack(std::span<const std::uint8_t> record, Place &&place)
    {
        constexpr std::size_t kOnStack = 1024;
        std::uint8_t onStack[kOnStack];
        std::unique_ptr<std::uint8_t[]> onHeap;
        std::span<std::uint8_t> out(onStack, std::min(kOnStack, record.size()));
        if (record.size() > kOnStack && Packs(record.size())) {
            onHeap.reset(new std::uint8_t[record.size()]);
            out = std::span(onHeap.get(), record.size());
        }
        const std::size_t packed = PackInto(record, out);
        if (!packed)
            return Copy(record, place);
        std::uint8_t *held = place(packed);
        std::memcpy(held, out.data(), packed);
        return PackedRecord(held, std::uint32_t(record.size()), std::uint32_t(packed));
    }
    // The same without packing: the record as it is, in the room `place`
    // gives, for a holder of few records that would only pay the time.
    template <typename Place>
    static PackedRecord Copy(std::span<const std::uint8_t> record, Place &&place)
    {
        std::uint8_t *held = place(record.size());
        if (!record.empty())
            std::memcpy(held, record.data(), record.size());
        return PackedRecord(held, std::uint32_t(record.size()), 0);
    }
    // Whether records of `size` bytes are packed at all.
    static bool Packs(std::size_t size);
    // Packs `record` into `out`; the packed size, or 0 when it does not come
    // out smaller than the record or does not fit into `out`.
    static std::size_t PackInto(std::span<const std::uint8_t> record, std::span<std::uint8_t> out);

    bool IsEmpty() const { return m_size == 0; }
    // The record's own size, and what is held for it.
    std::size_t Size() const { return m_size; }
    std::size_t HeldBytes() const { return m_packedSize ? m_packedSize : m_size; }
    // 0: held as it is.
    std::size_t PackedSize() const { return m_packedSize; }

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
            return use(std::span<const std::uint8_t>(m_held, m_size));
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

private:
    const std::uint8_t *m_held = nullptr;
    std::uint32_t m_size = 0;       // the record's
    std::uint32_t m_packedSize = 0; // 0: held as it is
};

// A packed record that keeps its own bytes.
class PackedRecordCopy {
public:
    PackedRecordCopy() = default; // no record
    static PackedRecordCopy Of(std::span<const std::uint8_t> record);
    static PackedRecordCopy Of(const QByteArray &record);
    const PackedRecord &Record() const { return m_record; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    PackedRecord m_record;
};
