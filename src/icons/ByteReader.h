#pragma once
// Bounded little-endian reading of untrusted bytes held in memory. Every
// request is compared against the bytes there; offsets and sizes are never
// added unchecked, so data that claims more than it holds can only make a
// read fail. Files are read into such bytes by a ByteSource (ByteSource.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

using Bytes = std::span<const std::uint8_t>;

// The `size` bytes at `offset` of `data`, or nothing when they do not all lie
// inside it (also when offset + size would wrap).
inline std::optional<Bytes> SliceOf(Bytes data, std::uint64_t offset, std::uint64_t size)
{
    if (offset > data.size() || size > data.size() - offset)
        return std::nullopt;
    return data.subspan(std::size_t(offset), std::size_t(size));
}

inline std::optional<std::uint8_t> U8At(Bytes data, std::uint64_t offset)
{
    if (offset >= data.size())
        return std::nullopt;
    return data[std::size_t(offset)];
}

inline std::optional<std::uint16_t> U16At(Bytes data, std::uint64_t offset)
{
    const auto bytes = SliceOf(data, offset, 2);
    if (!bytes)
        return std::nullopt;
    return std::uint16_t((*bytes)[0] | (*bytes)[1] << 8);
}

inline std::optional<std::uint32_t> U32At(Bytes data, std::uint64_t offset)
{
    const auto bytes = SliceOf(data, offset, 4);
    if (!bytes)
        return std::nullopt;
    return std::uint32_t((*bytes)[0]) | std::uint32_t((*bytes)[1]) << 8
        | std::uint32_t((*bytes)[2]) << 16 | std::uint32_t((*bytes)[3]) << 24;
}

inline std::optional<std::int32_t> I32At(Bytes data, std::uint64_t offset)
{
    const auto value = U32At(data, offset);
    if (!value)
        return std::nullopt;
    return std::int32_t(*value);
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
