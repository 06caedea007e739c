#pragma once
// The server side of a db::Statement: the translated text, its bound values and the rows of
// its last run. Prepared on the server when it first runs, once its values (and so the types
// of parameters the server cannot tell from the text alone) are known; the connection keeps
// what it prepared, so the same text is prepared once however many Statements use it.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/ServerSql.h"

struct pg_result;

namespace db {

class ServerConnection;
class Schema;
class StagedRows;

class ServerStatement {
public:
    ServerStatement(ServerConnection& connection, const std::string& sql);
    ~ServerStatement();
    ServerStatement(const ServerStatement&) = delete;
    ServerStatement& operator=(const ServerStatement&) = delete;

    // The number of the parameter `name` (":Name"), 0 when the text has none of that name.
    int index(const std::string& name) const;
    std::vector<std::string> parameterNames() const;
    void bindNull(int i);
    void bindInt(int i, int64_t v);
    void bindReal(int i, double v);
    void bindText(int i, const QString& v);
    void bindBlob(int i, const QByteArray& v);
    void bindStaged(int i, const StagedRows& rows);
    void clearBindings();

    bool step();
    int exec();
    void reset();

    int columnCount() const;
    std::string columnName(int i) const;
    bool isNull(int i) const;
    int64_t getInt64(int i) const;
    double getDouble(int i) const;
    QString getText(int i) const;
    QByteArray getBlob(int i) const;
    QVariant getValue(int i) const;
    std::string originTable(int i) const;
    std::string originColumn(int i) const;

private:
    struct Value {
        enum Kind : char { Null = 'n', Integer = 'i', Real = 'r', Text = 't', Blob = 'b', Staged = 's' } kind = Null;
        std::string text;
        const StagedRows* staged = nullptr;
    };
    void run();
    // The statement's text, with its staged rows as their column types make them.
    StagedText stagedText() const;
    const std::string& preparedName(const std::string& text);
    const char* cell(int i) const;
    // The result, or before the first run the server's description of the statement.
    const pg_result* shape() const;

    ServerConnection& connection_;
    ServerSql sql_;
    std::string original_;
    std::vector<Value> values_;
    pg_result* result_ = nullptr;
    pg_result* described_ = nullptr;
    int row_ = -1;
    int rows_ = 0;
    bool done_ = false;
};

}  // namespace db
