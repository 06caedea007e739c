/*
 * Turns stored values, including Money, into the plain types the dataset's accessors return,
 * compares two values, and gives Record and Field their values. Record::value chooses by the
 * field's kind. A data field indexes the row's values, a calculated field calls its function, and
 * a lookup field gathers its key values and asks the source dataset's lookup. Field::value and
 * Field::setValue go through the dataset's current record and its setValue.
 */
#include "platform/db/DatasetField.h"

#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Dataset.h"

namespace db {

QVariant moneyValue(Money m) { return QVariant::fromValue(m); }

bool isMoney(const QVariant& v) { return v.userType() == qMetaTypeId<Money>(); }

qint64 variantToInt(const QVariant& v)
{
    if (v.isNull()) return 0;
    // Money divides its raw count by Money::Scale, so any fraction is cut toward zero. A double is
    // rounded to the nearest instead: 2.5 gives 3, -2.5 gives -3.
    if (isMoney(v)) return v.value<Money>().raw() / Money::Scale;
    if (v.typeId() == QMetaType::Double) return static_cast<qint64>(std::llround(v.toDouble()));
    return v.toLongLong();
}

double variantToDouble(const QVariant& v)
{
    if (v.isNull()) return 0.0;
    if (isMoney(v)) return v.value<Money>().toDouble();
    return v.toDouble();
}

Money variantToMoney(const QVariant& v)
{
    if (v.isNull()) return {};
    if (isMoney(v)) return v.value<Money>();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return Money::fromDouble(v.toDouble());
    // Text that Money::parse rejects becomes zero Money, not an error.
    case QMetaType::QString: return Money::parse(v.toString().toStdString()).value_or(Money());
    // Any other type is taken as a count of whole units.
    default: return Money::fromUnits(v.toLongLong());
    }
}

bool variantToBool(const QVariant& v)
{
    if (v.isNull()) return false;
    if (isMoney(v)) return !v.value<Money>().isZero();
    return v.toBool();
}

static QString plainMoney(Money m)
{
    QString s = QString::fromStdString(m.toString());
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

QString variantToString(const QVariant& v)
{
    if (v.isNull()) return {};
    if (isMoney(v)) return plainMoney(v.value<Money>());
    switch (v.typeId()) {
    case QMetaType::QDate: return dateToText(v.toDate());
    case QMetaType::QDateTime: return dateTimeToText(v.toDateTime());
    // Fifteen significant digits in the shortest of fixed or exponent form.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

QDate variantToDate(const QVariant& v)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    default: return dateFromText(v.toString());
    }
}

QDateTime variantToDateTime(const QVariant& v)
{
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    default: return dateTimeFromText(v.toString());
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal; a null never equals a value.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Money equals only Money, so 5 as Money and 5.0 as a double are not the same value.
    if (isMoney(a) || isMoney(b)) return isMoney(a) && isMoney(b) && a.value<Money>() == b.value<Money>();
    if (a.typeId() == b.typeId()) return a == b;
    // Values of different types count as equal only when QVariant::compare orders them as
    // equivalent; types it cannot compare give false.
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

// ---------------------------------------------------------------------------------------

QVariant Record::value(const Field& f) const
{
    if (!values_) return {};
    switch (f.kind_) {
    case FieldKind::Data:
        // A negative or out-of-range index gives an empty value instead of reading past the row.
        if (f.dataIndex_ < 0 || static_cast<size_t>(f.dataIndex_) >= values_->size()) return {};
        return (*values_)[static_cast<size_t>(f.dataIndex_)];
    case FieldKind::Calculated: return f.calc_ ? f.calc_(*this) : QVariant();
    case FieldKind::Lookup: {
        QVariantList keys;
        for (const QString& k : f.lookupKeys_) {
            QVariant v = value(k);
            // A null key gives an empty value without asking the source dataset.
            if (v.isNull()) return {};
            keys << v;
        }
        return f.lookupSource_ ? f.lookupSource_->lookup(f.sourceKeys_.join(QLatin1Char(';')), keys, f.lookupResult_)
                               : QVariant();
    }
    }
    return {};
}

QVariant Record::value(const QString& field) const { return value(ds_->field(field)); }

// ---------------------------------------------------------------------------------------

QString Field::requiredMessage() const
{
    // Without a text of its own the message names the field's label. A custom text has its %1
    // replaced by the label and is otherwise used as written.
    if (requiredText_.isEmpty()) return QStringLiteral("Field '%1' must have a value").arg(displayLabel());
    return requiredText_.contains(QLatin1String("%1")) ? requiredText_.arg(displayLabel()) : requiredText_;
}

bool Field::isNumeric() const
{
    switch (type_) {
    case ColType::Integer:
    case ColType::SmallInt:
    case ColType::AutoInc:
    case ColType::Float:
    case ColType::Currency: return true;
    default: return false;
    }
}

QVariant Field::value() const { return ds_->current().value(*this); }

void Field::setValue(const QVariant& v) { ds_->setValue(*this, v); }

}  // namespace db
