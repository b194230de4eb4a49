#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A settings file holds a few lines. Anything this large is not one, and
// reading it whole (or rewriting it) would only cost memory; reads then give
// the defaults and writes refuse rather than touch it.
constexpr qint64 MaxSettingsFileSize = 4 * 1024 * 1024;

enum class FileState { Missing, Read, Unreadable };

struct FileBytes {
    FileState state = FileState::Missing;
    QByteArray bytes;
};

FileBytes readSettingsFile(const QString &fileName)
{
    // Opened by its bytes and only as a regular file, like every other file
    // the program reads: a name that is not UTF-8 would otherwise look missing
    // (and the next write replace the file), and a pipe would block for good.
    if (!StatFile(fileName).exists)
        return {};
    const RegularFile file(fileName);
    if (!file.isOpen())
        return {FileState::Unreadable, {}};
    // Read to the end (which may have moved since the file was opened), but
    // stop as soon as the limit is passed.
    constexpr qsizetype Chunk = 64 * 1024;
    QByteArray bytes;
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + Chunk);
        const std::int64_t read = file.readAt(std::uint64_t(at), bytes.data() + at, Chunk);
        if (read < 0)
            return {FileState::Unreadable, {}};
        bytes.truncate(at + qsizetype(read));
        if (bytes.size() > MaxSettingsFileSize)
            return {FileState::Unreadable, {}};
        if (read < Chunk)
            break;
    }
    return {FileState::Read, std::move(bytes)};
}

// One line of the file as offsets into its bytes: [begin, end) is its text
// without the line break ("\n" or "\r\n"), `next` where the following line
// starts (the file's size for a last line without a break).
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool hasBreak() const { return next > end; }
};

// Editors on Windows often start a UTF-8 file with a byte-order mark. It is
// no part of the first line (or "[Options]" would not be found there), and
// it stays where it is when the file is written back.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype ByteOrderMarkSize = sizeof ByteOrderMark - 1;

qsizetype contentStart(const QByteArray &bytes)
{
    return bytes.startsWith(ByteOrderMark) ? ByteOrderMarkSize : 0;
}

std::vector<Line> splitLines(const QByteArray &bytes)
{
    std::vector<Line> lines;
    qsizetype pos = contentStart(bytes);
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        Line line;
        line.begin = pos;
        if (nl < 0) {
            line.end = line.next = bytes.size();
        } else {
            line.end = (nl > pos && bytes[nl - 1] == '\r') ? nl - 1 : nl;
            line.next = nl + 1;
        }
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// [begin, end) narrowed to leave out blanks at both ends.
std::pair<qsizetype, qsizetype> trimRange(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return {begin, end};
}

QString decode(const QByteArray &bytes, qsizetype begin, qsizetype end)
{
    return QString::fromUtf8(bytes.constData() + begin, end - begin);
}

bool sameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    QString name;
    qsizetype valueBegin = 0; // after "=" and the blanks that follow it
    qsizetype valueEnd = 0;   // before trailing blanks
};

ParsedLine parseLine(const QByteArray &bytes, const Line &line)
{
    ParsedLine parsed;
    const auto [begin, end] = trimRange(bytes, line.begin, line.end);
    if (begin == end)
        return parsed;
    const char first = bytes[begin];
    if (first == ';' || first == '#')
        return parsed; // a comment
    if (first == '[') {
        const qsizetype close = bytes.indexOf(']', begin + 1);
        if (close < 0 || close >= end)
            return parsed;
        const auto [nameBegin, nameEnd] = trimRange(bytes, begin + 1, close);
        parsed.kind = ParsedLine::Section;
        parsed.name = decode(bytes, nameBegin, nameEnd);
        return parsed;
    }
    const qsizetype equals = bytes.indexOf('=', begin);
    if (equals < 0 || equals >= end)
        return parsed;
    const auto [keyBegin, keyEnd] = trimRange(bytes, begin, equals);
    if (keyBegin == keyEnd)
        return parsed;
    const auto [valueBegin, valueEnd] = trimRange(bytes, equals + 1, end);
    parsed.kind = ParsedLine::Key;
    parsed.name = decode(bytes, keyBegin, keyEnd);
    parsed.valueBegin = valueBegin;
    parsed.valueEnd = valueEnd;
    return parsed;
}

// Where a key stands in the file, and where a new one would go.
struct KeyLocation {
    std::optional<ParsedLine> key;       // the first matching key of a matching section
    std::optional<std::size_t> keyLine;
    // The line after which a new key is inserted: the last key line of the
    // first matching section, or its section line when it holds no key. A
    // comment or blank line at a section's end is left where it is, since it
    // usually introduces the section that follows.
    std::optional<std::size_t> insertAfter;
};

KeyLocation locateKey(const QByteArray &bytes, const std::vector<Line> &lines,
                      const QString &section, const QString &key)
{
    KeyLocation where;
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine parsed = parseLine(bytes, lines[i]);
        if (parsed.kind == ParsedLine::Section) {
            inSection = sameName(parsed.name, section);
            inFirstSection = inSection && !where.insertAfter;
            if (inFirstSection)
                where.insertAfter = i;
        } else if (parsed.kind == ParsedLine::Key && inSection) {
            if (inFirstSection)
                where.insertAfter = i;
            if (!where.key && sameName(parsed.name, key)) {
                where.key = std::move(parsed);
                where.keyLine = i;
            }
        }
    }
    return where;
}

void checkStorable(const QString &fileName, const QString &section, const QString &key,
                   const QString &value)
{
    const auto hasBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
    };
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    QString problem;
    if (sectionName.isEmpty() || hasBreak(section) || section.contains(QLatin1Char(']')))
        problem = QCoreApplication::translate("SettingsFile", "Cannot store the section name \"%1\" in %2")
                      .arg(section, fileName);
    else if (keyName.isEmpty() || hasBreak(key) || key.contains(QLatin1Char('='))
             || keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';'))
             || keyName.startsWith(QLatin1Char('#')))
        problem = QCoreApplication::translate("SettingsFile", "Cannot store the key name \"%1\" in %2")
                      .arg(key, fileName);
    else if (hasBreak(value))
        problem = QCoreApplication::translate("SettingsFile",
                                              "Cannot store the value of key \"%1\" (it holds a line break) in %2")
                      .arg(key, fileName);
    if (!problem.isEmpty())
        throw Exception(problem);
}

} // namespace

SettingsFile::SettingsFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString SettingsFile::readString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const FileBytes file = readSettingsFile(m_fileName);
    if (file.state != FileState::Read)
        return defaultValue;
    const KeyLocation where = locateKey(file.bytes, splitLines(file.bytes), section, key);
    if (!where.key)
        return defaultValue;
    return decode(file.bytes, where.key->valueBegin, where.key->valueEnd);
}

int SettingsFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return ParseSettingsInteger(readString(section, key, QString()), defaultValue);
}

void SettingsFile::writeString(const QString &section, const QString &key, const QString &value)
{
    checkStorable(m_fileName, section, key, value);
    FileBytes file = readSettingsFile(m_fileName);
    // A file that exists but cannot be read would be replaced by one holding
    // only this key; refuse instead of losing the rest.
    if (file.state == FileState::Unreadable)
        throw EIniFileException(m_fileName);

    QByteArray &bytes = file.bytes;
    const std::vector<Line> lines = splitLines(bytes);
    const KeyLocation where = locateKey(bytes, lines, section, key);
    // New lines follow the file's own convention.
    const QByteArray lineBreak = bytes.contains("\r\n") ? QByteArrayLiteral("\r\n")
                                                        : QByteArrayLiteral("\n");
    const QByteArray valueBytes = value.trimmed().toUtf8();

    if (where.key) {
        // The key and the spacing before the value stay; the old value and any
        // blanks after it go.
        const Line &line = lines[*where.keyLine];
        bytes.replace(where.key->valueBegin, line.end - where.key->valueBegin, valueBytes);
    } else if (where.insertAfter) {
        const Line &after = lines[*where.insertAfter];
        QByteArray insert;
        if (!after.hasBreak())
            insert += lineBreak;
        insert += key.trimmed().toUtf8() + '=' + valueBytes + lineBreak;
        bytes.insert(after.next, insert);
    } else {
        if (bytes.size() > contentStart(bytes)) {
            if (!bytes.endsWith('\n'))
                bytes += lineBreak;
            // A blank line between the last section and the new one, unless
            // the file already ends with one.
            const Line &last = lines.back();
            const auto [begin, end] = trimRange(bytes, last.begin, last.end);
            if (begin != end)
                bytes += lineBreak;
        }
        bytes += '[' + section.trimmed().toUtf8() + ']' + lineBreak;
        bytes += key.trimmed().toUtf8() + '=' + valueBytes + lineBreak;
    }

    // Every write and the final flush are checked: a full disk must not turn
    // the file into its first few lines and still count as saved.
    try {
        SaveBytesAtomically(m_fileName, bytes);
    } catch (const Exception &) {
        throw EIniFileException(m_fileName);
    }
}

void SettingsFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

int ParseSettingsInteger(const QString &text, int defaultValue)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-'))) {
        negative = s.front() == QLatin1Char('-');
        s = s.mid(1);
    }
    unsigned base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x")) || s.startsWith(QLatin1String("0X"))) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return defaultValue;

    constexpr std::uint64_t Max32 = 0xFFFFFFFFu;
    std::uint64_t magnitude = 0;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        unsigned digit;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            return defaultValue;
        magnitude = magnitude * base + digit;
        if (magnitude > Max32)
            return defaultValue;
    }

    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) {
        // Decimal text below -2^31 names no 32-bit number.
        if (base == 10 && magnitude > 0x80000000u)
            return defaultValue;
        bits = 0u - bits;
    }
    return static_cast<std::int32_t>(bits);
}
