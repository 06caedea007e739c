/*
 * Lists posted, undeleted sales invoice lines in a read-only browser, where each record's line
 * amount, domestic amount and profit are worked out as it is read, and prints them in a report
 * whose totals are kept apart per currency. A filter dialog collects salesman, customer, item
 * type, item, year, period, date range and invoice number into a SalesHistoryChoice, whose
 * conditions reach the query as bound parameters. Before filtering, the dialog finds or creates
 * the browser and switches its FROM and key between line-driven and invoice-driven, where the
 * latter also keeps invoices without lines. While the user edits, year or period and the date
 * range reset each other, and the item number box and item combo follow each other.
 */
#include "sales/SalesHistoryForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/BS1Form.h"
#include "core/CompanyPicker.h"
#include "core/ExchangeConversion.h"
#include "core/LookUpsData.h"
#include "core/PeriodReaders.h"
#include "core/Session.h"
#include "ledger/AccountAmountsWindow.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/db/Database.h"
#include "platform/report/ListReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/AllNumberBox.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/LineAmount.h"

namespace {

const QString ListName = QStringLiteral("frmSalesHistory");
const QString FilterName = QStringLiteral("frmSalesHistoryFilter");
const QString Title = QStringLiteral("Histori Penjualan");
const QString All = QStringLiteral("<All>");
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString PriceFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");
// Holds the same two tests that stateConditions returns.
const QString BaseCondition = QStringLiteral("WHERE I.Posted = 1 AND I.DeletedAt IS NULL");
// The invoice's currency, which the printed totals keep apart: an invoice that names none (an
// older file's) is in the company's.
const QString CurrencyJoin = QStringLiteral(
    "LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = COALESCE(I.CurrencyID,"
    " (SELECT Co.DefaultCurrencyID FROM Company Co ORDER BY Co.CompanyNo LIMIT 1))");

// One integer names a row, so the list holds its keys as numbers and fetches a page of rows
// by the line's own row number. Where the invoice drives, an invoice without lines is its
// own row under its number negated (no line's row number is negative).
QString historyKey(bool invoiceDriven)
{
    // For example, invoice 42 with no lines gets key -42, while each of its lines, if it had any,
    // would be keyed by its own detail row number.
    return invoiceDriven ? QStringLiteral("COALESCE(D.rowid, -I.ARInvoiceID) AS HistoryKey")
                         : QStringLiteral("D.rowid AS HistoryKey");
}

// A null price or cost becomes an empty Money instead of going through the conversion.
db::Money moneyOf(const QVariant& v) { return v.isNull() ? db::Money() : db::variantToMoney(v); }

std::vector<ui::ExportColumn> exportColumns()
{
    return {
        {QStringLiteral("GLYear"), QStringLiteral("GLYear")},
        {QStringLiteral("GLPeriod"), QStringLiteral("Periode")},
        {QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal")},
        {QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice")},
        {QStringLiteral("CustomerName"), QStringLiteral("Konsumen")},
        {QStringLiteral("ItemNo"), QStringLiteral("No. Item")},
        {QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi")},
        {QStringLiteral("Quantity"), QStringLiteral("Qty")},
        {QStringLiteral("UnitPrice"), QStringLiteral("Harga Satuan")},
        {QStringLiteral("ExtAmount"), QStringLiteral("Amount")},
        {QStringLiteral("Domestic"), QStringLiteral("Domestik")},
        {QStringLiteral("ExchangeRate"), QStringLiteral("Nilai Tukar")},
        {QStringLiteral("UnitCost"), QStringLiteral("Biaya Satuan")},
        {QStringLiteral("Profit"), QStringLiteral("Profit")},
        {QStringLiteral("FullName"), QStringLiteral("Salesman")},
    };
}

// The browser's query starts from the line-driven FROM and key; setInvoiceDriven swaps the select
// and FROM lines when a filter asks for it.
ui::ListSettings historyList()
{
    ui::ListSettings s;
    s.title = Title;
    s.sql = {
        QStringLiteral("SELECT D.ARInvoiceID, D.Seq, D.Quantity, D.ItemID, D.UnitPrice, D.UnitCost, I.GLYear, "
                       "I.GLPeriod, I.InvoiceDate, I.InvoiceNo, I.CustomerID, I.ExchangeRate, It.ItemNo, "
                       "It.ItemDescription, It.ItemTypeID, It.UnitWgtGross, C.CustomerName, C.SalesmanID, "
                       "S.FirstName, S.LastName, Cu.CurrencyName, ") + historyKey(false),
        sales::historyFromLine(false),
        QStringLiteral("LEFT OUTER JOIN Item It on D.ItemID = It.ItemID"),
        QStringLiteral("LEFT OUTER JOIN Customer C on I.CustomerID = C.CustomerID"),
        QStringLiteral("LEFT OUTER JOIN Salesman S on C.SalesmanID = S.SalesmanID ") + CurrencyJoin,
        BaseCondition,
        QStringLiteral("ORDER BY I.GLYear DESC, I.GLPeriod DESC, I.InvoiceDate DESC, I.InvoiceNo DESC, D.Seq"),
    };
    s.conditionLine = 6;
    s.orderLine = 7;
    s.defaultCondition = BaseCondition;
    s.keyField = QStringLiteral("HistoryKey");
    s.filterDialog = FilterName;
    // No editor and no deleting: rows are opened only through their invoice.
    s.hasEditor = false;
    s.hasPrint = true;
    s.deleteMode = ui::DeleteMode::None;
    s.rowsShown = 11;
    s.leadingColumns = 9;
    s.exportColumns = exportColumns();
    s.exportFileName = Title;
    return s;
}

sales::HistoryValues valuesOf(const db::Record& r)
{
    return sales::historyValues(
        r.value(QStringLiteral("Quantity")).toDouble(), moneyOf(r.value(QStringLiteral("UnitPrice"))),
        r.value(QStringLiteral("UnitWgtGross")).toDouble(), r.value(QStringLiteral("ExchangeRate")).toDouble(),
        moneyOf(r.value(QStringLiteral("UnitCost"))));
}

report::ListLayout historyLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = Title;
    l.landscape = true;
    l.columns = {ListColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 50, Qt::AlignRight),
                 ListColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 62, Qt::AlignLeft,
                            QStringLiteral("dd mmm yy")),
                 ListColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 72),
                 ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Konsumen"), 120),
                 ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 135),
                 ListColumn(QStringLiteral("Quantity"), QStringLiteral("Qty"), 50, Qt::AlignRight),
                 ListColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 70, Qt::AlignRight, AmountFormat),
                 ListColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 75, Qt::AlignRight, AmountFormat),
                 ListColumn(QStringLiteral("Domestic"), QStringLiteral("Domestik"), 75, Qt::AlignRight, AmountFormat),
                 ListColumn(QStringLiteral("Profit"), QStringLiteral("Profit"), 75, Qt::AlignRight, AmountFormat)};
    l.totals = {QStringLiteral("Quantity"), QStringLiteral("ExtAmount"), QStringLiteral("Domestic"),
                QStringLiteral("Profit")};
    l.totalsCaption = QStringLiteral("Totals:");
    // A line's amount is in its invoice's currency: those of two currencies are never added.
    // The company's amounts and the profit, and the quantities, add up over every row.
    l.totalsPer = QStringLiteral("CurrencyName");
    // Extended amounts are left out of the overall totals because they are in mixed currencies.
    l.totalsOverAll = {QStringLiteral("Quantity"), QStringLiteral("Domestic"), QStringLiteral("Profit")};
    return l;
}

}  // namespace

namespace sales {

HistoryValues historyValues(double quantity, db::Money unitPrice, double unitWgtGross, double exchangeRate,
                            db::Money unitCost)
{
    HistoryValues v;
    // When lineAmount yields no value the amount counts as zero, so the domestic amount and profit
    // still come out.
    v.extAmount = receivables::lineAmount(quantity, unitPrice, unitWgtGross).value_or(db::Money());
    // The invoice's own exchange rate turns the line amount into the company's money.
    v.domestic = core::ExchangeConversion(exchangeRate).convert(v.extAmount);
    // The cost is rounded to cents once, from the exact product (as a line amount is).
    v.profit = v.domestic - receivables::lineAmount(quantity, unitCost, 0).value_or(db::Money());
    return v;
}

ui::FilterConditions SalesHistoryChoice::conditions() const
{
    ui::FilterConditions c;
    // An id of 0 or below means nothing was chosen, so no condition is added for it.
    const auto add = [&](qint64 id, const char* condition, const char* param) {
        if (id > 0) c.add(QString::fromLatin1(condition), {{QString::fromLatin1(param), id}});
    };
    add(salesmanId, "(C.SalesmanID = :fSalesmanID)", "fSalesmanID");
    add(itemId, "(D.ItemID = :fItemID)", "fItemID");
    add(customerId, "(I.CustomerID = :fCustomerID)", "fCustomerID");
    add(itemTypeId, "(It.ItemTypeID = :fItemTypeID)", "fItemTypeID");
    if (year) c.add(QStringLiteral("(I.GLYear = :fGLYear)"), {{QStringLiteral("fGLYear"), *year}});
    if (period) c.add(QStringLiteral("(I.GLPeriod = :fGLPeriod)"), {{QStringLiteral("fGLPeriod"), *period}});
    if (!invoiceNo.isEmpty())
        c.add(QStringLiteral("(I.InvoiceNo = :fInvoiceNo)"), {{QStringLiteral("fInvoiceNo"), invoiceNo}});
    const QString from = dateFrom.toString(Qt::ISODate);
    const QString to = dateTo.toString(Qt::ISODate);
    // With both dates a BETWEEN is used, with only one an open-ended comparison; for example, only
    // a start date gives InvoiceDate >= it. With neither, no date condition is added.
    if (dateFrom.isValid() && dateTo.isValid())
        c.add(QStringLiteral("(I.InvoiceDate BETWEEN :DateFrom AND :DateTo)"),
              {{QStringLiteral("DateFrom"), from}, {QStringLiteral("DateTo"), to}});
    else if (dateFrom.isValid())
        c.add(QStringLiteral("(I.InvoiceDate >= :DateFrom)"), {{QStringLiteral("DateFrom"), from}});
    else if (dateTo.isValid())
        c.add(QStringLiteral("(I.InvoiceDate <= :DateTo)"), {{QStringLiteral("DateTo"), to}});
    return c;
}

// Only filters on invoice columns (customer, year, period, invoice number) switch to
// invoice-driven rows, so a lineless invoice can match. Item, item type, salesman and dates alone
// keep the line-driven query.
bool SalesHistoryChoice::invoiceDriven() const { return customerId > 0 || year || period || !invoiceNo.isEmpty(); }

QString historyFromLine(bool invoiceDriven)
{
    return invoiceDriven ? QStringLiteral("FROM ARInv I LEFT OUTER JOIN ARInvDet D ON I.ARInvoiceID = D.ARInvoiceID")
                         : QStringLiteral("FROM ARInvDet D LEFT OUTER JOIN ARInv I ON D.ARInvoiceID = I.ARInvoiceID");
}

void registerSalesHistoryWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmSalesHistory>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmSalesHistoryFilter; });
}

}  // namespace sales

// ---------------------------------------------------------------------------------------
// The browser

TfrmSalesHistory::TfrmSalesHistory(db::Database& db, QWidget* parent) : ui::ListWindow(db, historyList(), parent)
{
    setObjectName(ListName);
    // The browser lives only while shown: the filter makes it again.
    setAttribute(Qt::WA_DeleteOnClose);
    ledger::addPeriodField(query());
    // Each of the three money fields calls valuesOf on its record, so the history values are
    // worked out once per field as each field is read.
    const auto money = [this](const char* name, db::Money sales::HistoryValues::*member) {
        query().addCalculatedField(QString::fromLatin1(name), db::ColType::Currency,
                                   [member](const db::Record& r) { return db::moneyValue(valuesOf(r).*member); });
        query().declareField(QString::fromLatin1(name)).setDisplayFormat(AmountFormat);
    };
    money("ExtAmount", &sales::HistoryValues::extAmount);
    money("Domestic", &sales::HistoryValues::domestic);
    money("Profit", &sales::HistoryValues::profit);
    query().addCalculatedField(
        QStringLiteral("FullName"), db::ColType::String,
        [](const db::Record& r) {
            return QVariant(core::TdmLookUps::fullName(r.value(QStringLiteral("FirstName")).toString(),
                                                       r.value(QStringLiteral("LastName")).toString()));
        },
        60);
    query().declareField(QStringLiteral("InvoiceDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    query().declareField(QStringLiteral("UnitPrice")).setDisplayFormat(PriceFormat);
    query().declareField(QStringLiteral("UnitCost")).setDisplayFormat(PriceFormat);

    const int period = addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 50);
    addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 76);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 72);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Konsumen"), 150);
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 72);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 170);
    addColumn(QStringLiteral("Quantity"), QStringLiteral("Qty"), 55);
    addColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 80);
    addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 85);
    addColumn(QStringLiteral("Domestic"), QStringLiteral("Domestik"), 85);
    addColumn(QStringLiteral("UnitCost"), QStringLiteral("Biaya"), 80);
    addColumn(QStringLiteral("Profit"), QStringLiteral("Profit"), 85);
    addColumn(QStringLiteral("FullName"), QStringLiteral("Salesman"), 120);
    model()->column(period).alignment = Qt::AlignRight | Qt::AlignVCenter;

    mnuInvoice = ui::namedAction(this, "mnuInvoice", QStringLiteral("&Invoice"));
    connect(mnuInvoice, &QAction::triggered, this, &TfrmSalesHistory::mnuInvoiceClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuInvoice);
    auto* popupInvoice = ui::namedAction(this, "mnuPopupInvoice", QStringLiteral("Invoice"));
    connect(popupInvoice, &QAction::triggered, this, &TfrmSalesHistory::mnuInvoiceClick);
    // The popup's Invoice item goes before its first action. If the popup is empty, value(0) gives
    // null and the action is appended.
    popupGrid->insertAction(popupGrid->actions().value(0), popupInvoice);

    // "&Data" is hidden and "Cari" does nothing; "Filter" is a button, F5 still refreshes.
    mnuData->menuAction()->setVisible(false);
    mnuFind->setVisible(false);
    btnFind->hide();
    // Adding the action to the window keeps its shortcut working even though the menu that holds
    // it is hidden.
    addAction(mnuRefresh);
    // Declared as an integer so that the list can hold its keys as numbers, including negated
    // invoice ids.
    query().declareField(QStringLiteral("HistoryKey"), db::ColType::Integer);
    openList();
}

void TfrmSalesHistory::setInvoiceDriven(bool invoiceDriven)
{
    // The query is closed before its lines change, so the next open uses the new select and FROM.
    query().close();
    QString select = historyList().sql.front();
    // Swapping works because historyList builds the select with historyKey(false) text verbatim,
    // and the replace finds exactly that text.
    select.replace(historyKey(false), historyKey(invoiceDriven));
    query().setLine(1, select);
    query().setLine(2, sales::historyFromLine(invoiceDriven));
}

void TfrmSalesHistory::mnuInvoiceClick()
{
    if (!query().isActive() || query().isEmpty() || query().currentRow() < 0) return;
    // An invoice without lines shows too; only a row of a line has an invoice to open.
    const QVariant id = query().current().value(QStringLiteral("ARInvoiceID"));
    if (id.isNull()) return;
    // Opening goes through guarded, so a failure to open the invoice is handled there and not
    // passed to the caller.
    guarded([&] { receivables::openInvoice(db::variantToInt(id)); });
}

QStringList TfrmSalesHistory::stateConditions() const
{
    return {QStringLiteral("I.Posted = 1"), QStringLiteral("I.DeletedAt IS NULL")};
}

bool TfrmSalesHistory::rowActivated()
{
    // Activating a row opens its invoice; returning true tells the list the activation was
    // handled.
    mnuInvoiceClick();
    return true;
}

void TfrmSalesHistory::printList()
{
    std::unique_ptr<report::Report> print;
    {
        // The wait cursor covers only building the report and ends before the preview is shown.
        ui::WaitCursor wait;
        print = std::make_unique<TrptSalesHistory>(query(), TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(print));
}

TrptSalesHistory::TrptSalesHistory(const db::Dataset& rows, bool quickReportA4)
    : report::ListReport(historyLayout(), datasetRows(rows), quickReportA4)
{
    // The summary band, which holds the totals, prints only when the report has rows.
    band(report::BandKind::Summary)->onlyWithRows = true;
}

// ---------------------------------------------------------------------------------------
// The filter

namespace {

int fiscalYearOr1997()
{
    const int year = core::Session::current().company().number(QStringLiteral("FiscalYear"));
    // A company with no positive fiscal year falls back to 1997.
    return year > 0 ? year : 1997;
}

}  // namespace

TfrmSalesHistoryFilter::TfrmSalesHistoryFilter(QWidget* parent)
    : ui::FilterDialog(parent),
      year_(std::make_unique<ui::AllNumberBox>(ui::AllNumberBox{0, 2050, fiscalYearOr1997, QStringLiteral("All")})),
      period_(std::make_unique<ui::AllNumberBox>(ui::AllNumberBox{1, 12, [] { return 1; }, QStringLiteral("All")}))
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Histori Penjualan"));
    cboSalesman = ui::named(new QComboBox(choices), "cboSalesman");
    cboCustomer = ui::named(new QComboBox(choices), "cboCustomer");
    cboItemType = ui::named(new QComboBox(choices), "cboItemType");
    cboItem = ui::named(new QComboBox(choices), "cboItem");
    editItem = ui::named(new QLineEdit(choices), "editItem");
    editItem->setMaximumWidth(90);
    editItem->installEventFilter(this);
    for (QComboBox* box : {cboSalesman, cboCustomer, cboItemType, cboItem}) box->setMinimumContentsLength(28);
    QHBoxLayout* yearRow = year_->build(choices, "editYear", "udYearUp", "udYearDown", "chkYearAll");
    QHBoxLayout* periodRow = period_->build(choices, "editPeriod", "udPeriodUp", "udPeriodDown", "chkPeriodAll");
    editYear = year_->edit;
    chkYearAll = year_->all;
    editPeriod = period_->edit;
    chkPeriodAll = period_->all;
    editInvoiceNo = ui::named(new QLineEdit(choices), "editInvoiceNo");
    editDateFrom = ui::named(new QLineEdit(choices), "editDateFrom");
    editDateTo = ui::named(new QLineEdit(choices), "editDateTo");

    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Salesman:"), cboSalesman);
    form->addRow(QStringLiteral("Konsumen:"), cboCustomer);
    form->addRow(QStringLiteral("Tipe Item:"), cboItemType);
    auto* itemRow = new QHBoxLayout;
    itemRow->addWidget(editItem);
    itemRow->addWidget(cboItem, 1);
    form->addRow(QStringLiteral("Item:"), itemRow);
    const auto pair = [&](QWidget* a, QWidget* b) {
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch(1);
        return row;
    };
    for (QLineEdit* e : {editDateFrom, editDateTo}) e->setMaximumWidth(90);
    form->addRow(QStringLiteral("Tahun:"), yearRow);
    form->addRow(QStringLiteral("Period:"), periodRow);
    auto* btnDateFrom = ui::named(new QToolButton(choices), "btnDateFrom");
    auto* btnDateTo = ui::named(new QToolButton(choices), "btnDateTo");
    for (QToolButton* b : {btnDateFrom, btnDateTo}) b->setText(QStringLiteral("..."));
    form->addRow(QStringLiteral("Dari:"), pair(editDateFrom, btnDateFrom));
    form->addRow(QStringLiteral("Sampai:"), pair(editDateTo, btnDateTo));
    form->addRow(QStringLiteral("No. Invoice:"), editInvoiceNo);

    // Each DateBox is bound to its edit, its button and the dialog's DateFrom or DateTo. An
    // emptied box counts as no date, not as an error.
    fromBox_ = std::make_unique<core::DateBox>(editDateFrom, btnDateFrom, DateFrom, QStringLiteral("Date From"), this);
    toBox_ = std::make_unique<core::DateBox>(editDateTo, btnDateTo, DateTo, QStringLiteral("Date To"), this);
    fromBox_->emptyMeansNoDate = true;
    toBox_->emptyMeansNoDate = true;

    // A year or period and a date range exclude each other: choosing one resets the other.
    for (ui::AllNumberBox* box : {year_.get(), period_.get()}) {
        connect(box->all, &QCheckBox::toggled, this, [this, box](bool checked) {
            // When the box's edit has focus, typing clears the dates through textEdited instead,
            // so unchecking here clears them only when the checkbox itself changed.
            if (!checked && !box->edit->hasFocus()) clearDates();
        });
        connect(box->edit, &QLineEdit::textEdited, this, &TfrmSalesHistoryFilter::clearDates);
        for (QToolButton* b : {box->up, box->down})
            connect(b, &QToolButton::pressed, this, &TfrmSalesHistoryFilter::clearDates);
        box->edit->installEventFilter(this);
    }
    for (QLineEdit* e : {editDateFrom, editDateTo})
        connect(e, &QLineEdit::textChanged, this, [this] {
            // When clearDates empties the boxes, both dates are null and neither edit has focus,
            // so year and period stay as they are. Any other date change sets both to All.
            if (DateFrom.isNull() && DateTo.isNull() && !editDateFrom->hasFocus() && !editDateTo->hasFocus()) return;
            chkYearAll->setChecked(true);
            chkPeriodAll->setChecked(true);
        });

    // The item number chooses the item as it is typed; the item chosen shows its number.
    connect(editItem, &QLineEdit::textEdited, this, [this](const QString& text) {
        QSignalBlocker typing(cboItem);  // the number typed stays
        // The choice is reset first, so a number that matches no item leaves no item chosen.
        ui::chooseKey(cboItem, 0);
        db::Database* db = core::Session::current().database();
        if (!db || text.isEmpty()) return;
        auto st = db->prepare("SELECT ItemID FROM Item WHERE ItemNo = :no");
        st.bind(":no", text);
        if (st.step()) ui::chooseKey(cboItem, int(st.getInt64(0)));
    });
    // An item choice emptied (Delete) empties its number too.
    connect(cboItem, &QComboBox::currentIndexChanged, this, [this] {
        // Without the focus test, the combo changing while the user types would wipe the number
        // being typed.
        if (ui::chosenKey(cboItem) <= 0 && !editItem->hasFocus()) editItem->clear();
    });
    connect(cboItem, qOverload<int>(&QComboBox::activated), this, [this] {
        const int id = ui::chosenKey(cboItem);
        db::Database* db = core::Session::current().database();
        if (!db || id <= 0) return;
        auto st = db->prepare("SELECT ItemNo FROM Item WHERE ItemID = :id");
        st.bind(":id", static_cast<int64_t>(id));
        // Choosing from the list writes the item's number into the box; this comes from activated,
        // so only a user's choice triggers it.
        if (st.step()) editItem->setText(st.getText(0));
    });
    // The first state, which Reset returns to: the year of the company's fiscal year, every period.
    btnResetDefaults();
    resize(460, 330);
}

TfrmSalesHistoryFilter::~TfrmSalesHistoryFilter() = default;

void TfrmSalesHistoryFilter::clearDates()
{
    // The dates are nulled before the boxes show them, so the date-text handler sees two null
    // dates.
    DateFrom = QDate();
    DateTo = QDate();
    fromBox_->show();
    toBox_->show();
}

void TfrmSalesHistoryFilter::fillChoices()
{
    core::TdmLookUps& lookups = core::dmLookUps();
    ui::refillKeepingChoice(cboSalesman, lookups.tblSalesman(), QStringLiteral("SalesmanID"),
                            QStringLiteral("FullName"));
    ui::refillKeepingChoice(cboCustomer, lookups.tblCustomer(), QStringLiteral("CustomerID"),
                            QStringLiteral("CustomerName"));
    ui::refillKeepingChoice(cboItemType, lookups.tblItemType(), QStringLiteral("ItemTypeID"),
                            QStringLiteral("TypeName"));
    ui::refillKeepingChoice(cboItem, lookups.tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
}

void TfrmSalesHistoryFilter::btnResetDefaults()
{
    // The year's All box is unchecked first. Its toggled handler then clears the dates, and
    // clearDates at the end clears them in any case.
    chkYearAll->setChecked(false);
    editYear->setText(QString::number(fiscalYearOr1997()));
    chkPeriodAll->setChecked(true);
    editPeriod->setText(All);
    clearDates();
}

sales::SalesHistoryChoice TfrmSalesHistoryFilter::choice() const
{
    sales::SalesHistoryChoice c;
    c.salesmanId = ui::chosenKey(cboSalesman);
    c.customerId = ui::chosenKey(cboCustomer);
    c.itemTypeId = ui::chosenKey(cboItemType);
    c.itemId = ui::chosenKey(cboItem);
    // A typed number with no matching item is refused here as well as on leaving the box, because
    // the box may still have focus when the filter is applied.
    if (c.itemId <= 0 && !editItem->text().isEmpty())
        throw ui::InputError(QStringLiteral("No. Item '%1' tidak ditemukan.").arg(editItem->text()), editItem);
    // The typed text never reaches the statement: only a whole number in range is bound.
    const auto read = [](QLineEdit* edit, int (*reader)(const QString&)) {
        // When a reader throws, focus is put on the box that failed and the error goes on to the
        // caller.
        try {
            return reader(edit->text());
        } catch (...) {
            ui::focusControl(edit);
            throw;
        }
    };
    if (!chkYearAll->isChecked()) c.year = read(editYear, ledger::readFilterYear);
    if (!chkPeriodAll->isChecked()) c.period = read(editPeriod, ledger::readFilterPeriod);
    c.invoiceNo = editInvoiceNo->text();
    // Reset empties the boxes; an empty box is no date.
    c.dateFrom = editDateFrom->text().isEmpty() ? QDate() : DateFrom;
    c.dateTo = editDateTo->text().isEmpty() ? QDate() : DateTo;
    return c;
}

ui::FilterConditions TfrmSalesHistoryFilter::conditions() const
{
    // A date typed into a box that still has focus is read first, so it counts without the user
    // leaving the box.
    if (editDateFrom->hasFocus()) fromBox_->readFocused();
    if (editDateTo->hasFocus()) toBox_->readFocused();
    return choice().conditions();
}

ui::ListWindow* TfrmSalesHistoryFilter::filteredList()
{
    // The main menu shows this dialog before the browser: "Filter" makes it when needed.
    auto* history = qobject_cast<TfrmSalesHistory*>(list());
    // The browser is deleted on close, so it may have to be created again here.
    if (!history) history = ui::WindowRegistry::instance().findOrCreate<TfrmSalesHistory>(ListName);
    // choice() can throw for an unknown item number, in which case the browser is not switched.
    if (history) history->setInvoiceDriven(choice().invoiceDriven());
    return history;
}

void TfrmSalesHistoryFilter::listFiltered(ui::ListWindow& list)
{
    cboSalesman->setFocus();
    // Focus goes back to the first filter control for the next use, and the list opens with no row
    // preselected.
    ui::showListAt(list, QVariant());
}

void TfrmSalesHistoryFilter::showEvent(QShowEvent* event)
{
    // The combos are refilled each time the dialog shows, keeping their current choices; a failure
    // is reported without stopping the show.
    ui::reportFailures(this, [&] { fillChoices(); });
    ui::FilterDialog::showEvent(event);
    // The dates as shown are remembered so that cancelling can undo date edits made in this
    // session.
    dateFromOld_ = DateFrom;
    dateToOld_ = DateTo;
    editItem->selectAll();
}

void TfrmSalesHistoryFilter::reject()
{
    // Cancelling restores the dates, since the date boxes write DateFrom and DateTo as they are
    // edited.
    DateFrom = dateFromOld_;
    DateTo = dateToOld_;
    ui::FilterDialog::reject();
}

bool TfrmSalesHistoryFilter::eventFilter(QObject* watched, QEvent* event)
{
    // An item number nobody has is refused as the box is left, unless for Batal or Reset.
    if (event->type() == QEvent::FocusOut && watched == editItem && !editItem->text().isEmpty() &&
        ui::chosenKey(cboItem) <= 0) {
        const QWidget* next = QApplication::focusWidget();
        // Leaving for Batal or Reset is let through, because those undo or replace the number
        // anyway.
        if (next != btnCancel && next != btnReset)
            ui::reportFailures(this, [&] {
                throw ui::InputError(QStringLiteral("No. Item '%1' tidak ditemukan.").arg(editItem->text()), editItem);
            });
    }
    // A year or period box left empty means every one again.
    if (event->type() == QEvent::FocusOut) {
        for (ui::AllNumberBox* box : {year_.get(), period_.get()})
            if (watched == box->edit) box->leave();
    }
    return ui::FilterDialog::eventFilter(watched, event);
}
