/*
 * Opens a mail to an address through the shell with a mailto link, or opens the shared dialer with
 * a name and a number; empty input does nothing.
 */
#include "payables/ContactActions.h"

#include "core/DialerForm.h"
#include "platform/services/Shell.h"

namespace payables {

void sendMailTo(const QString& address)
{
    if (!address.isEmpty()) services::Shell::instance().openDocument(QStringLiteral("mailto:") + address);
}

void dialNumber(const QString& name, const QString& number)
{
    if (number.isEmpty()) return;
    core::TfrmDialer& dialer = core::TfrmDialer::instance();
    dialer.NameToDial = name;
    dialer.NumberToDial = number;
    dialer.exec();
}

}  // namespace payables
