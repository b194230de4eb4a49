#include "platform/Exceptions.h"

#include "platform/FileNames.h"

#include <QCoreApplication>

#include <cstring>
#include <utility>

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

EReadError::EReadError() : Exception(QCoreApplication::translate("Exception", "Stream read error")) {}

EWriteError::EWriteError(QString reason)
    : Exception(QCoreApplication::translate("Exception", "Stream write error"), std::move(reason))
{
}

EIniFileException::EIniFileException(const QString &fileName)
    : Exception(QCoreApplication::translate("Exception", "Unable to write to %1").arg(fileName))
{
}

EInvalidGraphic EInvalidGraphic::icon()
{
    return EInvalidGraphic(QCoreApplication::translate("Exception", "Icon image is not valid"));
}

EInvalidGraphic EInvalidGraphic::bitmap()
{
    return EInvalidGraphic(QCoreApplication::translate("Exception", "Bitmap image is not valid"));
}

EInvalidGraphicOperation EInvalidGraphicOperation::iconResize()
{
    return EInvalidGraphicOperation(QCoreApplication::translate("Exception", "Cannot change the size of an icon"));
}
