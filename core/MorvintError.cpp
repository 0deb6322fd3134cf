/*
 * Builds program errors from QString text and gives any exception's user text, preferring the
 * stored QString.
 */
#include "MorvintError.h"

MorvintError::MorvintError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString errorText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const MorvintError *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}
