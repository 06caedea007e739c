#pragma once
// What the e-mail commands of the records of people (staff, customers, their contacts) do.

#include <QString>

namespace core {

// Opens the desktop's mail program on a new message to `address` ("mailto:").
void sendMail(const QString& address);

}  // namespace core
