#pragma once
// How the SQL sources read a statement's rows: the fields it names and each column's value
// typed from the schema (money, dates, booleans) or from the fields declared so. Shared by the
// source that reads every row at once and the one that reads rows as the pages need them.

#include <QStringList>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

namespace db {
class Database;
class Statement;
}  // namespace db

namespace report::detail {

enum class Conv { None, Money, Date, DateTime, Bool };

struct SqlColumns {
    QStringList names;
    std::vector<Conv> conv;
};

SqlColumns sqlColumns(const db::Database& db, const db::Statement& st, const QStringList& moneyFields,
                      const QStringList& dateFields);
// The current row of `st`, typed.
QVariantList sqlRow(const db::Statement& st, const SqlColumns& columns);
// Binds the parameters the statement names; the others are left alone.
void bindNamed(db::Statement& st, const std::vector<std::pair<std::string, QVariant>>& params);
// A parameter's key: the name with its ':'.
std::string parameterKey(const QString& name);
// Sets the parameter `name` (with or without ':') in `params`, adding it when new.
void setParameter(std::vector<std::pair<std::string, QVariant>>& params, const QString& name, const QVariant& value);

}  // namespace report::detail
