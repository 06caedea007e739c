/*
 * Renders reports with every printed amount swapped for one sweep value at a time, then scans the
 * page model for amounts that are cut, shrunk, too wide or off the page. PrintedAmounts installs
 * the report engine's printed-value hook for its lifetime, and amountKind decides which values it
 * replaces. sweepReport renders once per sweep value inside such a scope and hands each document
 * to amountsNotWhole. reportsOfWindow collects reports by firing a window's print actions or
 * stepping a wizard, taking each report out of its preview. ReportSweepCompany prepares the
 * folder, clock and company, and sweep turns every fault into a gtest failure.
 */
#include "support/ReportSweep.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

#include "core/ReportWizard.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/services/AppPaths.h"
#include "platform/db/DatasetField.h"
#include "platform/report/Export.h"
#include "platform/report/PreviewForm.h"
#include "platform/report/Report.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

namespace testing_support {

namespace {

// How a printed value is replaced: not at all, by the sweep money, or by the sweep quantity.
enum class AmountKind { None, Money, Quantity };

// Money, or a number in a format with decimals: two fixed ones or more make money, optional
// ones only a quantity.
AmountKind amountKind(const QVariant& value, const QString& format)
{
    if (db::isMoney(value)) return AmountKind::Money;
    // Money is recognised before the type check. Any other valid, non-null value outside these
    // numeric types keeps its value whatever its format. An invalid or null value falls through,
    // so the format alone decides.
    if (value.isValid() && !value.isNull()) {
        switch (value.metaType().id()) {
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
        case QMetaType::UInt: case QMetaType::ULongLong:
            break;
        default:
            return AmountKind::None;
        }
    }
    // A negative count marks a format that is not an amount, which keeps its value. A count of 2
    // or more gives Money, and 0 or 1 gives Quantity.
    const int decimals = report::amountFormatDecimals(format);
    if (decimals < 0) return AmountKind::None;
    return decimals >= 2 ? AmountKind::Money : AmountKind::Quantity;
}

QVariant sweptValue(const SweepValue& v, AmountKind kind)
{
    // The replacement keeps the kind: money goes in as a Money variant, a quantity as a plain
    // double.
    return kind == AmountKind::Money ? db::moneyValue(v.money) : QVariant(v.quantity);
}

bool isSweptValue(const QVariant& value, const SweepValue& v)
{
    // Matches in the same form sweptValue put in. Money compares by exact Money equality; a
    // quantity counts only as a Double equal to v.quantity, so an int or float never matches.
    if (db::isMoney(value)) return db::variantToMoney(value) == v.money;
    return value.metaType().id() == QMetaType::Double && value.toDouble() == v.quantity;
}

// The whole units of the value as printed with grouping ("99,999,999,999,999"): a text holding
// them prints the value.
QString wholeDigits(const SweepValue& v)
{
    // Dividing the raw amount by Scale drops the fraction. Taking the magnitude makes +bound and
    // -bound give the same digits, so the sign never affects the text match.
    const int64_t units = v.money.raw() / db::Money::Scale;
    return ui::formatInteger(units < 0 ? -units : units, QStringLiteral("#,##0"));
}

// Rejects any modal dialog a print brings up, so a sweep never waits for a user.
class ModalRejecter : public QObject {
public:
    ModalRejecter()
    {
        // Polls every 5 ms and rejects whichever dialog is the active modal one. It can only act
        // while an event loop or processEvents runs, and the timer stops when the rejecter is
        // destroyed with it.
        connect(&timer_, &QTimer::timeout, this, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

// Takes the reports out of the previews showing and closes them.
void takePreviews(std::vector<std::unique_ptr<report::Report>>& into)
{
    // Pending events run first, so previews a print has queued are shown before shownPreviews is
    // read.
    QApplication::processEvents();
    for (TfrmPreview* p : shownPreviews()) {
        // The report is moved out of the preview, so deleting the preview does not destroy it. A
        // preview without a report is only deleted.
        if (p->QuickReport) into.push_back(std::move(p->QuickReport));
        delete p;
    }
}

}  // namespace

const std::vector<SweepValue>& sweepValues()
{
    // Built on the first call. The bounds sit 100 raw units inside LimitRaw, one positive and one
    // negative.
    static const std::vector<SweepValue> values = {
        {"10^9", db::Money::fromUnits(1'000'000'000), 1e9},
        {"10^12", db::Money::fromUnits(1'000'000'000'000), 1e12},
        {"+bound", db::Money::fromRaw(db::Money::LimitRaw - 100), 99'999'999'999'999.25},
        {"-bound", db::Money::fromRaw(-(db::Money::LimitRaw - 100)), -99'999'999'999'999.25},
    };
    return values;
}

PrintedAmounts::PrintedAmounts(const SweepValue& value)
{
    // The hook keeps its own copy of the value. Values that are not amounts get an empty QVariant.
    report::setPrintedValueHook([value](const QVariant& v, const QString& format) {
        const AmountKind kind = amountKind(v, format);
        return kind == AmountKind::None ? QVariant() : sweptValue(value, kind);
    });
}

// Clearing the hook ends all replacement, so two PrintedAmounts must not overlap: the first one
// destroyed would end the other's replacement too.
PrintedAmounts::~PrintedAmounts() { report::setPrintedValueHook({}); }

QStringList amountsNotWhole(const report::Document& doc, const SweepValue& value, bool* printedAny)
{
    // U+2026, the ellipsis a text cut to fit shows.
    const QChar ellipsis(0x2026);
    const QString digits = wholeDigits(value);
    QStringList out;
    std::map<QString, int> seen;   // one line per item and fault, however many rows repeat it
    const auto fault = [&](int page, const report::PageItem& item, const QString& what) {
        const QString key = item.name + QLatin1Char('|') + what;
        // The counter is zero only for the first fault of this item name and kind, so repeats on
        // later rows add nothing. Unnamed items share one key per fault kind.
        if (seen[key]++) return;
        out << QStringLiteral("%1 at %2 p%3 %4: \"%5\" %6")
                   .arg(doc.title, QString::fromLatin1(value.name))
                   .arg(page)
                   .arg(item.name.isEmpty() ? QStringLiteral("(text)") : item.name, item.text, what);
    };
    // Reset first, so the caller sees false when no page holds an amount.
    if (printedAny) *printedAny = false;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const report::PageItem& item : doc.pages[p].items) {
            if (item.kind != report::PageItemKind::Text || item.text.isEmpty()) continue;
            const bool swept = isSweptValue(item.value, value);
            // An item is an amount when its value is the swept one, or when its text holds the
            // grouped whole digits even though its value is not swept.
            const bool amount = swept || item.text.contains(digits);
            if (amount && printedAny) *printedAny = true;
            // An ellipsis is a fault on any text, amount or not, and needs no further check.
            if (item.text.contains(ellipsis)) {
                fault(p + 1, item, QStringLiteral("cut"));
                continue;
            }
            if (!amount) continue;
            // Only a swept item can be compared with a fresh formatting of its own value. Items
            // matched by their digits are checked only for size and fit.
            if (swept && item.text != ui::formatValue(item.value, item.format))
                fault(p + 1, item, QStringLiteral("not whole"));
            // The 1e-9 tolerance lets a size equal to the floor pass despite rounding.
            if (item.font.size < report::kMinReadablePoints - 1e-9)
                fault(p + 1, item, QStringLiteral("at %1 pt").arg(item.font.size, 0, 'f', 1));
            if (!report::textFitsBox(item)) fault(p + 1, item, QStringLiteral("wider than its box"));
            // Half a unit of slack past the page width is allowed before an item counts as off the
            // page.
            if (item.rect.right() > doc.pageSize.width() + 0.5) fault(p + 1, item, QStringLiteral("off the page"));
        }
    return out;
}

QStringList sweepReport(report::Report& report, bool printsAmounts)
{
    QStringList out;
    for (const SweepValue& v : sweepValues()) {
        report::Document doc;
        {
            // The hook lives only for the render, so it is gone before the PDF export and the
            // checks.
            PrintedAmounts amounts(v);
            doc = report.render();
        }
        // To look at the pages as a user would: ZUVO_SWEEP_PDF names a folder for them.
        if (const QString folder = qEnvironmentVariable("ZUVO_SWEEP_PDF"); !folder.isEmpty())
            report::exportPdf(doc, QStringLiteral("%1/%2 %3.pdf")
                                       .arg(folder, QString(doc.title).replace(QLatin1Char('/'), QLatin1Char('-')),
                                            QString::fromLatin1(v.name)));
        bool printed = false;
        out << amountsNotWhole(doc, v, &printed);
        // A report expected to print amounts adds one fault for each sweep value at which it
        // printed none.
        if (printsAmounts && !printed)
            out << QStringLiteral("%1 at %2: no amount printed").arg(doc.title, QString::fromLatin1(v.name));
    }
    return out;
}

std::vector<std::unique_ptr<report::Report>> reportsOfWindow(const QString& name)
{
    // Lives for the whole walk, so dialogs a print or the wizard opens are rejected while events
    // are processed.
    ModalRejecter rejecter;
    std::vector<std::unique_ptr<report::Report>> out;
    // The QPointer becomes null if the window is deleted while it is driven, which the final check
    // relies on.
    QPointer<QWidget> w = ui::WindowRegistry::instance().findOrCreate(name);
    if (!w) return out;
    w->show();
    QApplication::processEvents();
    if (auto* list = qobject_cast<ui::ListWindow*>(w.data())) {
        // Only enabled, visible actions whose object name starts with mnuPrint are triggered. Each
        // one's previews are collected before the next fires.
        for (QAction* a : list->findChildren<QAction*>())
            if (a->objectName().startsWith(QLatin1String("mnuPrint")) && a->isEnabled() && a->isVisible()) {
                a->trigger();
                takePreviews(out);
            }
    } else if (auto* wizard = qobject_cast<core::ReportWizard*>(w.data())) {
        for (int row = 0; row < wizard->lboReports->count(); ++row) {
            // After each row's previews are taken, Back returns the wizard to the report list for
            // the next row.
            chooseReport(*wizard, row);
            // Through any page between the list and the choices, then the preview.
            for (int step = 0; step < 3 && shownPreviews().empty() && wizard->btnNext->isEnabled(); ++step)
                wizard->btnNext->click();
            takePreviews(out);
            while (!wizard->PanelReports->isVisible() && wizard->btnBack->isEnabled()) wizard->btnBack->click();
        }
    }
    // Processing events once more lets the close take effect before returning.
    if (w) w->close();
    QApplication::processEvents();
    return out;
}

void ReportSweepCompany::SetUp()
{
    // The temp folder becomes the base folder, and the two report files are written into its
    // Reports folder before the company is seeded.
    services::AppPaths::setBaseFolder(dir.path());
    for (const char* file : {"Invoice.fr3", "BillsOfLanding.fr3"})
        writeFileBytes(dir.path() + "/Reports/" + file, fileBytes(shippedReport(QString::fromLatin1(file))));
    db::Clock::setInstance(&clock);
    const std::string path = dir.file("company.abs");
    seedEveryKind(*newCompanyFile(path));
    // A failed connection aborts the test here, before any sweep runs.
    ASSERT_TRUE(core::Session::current().connectTo(companyLocation(QString::fromStdString(path)), nullptr));
}

void ReportSweepCompany::TearDown()
{
    // Reverses SetUp. Previews and company windows go first, with their deferred deletes flushed
    // while the session is still open; then the session, clock and base folder are reset.
    TfrmPreview::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::WindowRegistry::instance().releaseCompanyWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    core::Session::current().disconnect();
    db::Clock::setInstance(nullptr);
    services::AppPaths::setBaseFolder({});
}

db::Database& ReportSweepCompany::company() { return *core::Session::current().database(); }

void ReportSweepCompany::sweep(const std::vector<SweptReport>& table)
{
    for (const SweptReport& entry : table) {
        SCOPED_TRACE(entry.name.toStdString());
        // Messages from earlier entries come before this index, so only this entry's messages are
        // reported.
        const size_t told = prompter.messages.size();
        std::vector<std::unique_ptr<report::Report>> reports;
        if (!entry.window.isEmpty()) {
            reports = reportsOfWindow(entry.window);
            QStringList titles;
            for (const auto& r : reports) titles << r->title;
            // On a count mismatch, the titles of the reports actually printed are listed.
            EXPECT_EQ(int(reports.size()), entry.count)
                << entry.window.toStdString() << " printed " << titles.join(QStringLiteral(", ")).toStdString();
        } else {
            try {
                reports.push_back(entry.make());
            } catch (const std::exception& e) {
                // A make that throws fails the entry, and the entry is skipped along with its
                // message check.
                ADD_FAILURE() << "not made: " << e.what();
                continue;
            }
        }
        for (size_t i = told; i < prompter.messages.size(); ++i)
            ADD_FAILURE() << "told: " << prompter.messages[i].text.toStdString();
        for (const auto& r : reports) {
            QStringList faults;
            try {
                faults = sweepReport(*r, entry.printsAmounts);
            } catch (const std::exception& e) {
                // An exception while sweeping one report becomes a fault naming its title, and the
                // remaining reports are still swept.
                faults << QStringLiteral("%1: %2").arg(r->title, QString::fromUtf8(e.what()));
            }
            for (const QString& f : faults) ADD_FAILURE() << f.toStdString();
        }
    }
}

}  // namespace testing_support
