#pragma once
// Bounded little-endian reading of untrusted bytes held in memory. Every
// request is compared against the bytes there; offsets and sizes are never
// added unchecked, so data that claims more than it holds can only make a
// read fail. Files are read into such bytes by a ByteSource (ByteSource.h).
//
// Each fixed record of a format is a struct that names its fields and decodes
// them once from exactly its own bytes:
//
//   struct GroupEntry {
//       static constexpr std::size_t kSize = 14;
//       std::uint16_t imageId;
//       static GroupEntry Decode(Bytes r) { return {.imageId = Le16(r, 12)}; }
//   };
//   ByteReader reader(group, 6);
//   while (const auto entry = reader.read<GroupEntry>()) ...
//
// and is read through ByteReader::read, ReadRecord or ByteSource::readRecord,
// which hand Decode only whole records.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

using Bytes = std::span<const std::uint8_t>;

// A record of fixed size that decodes its fields from exactly kSize bytes.
template <typename R>
concept FixedRecord = requires(Bytes bytes) {
    { R::kSize } -> std::convertible_to<std::size_t>;
    { R::Decode(bytes) } -> std::same_as<R>;
};

// The `size` bytes at `offset` of `data`, or nothing when they do not all lie
// inside it (also when offset + size would wrap).
inline std::optional<Bytes> SliceOf(Bytes data, std::uint64_t offset, std::uint64_t size)
{
    if (offset > data.size() || size > data.size() - offset)
        return std::nullopt;
    return data.subspan(std::size_t(offset), std::size_t(size));
}

// Reads bytes held in memory front to back from a position, each request
// checked against the bytes that remain. A position past the end leaves
// nothing to read.
class ByteReader {
public:
    explicit ByteReader(Bytes data, std::uint64_t offset = 0)
        : m_data(data), m_offset(std::min<std::uint64_t>(offset, data.size())) {}

    std::uint64_t offset() const { return m_offset; }
    std::uint64_t remaining() const { return m_data.size() - m_offset; }

    // The next `size` bytes; nothing, and the position kept, when fewer remain.
    std::optional<Bytes> take(std::uint64_t size)
    {
        const auto bytes = SliceOf(m_data, m_offset, size);
        if (bytes)
            m_offset += size;
        return bytes;
    }

    // The next record; nothing, and the position kept, when it is cut short.
    template <FixedRecord R>
    std::optional<R> read()
    {
        const auto bytes = take(R::kSize);
        if (!bytes)
            return std::nullopt;
        return R::Decode(*bytes);
    }

    // How many whole records of R remain.
    template <FixedRecord R>
    std::size_t recordsLeft() const
    {
        return std::size_t(remaining() / R::kSize);
    }

private:
    Bytes m_data;
    std::uint64_t m_offset;
};

// The record at `offset` of `data`, or nothing when it does not lie whole inside.
template <FixedRecord R>
std::optional<R> ReadRecord(Bytes data, std::uint64_t offset)
{
    return ByteReader(data, offset).read<R>();
}

// Fields of a fixed-size record whose bytes were read whole (a Block of the
// record's size): the offset is part of the record's layout, never a value
// from the file, so these need no check of their own.
inline std::uint16_t Le16(Bytes record, std::size_t offset)
{
    return std::uint16_t(record[offset] | record[offset + 1] << 8);
}

inline std::uint32_t Le32(Bytes record, std::size_t offset)
{
    return std::uint32_t(record[offset]) | std::uint32_t(record[offset + 1]) << 8
        | std::uint32_t(record[offset + 2]) << 16 | std::uint32_t(record[offset + 3]) << 24;
}

// Big-endian, as PNG stores its numbers.
inline std::uint32_t Be32(Bytes record, std::size_t offset)
{
    return std::uint32_t(record[offset]) << 24 | std::uint32_t(record[offset + 1]) << 16
        | std::uint32_t(record[offset + 2]) << 8 | std::uint32_t(record[offset + 3]);
}
