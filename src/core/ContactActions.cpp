#include "core/ContactActions.h"

#include "platform/services/Shell.h"

namespace core {

void sendMail(const QString& address)
{
    services::Shell::instance().openDocument(QStringLiteral("mailto:") + address.trimmed());
}

}  // namespace core
