/*
 * Parses and prints the dotted four-part version; parts left out at the end stay 0.
 */
#include "platform/services/FileVersion.h"

#include <QStringList>

namespace services {

std::optional<TFileVersion> TFileVersion::Create(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() > 4) return std::nullopt;
    std::uint16_t values[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Digits only: no sign, no spaces, no hexadecimal.
        if (part.isEmpty() || part.size() > 5) return std::nullopt;
        for (const QChar c : part)
            if (c < u'0' || c > u'9') return std::nullopt;
        const uint value = part.toUInt();
        if (value > 0xFFFF) return std::nullopt;
        values[i] = static_cast<std::uint16_t>(value);
    }
    return TFileVersion{values[0], values[1], values[2], values[3]};
}

QString TFileVersion::ToString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}

}  // namespace services
