/*
 * Converts between the bytes of file names and the QString form the program keeps. Decoding takes
 * one valid UTF-8 sequence at a time and turns a byte that fits none into a lone low surrogate;
 * encoding recognises those surrogates and puts the single bytes back. Both directions depend on
 * the same escape range, so it can't change in one alone.
 */
#include "platform/FileNames.h"

#include <QUrl>

namespace {

// Adding the byte itself gives the escape: 0xE9 becomes U+DCE9. Bytes below 0x80 are valid by
// themselves and need none.
constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF stand for bytes 0x80..0xFF

bool IsEscape(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

void AppendUtf8(QByteArray &out, char32_t code)
{
    if (code < 0x80) {
        out.append(char(code));
    } else if (code < 0x800) {
        out.append(char(0xC0 | (code >> 6)));
        out.append(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.append(char(0xE0 | (code >> 12)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    } else {
        out.append(char(0xF0 | (code >> 18)));
        out.append(char(0x80 | ((code >> 12) & 0x3F)));
        out.append(char(0x80 | ((code >> 6) & 0x3F)));
        out.append(char(0x80 | (code & 0x3F)));
    }
}

// The length of the valid UTF-8 sequence at `at`, or 0 when the byte there
// does not start one (overlong forms and surrogates are not valid).
int ValidSequenceLength(const QByteArray &bytes, qsizetype at, char32_t &code)
{
    const auto byte = [&](qsizetype i) { return std::uint8_t(bytes[i]); };
    const std::uint8_t lead = byte(at);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a name cut off in
    // mid-sequence.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    // A code below the minimum for its length is overlong: E0 80 80 gives 0, less than 0x800, and
    // is refused.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QByteArray EncodeFileName(const QString &name)
{
    QByteArray out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Must come before the surrogate tests, since escapes are low surrogates themselves and
        // would end up as U+FFFD.
        if (IsEscape(unit)) {
            out.append(char(unit - kEscapeBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            AppendUtf8(out, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            // Skips the low half, which may lie in the escape range: U+10080 is D800 DC80, and
            // DC80 read alone would add a stray byte 0x80.
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(out, 0xFFFD); // a lone surrogate no disk name gives
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

QString DecodeFileName(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = ValidSequenceLength(bytes, i, code);
        if (length == 0) {
            // Only this byte is escaped and the scan resumes at the next, so C3 28 becomes U+DCC3
            // and "(".
            out.append(QChar(char16_t(kEscapeBase + std::uint8_t(bytes[i]))));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return out;
}

QString DisplayFileName(const QString &name)
{
    if (!HasUndecodableBytes(name))
        return name;
    QString shown = name;
    for (QChar &c : shown)
        if (IsEscape(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    return shown;
}

bool HasUndecodableBytes(const QString &name)
{
    for (const QChar c : name)
        if (IsEscape(c.unicode()))
            return true;
    return false;
}

std::optional<QString> FileNameOfUrl(const QUrl &url)
{
    // QUrl::toLocalFile() decodes the path as UTF-8 and would turn a name
    // that is not into another one; the percent-encoded bytes are the name.
    if (!url.isLocalFile())
        return std::nullopt;
    // The fully encoded path is plain ASCII, so toLatin1() loses nothing; "%E9" becomes byte 0xE9,
    // then U+DCE9.
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (path.isEmpty())
        return std::nullopt;
    return DecodeFileName(path);
}
