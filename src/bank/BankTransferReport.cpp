/*
 * Builds the printout of one transfer. A query fetches the selected transfer together with the
 * names of its two banks. A title band shows the transfer number. A detail band lays out caption
 * and value pairs, placing each row by a running row counter. A page footer prints the time and
 * the page number.
 */
#include "bank/BankTransferReport.h"

#include "ledger/JournalTexts.h"
#include "platform/report/ListReport.h"
#include "platform/ui/Formats.h"

namespace {

using report::Context;

// LEFT OUTER JOIN keeps the transfer printable when a bank row is missing; the bank name then
// comes out empty. :SelectedID is bound from the constructor's selectedId.
const char* const TransferRow =
    "SELECT BO.*,\n"
    "FB.BankName as FromBank, TB.BankName as ToBank\n"
    "FROM BankTransfer BO\n"
    "LEFT OUTER JOIN Bank FB ON FB.BankID = BO.FromBankID\n"
    "LEFT OUTER JOIN Bank TB ON TB.BankID = BO.ToBankID\n"
    "WHERE BO.TransferID =:SelectedID\n"
    "ORDER BY BO.TransferID";

constexpr double PageWidth = 480;  // an A5 page inside its margins
constexpr double LineHeight = report::ListReport::kLineHeight;
// The width of every caption; each value starts right where its caption ends.
constexpr double LabelWidth = 100;

// Reads a column of the current row by its Latin-1 name, so every lambda below can take a plain C
// string.
QVariant field(const Context& c, const char* name) { return c.value(QString::fromLatin1(name)); }

}  // namespace

TrptBankTransfer::TrptBankTransfer(db::Database& db, int64_t selectedId)
{
    title = QStringLiteral("Transfer Bank/Kas");
    // The paper is set explicitly, so the page size does not come from the printer.
    page.paper = report::Paper::A5;
    addDataSource(QStringLiteral("rows"),
                  report::ListReport::sqlRows(db, QString::fromLatin1(TransferRow),
                                              {{QStringLiteral("SelectedID"), qint64(selectedId)}}));
    // The master band iterates the "rows" source added just above.
    master().source = QStringLiteral("rows");

    report::Band& titleBand = setBand(report::BandKind::Title, 34);
    titleBand
        .computed(QStringLiteral("title"),
                  [](const Context& c) -> QVariant {
                      return QStringLiteral("Transfer Bank/Kas:  ") + field(c, "TransferNo").toString();
                  },
                  {0, 0, PageWidth, 26})
        .setBold()
        .setSize(16);

    report::Band& detail = master().detail();
    int row = 0;
    // Places a bold caption at x and its value right after it, together filling half the page. For
    // example, at x = 240 the caption spans 240 to 340 and the value spans 340 to 480, since 480 /
    // 2 - 100 = 140.
    const auto pair = [&](const QString& caption, const QString& name, report::ValueFn value, double x = 0,
                          const QString& format = {}) {
        // row is captured by reference, so y is read at each call; the ++row between calls moves
        // the next pair one step of LineHeight + 4 down.
        const double y = row * (LineHeight + 4);
        detail.label(caption, {x, y, LabelWidth, LineHeight}).setBold();
        detail.computed(name, std::move(value), {x + LabelWidth, y, PageWidth / 2 - LabelWidth, LineHeight}, format);
    };
    pair(QStringLiteral("No:"), QStringLiteral("TransferNo"), [](const Context& c) { return field(c, "TransferNo"); });
    ++row;
    // Periode and Tanggal share one row, because no ++row comes between them; the date goes in the
    // right half at x = PageWidth / 2.
    pair(QStringLiteral("Periode:"), QStringLiteral("Periodppyyyy"), [](const Context& c) -> QVariant {
        return ledger::periodText(field(c, "GLPeriod").toInt(), field(c, "GLYear").toInt());
    });
    pair(
        QStringLiteral("Tanggal:"), QStringLiteral("TransferDate"),
        [](const Context& c) { return field(c, "TransferDate"); }, PageWidth / 2, QStringLiteral("dd mmm yy"));
    ++row;
    pair(QStringLiteral("Dari Bank/Kas:"), QStringLiteral("FromBank"),
         [](const Context& c) { return field(c, "FromBank"); });
    ++row;
    pair(QStringLiteral("Ke Bank/Kas:"), QStringLiteral("ToBank"), [](const Context& c) { return field(c, "ToBank"); });
    ++row;
    // The description takes the whole width less its caption (380) and stretches for long text, so
    // it is laid out by hand instead of through pair.
    const double descriptionY = row * (LineHeight + 4);
    detail.label(QStringLiteral("Deskripsi:"), {0, descriptionY, LabelWidth, LineHeight}).setBold();
    detail
        .computed(QStringLiteral("Description"), [](const Context& c) { return field(c, "Description"); },
                  {LabelWidth, descriptionY, PageWidth - LabelWidth, LineHeight})
        .setStretch();
    ++row;
    pair(
        QStringLiteral("Total:"), QStringLiteral("TransferAmount"),
        [](const Context& c) { return field(c, "TransferAmount"); }, 0, ui::MoneyFormat);
    ++row;
    // Six rows are used (No, Periode/Tanggal, Dari, Ke, Deskripsi, Total), so the band is 6 ×
    // (LineHeight + 4) high.
    detail.height = row * (LineHeight + 4);

    report::Band& footer = setBand(report::BandKind::PageFooter, 22);
    footer.line({0, 2}, {PageWidth, 2});
    // The print time fills the left half of the footer and the page number fills the right half,
    // aligned right.
    footer.printTime(QStringLiteral("Printed at %1"), {0, 5, PageWidth / 2, LineHeight}, {},
                     QStringLiteral("printTime"));
    footer
        .pageNumber(QStringLiteral("Page %1"), {PageWidth / 2, 5, PageWidth / 2, LineHeight}, QStringLiteral("pageNo"))
        .alignRight();
}
