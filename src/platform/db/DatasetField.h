#pragma once
// Fields and records of a dataset. A value is a QVariant holding, by the field's type:
// qlonglong (Integer, SmallInt, AutoInc), bool (Boolean), double (Float), db::Money (Currency),
// QDate (Date), QDateTime (DateTime), QString (String), QByteArray (Graphic). An empty value
// is an invalid QVariant; the typed getters read it as 0, false or the empty text, as the
// modules expect.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Event.h"
#include "platform/db/Money.h"
#include "platform/db/Schema.h"

namespace db {

class Dataset;
class Field;

QVariant moneyValue(Money m);
bool isMoney(const QVariant& v);
qint64 variantToInt(const QVariant& v);
double variantToDouble(const QVariant& v);
Money variantToMoney(const QVariant& v);   // whole numbers count as units
bool variantToBool(const QVariant& v);
QString variantToString(const QVariant& v);   // plain text: "1234.5", "2025-03-15"
QDate variantToDate(const QVariant& v);
QDateTime variantToDateTime(const QVariant& v);
// Equal values of the same field (both empty counts as equal).
bool sameValue(const QVariant& a, const QVariant& b);

// One row of a dataset as the windows read it: stored columns, calculated and lookup fields.
// A view: valid while the dataset's rows are unchanged.
class Record {
public:
    Record(const Dataset& ds, const std::vector<QVariant>* values) : ds_(&ds), values_(values) {}

    const Dataset& dataset() const { return *ds_; }
    bool valid() const { return values_ != nullptr; }

    QVariant value(const Field& f) const;
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    qint64 asInt(const QString& field) const { return variantToInt(value(field)); }
    double asDouble(const QString& field) const { return variantToDouble(value(field)); }
    Money asMoney(const QString& field) const { return variantToMoney(value(field)); }
    bool asBool(const QString& field) const { return variantToBool(value(field)); }
    QString asString(const QString& field) const { return variantToString(value(field)); }
    QDate asDate(const QString& field) const { return variantToDate(value(field)); }
    QDateTime asDateTime(const QString& field) const { return variantToDateTime(value(field)); }

private:
    const Dataset* ds_;
    const std::vector<QVariant>* values_;
};

enum class FieldKind { Data, Calculated, Lookup };

// A field's settings outlive a close and re-open: a window configures its fields once.
class Field {
public:
    const QString& name() const { return name_; }
    ColType type() const { return type_; }
    FieldKind kind() const { return kind_; }
    int size() const { return size_; }
    bool required() const { return required_; }
    bool readOnly() const { return readOnly_ || kind_ != FieldKind::Data; }
    // The name messages use; the field name when none is set.
    const QString& displayLabel() const { return label_.isEmpty() ? name_ : label_; }
    const QString& displayFormat() const { return displayFormat_; }
    const QString& editFormat() const { return editFormat_; }
    const QString& editMask() const { return editMask_; }
    std::optional<double> minValue() const { return min_; }
    std::optional<double> maxValue() const { return max_; }
    // The text the required check fails with: "Field '<label>' must have a value" unless a
    // window gives its own.
    QString requiredMessage() const;
    // The table and column the value is read from (empty for expressions and calculated fields).
    const std::string& originTable() const { return originTable_; }
    const std::string& originColumn() const { return originColumn_; }
    bool isNumeric() const;

    Field& setDisplayLabel(const QString& label) { label_ = label; return *this; }
    Field& setDisplayFormat(const QString& format) { displayFormat_ = format; return *this; }
    Field& setEditFormat(const QString& format) { editFormat_ = format; return *this; }
    Field& setEditMask(const QString& mask) { editMask_ = mask; return *this; }
    Field& setRequired(bool required) { required_ = required; requiredSet_ = true; return *this; }
    Field& setRequiredMessage(const QString& text) { requiredText_ = text; return *this; }
    Field& setReadOnly(bool readOnly) { readOnly_ = readOnly; return *this; }
    Field& setSize(int size) { size_ = size; sizeSet_ = true; return *this; }
    Field& setRange(double min, double max) { min_ = min; max_ = max; return *this; }

    // Before a new value is stored; a handler that throws refuses it.
    Event<Field&, const QVariant& /*newValue*/> onValidate;
    // After a new value is stored in the current record.
    Event<Field&> onChange;
    // Replaces the shown text (not the edited one): one text, so one provider.
    std::function<QString(const Record&)> onGetText;

    Dataset& dataset() const { return *ds_; }
    // The current record's value.
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    void setValue(const QVariant& v);
    void clear() { setValue(QVariant()); }

private:
    friend class Dataset;
    friend class Record;
    Field(Dataset& ds, QString name) : ds_(&ds), name_(std::move(name)) {}

    Dataset* ds_;
    QString name_;
    ColType type_ = ColType::String;
    FieldKind kind_ = FieldKind::Data;
    bool typeDeclared_ = false;
    bool requiredSet_ = false;   // the window said required or not; else the schema says
    bool sizeSet_ = false;
    int size_ = 0;
    bool required_ = false;
    bool readOnly_ = false;
    QString label_, displayFormat_, editFormat_, editMask_, requiredText_;
    std::optional<double> min_, max_;
    std::string originTable_, originColumn_;
    int dataIndex_ = -1;   // column of the stored row; -1 when the last result had no such column

    std::function<QVariant(const Record&)> calc_;
    QStringList lookupKeys_, sourceKeys_;
    Dataset* lookupSource_ = nullptr;
    QString lookupResult_;
};

}  // namespace db
