#pragma once
// The web address of a customer or vendor: what is stored for what was typed, and what the
// browse button opens.

#include <QString>
#include <QVariant>

namespace core {

// The web address as stored: empty → NULL; a leading "http://" is dropped and the rest kept
// to 22 characters; anything else as typed.
QVariant storedWebAddress(const QString& typed);
// What the browse button opens: the stored address behind "http://", unless it names its
// own scheme ("https://…").
QString webAddressToOpen(const QString& stored);

}  // namespace core
