#pragma once
// A dataset over an SQL statement kept as numbered lines, as the windows write it. Lines are
// numbered from 1 as the windows name them: "the third line" is line(3). One line is the
// condition line and the next usually the order line (3 and 4 unless a window says
// otherwise); filters and sorting replace them. A changed line takes effect at the next
// open() or refresh().

#include <QStringList>

#include "platform/db/Dataset.h"

namespace db {

class Query : public Dataset {
public:
    explicit Query(Database& db, QStringList lines = {});

    void setSql(const QStringList& lines) { lines_ = lines; }
    const QStringList& sql() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    QString line(int n) const;
    // Lines past the end are added empty first.
    void setLine(int n, const QString& text);

    void setConditionLineNo(int n) { conditionLine_ = n; }
    int conditionLineNo() const { return conditionLine_; }
    void setOrderLineNo(int n) { orderLine_ = n; }
    int orderLineNo() const { return orderLine_; }
    QString condition() const { return line(conditionLine_); }
    void setCondition(const QString& text) { setLine(conditionLine_, text); }
    QString order() const { return line(orderLine_); }
    void setOrder(const QString& text) { setLine(orderLine_, text); }

    // The lines joined with "\n" (a line may end in a "--" comment).
    QString statementText() const override;
    // Runs a statement that returns no rows with the parameters set; the rows it changed.
    int execSql();

private:
    QStringList lines_;
    int conditionLine_ = 3;
    int orderLine_ = 4;
};

}  // namespace db
