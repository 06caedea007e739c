#pragma once
// The shared data module: one lookup dataset per master list (drop-down lists, pick dialogs,
// name lookups of every subsystem), the scratch query, and small routines for document
// numbers, dates and freight terms. One instance for the whole run; its datasets live on the
// company connection, are opened by the first window that needs them and are dropped when
// the company is closed.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "platform/db/Query.h"

namespace core {

class TdmLookUps {
public:
    static TdmLookUps& instance();

    // A lookup by its name ("tblGLAccnt", "tblCustomer", …), opened when it is closed.
    // Throws a DbError when no company is open or the name is unknown.
    db::Query& lookup(const QString& name);
    bool isOpen(const QString& name) const;
    // After a master list changed: re-read its lookup when a window has it open.
    void refreshIfOpen(const QString& name);

    db::Query& tblTax() { return lookup(QStringLiteral("tblTax")); }
    db::Query& tblSalesman() { return lookup(QStringLiteral("tblSalesman")); }
    db::Query& tblCusType() { return lookup(QStringLiteral("tblCusType")); }
    db::Query& tblCurrency() { return lookup(QStringLiteral("tblCurrency")); }
    db::Query& tblItem() { return lookup(QStringLiteral("tblItem")); }
    db::Query& tblCustomer() { return lookup(QStringLiteral("tblCustomer")); }
    db::Query& tblGLAccnt() { return lookup(QStringLiteral("tblGLAccnt")); }
    db::Query& tblVendor() { return lookup(QStringLiteral("tblVendor")); }
    db::Query& tblBank() { return lookup(QStringLiteral("tblBank")); }
    db::Query& tblItemType() { return lookup(QStringLiteral("tblItemType")); }
    db::Query& tblWarehse() { return lookup(QStringLiteral("tblWarehse")); }
    db::Query& tblCarrier() { return lookup(QStringLiteral("tblCarrier")); }
    db::Query& tblLogo() { return lookup(QStringLiteral("tblLogo")); }
    db::Query& tblVendItem() { return lookup(QStringLiteral("tblVendItem")); }
    db::Query& tblPriceLst() { return lookup(QStringLiteral("tblPriceLst")); }
    db::Query& tblVendType() { return lookup(QStringLiteral("tblVendType")); }
    db::Query& tblResource() { return lookup(QStringLiteral("tblResource")); }
    db::Query& tblLot() { return lookup(QStringLiteral("tblLot")); }
    // Sub-account list 1, 2 or 3; any other number throws.
    db::Query& tblGLAcSub(int list);
    db::Query& tblGLAcSub1() { return tblGLAcSub(1); }
    db::Query& tblGLAcSub2() { return tblGLAcSub(2); }
    db::Query& tblGLAcSub3() { return tblGLAcSub(3); }

    // The scratch query: a caller closes it, sets its statement and parameters, then runs or
    // opens it. One statement at a time.
    db::Query& qryExecute();

    // The company was closed: every dataset of the module goes with its connection.
    void closeAll();

    // Number and date routines (the same as SharedRoutines, under the module's names).
    static QString EncodeCounter(int counter);
    static QString AddNol(int value);
    static QDate LDOM(const QDate& date);
    static QDate FDOM(const QDate& date);
    static QDateTime FDOM(const QDateTime& date);

    // The freight term of a purchase, and of a sale, as a freight payment method name.
    // Exact comparisons: any other text is "Pick-up".
    static QString FreightPaymentMethod(const QString& term);
    static QString FreightPaymentMethodSold(const QString& term);

    // The calculated fields of the lookups, for windows that show the same texts.
    // A person's name (staff, a customer's contacts): first and last name joined by a blank
    // when both are filled, else whichever is.
    static QString fullName(const QString& firstName, const QString& lastName);
    static QString addressText(const db::Record& row);
    // Address lines 2 to 4 as printed documents show them: the second address line (when
    // set), the locality ("City, StateProv     ZipCode") and the country.
    static QStringList addressLines(const QString& addressLine2, const QString& city, const QString& stateProv,
                                    const QString& zipCode, const QString& country);
    static QString vendorTerms(const db::Record& row);

private:
    TdmLookUps() = default;
    db::Database& database() const;

    std::map<QString, std::unique_ptr<db::Query>> lookups_;
    std::unique_ptr<db::Query> qryExecute_;
};

inline TdmLookUps& dmLookUps() { return TdmLookUps::instance(); }

}  // namespace core
