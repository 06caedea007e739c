#pragma once
// The public half of the key our update archives are signed with. The private half is kept
// by whoever makes releases and is never part of the repository.

#include <QByteArray>

namespace core {

inline QByteArray updatePublicKey()
{
    return QByteArray::fromBase64("GRdrUOQrKoZki68yyrwArYG3+6kgZdFZL4xiD6XLaJE=");
}

}  // namespace core
