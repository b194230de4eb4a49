#include "platform/Exceptions.h"

#include "platform/FileNames.h"

#include <utility>

Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

EFOpenError::EFOpenError(const QString &fileName, QString reason)
    : Exception(QStringLiteral("Cannot open file %1").arg(DisplayFileName(fileName))), m_reason(std::move(reason))
{
}

EFCreateError::EFCreateError(const QString &fileName)
    : Exception(QStringLiteral("Cannot create file %1").arg(DisplayFileName(fileName)))
{
}

EReadError::EReadError() : Exception(QStringLiteral("Stream read error")) {}

EWriteError::EWriteError() : Exception(QStringLiteral("Stream write error")) {}

EIniFileException::EIniFileException(const QString &fileName)
    : Exception(QStringLiteral("Unable to write to %1").arg(fileName))
{
}

EInvalidGraphic EInvalidGraphic::icon()
{
    return EInvalidGraphic(QStringLiteral("Icon image is not valid"));
}

EInvalidGraphic EInvalidGraphic::bitmap()
{
    return EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
}

EInvalidGraphicOperation EInvalidGraphicOperation::iconResize()
{
    return EInvalidGraphicOperation(QStringLiteral("Cannot change the size of an icon"));
}
