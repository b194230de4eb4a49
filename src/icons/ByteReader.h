#pragma once
// Bounded little-endian reading of untrusted bytes. Every request is compared
// against the bytes that remain; offsets and sizes are never added unchecked,
// so a file that claims more than it holds can only make a read fail.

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

// A cursor over a span for structures read in sequence.
class ByteReader {
public:
    explicit ByteReader(Bytes data) : m_data(data) {}

    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_data.size() - m_position; }
    Bytes data() const { return m_data; }

    bool seek(std::uint64_t offset)
    {
        if (offset > m_data.size())
            return false;
        m_position = std::size_t(offset);
        return true;
    }
    bool skip(std::uint64_t count)
    {
        if (count > remaining())
            return false;
        m_position += std::size_t(count);
        return true;
    }
    std::optional<std::uint8_t> u8() { return advance(U8At(m_data, m_position), 1); }
    std::optional<std::uint16_t> u16() { return advance(U16At(m_data, m_position), 2); }
    std::optional<std::uint32_t> u32() { return advance(U32At(m_data, m_position), 4); }
    std::optional<std::int32_t> i32() { return advance(I32At(m_data, m_position), 4); }
    std::optional<Bytes> bytes(std::uint64_t count)
    {
        return advance(SliceOf(m_data, m_position, count), std::size_t(count));
    }

private:
    template <typename T>
    std::optional<T> advance(std::optional<T> value, std::size_t count)
    {
        if (value)
            m_position += count;
        return value;
    }

    Bytes m_data;
    std::size_t m_position = 0;
};
