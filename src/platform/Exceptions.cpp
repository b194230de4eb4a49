/*
 * Builds the translated messages of the error classes and hands them to the base constructor,
 * which derives the displayable and UTF-8 forms from the raw text once. Fault, details and
 * explanation are added afterwards beside the message, so those forms stay as built. Text() joins
 * message and explanation only when asked.
 */
#include "platform/Exceptions.h"

#include "platform/FileNames.h"

#include <QCoreApplication>

#include <cstring>
#include <utility>

// Members initialize in the header's declaration order: m_message reads m_rawMessage, and m_utf8
// reads m_message, so moving those fields would read strings not yet constructed.
Exception::Exception(QString message, QString reason)
    : m_rawMessage(std::move(message)), m_message(DisplayFileName(m_rawMessage)), m_reason(std::move(reason)),
      m_utf8(m_message.toUtf8())
{
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

EFOpenError::EFOpenError(const QString &fileName, QString reason)
    : Exception(QCoreApplication::translate("Exception", "Cannot open file %1").arg(fileName), std::move(reason))
{
}

EFCreateError::EFCreateError(const QString &fileName, QString reason)
    : Exception(QCoreApplication::translate("Exception", "Cannot create file %1").arg(fileName), std::move(reason))
{
}

QString Exception::Text() const
{
    return m_explanation.isEmpty() ? m_message : m_message + QStringLiteral("\n\n") + m_explanation;
}

// The copy is a plain Exception: the derived type is gone, and a handler for EReadError, for
// example, won't catch the result.
Exception Exception::Explained(QString explanation, QString details) const
{
    Exception told(*this);
    told.m_explanation = std::move(explanation);
    if (!details.isEmpty())
        told.m_details = std::move(details);
    return told;
}

EReadError::EReadError(Fault fault, QString details) : Exception(QCoreApplication::translate("Exception", "Stream read error"))
{
    setFault(fault, std::move(details));
}

EWriteError::EWriteError(QString reason)
    : Exception(QCoreApplication::translate("Exception", "Stream write error"), std::move(reason))
{
}

EIniFileException::EIniFileException(const QString &fileName)
    : Exception(QCoreApplication::translate("Exception", "Unable to write to %1").arg(fileName))
{
}

EInvalidGraphic EInvalidGraphic::icon(Fault fault, QString details)
{
    EInvalidGraphic error(QCoreApplication::translate("Exception", "Icon image is not valid"));
    error.setFault(fault, std::move(details));
    return error;
}

EInvalidGraphic EInvalidGraphic::bitmap()
{
    return EInvalidGraphic(QCoreApplication::translate("Exception", "Bitmap image is not valid"));
}

