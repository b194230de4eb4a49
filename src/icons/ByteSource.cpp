/*
 * Serves positioned reads as blocks that own their bytes. A request is first bounded by size(); a
 * small one is then pieced together from cached blocks, while a larger one goes straight to the
 * input in a single read. Const reads change the cache and the counters without a lock, so one
 * source must not be read by two threads at once.
 */
#include "icons/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <limits>

std::int64_t ByteSource::readCounted(std::uint64_t offset, char *into, std::uint64_t count) const
{
    const std::int64_t got = count == 0 ? 0 : readInto(offset, into, count);
    ++m_reads;
    if (got > 0)
        m_bytesRead += std::uint64_t(got);
    return got;
}

// The pointer holds only until the next call, which may move or drop entries.
const ByteSource::CachedBlock *ByteSource::block(std::uint64_t index) const
{
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        if (it->index != index)
            continue;
        // Puts the hit last and keeps the others in order, so the front entry stays the one to
        // drop: a hit on A turns A B C into B C A.
        std::rotate(it, it + 1, m_blocks.end());
        return &m_blocks.back();
    }
    // The caller keeps start below size(), or the subtraction would wrap. With 10000 bytes, block
    // 2 starts at 8192 and holds 1808.
    const std::uint64_t start = index * kBlockSize;
    QByteArray bytes(qsizetype(std::min(kBlockSize, size() - start)), Qt::Uninitialized);
    const std::int64_t got = readCounted(start, bytes.data(), std::uint64_t(bytes.size()));
    if (got < 0)
        return nullptr;
    bytes.truncate(qsizetype(got));
    if (m_blocks.size() >= kBlocksKept)
        m_blocks.erase(m_blocks.begin());
    m_blocks.push_back({index, std::move(bytes)});
    return &m_blocks.back();
}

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
    std::uint64_t got = 0;
    if (count <= kSmallRead) {
        // A read may straddle blocks: 200 bytes at 4000 take 96 from block 0 and 104 from block 1.
        while (got < count) {
            const std::uint64_t at = offset + got;
            const CachedBlock *cached = block(at / kBlockSize);
            if (!cached)
                return Fail(QStringLiteral("the file cannot be read at %1").arg(at), at);
            const std::uint64_t within = at % kBlockSize;
            // Also keeps the subtraction below from wrapping and makes every pass advance.
            if (within >= std::uint64_t(cached->bytes.size()))
                break; // the input came up short here
            const std::uint64_t n = std::min(count - got, std::uint64_t(cached->bytes.size()) - within);
            std::memcpy(bytes.data() + got, cached->bytes.constData() + within, std::size_t(n));
            got += n;
        }
    } else {
        const std::int64_t n = readCounted(offset, bytes.data(), count);
        if (n < 0)
            return Fail(QStringLiteral("the file cannot be read at %1").arg(offset), offset);
        got = std::uint64_t(n);
    }
    if (got < count)
        return Fail(QStringLiteral("the file ended at %1, before the %2 bytes at %3; it is shorter than when "
                                   "it was opened")
                        .arg(offset + got)
                        .arg(count)
                        .arg(offset),
                    offset + got);
    return Block(std::move(bytes));
}

Result<Block> ByteSource::readUpTo(std::uint64_t offset, std::uint64_t count) const
{
    // An offset equal to size() fails here, although read() accepts it with a count of zero.
    if (offset >= size())
        return Fail(QStringLiteral("offset %1 lies past the end of the file (%2 bytes)").arg(offset).arg(size()),
                    offset);
    return read(offset, std::min(count, size() - offset));
}

std::int64_t MemorySource::readInto(std::uint64_t offset, char *into, std::uint64_t count) const
{
    const std::uint64_t end = std::min<std::uint64_t>(m_available, m_bytes.size());
    // Zero rather than -1, so read() reports a shortened input instead of a failed read.
    if (offset >= end)
        return 0;
    const std::uint64_t n = std::min(count, end - offset);
    std::memcpy(into, m_bytes.data() + offset, std::size_t(n));
    return std::int64_t(n);
}

std::int64_t FileSource::readInto(std::uint64_t offset, char *into, std::uint64_t count) const
{
    return m_file->readAt(offset, into, count);
}
