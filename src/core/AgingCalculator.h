#pragma once
// The aging of open invoices on an as-of date: an invoice's age in days and the one of four
// age columns it falls in, its amount in the company's currency, and whether a vendor or
// customer prints at all under a minimum total owed and a minimum age of its oldest open
// invoice. The minimums are judged on all open invoices of the party, whatever the report
// selects, from figures read once on first need and kept for the calculator's life.

#include <QDate>

#include <functional>
#include <optional>
#include <unordered_map>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace core {

class AgingCalculator {
public:
    // A party's open invoices: what they owe together and the date of the oldest.
    struct PartyFigures {
        db::Money totalOwing;
        QDate oldestInvoice;
    };
    using Figures = std::unordered_map<qint64, PartyFigures>;

    QDate asOfDate;
    db::Money minOwing;  // 0: no minimum
    int minDays = 0;     // 0: no minimum

    // Days from the invoice's date to the as-of date; negative for an invoice dated after it, 0
    // without a date.
    static int age(const QDate& asOf, const QDate& invoiceDate);
    int ageOf(const QDate& invoiceDate) const { return age(asOfDate, invoiceDate); }
    // The age column an age falls in: 1 "Saat ini" (30 days or less, also negative), 2 "Lebih
    // 30" (31 to 60), 3 "Lebih 60" (61 to 90), 4 "Lebih 90".
    static int bucketOf(int age);
    // The amount at the party currency's rate, to the cent; a rate of 0 or less leaves it.
    static db::Money domestic(db::Money owing, double rate);

    bool hasMinimums() const { return minOwing > db::Money() || minDays > 0; }
    // Where the figures come from; read on the first test that needs them.
    void setFiguresSource(std::function<Figures()> source) { source_ = std::move(source); }
    // Whether the party prints: it owes at least the minimum and its oldest open invoice is at
    // least the minimum age. Always true without minimums.
    bool prints(qint64 partyId);

    // The figures of every party with open invoices in `invoices` ("ARInv", "APInv"), keyed
    // by `partyColumn` ("CustomerID", "VendorID").
    static Figures readFigures(db::Database& db, const QString& invoices, const QString& partyColumn);

private:
    std::function<Figures()> source_;
    std::optional<Figures> figures_;
};

}  // namespace core
