#include "icons/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <limits>

Result<Block> ByteSource::read(std::uint64_t offset, std::uint64_t count) const
{
    const std::uint64_t total = size();
    if (offset > total || count > total - offset)
        return Fail(QStringLiteral("%1 bytes at %2 lie past the end of the file (%3 bytes)")
                        .arg(count)
                        .arg(offset)
                        .arg(total),
                    offset);
    if (count > std::uint64_t(std::numeric_limits<qsizetype>::max()))
        return Fail(QStringLiteral("%1 bytes are too many to read at once").arg(count), offset);
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    const std::int64_t got = count == 0 ? 0 : readInto(offset, bytes.data(), count);
    ++m_reads;
    if (got < 0)
        return Fail(QStringLiteral("the file cannot be read at %1").arg(offset), offset);
    m_bytesRead += std::uint64_t(got);
    if (std::uint64_t(got) < count)
        return Fail(QStringLiteral("the file ended at %1, before the %2 bytes at %3; it is shorter than when "
                                   "it was opened")
                        .arg(offset + std::uint64_t(got))
                        .arg(count)
                        .arg(offset),
                    offset + std::uint64_t(got));
    return Block(std::move(bytes));
}

Result<Block> ByteSource::readUpTo(std::uint64_t offset, std::uint64_t count) const
{
    if (offset >= size())
        return Fail(QStringLiteral("offset %1 lies past the end of the file (%2 bytes)").arg(offset).arg(size()),
                    offset);
    return read(offset, std::min(count, size() - offset));
}

std::int64_t MemorySource::readInto(std::uint64_t offset, char *into, std::uint64_t count) const
{
    const std::uint64_t end = std::min<std::uint64_t>(m_available, m_bytes.size());
    if (offset >= end)
        return 0;
    const std::uint64_t n = std::min(count, end - offset);
    std::memcpy(into, m_bytes.data() + offset, std::size_t(n));
    return std::int64_t(n);
}

std::int64_t FileSource::readInto(std::uint64_t offset, char *into, std::uint64_t count) const
{
    return m_file.readAt(offset, into, count);
}
