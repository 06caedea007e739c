/*
 * Backs the e-mail and phone entries: an empty address or number does nothing, otherwise the mail
 * program or the modal dialer is opened.
 */
#include "core/ContactActions.h"

#include "core/DialerForm.h"
#include "platform/services/Shell.h"

namespace core {

void sendMailTo(const QString& address)
{
    if (!address.isEmpty()) services::Shell::instance().openDocument(QStringLiteral("mailto:") + address);
}

void dialNumber(const QString& name, const QString& number)
{
    if (number.isEmpty()) return;
    // The dialer is one shared instance, so its name and number are set again before each exec.
    TfrmDialer& dialer = TfrmDialer::instance();
    dialer.NameToDial = name;
    dialer.NumberToDial = number;
    dialer.exec();
}

}  // namespace core
