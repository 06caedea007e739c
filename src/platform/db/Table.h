#pragma once
// A dataset over one whole table of the schema, in the order of an index or of given
// fields; as a detail it holds the rows whose linked fields equal the master's.

#include "platform/db/Dataset.h"

namespace db {

class Table : public Dataset {
public:
    explicit Table(Database& db, const QString& tableName = {});

    void setTableName(const QString& name)
    {
        name_ = name;
        setUpdateTable(name);
    }
    const QString& tableName() const { return name_; }
    // "GLAccount;AccountName": the order of the rows.
    void setIndexFieldNames(const QString& fields);
    // An index of the schema by its given name: its columns, direction and case rule.
    void setIndexName(const QString& indexName);
    bool exists() const;

    QString statementText() const override;

private:
    const TableDef& def() const;
    QString name_;
    QStringList orderFields_;
    QString indexName_;
};

}  // namespace db
