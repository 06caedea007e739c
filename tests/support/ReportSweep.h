#pragma once
// The sweep of every report at the amounts the books can hold: a report is rendered with every
// amount and every quantity it prints replaced by one value at a time (10^9, 10^12 and the money
// bound ±99,999,999,999,999.99; quantities up to what the editors accept), and its page model
// is read for amounts that do not print whole: cut with "…", shrunk below the 7 pt floor,
// wider than their box at the size printed, or off the page. The values are put in by the report engine's
// printed-value hook, so every layout is swept as it stands, with no rows of its own.
//
// A value prints as an amount when it is money, or a number shown with decimals: with at least
// two fixed decimals ("#,##0.00#") as money, with optional ones only ("#,##0.####") as a
// quantity. Whole-number formats (periods, counts, years) keep their values.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/Money.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace report {
class Report;
struct Document;
}

namespace testing_support {

struct SweepValue {
    const char* name;   // "10^9", "+bound", …
    db::Money money;
    double quantity;
};
// 10^9, 10^12, +bound and −bound, each as money and as a quantity.
const std::vector<SweepValue>& sweepValues();

// While it lives, every amount a report prints is `value` (money as money, quantities as the
// value's quantity).
class PrintedAmounts {
public:
    explicit PrintedAmounts(const SweepValue& value);
    ~PrintedAmounts();
    PrintedAmounts(const PrintedAmounts&) = delete;
    PrintedAmounts& operator=(const PrintedAmounts&) = delete;
};

// The amounts of a document rendered under PrintedAmounts(value) that do not print whole, one
// line per item and fault ("Jurnal Umum p1 GLAmount: \"(99,999,999,999,…\" cut"); empty when every
// one is whole, at 7 pt or more and inside its box. `printedAny` tells whether any was printed.
QStringList amountsNotWhole(const report::Document& doc, const SweepValue& value, bool* printedAny = nullptr);

// The report rendered at every sweep value: the faults of all of them (amountsNotWhole), and
// a fault when it printed no amount at all where `printsAmounts`. With ZUVO_SWEEP_PDF set to a
// folder, each rendering is written there as a PDF too ("<title> <value>.pdf").
QStringList sweepReport(report::Report& report, bool printsAmounts = true);

// The reports a registered window's prints make, each taken from the preview it showed (the
// preview closed): a list window's printed list and every other print its menu offers
// (mnuPrint… the menu shows, with its first row current), a report wizard's every report with the choices it
// shows first. Any other window gives none.
std::vector<std::unique_ptr<report::Report>> reportsOfWindow(const QString& name);

// One report of a subsystem's sweep table: its name and how it is made (on the session's
// company). A window entry (`window` set) stands for every report that window prints, and
// `count` says how many that is.
struct SweptReport {
    QString name;
    std::function<std::unique_ptr<report::Report>()> make = {};
    QString window = {};
    int count = 1;
    bool printsAmounts = true;
};

// A company with a row of each kind (seedEveryKind) opened as the program opens it, with the
// shipped report files beside it: a subsystem's sweep registers its windows, adds what its
// reports need besides and sweeps its table.
class ReportSweepCompany : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The session's connection to the company.
    static db::Database& company();
    // Sweeps every entry of the table; each fault, and each message a print tells the user, is
    // a failure naming the report.
    void sweep(const std::vector<SweptReport>& table);

    TempDir dir;
    db::FixedClock clock{QDateTime(QDate(2025, 6, 10), QTime(9, 15, 0))};
    services::ScriptedPrompter prompter;
    services::RecordingPrinterService printers;
};

}  // namespace testing_support
