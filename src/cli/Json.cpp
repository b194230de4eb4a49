#include "cli/Json.h"

#include "cli/Cli.h"

#include <cstdio>

namespace cli {

namespace {

void AppendEscape(QByteArray &out, char16_t unit)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(unit >> shift) & 0xF];
}

} // namespace

QByteArray JsonString(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit == u'"') {
            out += "\\\"";
        } else if (unit == u'\\') {
            out += "\\\\";
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (unit == u'\t') {
            out += "\\t";
        } else if (unit < 0x20 || unit == 0x7F) {
            AppendEscape(out, unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += QStringView(text).mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            AppendEscape(out, unit); // a lone surrogate: a byte of a name that is not UTF-8
        } else {
            out += QStringView(&text.constData()[i], 1).toUtf8();
        }
    }
    out += '"';
    return out;
}

JsonFileList::JsonFileList(bool on) : m_on(on)
{
    if (m_on)
        std::fputs("{\"files\": [", stdout);
}

void JsonFileList::next()
{
    if (m_on && m_entries++ > 0)
        std::fputc(',', stdout);
}

void JsonFileList::entry(const QString &path, const QByteArray &facts)
{
    if (!m_on)
        return;
    next();
    PrintBytes(stdout, "\n  {\"file\": " + JsonString(path) + facts + '}');
}

void JsonFileList::close(const QByteArray &facts)
{
    if (m_on)
        PrintBytes(stdout, (m_entries == 0 ? "]" : "\n]") + facts + "}\n");
}

} // namespace cli
