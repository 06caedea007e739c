/*
 * The printed receipt of goods, for one receipt by ID or for every receipt not yet printed and not
 * deleted. The receipts query drives the master level, and for each receipt the lines query is
 * given its ReceiptID and reopened as a sub-detail. Each receipt starts a new page with the
 * letterhead, vendor, warehouse and number boxes. Its lines follow, then a footer with remarks and
 * signature boxes. Two counters steer the output: receiptsPrinted_ marks every receipt after the
 * first as a copy, and linesPrinted_ shows the short page header only on pages that continue a
 * receipt's lines. receiptCount and receiptIds open the receipts query on their own, to count or
 * list what would print.
 */
#include "purchasing/InvReceiptWQReport.h"

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"

namespace {

// The names the two data sources are registered under and read back by in the bands.
const QString Receipts = QStringLiteral("receipts");
const QString Lines = QStringLiteral("lines");
// The height of one text row, in the same units as kWidth.
constexpr double kLine = 14;
constexpr double kWidth = 718;  // A5 landscape within 10 mm margins

// Reads a field of the current master record as text.
QString text(const report::Context& c, const char* field) { return c.value(QString::fromLatin1(field)).toString(); }

// QStringList::value gives an empty string past the end, so a short address leaves the later rows
// blank instead of failing.
QVariant addressLine(const report::Context& c, int index)
{
    const QStringList lines = core::TdmLookUps::addressLines(
        text(c, "AddressLine2"), text(c, "City"), text(c, "StateProv"), text(c, "ZipCode"), text(c, "Country"));
    return lines.value(index);
}

// Empty parts are dropped before joining: {"A", "", "C"} joined with ", " gives "A, C", not "A, ,
// C".
QString joinedSet(const QStringList& parts, const QString& separator)
{
    QStringList set;
    for (const QString& p : parts)
        if (!p.isEmpty()) set << p;
    return set.join(separator);
}

}  // namespace

namespace purchasing {

// Codes 1 to 4 have texts, and any other value, including a null field read as 0, prints nothing.
QString receiptFreightText(int frtPaymentMethod)
{
    switch (frtPaymentMethod) {
        case 1:
            return QStringLiteral("Dibayar Supplier");
        case 2:
            return QStringLiteral("Bayar ke Supplier");
        case 3:
            return QStringLiteral("Bayar ke Ekspedisi/Kurir");
        case 4:
            return QStringLiteral("Diambil Sendiri");
        default:
            return {};
    }
}

}  // namespace purchasing

// Defined here, where the data source type is complete, because the unique_ptr members must be
// able to delete it.
TrptInvReceiptWQ::~TrptInvReceiptWQ() = default;

TrptInvReceiptWQ::TrptInvReceiptWQ(db::Database& db, std::optional<qint64> receiptId)
{
    title = QStringLiteral("Penerimaan Barang");
    // The document's paper is its own, whatever the default printer uses.
    page.paper = report::Paper::A5;
    page.landscape = true;

    // With an ID, the query selects that receipt alone; without one, it selects every unprinted,
    // undeleted receipt by number. The inner join drops receipts whose vendor row is missing,
    // while the outer joins keep receipts that have no warehouse, currency or carrier, with null
    // names.
    receipts_ = std::make_unique<report::SqlDataSource>(
        db, QStringList{QStringLiteral("SELECT O.*,"),
                        QStringLiteral("V.VendorNo, V.VendorName, V.AddressLine1, V.AddressLine2, V.City, V.StateProv, "
                                       "V.ZipCode, V.Country, V.DiscPC, V.DiscDays, V.NetDays,"),
                        QStringLiteral("W.WarehouseName, W.WHAddressLine1, W.WHAddressLine2, W.WHAddressLine3, "
                                       "W.WHAddressLine4,"),
                        QStringLiteral("C.CurrencyName,"), QStringLiteral("Ca.CarrierName"),
                        QStringLiteral("FROM IReceipt O "),
                        QStringLiteral("INNER JOIN Vendor V ON O.VendorID = V.VendorID"),
                        QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = O.WarehouseID"),
                        QStringLiteral("LEFT OUTER JOIN Currency C ON C.CurrencyID = V.CurrencyID"),
                        QStringLiteral("LEFT OUTER JOIN Carrier Ca ON Ca.CarrierID = O.CarrierID"),
                        receiptId ? QStringLiteral("WHERE O.ReceiptID = :ReceiptID")
                                      : QStringLiteral("WHERE (O.Printed = 0) AND O.DeletedAt IS NULL"),
                        QStringLiteral("ORDER BY O.ReceiptNo")}
                .join(QLatin1Char('\n')));
    // Set only in the single receipt case; the unprinted query has no parameter.
    if (receiptId) receipts_->setParameter(QStringLiteral("ReceiptID"), *receiptId);
    // Its ReceiptID is given per receipt in the sub-detail's beforeOpen.
    lines_ = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT D.*, VI.VItemNo, VI.VItemDescription FROM IRecDet D\n"
                           "LEFT OUTER JOIN VendItem VI ON VI.VItemID = D.VItemID\n"
                           "WHERE ReceiptID = :ReceiptID ORDER BY Seq"));
    setDataSource(Receipts, receipts_.get());
    setDataSource(Lines, lines_.get());
    master().source = Receipts;

    // The letterhead from the company record and the shared logo.
    const core::CompanyRecord& company = core::Session::current().company();
    // Read once here, so every receipt in a run shares one letterhead.
    companyName_ = company.text(QStringLiteral("CompanyName"));
    companyAddress_ =
        joinedSet({company.text(QStringLiteral("AddressLine1")), company.text(QStringLiteral("AddressLine2")),
                   company.text(QStringLiteral("AddressLine3"))},
                  QStringLiteral(", "));
    const QString phones = joinedSet({company.text(QStringLiteral("Phone")), company.text(QStringLiteral("Phone1")),
                                      company.text(QStringLiteral("Phone2")), company.text(QStringLiteral("Phone3"))},
                                     QStringLiteral(" / "));
    // The phone row is printed only when the main Phone is set. For example, an empty Phone with
    // Phone1 "123" prints no phone row, even though phones holds "123".
    if (!company.text(QStringLiteral("Phone")).isEmpty()) companyPhone_ = QStringLiteral("Telp: ") + phones;
    logo_ = core::companyLogo(db);

    // The lines' columns: the quantity as wide as the largest the editors take needs, the
    // description giving up room for it.
    const QString qtyFormat = QStringLiteral("#,##0.##");
    // Widths 60, 110 and 718 - 190 = 528 add up to 698, leaving 20 of the page width.
    const report::ColumnRow columns(page, {{60, qtyFormat}, {110, {}}, {kWidth - 190, {}}}, 10);

    // First band of each receipt.
    report::Band& head = master().detail();
    // Each receipt starts a page and its own page numbers. linesPrinted_ is reset before the head
    // band so that this first page gets no continuation header.
    head.height = 250;
    head.newPageBefore = true;
    head.restartPageNumber = true;
    head.beforePrint = [this](report::Context&) { linesPrinted_ = 0; };
    head.afterPrint = [this](report::Context&) { ++receiptsPrinted_; };
    buildLetterhead(head);
    head.label(QStringLiteral("Penerimaan Barang"), {0, 80, kWidth, 20}, QStringLiteral("title"))
        .setBold()
        .setSize(12)
        .alignCenter();
    head.computed(QStringLiteral("lblCopy"),
                  [this](const report::Context&) -> QVariant {
                      // receiptsPrinted_ grows after each head band, so the first receipt printed
                      // shows nothing here and later ones show -COPY-.
                      return receiptsPrinted_ > 0 ? QStringLiteral("-COPY-") : QString();
                  },
                  {kWidth - 120, 80, 120, 20})
        .setBold()
        .alignRight();
    head.box({0, 104, 300, 90});
    head.label(QStringLiteral("Kepada Yth."), {4, 106, 200, kLine});
    head.field(QStringLiteral("VendorNo"), {4, 106 + kLine, 290, kLine}, {}, QStringLiteral("VendorNo"));
    head.field(QStringLiteral("VendorName"), {4, 106 + 2 * kLine, 290, kLine}, {}, QStringLiteral("VendorName"));
    head.field(QStringLiteral("AddressLine1"), {4, 106 + 3 * kLine, 290, kLine}, {}, QStringLiteral("AddressLine1"));
    // Address rows 2 to 4 sit under AddressLine1, on rows 4 to 6 of the box: y = 106 + 4 * 14 =
    // 162 for the first.
    for (int i = 0; i < 3; ++i)
        head.computed(QStringLiteral("AddressLine%1P").arg(i + 2),
                      [i](const report::Context& c) { return addressLine(c, i); },
                      {4, 106 + (4 + i) * kLine, 290, kLine});
    head.box({310, 104, 230, 90});
    head.label(QStringLiteral("Gudang Penerimaan:"), {314, 106, 220, kLine});
    head.field(QStringLiteral("WarehouseName"), {314, 106 + kLine, 220, kLine}, {}, QStringLiteral("WarehouseName"));
    for (int i = 1; i <= 4; ++i)
        head.field(QStringLiteral("WHAddressLine%1").arg(i), {314, 106 + (i + 1) * kLine, 220, kLine});
    // The third box runs from 550 to the page edge, 168 wide.
    head.box({550, 104, kWidth - 550, 90});
    head.label(QStringLiteral(" No. Penerimaan"), {554, 106, 88, kLine});
    head.field(QStringLiteral("ReceiptNo"), {644, 106, 72, kLine}, {}, QStringLiteral("ReceiptNo"));
    head.label(QStringLiteral(" Tgl. Terima"), {554, 106 + kLine, 88, kLine});
    head.field(QStringLiteral("ReceiptDate"), {644, 106 + kLine, 72, kLine}, QStringLiteral("dd mmm yy"),
               QStringLiteral("ReceiptDate"));
    head.label(QStringLiteral("Kurir"), {554, 106 + 2 * kLine, 88, kLine});
    head.field(QStringLiteral("CarrierName"), {644, 106 + 2 * kLine, 72, kLine}, {}, QStringLiteral("CarrierName"));
    head.label(QStringLiteral("Barang-barang yang tersebut dibawah ini telah kami terima dengan baik:"),
               {0, 202, kWidth, kLine});
    head.line({0, 222}, {kWidth, 222});
    // The column headings sit between the rules at 222 and 244.
    head.label(QStringLiteral("Qty"), columns.cell(0, 226, kLine)).alignRight();
    head.label(QStringLiteral(" No. Item"), columns.cell(1, 226, kLine));
    head.label(QStringLiteral(" Deskripsi"), columns.cell(2, 226, kLine));
    head.line({0, 244}, {kWidth, 244});

    // The lines of the receipt.
    report::DataLevel& lines = master().addSubDetail(Lines);
    // Reopened for each receipt with the master's current ReceiptID, so each receipt prints only
    // its own lines.
    lines.beforeOpen = [this](report::Context& c) {
        lines_->setParameter(QStringLiteral("ReceiptID"), c.value(Receipts, QStringLiteral("ReceiptID")));
        lines_->open();
    };
    report::Band& line = lines.detail();
    line.height = kLine;
    // Counting printed lines is what lets the page header tell a continuation page from a
    // receipt's first page.
    line.afterPrint = [this](report::Context&) { ++linesPrinted_; };
    line.fieldOf(Lines, QStringLiteral("QtyReceived"), columns.cell(0, 0, kLine), qtyFormat,
                 QStringLiteral("QtyReceived"))
        .alignRight();
    line.fieldOf(Lines, QStringLiteral("VItemNo"), columns.cell(1, 0, kLine), {}, QStringLiteral("VItemNo"));
    line.fieldOf(Lines, QStringLiteral("VItemDescription"), columns.cell(2, 0, kLine), {},
                 QStringLiteral("VItemDescription"));

    // After the lines: the remarks and the three signature boxes.
    report::Band& foot = lines.setFooter(120);
    // The receipt's lines are done: a later rendering (the next copy) starts without a
    // continuation header.
    foot.afterPrint = [this](report::Context&) { linesPrinted_ = 0; };
    foot.line({0, 2}, {kWidth, 2});
    foot.fieldOf(Receipts, QStringLiteral("Comments"), {0, 6, kWidth, kLine}, {}, QStringLiteral("Comments"));
    const QStringList signers = {QStringLiteral("Pengirim,"), QStringLiteral("Penerima,"), QStringLiteral("Supir,")};
    // Boxes at x = 0, 240 and 480, each 220 wide, so the last ends at 700 within the 718 width.
    for (int i = 0; i < 3; ++i) {
        const double x = i * 240;
        foot.box({x, 26, 220, 86});
        foot.label(signers[i], {x + 4, 30, 212, kLine}, QStringLiteral("signer")).alignCenter();
        foot.label(QStringLiteral("(.....................................)"), {x + 4, 94, 212, kLine}).alignCenter();
    }

    // Continuation pages of a receipt.
    report::Band& pageHead = setBand(report::BandKind::PageHeader, 140);
    // Printed only when the current receipt already has lines on earlier pages. The first page
    // shows the full head band instead.
    pageHead.beforePrint = [this](report::Context& c) { c.print = linesPrinted_ > 0; };
    buildLetterhead(pageHead);
    pageHead.label(QStringLiteral("Penerimaan Pembelian"), {0, 60, kWidth, 18}).setBold().alignCenter();
    pageHead.pageNumber(QStringLiteral("Page %1"), {kWidth - 100, 60, 100, kLine}, QStringLiteral("lblPageNumber"))
        .alignRight();
    pageHead.label(QStringLiteral("Supplier"), {0, 80, 60, kLine});
    pageHead.fieldOf(Receipts, QStringLiteral("VendorName"), {60, 80, 240, kLine});
    pageHead.fieldOf(Receipts, QStringLiteral("VendorNo"), {60, 80 + kLine, 240, kLine});
    pageHead.label(QStringLiteral("Tujuan Pengiriman"), {310, 80, 100, kLine});
    pageHead.fieldOf(Receipts, QStringLiteral("WarehouseName"), {410, 80, 140, kLine});
    pageHead.label(QStringLiteral(" Carrier"), {0, 80 + 2 * kLine, 60, kLine});
    pageHead.fieldOf(Receipts, QStringLiteral("CarrierName"), {60, 80 + 2 * kLine, 240, kLine});
    pageHead.label(QStringLiteral(" Freight"), {310, 80 + 2 * kLine, 100, kLine});
    pageHead.computed(
        QStringLiteral("FreightText"),
        [](const report::Context& c) -> QVariant {
            // A null freight term reads as 0 and prints empty.
            return purchasing::receiptFreightText(c.value(Receipts, QStringLiteral("FrtPaymentMethod")).toInt());
        },
        {410, 80 + 2 * kLine, 140, kLine});
    pageHead.label(QStringLiteral(" No. Penerimaan"), {554, 80, 88, kLine});
    pageHead.fieldOf(Receipts, QStringLiteral("ReceiptNo"), {644, 80, 72, kLine});
    pageHead.label(QStringLiteral(" Tgl. Terima"), {554, 80 + kLine, 88, kLine});
    pageHead.fieldOf(Receipts, QStringLiteral("ReceiptDate"), {644, 80 + kLine, 72, kLine},
                     QStringLiteral("dd mmm yy"));
    pageHead.line({0, 122}, {kWidth, 122});
    pageHead.label(QStringLiteral(" Qty"), columns.cell(0, 124, kLine)).alignRight();
    pageHead.label(QStringLiteral(" No. Item"), columns.cell(1, 124, kLine));
    // The description heading runs up to x = 500, where the price heading starts.
    pageHead.label(QStringLiteral(" Deskripsi"), {columns.x(2), 124, 500 - columns.x(2), kLine});
    pageHead.label(QStringLiteral("Harga"), {500, 124, 100, kLine}).alignRight();
    pageHead.label(QStringLiteral(" Ektension"), {610, 124, 100, kLine}).alignRight();

    // Printed on every page, with the same two lines each time.
    report::Band& pageFoot = setBand(report::BandKind::PageFooter, 36);
    pageFoot.line({0, 2}, {kWidth, 2});
    pageFoot.label(QStringLiteral("Alhamdulillahirabbil `alamin"), {0, 6, kWidth, kLine}).alignCenter();
    pageFoot.label(QStringLiteral("Barokallahu Lana Wa lakum"), {0, 6 + kLine, kWidth, kLine}).alignCenter();
}

// The logo is 140 wide, and with it the texts start at 152 and shrink to 718 - 152 = 566 wide;
// without a logo they take the full width.
void TrptInvReceiptWQ::buildLetterhead(report::Band& band)
{
    // With a logo the company texts move right to make room for it.
    const double left = logo_.isNull() ? 0 : 152;
    if (!logo_.isNull()) band.image({0, 0, 140, 56}, logo_, QStringLiteral("logo"));
    band.label(companyName_, {left, 0, kWidth - left, 18}, QStringLiteral("companyName")).setBold().setSize(11);
    band.label(companyAddress_, {left, 20, kWidth - left, kLine}, QStringLiteral("companyAddress"));
    band.label(companyPhone_, {left, 20 + kLine, kWidth - left, kLine}, QStringLiteral("companyPhone"));
}

// Opens the receipts query as it stands, so the result is the number of receipts a run would
// print.
int TrptInvReceiptWQ::receiptCount()
{
    receipts_->open();
    return receipts_->rowCount();
}

// Walks the opened query from first to end and collects each ReceiptID in print order.
QList<qint64> TrptInvReceiptWQ::receiptIds()
{
    receipts_->open();
    QList<qint64> ids;
    for (receipts_->first(); !receipts_->eof(); receipts_->next())
        ids << receipts_->value(QStringLiteral("ReceiptID")).toLongLong();
    return ids;
}
