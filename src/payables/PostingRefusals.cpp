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

QString postingRunMessage(int skipped, const QString& skipMessage, const QString& refusals)
{
    QStringList parts;
    if (skipped > 0) parts << skipMessage;
    if (!refusals.isEmpty()) parts << refusals;
    return parts.join(QStringLiteral("\r\r"));
}

std::optional<int64_t> optionalId(const db::Statement& st, int column)
{
    if (st.isNull(column) || st.getInt64(column) == 0) return std::nullopt;
    return st.getInt64(column);
}

}  // namespace payables
