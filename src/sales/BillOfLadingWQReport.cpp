/*
 * Builds the batch bill-of-lading report over every shipment that is neither printed nor deleted,
 * in OrderNo order. Each shipment is printed as a heading block, then its stocked lines, then a
 * footer with the total weight and the signature spaces. The lines source is re-queried for each
 * shipment in beforeOpen, using that shipment's ShipmentID. Two counters shared by the band
 * callbacks drive the layout: runs_ decides when "-COPY-" appears, and linesPrinted_ makes the
 * page header appear only on a shipment's continuation pages. The letterhead texts and logo are
 * read once, in the constructor.
 */
#include "sales/BillOfLadingWQReport.h"

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/ItemLots.h"
#include "platform/db/Database.h"
#include "platform/report/DataSource.h"

namespace {

// The data set names are used both to register the sources and in every c.value lookup, so the two
// uses must match.
const QString Shipments = QStringLiteral("qryShipment");
const QString Lines = QStringLiteral("qryShipDet");
// The height of one text row; fields stack by multiples of it, so 88 + 2 * kLine puts the third
// row at 116.
constexpr double kLine = 14;
constexpr double kWidth = 718;  // A5 landscape within 10 mm margins
// The part after ';' formats negative weights, showing them in parentheses with up to four
// decimals.
const QString kWeight = QStringLiteral("#,###,##0.####;(#,###,##0.####)");

// The shipped quantity of an item with a unit weight is its weight already; an item without one
// has none.
QVariant lineWeight(const report::Context& c)
{
    // Feeds both the ExtWeight column and the totSExtWeight sum, so each printed line and the
    // printed total come from the same value.
    return inventory::lineWeightValue(c.value(Lines, QStringLiteral("QtyShipped")),
                                      c.value(Lines, QStringLiteral("UnitWgtGross")));
}

// Reads a field of the current shipment row as a string; a null field, such as one from an
// unmatched LEFT JOIN, gives an empty string.
QString text(const report::Context& c, const QString& field) { return c.value(Shipments, field).toString(); }

// Address lines 2 to 4 of the customer (`prefix` "") or of the delivery address ("ShipTo").
QVariant addressLine(const report::Context& c, const QString& prefix, int index)
{
    return core::TdmLookUps::addressLines(
               text(c, prefix + QStringLiteral("AddressLine2")), text(c, prefix + QStringLiteral("City")),
               text(c, prefix + QStringLiteral("StateProv")), text(c, prefix + QStringLiteral("ZipCode")),
               text(c, prefix + QStringLiteral("Country")))
        .value(index);
}

// The five delivery item names, in row order; addShipToLines names its items from this list and
// showShipTo looks the same names up again.
const QStringList kShipToItems = {QStringLiteral("ShipToName"), QStringLiteral("ShipToAddressLine1"),
                                  QStringLiteral("ShiptoAddressLine2P"), QStringLiteral("ShiptoAddressLine3P"),
                                  QStringLiteral("ShiptoAddressLine4P")};

// The delivery address is left out when it has neither a name nor a first line.
void showShipTo(report::Context& c)
{
    // Decided per shipment from the current row. For example, a ship-to with an empty name and an
    // empty first line hides all five rows.
    const bool shown =
        !text(c, QStringLiteral("ShipToName")).isEmpty() || !text(c, QStringLiteral("ShipToAddressLine1")).isEmpty();
    // Only the items of the band being printed are touched; the heading block and the page header
    // each call this for their own copies.
    for (const QString& name : kShipToItems)
        for (report::Item& it : c.band().items())
            if (it.name == name) it.visible = shown;
}

}  // namespace

// Defined here rather than in the header, so that the forward-declared SqlDataSource is a complete
// type where the unique_ptr members are destroyed.
TrptBillOfLadingWQ::~TrptBillOfLadingWQ() = default;

TrptBillOfLadingWQ::TrptBillOfLadingWQ(db::Database& db)
{
    title = QStringLiteral("Surat Jalan");
    // The form's own paper, whatever the default printer uses.
    page.paper = report::Paper::A5;
    page.landscape = true;
    printIfEmpty = false;

    // Deleted shipments are neither printed nor marked.
    shipments_ = std::make_unique<report::SqlDataSource>(
        db,
        QStringList{QStringLiteral("SELECT S.ShipmentID, S.ShippedDate, S.FrtPaymentMethod, S.Description, "
                                   "S.Posted, S.BillOfLadingPrinted,"),
                    QStringLiteral("S.OrderNo, S.CustomerID, O.PurchaseOrderNo, O.OrderStatus,"),
                    QStringLiteral("C.CustomerNo, C.CustomerName, C.AddressLine1, C.AddressLine2, C.City, "
                                   "C.StateProv, C.ZipCode, C.Country, C.AllowBackorders,"),
                    QStringLiteral("St.ShipToName, St.ShipToAddressLine1, St.ShipToAddressLine2, St.ShipToCity, "
                                   "St.ShipToStateProv, St.ShipToZipCode, St.ShipToCountry,"),
                    QStringLiteral("W.WarehouseName,"), QStringLiteral("Ca.CarrierName, Ca.Description as Plat"),
                    QStringLiteral("FROM Shipment S"), QStringLiteral("LEFT JOIN SOrder O ON S.OrderID = O.OrderID "),
                    QStringLiteral("LEFT JOIN Customer C ON S.CustomerID = C.CustomerID LEFT OUTER JOIN Shipto St "
                                   "ON S.ShiptoID = St.ShiptoID"),
                    QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = S.WarehouseID"),
                    QStringLiteral("LEFT OUTER JOIN Carrier Ca ON Ca.CarrierID = S.CarrierID"),
                    QStringLiteral("WHERE (S.BillOfLadingPrinted = 0) AND S.DeletedAt IS NULL"),
                    QStringLiteral("ORDER BY S.OrderNo")}
            .join(QLatin1Char('\n')));
    // Only the lines of stocked item types, in line order.
    lines_ = std::make_unique<report::SqlDataSource>(
        db, QStringList{QStringLiteral("SELECT D.*,"),
                        QStringLiteral("OD.QtyOrdered, OD.Completed, OD.QtyShipped AS OrderQtyShipped,"),
                        QStringLiteral("It.ItemNo, It.ItemDescription, It.Backorderable, It.UnitWgtGross"),
                        QStringLiteral("FROM ShipDet D"),
                        QStringLiteral("LEFT JOIN SOrdDet OD ON OD.OrderID = D.OrderID AND OD.Seq = D.Seq"),
                        QStringLiteral("LEFT OUTER JOIN Item It ON It.ItemID = D.ItemID"),
                        QStringLiteral("LEFT OUTER JOIN ItemType Ti ON Ti.ItemTypeID = It.ItemTypeID"),
                        QStringLiteral("WHERE D.ShipmentID =:ShipmentID"), QStringLiteral("   AND Ti.Inventory = 1"),
                        QStringLiteral("ORDER BY D.Seq")}
                .join(QLatin1Char('\n')));
    setDataSource(Shipments, shipments_.get());
    setDataSource(Lines, lines_.get());
    // The report steps through shipments; the lines source is not a master and only opens per
    // shipment.
    master().source = Shipments;

    // The letterhead from the company record and the shared logo.
    core::CompanyRecord company;
    // Loaded once, so the letterhead keeps the company values from the moment the report was
    // built.
    company.load(db);
    companyName_ = company.text(QStringLiteral("CompanyName"));
    companyAddress_ = company.letterheadAddress();
    const QString phone = company.text(QStringLiteral("Phone"));
    // For example, Phone "123" and Phone2 "456" give "Tlp. 123 / 456"; empty extra phones add
    // nothing.
    if (!phone.isEmpty()) companyPhone_ = QStringLiteral("Tlp. ") + phone;
    for (const char* more : {"Phone1", "Phone2", "Phone3"}) {
        const QString part = company.text(QString::fromLatin1(more));
        if (!part.isEmpty()) companyPhone_ += QStringLiteral(" / ") + part;
    }
    // A null image means no logo; buildLetterhead checks this to place its texts.
    logo_ = core::companyLogo(db);

    // The heading block of each shipment.
    report::Band& head = master().detail();
    // Tall enough for the column headings drawn at 240, whose lower rule lies at 240 + 4 + kLine =
    // 258.
    head.height = 262;
    head.newPageBefore = true;
    // Restarting the numbering per shipment makes the page header's "Page %1" count within one
    // shipment.
    head.restartPageNumber = true;
    head.beforePrint = [this](report::Context& c) {
        // The first master row of a rendering counts one run. When the same object renders a
        // second copy, runs_ becomes 2 and lblCopy shows "-COPY-".
        if (c.masterRowsPrinted() == 0) ++runs_;
        // Reset so that the page this heading block starts on does not also get the continuation
        // page header.
        linesPrinted_ = 0;
        showShipTo(c);
    };
    buildLetterhead(head);
    head.label(QStringLiteral("SURAT JALAN"), {0, 62, kWidth, 20}, QStringLiteral("title"))
        .setBold()
        .setSize(12)
        .alignCenter();
    head.computed(
            QStringLiteral("lblCopy"),
            [this](const report::Context&) -> QVariant { return runs_ > 1 ? QStringLiteral("-COPY-") : QString(); },
            {kWidth - 120, 62, 120, 20})
        .setBold()
        .alignRight();

    // The three boxes span x 0–270 (customer), 278–528 (delivery) and 536–718 (order data), with
    // 8-unit gaps between them.
    head.box({0, 86, 270, 100});
    head.label(QStringLiteral("Kepada Yth."), {4, 88, 150, kLine});
    head.field(QStringLiteral("CustomerNo"), {154, 88, 112, kLine}, {}, QStringLiteral("CustomerNo")).alignRight();
    head.field(QStringLiteral("CustomerName"), {4, 88 + kLine, 262, kLine}, {}, QStringLiteral("CustomerName"))
        .setBold();
    head.field(QStringLiteral("AddressLine1"), {4, 88 + 2 * kLine, 262, kLine}, {}, QStringLiteral("AddressLine1"));
    // i = 0, 1, 2 gives AddressLine2P to AddressLine4P at y 130, 144 and 158, the fourth to sixth
    // rows inside the box that runs from 86 to 186.
    for (int i = 0; i < 3; ++i)
        head.computed(QStringLiteral("AddressLine%1P").arg(i + 2),
                      [i](const report::Context& c) { return addressLine(c, QString(), i); },
                      {4, 88 + (3 + i) * kLine, 262, kLine});
    head.box({278, 86, 250, 100});
    head.label(QStringLiteral("Alamat Tujuan: "), {282, 88, 242, kLine});
    addShipToLines(head, 282, 88 + kLine, 242);
    head.box({536, 86, kWidth - 536, 100});
    head.label(QStringLiteral(" No. Order"), {540, 88, 70, kLine});
    // A width of kWidth − 614 = 104 ends the field at 714, 4 units inside the box's right edge.
    head.field(QStringLiteral("OrderNo"), {610, 88, kWidth - 614, kLine}, {}, QStringLiteral("OrderNo"));
    head.label(QStringLiteral(" Tgl. Kirim"), {540, 88 + kLine, 70, kLine});
    head.field(QStringLiteral("ShippedDate"), {610, 88 + kLine, kWidth - 614, kLine}, QStringLiteral("dd mmm yy"),
               QStringLiteral("ShippedDate"));
    head.label(QStringLiteral("Catatan"), {0, 192, 100, kLine});
    head.field(QStringLiteral("Description"), {100, 192, kWidth - 100, kLine}, {}, QStringLiteral("Description"));
    head.label(QStringLiteral("Kurir & No Polisi"), {0, 192 + kLine, 100, kLine});
    head.computed(
        QStringLiteral("Carrier"),
        [](const report::Context& c) -> QVariant {
            // Trimming drops the joining space when one part is empty, so carrier "X" with no
            // plate prints as "X".
            return (text(c, QStringLiteral("CarrierName")) + QLatin1Char(' ') + text(c, QStringLiteral("Plat")))
                .trimmed();
        },
        {100, 192 + kLine, kWidth - 100, kLine});
    head.label(QStringLiteral("Kami kirimkan barang-barang tersebut dibawah ini:"),
               {0, 192 + 2 * kLine, kWidth, kLine});
    // Shared by the heading block and the page header so that continuation pages repeat the same
    // columns; the rules lie at top and at top + 4 + kLine.
    const auto columnHeadings = [](report::Band& band, double top) {
        band.line({0, top}, {kWidth, top});
        band.label(QStringLiteral(" No. Item"), {0, top + 2, 110, kLine});
        band.label(QStringLiteral(" Deskripsi"), {110, top + 2, 300, kLine});
        band.label(QStringLiteral(" Jumlah"), {410, top + 2, 90, kLine}).alignRight();
        band.label(QStringLiteral(" Berat (Kg)"), {500, top + 2, 100, kLine}).alignRight();
        band.label(QStringLiteral("Total (Kg)"), {600, top + 2, kWidth - 600, kLine}).alignRight();
        band.line({0, top + 4 + kLine}, {kWidth, top + 4 + kLine});
    };
    columnHeadings(head, 240);

    // The lines of stocked items.
    report::DataLevel& lines = master().addSubDetail(Lines);
    lines.beforeOpen = [this](report::Context& c) {
        // The parameter must be bound before open; each shipment re-queries its own lines.
        lines_->setParameter(QStringLiteral("ShipmentID"), c.value(Shipments, QStringLiteral("ShipmentID")));
        lines_->open();
    };
    report::Band& line = lines.detail();
    line.height = kLine;
    // Once a line has printed, a page break inside the lines lets the page header through.
    line.afterPrint = [this](report::Context&) { ++linesPrinted_; };
    line.fieldOf(Lines, QStringLiteral("ItemNo"), {0, 0, 110, kLine}, {}, QStringLiteral("ItemNo"));
    line.fieldOf(Lines, QStringLiteral("ItemDescription"), {110, 0, 300, kLine}, {}, QStringLiteral("ItemDescription"));
    line.fieldOf(Lines, QStringLiteral("QtyShipped"), {410, 0, 90, kLine}, QStringLiteral("#,##0.####"),
                 QStringLiteral("QtyShipped"))
        .alignRight();
    line.fieldOf(Lines, QStringLiteral("UnitWgtGross"), {500, 0, 100, kLine}, QStringLiteral("#,##0.####"),
                 QStringLiteral("UnitWgtGross"))
        .alignRight();
    line.computed(QStringLiteral("ExtWeight"), &lineWeight, {600, 0, kWidth - 600, kLine}, kWeight).alignRight();

    // After the lines: the total weight and the signatures.
    report::Band& foot = lines.setFooter(110);
    // This is the only footer setting whose effect depends on the shipment having line rows.
    foot.onlyWithRows = true;
    // Reset so that a page break between this footer and the next shipment's heading does not
    // bring up a continuation header.
    foot.afterPrint = [this](report::Context&) { linesPrinted_ = 0; };
    // The sum is registered on the lines level under the same name that the footer's computed
    // field reads with c.sum.
    addSum(QStringLiteral("totSExtWeight"), &lineWeight, lines, &foot);
    foot.line({0, 2}, {kWidth, 2});
    foot.label(QStringLiteral("Total Berat"), {480, 6, 110, kLine}).setBold();
    foot.computed(
            QStringLiteral("totSExtWeight"),
            [](const report::Context& c) { return c.sum(QStringLiteral("totSExtWeight")); },
            {600, 6, kWidth - 600, kLine}, kWeight)
        .setBold()
        .alignRight();
    foot.label(QStringLiteral("Barang telah kami terima dengan baik"), {0, 6, 400, kLine});
    const QStringList signers = {QStringLiteral("Konsumen,"), QStringLiteral("Supir,"), QStringLiteral("Hormat Kami,")};
    for (int i = 0; i < 3; ++i) {
        // x = 0, 249 and 498; with a width of 220 the last block ends at 718, which is kWidth.
        const double x = i * 249;
        foot.label(signers[i], {x, 28, 220, kLine}, QStringLiteral("signer")).alignCenter();
        foot.label(QStringLiteral("(.....................................)"), {x, 88, 220, kLine}).alignCenter();
    }

    // The pages of a shipment after its first.
    report::Band& pageHead = setBand(report::BandKind::PageHeader, 236);
    pageHead.beforePrint = [this](report::Context& c) {
        // A shipment's first page already has its heading block, and there linesPrinted_ is still
        // 0. Only pages reached while lines are printing get this header, and because numbering
        // restarts it reads "Page 2" on the first of them.
        c.print = linesPrinted_ > 0;
        if (c.print) showShipTo(c);
    };
    buildLetterhead(pageHead);
    pageHead.label(QStringLiteral("Surat Jalan"), {0, 62, kWidth, 18}).setBold().setSize(12).alignCenter();
    pageHead.pageNumber(QStringLiteral("Page %1"), {kWidth - 100, 62, 100, kLine}, QStringLiteral("lblPageNumber"))
        .alignRight();
    pageHead.label(QStringLiteral("Konsumen"), {0, 84, 270, kLine});
    pageHead.fieldOf(Shipments, QStringLiteral("CustomerNo"), {154, 84, 112, kLine}).alignRight();
    pageHead.fieldOf(Shipments, QStringLiteral("CustomerName"), {0, 84 + kLine, 266, kLine});
    pageHead.fieldOf(Shipments, QStringLiteral("AddressLine1"), {0, 84 + 2 * kLine, 266, kLine});
    for (int i = 0; i < 3; ++i)
        pageHead.computed(QStringLiteral("AddressLine%1P").arg(i + 2),
                          [i](const report::Context& c) { return addressLine(c, QString(), i); },
                          {0, 84 + (3 + i) * kLine, 266, kLine});
    pageHead.label(QStringLiteral("Kirim Ke"), {278, 84, 242, kLine});
    addShipToLines(pageHead, 278, 84 + kLine, 242);
    pageHead.label(QStringLiteral(" No. Order"), {536, 84, 70, kLine});
    pageHead.fieldOf(Shipments, QStringLiteral("OrderNo"), {610, 84, kWidth - 610, kLine});
    pageHead.label(QStringLiteral("Tgl. Kirim"), {536, 84 + kLine, 70, kLine});
    pageHead.fieldOf(Shipments, QStringLiteral("ShippedDate"), {610, 84 + kLine, kWidth - 610, kLine},
                     QStringLiteral("dd mmm yy"));
    // Rows 6 to 8 (y 168, 182 and 196) hold the note, the carrier and the lead-in sentence, just
    // above the column headings.
    pageHead.label(QStringLiteral("Deskripsi"), {0, 84 + 6 * kLine, 100, kLine});
    pageHead.fieldOf(Shipments, QStringLiteral("Description"), {100, 84 + 6 * kLine, kWidth - 100, kLine});
    pageHead.label(QStringLiteral(" Kurir & No Polisi"), {0, 84 + 7 * kLine, 100, kLine});
    pageHead.computed(
        QStringLiteral("Carrier"),
        [](const report::Context& c) -> QVariant {
            return (text(c, QStringLiteral("CarrierName")) + QLatin1Char(' ') + text(c, QStringLiteral("Plat")))
                .trimmed();
        },
        {100, 84 + 7 * kLine, kWidth - 100, kLine});
    pageHead.label(QStringLiteral("Kami kirimkan barang-barang tersebut dibawah ini:"),
                   {0, 84 + 8 * kLine, kWidth, kLine});
    columnHeadings(pageHead, 84 + 9 * kLine + 2);

    // Two centred text rows at y 6 and 20 fit within the height of 36.
    report::Band& pageFoot = setBand(report::BandKind::PageFooter, 36);
    pageFoot.line({0, 2}, {kWidth, 2});
    pageFoot.label(QStringLiteral("Alhamdulillahirabbil `alamin"), {0, 6, kWidth, kLine}, QStringLiteral("blessing"))
        .alignCenter();
    pageFoot
        .label(QStringLiteral("Barokallahu Lana Wa lakum"), {0, 6 + kLine, kWidth, kLine}, QStringLiteral("blessing"))
        .alignCenter();
}

void TrptBillOfLadingWQ::buildLetterhead(report::Band& band)
{
    // With a logo the company texts and the rule under them move right to make room for it.
    const double left = logo_.isNull() ? 0 : 152;
    if (!logo_.isNull()) band.image({0, 0, 140, 56}, logo_, QStringLiteral("logo"));
    band.label(companyName_, {left, 0, kWidth - left, 18}, QStringLiteral("companyName")).setBold().setSize(11);
    band.label(companyAddress_, {left, 20, kWidth - left, kLine}, QStringLiteral("companyAddress"));
    band.label(companyPhone_, {left, 20 + kLine, kWidth - left, kLine}, QStringLiteral("companyPhone"));
    band.line({left, 56}, {kWidth, 56});
}

void TrptBillOfLadingWQ::addShipToLines(report::Band& band, double left, double top, double width)
{
    // The item names come from kShipToItems so that showShipTo can hide this band's delivery rows.
    band.fieldOf(Shipments, QStringLiteral("ShipToName"), {left, top, width, kLine}, {}, kShipToItems[0]);
    band.fieldOf(Shipments, QStringLiteral("ShipToAddressLine1"), {left, top + kLine, width, kLine}, {},
                 kShipToItems[1]);
    for (int i = 0; i < 3; ++i)
        band.computed(kShipToItems[2 + i],
                      [i](const report::Context& c) { return addressLine(c, QStringLiteral("ShipTo"), i); },
                      {left, top + (2 + i) * kLine, width, kLine});
}

QList<qint64> TrptBillOfLadingWQ::shipmentIds()
{
    // Runs the same unprinted-shipment query the print uses, so the IDs come back in the printed
    // order.
    shipments_->open();
    QList<qint64> ids;
    for (shipments_->first(); !shipments_->eof(); shipments_->next())
        ids << shipments_->value(QStringLiteral("ShipmentID")).toLongLong();
    return ids;
}
