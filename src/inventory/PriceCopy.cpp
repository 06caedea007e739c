#include "inventory/PriceCopy.h"

#include <QLocale>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/db/Database.h"

namespace inventory {

namespace {

__extension__ typedef __int128 Wide;

constexpr double NoChange = 0.0000001;

bool changes(double percent) { return percent > NoChange || percent < -NoChange; }

Wide times(Wide a, Wide b)
{
    Wide r = 0;
    if (__builtin_mul_overflow(a, b, &r)) throw db::MoneyOverflow();
    return r;
}

Wide plus(Wide a, Wide b)
{
    Wide r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw db::MoneyOverflow();
    return r;
}

Wide powerOfTen(int n)
{
    Wide r = 1;
    for (int i = 0; i < n; ++i) r = times(r, 10);
    return r;
}

// n / divisor, half away from zero (divisor > 0).
Wide roundedQuotient(Wide n, Wide divisor)
{
    const Wide q = n / divisor;
    const Wide rest = n % divisor;
    const Wide twice = (rest < 0 ? -rest : rest) * 2;
    if (twice >= divisor) return n < 0 ? q - 1 : q + 1;
    return q;
}

// A decimal text ("12.5", "-1e-07", "3.25e+02") as digits / 10^scale, scale >= 0.
std::pair<Wide, int> exactDecimal(const QString& text)
{
    QString mantissa = text;
    int exponent = 0;
    const qsizetype e = text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        mantissa = text.left(e);
        exponent = text.mid(e + 1).toInt();
    }
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative || mantissa.startsWith(QLatin1Char('+'))) mantissa.remove(0, 1);
    int scale = 0;
    const qsizetype dot = mantissa.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        scale = static_cast<int>(mantissa.size() - dot - 1);
        mantissa.remove(dot, 1);
    }
    Wide digits = 0;
    for (QChar c : mantissa) digits = plus(times(digits, 10), c.digitValue());
    scale -= exponent;
    if (scale < 0) {
        digits = times(digits, powerOfTen(-scale));
        scale = 0;
    }
    return {negative ? -digits : digits, scale};
}

}  // namespace

QString percentText(double percent) { return QString::number(percent, 'g', QLocale::FloatingPointShortest); }

namespace {

// One run's factor and scale: the product (p + 100) × P × 10^(d - 2), with p = digits / 10^scale
// and P = raw / 10^4, is factor × raw / 10^divisor for factor = digits + 100 × 10^scale and
// divisor = scale + 6 - d.
struct Change {
    Wide factor = 0;
    int divisor = 0;
    Wide toMoney = 1;  // from whole units of the last decimal to ten-thousandths
};

Change changeOf(double percent, int decimals)
{
    if (decimals < 0 || decimals > PriceCopy::MaxDecimals) throw std::out_of_range("decimals of a price copy");
    const auto [digits, scale] = changes(percent) ? exactDecimal(percentText(percent)) : std::pair<Wide, int>{0, 0};
    return {plus(digits, times(100, powerOfTen(scale))), scale + 6 - decimals, powerOfTen(4 - decimals)};
}

db::Money applied(const Change& change, db::Money source)
{
    const Wide n = times(change.factor, source.raw());
    const int d = change.divisor;
    // RoundIt: to seven decimals first, then to a whole number, each half away from zero.
    const Wide whole = d <= 7 ? roundedQuotient(n, powerOfTen(d))
                              : roundedQuotient(roundedQuotient(n, powerOfTen(d - 7)), powerOfTen(7));
    const Wide raw = times(whole, change.toMoney);
    if (raw > db::Money::LimitRaw || raw < -db::Money::LimitRaw) throw db::MoneyOverflow();
    return db::Money::fromRaw(static_cast<int64_t>(raw));
}

}  // namespace

db::Money copiedPrice(db::Money source, double percent, int decimals)
{
    return applied(changeOf(percent, decimals), source);
}

PriceCopy::Refusal PriceCopy::refusal() const
{
    if (PriceListIDFrom == 0) return Refusal::NoSource;
    if (PriceListIDTo == 0) return Refusal::NoTarget;
    if (PriceListIDFrom == PriceListIDTo && !changes(ChangePercent)) return Refusal::NoChangeOnSameList;
    return Refusal::None;
}

QString PriceCopy::refusalText(Refusal refusal)
{
    switch (refusal) {
        case Refusal::NoSource:
            return QStringLiteral("Dari daftar harga yang dicopy harus dipilih");
        case Refusal::NoTarget:
            return QStringLiteral("Ke daftar harga yang dicopy harus dipilih");
        case Refusal::NoChangeOnSameList:
            return QStringLiteral("Nilai persentase perubahan harus diisi, jika daftar harga Dari = Ke");
        case Refusal::None:
            break;
    }
    return {};
}

QString PriceCopy::confirmation(const QString& sourceName, const QString& targetName) const
{
    const QString decimals = QString::number(DecimalPlaces) + QStringLiteral(" digit belakang koma");
    if (!changes(ChangePercent))
        return QStringLiteral("Copy prices from ") + sourceName + QStringLiteral(" to ") + targetName +
               QStringLiteral("?\r") + decimals;
    const QString change = ChangePercent > 0 ? QStringLiteral("dinaikan ") + percentText(ChangePercent)
                                             : QStringLiteral("dikurangi ") + percentText(-ChangePercent);
    return QStringLiteral("Copy harga dari ") + sourceName + QStringLiteral(" to ") + targetName +
           QStringLiteral("?\r") + change + QStringLiteral("%\r") + decimals;
}

PriceCopy::Result PriceCopy::run(const std::function<void(int done, int total)>& progress) const
{
    // Like a posting run: the commit of many rows does not wait for a checkpoint.
    db::CheckpointAfterRun checkpoint(*db_);
    db::Transaction tx(*db_);
    // The selection is read whole before the first write: a copy onto the same list must not
    // meet its own new prices.
    QString condition;
    if (ItemTypeID != 0)
        condition = QStringLiteral("WHERE I.ItemTypeID = :ItemTypeID");
    else if (ItemID != 0)
        condition = QStringLiteral("WHERE I.ItemID = :ItemID");
    const QString sql = QStringList{QStringLiteral("SELECT I.ItemID, P.UnitPrice"), QStringLiteral("FROM ITEM I"),
                                    QStringLiteral("LEFT OUTER JOIN Price P ON P.ItemID = I.ItemID AND P.PriceListID = "
                                                   ":PriceListIDFrom"),
                                    condition}
                            .join(QLatin1Char('\n'));
    std::vector<std::pair<qint64, std::optional<db::Money>>> rows;
    {
        auto st = db_->prepare(sql.toStdString());
        st.bind(":PriceListIDFrom", PriceListIDFrom);
        if (ItemTypeID != 0)
            st.bind(":ItemTypeID", ItemTypeID);
        else if (ItemID != 0)
            st.bind(":ItemID", ItemID);
        while (st.step())
            rows.emplace_back(st.getInt64(0), st.isNull(1) ? std::nullopt : std::optional(st.getMoney(1)));
    }
    Result result;
    result.selected = static_cast<int>(rows.size());
    if (progress && !rows.empty()) progress(0, result.selected);
    // The conflict target names the primary index `PricePK` as the schema builds it (an empty
    // item counting as 0).
    auto write = db_->prepare(
        "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (:PriceListID, :ItemID, :UnitPrice)\n"
        "ON CONFLICT(PriceListID, IFNULL(ItemID, 0)) DO UPDATE SET UnitPrice = excluded.UnitPrice");
    write.bind(":PriceListID", PriceListIDTo);
    const Change change = changeOf(ChangePercent, DecimalPlaces);
    int done = 0;
    for (const auto& [item, price] : rows) {
        // No price in the source list: the target keeps what it has, and gets no row.
        if (price) {
            write.bind(":ItemID", static_cast<int64_t>(item));
            write.bind(":UnitPrice", applied(change, *price));
            write.exec();
            ++result.written;
        }
        if (progress) progress(++done, result.selected);
    }
    tx.commit();
    return result;
}

}  // namespace inventory
