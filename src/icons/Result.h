#pragma once
// A value or the reason there is none. Parsers return it so that a damaged
// structure keeps its cause (what and where) instead of becoming a silent null.

#include "platform/Exceptions.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <variant>

struct ParseError {
    QString what;             // the structure and what is wrong with it
    std::uint64_t offset = 0; // where in the input, when known
    Fault fault = Fault::Damaged; // what kind of wrong, for words of the user's

    QString describe() const
    {
        // One substitution: a "%1" that a file's name put into `what` stays.
        return QStringLiteral("%1 (offset %2)").arg(what, QString::number(offset));
    }
};

template <typename T>
class Result {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(ParseError error) : m_state(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T &value() { return std::get<T>(m_state); }
    const T &value() const { return std::get<T>(m_state); }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    const ParseError &error() const { return std::get<ParseError>(m_state); }

private:
    std::variant<T, ParseError> m_state;
};

inline ParseError Fail(QString what, std::uint64_t offset = 0)
{
    return ParseError{std::move(what), offset};
}

inline ParseError Fail(Fault fault, QString what, std::uint64_t offset = 0)
{
    return ParseError{std::move(what), offset, fault};
}
