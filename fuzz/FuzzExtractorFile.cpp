// The extractor's file layer: a file that changes between the parse and the
// reading of its images (cut short, or overwritten from some offset on), as
// when another program writes to it while the program shows its icons.
// Input: one byte of reads before the change, two bytes of where the file is
// cut, one byte to overwrite with, then the file.
#include "FuzzHarness.h"
#include "icons/IconExtractor.h"

#include <algorithm>
#include <cstring>

namespace {

class ChangingSource final : public ByteSource {
public:
    ChangingSource(Bytes before, int readsBeforeChange, std::uint64_t cut, std::uint8_t overwrite)
        : m_before(before), m_readsBeforeChange(readsBeforeChange), m_cut(cut), m_overwrite(overwrite) {}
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    const Bytes file(data + 4, size - 4);
    const std::uint64_t cut = file.size() * ((std::uint64_t(data[1]) << 8) | data[2]) / 0xFFFF;
    const ChangingSource source(file, data[0], cut, data[3]);
    if (const auto set = ReadIconSet(source))
        DecodeAll(source, *set);
    return 0;
}
