/*
 * Builds the JSON text of an answer and prints it piece by piece. JsonString() escapes one string;
 * JsonFileList counts the files and writes what opens, parts and closes the list. The constructor
 * prints a document's opening, so close() must come once, after the last file. An object made
 * elsewhere needs next() before it and done() after it, while entry() calls both itself.
 */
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
            // Both halves are converted together, since one half alone has no UTF-8 form; the
            // extra step of i passes the second half.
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

JsonFileList::JsonFileList(JsonForm form) : m_form(form)
{
    if (m_form == JsonForm::Document)
        PrintBytes(stdout, "{\"files\": [");
}

void JsonFileList::next()
{
    // The first file gets no comma, so the count goes up only after this test.
    if (m_form == JsonForm::Document && m_entries > 0)
        PrintBytes(stdout, ",");
    if (on())
        ++m_entries;
}

void JsonFileList::failed()
{
    ++m_failed;
}

void JsonFileList::done()
{
    // A reader of the stream (or GNU parallel's output) sees each file as
    // soon as it is done, not when a buffer happens to fill.
    if (m_form == JsonForm::Lines)
        FlushOutput();
}

void JsonFileList::entry(const QString &path, const QByteArray &facts, bool failed)
{
    if (!on())
        return;
    next();
    if (failed)
        ++m_failed;
    const QByteArray object = "{\"file\": " + JsonString(path) + facts + '}';
    PrintBytes(stdout, m_form == JsonForm::Lines ? object + '\n' : "\n  " + object);
    done();
}

void JsonFileList::close(const QByteArray &totals, const QByteArray &more)
{
    if (m_form == JsonForm::Document) {
        PrintBytes(stdout, (m_entries == 0 ? "]" : "\n]") + totals + more + "}\n");
    } else if (m_form == JsonForm::Lines) {
        // Files that failed are among the entries: 5 entries with 2 failed give "files": 3 and
        // "failed": 2.
        PrintBytes(stdout, "{\"totals\": {\"files\": " + QByteArray::number(qulonglong(m_entries - m_failed))
                               + ", \"failed\": " + QByteArray::number(qulonglong(m_failed)) + totals + '}' + more
                               + "}\n");
        FlushOutput();
    }
}

} // namespace cli
