#pragma once
// The printed chart of accounts ("Akun Perkiraan"): the accounts of the list window with its
// condition and order, each with number, name, type name and notes.

#include <QString>
#include <QVariantMap>

#include "platform/report/ListReport.h"

class TrptGLAccounts : public report::ListReport {
public:
    // `condition` and `order`: the list query's condition and order lines; `params`: the
    // values they name.
    TrptGLAccounts(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                   bool quickReportA4);
};
