#pragma once
// How a value handed over as a QVariant is stored in the file: what Statement::bind binds and
// StagedRows::add stages. Money is its raw integer, a truth value 0 or 1, a date or time its
// text form, empty text NULL.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace db {

struct StoredValue {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    int64_t integer = 0;
    double real = 0;
    QString text;
    QByteArray blob;
};

StoredValue storedValue(const QVariant& v);

}  // namespace db
