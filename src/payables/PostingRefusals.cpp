#include "payables/PostingRefusals.h"

namespace payables {

void PostingRefusals::add(const QString& reason, const QString& name)
{
    const QString quoted = QLatin1Char('\'') + name + QLatin1Char('\'');
    for (auto& [text, names] : byReason_)
        if (text == reason) {
            names << quoted;
            return;
        }
    byReason_.push_back({reason, {quoted}});
}

QString PostingRefusals::message() const
{
    QStringList parts;
    for (const auto& [text, names] : byReason_) parts << text + names.join(QStringLiteral(", ")) + QLatin1Char('.');
    return parts.join(QStringLiteral("\r\r"));
}

}  // namespace payables
