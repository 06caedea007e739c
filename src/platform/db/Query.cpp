/*
 * Keeps the statement's lines, joins them into the text the dataset runs, and executes statements
 * that return no rows, with their parameters bound.
 */
#include "platform/db/Query.h"

namespace db {

Query::Query(Database& db, QStringList lines) : Dataset(db), lines_(std::move(lines)) {}

QString Query::line(int n) const { return n >= 1 && n <= lineCount() ? lines_[n - 1] : QString(); }

void Query::setLine(int n, const QString& text)
{
    if (n < 1) throw DbError(DbErrorKind::Other, "Baris SQL " + std::to_string(n) + " tidak ada.");
    while (lineCount() < n) lines_.append(QString());
    // setLine(6, t) on four lines first appends two empty lines, then sets the sixth.
    lines_[n - 1] = text;
}

QString Query::statementText() const { return lines_.join(QLatin1Char('\n')); }

int Query::execSql()
{
    Statement st(database(), statementText().toStdString());
    bindParams(st);
    return st.exec();
}

}  // namespace db
