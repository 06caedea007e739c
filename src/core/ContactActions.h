#pragma once
// What the e-mail and phone entries of the windows of people (customers, vendors, staff,
// contacts) do: the system's mail program on "mailto:" + the address, and the modem dialer
// with a name and a number.

#include <QString>

namespace core {

void sendMailTo(const QString& address);
void dialNumber(const QString& name, const QString& number);

}  // namespace core
