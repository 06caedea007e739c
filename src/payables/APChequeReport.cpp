#include "payables/APChequeReport.h"

#include "payables/AmountToWords.h"

namespace {

const QString DateFormat = QStringLiteral("dd mmm yy");
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

QString cityStateZip(const payables::ChequeRunPayment& p)
{
    QString text = p.city;
    if (!p.stateProv.isEmpty()) text += QStringLiteral(", ") + p.stateProv;
    if (!p.zipCode.isEmpty()) text += QStringLiteral("     ") + p.zipCode;
    return text.left(60);
}

}  // namespace

TrptAPCheque::TrptAPCheque(const payables::ChequeNumbering& run)
    : run_(run),
      payments_({"ChequeID", "ChequeNo", "VendorName", "AddressLine1", "AddressLine2", "CityStateZip", "Country",
                 "ChequeDate", "ChequeAmount", "Words"}),
      lines_({"InvoiceNo", "InvoiceDate", "PaymentAmount"})
{
    title = QStringLiteral("Cek");
    page.paper = report::Paper::Letter;
    page.leftMm = page.topMm = page.rightMm = page.bottomMm = 0;  // positions are those of the form
    printIfEmpty = false;

    fillPayments();
    setDataSource(QStringLiteral("qryAPCheq"), &payments_);
    setDataSource(QStringLiteral("qryAPInvChq"), &lines_);
    master().source = QStringLiteral("qryAPCheq");
    // The run may be numbered after the layout was made: the rows take the numbers as printing starts.
    master().beforeOpen = [this](report::Context&) {
        stubLines_ = 0;
        fillPayments();
    };

    // A continuation form: printed only when a stub runs on, its face void.
    report::Band& header = setBand(report::BandKind::PageHeader, FaceHeight);
    header.field(QStringLiteral("ChequeNo"), {680, 50, 73, 17}, {}, QStringLiteral("VoidChequeNo")).alignRight();
    header.label(QStringLiteral("***** VOID *****"), {64, 117, 100, 17}, QStringLiteral("VoidWords")).alignRight();
    header.label(QStringLiteral("*** VOID ***"), {500, 160, 70, 17}, QStringLiteral("VoidDate"));
    header.label(QStringLiteral("***** VOID *****"), {606, 160, 114, 17}, QStringLiteral("VoidAmount")).alignRight();
    header.label(QStringLiteral("********** VOID **********"), {68, 179, 300, 17}, QStringLiteral("VoidPayee"));
    header.beforePrint = [this](report::Context& ctx) {
        ctx.print = stubLines_ > 0;
        stubLines_ = 0;
    };

    report::Band& face = master().detail();
    face.height = FaceHeight;
    face.newPageBefore = true;  // every cheque on a form of its own
    face.field(QStringLiteral("ChequeNo"), {680, 50, 73, 17}, {}, QStringLiteral("ChequeNo")).alignRight();
    // Long Rupiah amounts need more words than one line holds: they run onto a second line,
    // above the date and the amount.
    face.field(QStringLiteral("Words"), {104, 117, WordsWidth, 2 * LineHeight}, {}, QStringLiteral("Words")).wordWrap =
        true;
    face.field(QStringLiteral("ChequeDate"), {500, 160, 70, 17}, DateFormat, QStringLiteral("ChequeDate"));
    // The amount holds the money bound, parentheses included, at the readable floor.
    face.field(QStringLiteral("ChequeAmount"), {606, 160, 114, 17}, AmountFormat, QStringLiteral("ChequeAmount"))
        .alignRight();
    face.field(QStringLiteral("VendorName"), {60, 179, 300, 17}, {}, QStringLiteral("VendorName"));
    face.field(QStringLiteral("AddressLine1"), {60, 196, 300, 17}, {}, QStringLiteral("AddressLine1"));
    face.field(QStringLiteral("AddressLine2"), {60, 213, 300, 17}, {}, QStringLiteral("AddressLine2"));
    face.field(QStringLiteral("CityStateZip"), {60, 230, 300, 17}, {}, QStringLiteral("CityStateZip"));
    face.field(QStringLiteral("Country"), {60, 247, 300, 17}, {}, QStringLiteral("Country"));
    face.beforePrint = [this](report::Context& ctx) {
        // Reset before the face's page break, so the new form is not taken for a continuation.
        stubLines_ = 0;
        // Without a second address line the lines below it move up, so no gap shows.
        const bool collapse = ctx.value(QStringLiteral("AddressLine2")).toString().isEmpty();
        ctx.band().item(QStringLiteral("CityStateZip"))->rect.moveTop(collapse ? 213 : 230);
        ctx.band().item(QStringLiteral("Country"))->rect.moveTop(collapse ? 230 : 247);
    };

    report::DataLevel& stub = master().addSubDetail(QStringLiteral("qryAPInvChq"));
    stub.beforeOpen = [this](report::Context& ctx) {
        lines_.clear();
        const qint64 id = ctx.value(QStringLiteral("qryAPCheq"), QStringLiteral("ChequeID")).toLongLong();
        for (const payables::ChequeRunPayment& p : run_.payments())
            if (p.chequeId == id)
                for (const payables::ChequeStubLine& l : p.lines)
                    lines_.addRow({l.invoiceNo, l.invoiceDate, QVariant::fromValue(l.amount)});
    };
    report::Band& line = stub.detail();
    line.height = StubLineHeight;
    line.field(QStringLiteral("InvoiceNo"), {30, 0, 89, 17}, {}, QStringLiteral("InvoiceNo"));
    line.field(QStringLiteral("InvoiceDate"), {120, 0, 69, 17}, DateFormat, QStringLiteral("InvoiceDate"));
    line.field(QStringLiteral("PaymentAmount"), {190, 0, 114, 17}, AmountFormat, QStringLiteral("PaymentAmount"))
        .alignRight();
    line.afterPrint = [this](report::Context&) { ++stubLines_; };
}

void TrptAPCheque::fillPayments()
{
    payments_.clear();
    for (const payables::ChequeRunPayment& p : run_.payments())
        payments_.addRow({p.chequeId, QString::number(p.chequeNo), p.vendorName, p.addressLine1, p.addressLine2,
                          cityStateZip(p), p.country, p.chequeDate, QVariant::fromValue(p.amount),
                          payables::AmountToWords(payables::ChequeWordsLimit, p.amount) + QLatin1Char(' ') + p.currencyName});
}

void TrptAPCheque::setFormLengthMm(double mm)
{
    page.paper = report::Paper::Custom;
    page.customMm = QSizeF(page.sizeMm().width(), mm);
}

int TrptAPCheque::stubLinesPerPage() const
{
    const double body = report::mmToUnits(page.sizeMm().height() - page.topMm - page.bottomMm) - FaceHeight;
    return qMax(1, static_cast<int>((body + 0.01) / StubLineHeight));
}
