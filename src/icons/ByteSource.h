#pragma once
// The one way the engine reads untrusted files: positioned reads of checked
// ranges into blocks of its own. Nothing maps a file, so a file that another
// program shortens while it is parsed only makes a read come up short (an
// error the parser reports) instead of raising a bus error.
//
//   FileSource file(path);                     // only regular files
//   if (!file.isOpen()) return Fail(file.error());
//   const auto header = file.read(0, 64);      // Result<Block>: exactly 64 bytes
//   if (!header) return header.error();        // "... lies past the end ..."
//
// Parsers take a ByteSource, so tests and fuzzers hand them bytes held in
// memory (MemorySource) and the extractor hands them a file.

#include "icons/ByteReader.h"
#include "icons/Result.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Bytes read from a source; owns them.
class Block {
public:
    Block() = default;
    explicit Block(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    Bytes bytes() const
    {
        return Bytes(reinterpret_cast<const std::uint8_t *>(m_bytes.constData()), std::size_t(m_bytes.size()));
    }
    operator Bytes() const { return bytes(); }
    std::size_t size() const { return std::size_t(m_bytes.size()); }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The size of the input as it was when opened; what parsers bound their
    // offsets by.
    virtual std::uint64_t size() const = 0;

    // Exactly `count` bytes at `offset`. Fails when the range does not lie
    // inside size() (also when offset + count would wrap) and when the input
    // gives fewer bytes than that now (a file shortened since it was opened).
    Result<Block> read(std::uint64_t offset, std::uint64_t count) const;

    // The bytes at `offset`, at most `count` of them: cut at size(). Fails
    // only when `offset` lies at or past the end or the input comes up short.
    Result<Block> readUpTo(std::uint64_t offset, std::uint64_t count) const;

    // The record at `offset`, read whole (ByteReader.h); fails as read() does.
    template <FixedRecord R>
    Result<R> readRecord(std::uint64_t offset) const
    {
        const auto bytes = read(offset, R::kSize);
        if (!bytes)
            return bytes.error();
        return R::Decode(*bytes);
    }

    // Counts of reads from the input and of their bytes, for tests and
    // benchmarks that check how much of a file the engine touches.
    std::uint64_t readsDone() const { return m_reads; }
    std::uint64_t bytesRead() const { return m_bytesRead; }

    // Reads of at most kSmallRead bytes (headers, directory entries) are
    // served from blocks of kBlockSize read whole and kept, kBlocksKept at a
    // time: a resource directory is thousands of small records side by
    // side, and one system call each would cost more than the parse.
    static constexpr std::uint64_t kSmallRead = 512;
    static constexpr std::uint64_t kBlockSize = 4096;
    static constexpr std::size_t kBlocksKept = 64;

protected:
    // Reads up to `count` bytes at `offset` (inside size()); how many were
    // read, or -1 on an error.
    virtual std::int64_t readInto(std::uint64_t offset, char *into, std::uint64_t count) const = 0;

private:
    struct CachedBlock {
        std::uint64_t index = 0;
        QByteArray bytes; // fewer than kBlockSize at the end of the input, or when it came up short
    };
    // Reads `count` bytes at `offset` from the input: how many it gave, or -1.
    std::int64_t readCounted(std::uint64_t offset, char *into, std::uint64_t count) const;
    const CachedBlock *block(std::uint64_t index) const;

    mutable std::uint64_t m_reads = 0;
    mutable std::uint64_t m_bytesRead = 0;
    mutable std::vector<CachedBlock> m_blocks; // most recently used last
};

// Bytes held in memory (tests, fuzzers, an icon record's image).
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(Bytes bytes) : m_bytes(bytes) {}
    explicit MemorySource(const QByteArray &bytes)
        : m_bytes(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())) {}
    std::uint64_t size() const override { return m_bytes.size(); }

    // Pretends the bytes were cut to `size` after the source was opened, as
    // a file shortened by another program is: size() stays, reads come up
    // short. For tests of a shrinking file.
    void shrinkTo(std::uint64_t size) { m_available = std::min<std::uint64_t>(size, m_bytes.size()); }

protected:
    std::int64_t readInto(std::uint64_t offset, char *into, std::uint64_t count) const override;

private:
    Bytes m_bytes;
    std::uint64_t m_available = UINT64_MAX;
};

// A regular file, opened without blocking (RegularFile.h), or one a caller
// opened already; it stays open as long as the source lives. Sources of one
// open file on several threads each keep their own blocks, and read with
// positioned reads that never disturb each other.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const QString &path) : m_file(std::make_shared<const RegularFile>(path)) {}
    explicit FileSource(std::shared_ptr<const RegularFile> file) : m_file(std::move(file)) {}
    bool isOpen() const { return m_file->isOpen(); }
    const QString &error() const { return m_file->error(); }
    std::uint64_t size() const override { return m_file->size(); }
    std::int64_t modifiedNs() const { return m_file->modifiedNs(); }

protected:
    std::int64_t readInto(std::uint64_t offset, char *into, std::uint64_t count) const override;

private:
    std::shared_ptr<const RegularFile> m_file;
};
