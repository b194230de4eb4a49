// The icon graphic loading a stored record (a collection file's 766 bytes, or
// any icon file) and drawing it. Its documented errors are exceptions; any
// other failure is a finding.
#include "FuzzHarness.h"
#include "icons/IconGraphic.h"
#include "platform/Exceptions.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    IconGraphic icon;
    try {
        icon.LoadRecord(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        (void)icon.Image();
        (void)icon.DecodeError();
    } catch (const Exception &) {
    }
    return 0;
}
