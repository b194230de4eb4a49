#pragma once
// Bytes that change under the reader after it has made a number of reads, as
// a file another program truncates or writes to while it is parsed: from
// then on the file ends at `cut`, and with a non-zero `overwrite` every byte
// from half of `cut` on reads as that value. Header-only, so that the
// fuzzers, which link the core alone, share it with the tests.

#include "icons/ByteSource.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fixtures {

class ChangingSource final : public ByteSource {
public:
    ChangingSource(Bytes before, int readsBeforeChange, std::uint64_t cut, std::uint8_t overwrite = 0)
        : m_before(before), m_readsBeforeChange(readsBeforeChange), m_cut(cut), m_overwrite(overwrite)
    {
    }
    std::uint64_t size() const override { return m_before.size(); }

protected:
    std::int64_t readInto(std::uint64_t offset, char *into, std::uint64_t count) const override
    {
        const bool changed = m_reads++ >= m_readsBeforeChange;
        const std::uint64_t end = changed ? std::min<std::uint64_t>(m_cut, size()) : size();
        if (offset >= end)
            return 0;
        const std::uint64_t n = std::min(count, end - offset);
        std::memcpy(into, m_before.data() + offset, std::size_t(n));
        if (changed && m_overwrite != 0)
            for (std::uint64_t i = 0; i < n; ++i)
                if (offset + i >= m_cut / 2)
                    into[i] = char(m_overwrite);
        return std::int64_t(n);
    }

private:
    Bytes m_before;
    mutable int m_reads = 0;
    int m_readsBeforeChange;
    std::uint64_t m_cut;
    std::uint8_t m_overwrite;
};

} // namespace fixtures
