#include "payables/APChequeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "bank/BanksForm.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "ledger/PeriodTest.h"
#include "payables/PaymentRules.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/db/Clock.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace {

const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString Failure = QStringLiteral("Tidak dapat menambah atau menghapus kwitansi...");
const QString Escape = QStringLiteral("\rLakukan perubahan atau tekan Esc untuk membatalkan");
constexpr int InvoiceColumn = 0;
constexpr int PaymentColumn = 6;

ui::EditorSettings paymentSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmAPCheque::InstanceName), QStringLiteral("APCheq"),
                                QStringLiteral("ChequeID"), QStringLiteral("frmAPCheques"));
    s.messages.changed = Failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir ditampilkan");
    s.messages.duplicate = Failure;
    s.messages.prefix = Failure;
    s.rowsShown = 7;
    return s;
}

QVariant vendorValue(db::Database& db, const QVariant& vendorId, const char* column)
{
    if (vendorId.isNull()) return {};
    db::Statement st(db, std::string("SELECT ") + column + " FROM Vendor WHERE VendorID = :id");
    st.bind(":id", vendorId);
    return st.step() ? st.getValue(0) : QVariant();
}

QVariant bankCurrency(db::Database& db, const QVariant& bankId)
{
    if (bankId.isNull()) return {};
    db::Statement st(db, "SELECT CurrencyID FROM Bank WHERE BankID = :id");
    st.bind(":id", bankId);
    return st.step() ? st.getValue(0) : QVariant();
}

}  // namespace

TfrmAPCheque::TfrmAPCheque(db::Database& db, QWidget* parent) : core::DocumentEditor(db, paymentSettings(), parent)
{
    setWindowTitle(QStringLiteral("Pembayaran Hutang"));
    core::dmLookUps().tblVendor();
    core::dmLookUps().tblBank();
    invoices_ =
        std::make_unique<db::Query>(db, QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM APInv"),
                                                    QStringLiteral("WHERE VendorID = :VendorID AND DeletedAt IS NULL"),
                                                    QStringLiteral("ORDER BY InvoiceNo")});
    invoices_->setParam(QStringLiteral("VendorID"), QVariant());
    invoices_->open();
    buildHeader();
    buildLines();
    header().addListener(this);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    resize(std::max(width(), scale.listClientWidth(scale.scaleColumns(linesGrid()), 16)), height());
}

TfrmAPCheque::~TfrmAPCheque() { header().removeListener(this); }

void TfrmAPCheque::buildHeader()
{
    QWidget* panel = headerPanel();
    editVendorNo = ui::named(new QLineEdit(panel), "editVendorNo");
    editVendorNo->setMaxLength(10);
    editVendorNo->setMaximumWidth(110);
    editVendorNo->installEventFilter(this);
    cboVendor = ui::named(new QComboBox(panel), "cboVendor");
    cboVendor->setMinimumContentsLength(24);
    btnVendor = ui::named(new QToolButton(panel), "btnVendor");
    btnVendor->setText(QStringLiteral("..."));
    editChequeNo = ui::named(new QLineEdit(panel), "editChequeNo");
    editChequeNo->setMaxLength(8);
    cboBank = ui::named(new QComboBox(panel), "cboBank");
    cboBank->setMaxVisibleItems(3);
    cboBank->installEventFilter(this);
    btnBank = ui::named(new QToolButton(panel), "btnBank");
    btnBank->setText(QStringLiteral("..."));
    editChequeAmount = ui::named(new QLineEdit(panel), "editChequeAmount");
    editChequeAmount->setReadOnly(true);
    editChequeAmount->setFocusPolicy(Qt::NoFocus);
    editChequeAmount->setAlignment(Qt::AlignRight);
    editChequeAmount->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    editChequeAmount->installEventFilter(this);
    editChequeDate = ui::named(new ui::DateEdit(panel), "editChequeDate");
    editGLPeriod = ui::named(new QLineEdit(panel), "editGLPeriod");
    editGLPeriod->setMaxLength(2);
    editGLPeriod->setMaximumWidth(40);
    editGLYear = ui::named(new QLineEdit(panel), "editGLYear");
    editGLYear->setMaximumWidth(60);
    // Void payments are not entered here: the box stays hidden and its value false.
    chkVoid = ui::named(new QCheckBox(QStringLiteral("Kosongkan:"), panel), "chkVoid");
    chkVoid->hide();
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    txtTerms = ui::named(new QLabel(panel), "txtTerms");
    lblPosted = ui::named(new QLabel(QStringLiteral("POSTED"), panel), "lblPosted");
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblPosted->hide();
    lblReconciled = ui::named(new QLabel(QStringLiteral("Reconciled"), panel), "lblReconciled");
    lblReconciled->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    lblReconciled->hide();

    db::Query& h = header();
    h.declareField(QStringLiteral("ChequeDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    h.declareField(QStringLiteral("ChequeAmount")).setDisplayFormat(AmountFormat);

    bindCombo(cboVendor, QStringLiteral("VendorID"), core::dmLookUps().tblVendor(), QStringLiteral("VendorID"),
              QStringLiteral("VendorName"));
    setFieldControl(QStringLiteral("VendorID"), editVendorNo);
    bindEdit(editChequeNo, QStringLiteral("ChequeNo"));
    bindCombo(cboBank, QStringLiteral("BankID"), core::dmLookUps().tblBank(), QStringLiteral("BankID"),
              QStringLiteral("BankName"));
    bindDate(editChequeDate, QStringLiteral("ChequeDate"), QStringLiteral("Tanggal Kwitansi"));
    bindPeriod(editGLPeriod, editGLYear);
    setDuplicateFocus(editChequeNo);

    // Lines of one vendor's invoices must not stay on a payment to another vendor.
    db::Field& vendor = h.declareField(QStringLiteral("VendorID"));
    vendor.onValidate += [this](db::Field&, const QVariant& value) {
        if (value != header().value(QStringLiteral("VendorID")) && hasInvoiceLines())
            throw ui::InputError(QStringLiteral("Supplier tidak dapat diubah kecuali faktur dihapus terlebih dahulu"),
                                 editVendorNo);
    };
    vendor.onChange += [this](db::Field&) { vendorChanged(); };

    connect(btnVendor, &QToolButton::clicked, this, [this] {
        const QVariant id = header().isActive() ? header().value(QStringLiteral("VendorID")) : QVariant();
        payables::openVendorsAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });
    connect(btnBank, &QToolButton::clicked, this, [this] {
        const QVariant id = header().isActive() ? header().value(QStringLiteral("BankID")) : QVariant();
        bank::openBanksAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });

    h.onNewRecord += [this](db::Dataset& ds) { newPayment(ds); };
    h.afterOpen += [this](db::Dataset&) { openInvoices(); };

    auto* grid = new QGridLayout(panel);
    int row = 0;
    const auto caption = [panel](const QString& text) { return new QLabel(text, panel); };
    auto* vendorLine = new QHBoxLayout;
    vendorLine->addWidget(editVendorNo);
    vendorLine->addWidget(cboVendor, 1);
    vendorLine->addWidget(btnVendor);
    grid->addWidget(caption(QStringLiteral("Supplier:")), row, 0);
    grid->addLayout(vendorLine, row, 1, 1, 3);
    grid->addWidget(lblPosted, row++, 4, Qt::AlignRight);
    grid->addWidget(txtAddress, row, 1, 1, 3);
    grid->addWidget(lblReconciled, row++, 4, Qt::AlignRight);
    grid->addWidget(txtTerms, row++, 1, 1, 3);
    auto* bankLine = new QHBoxLayout;
    bankLine->addWidget(cboBank, 1);
    bankLine->addWidget(btnBank);
    grid->addWidget(caption(QStringLiteral("No. Ref:")), row, 0);
    grid->addWidget(editChequeNo, row, 1);
    grid->addWidget(caption(QStringLiteral("Tanggal:")), row, 2);
    grid->addWidget(editChequeDate, row++, 3);
    grid->addWidget(caption(QStringLiteral("Bank/Kas:")), row, 0);
    grid->addLayout(bankLine, row, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Periode:")), row, 2);
    grid->addLayout(period, row++, 3);
    grid->addWidget(caption(QStringLiteral("Jumlah:")), row, 0);
    grid->addWidget(editChequeAmount, row, 1);
    grid->addWidget(chkVoid, row++, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    setLastHeaderEdit(editGLYear);
}

void TfrmAPCheque::buildLines()
{
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM APInvChq"),
                             QStringLiteral("WHERE ChequeID = :ChequeID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("ChequeID"), QStringLiteral("Seq"));
    const auto lookup = [&](const char* name, db::ColType type) {
        return &l.addLookupField(QString::fromLatin1(name), type, QStringLiteral("APInvoiceID"), *invoices_,
                                 QStringLiteral("APInvoiceID"), QString::fromLatin1(name));
    };
    lookup("InvoiceNo", db::ColType::String);
    for (const char* date : {"InvoiceDate", "DueDate"})
        lookup(date, db::ColType::Date)->setDisplayFormat(QStringLiteral("dd mmm yy"));
    for (const char* amount : {"InvoiceAmount", "Owing", "DiscountAmount"})
        lookup(amount, db::ColType::Currency)->setDisplayFormat(AmountFormat);
    l.declareField(QStringLiteral("PaymentAmount"))
        .setDisplayLabel(QStringLiteral("Bayar"))
        .setDisplayFormat(AmountFormat)
        .setEditFormat(QStringLiteral("0.00#"))
        .setRequired(true);
    l.declareField(QStringLiteral("APInvoiceID")).onValidate += [this](db::Field&, const QVariant& value) {
        if (value.isNull()) return;
        const std::optional<payables::PayableInvoice> invoice =
            payables::payableInvoice(header().database(), value.toLongLong());
        if (!invoice) throw ui::InputError(QStringLiteral("Faktur tidak ditemukan"), linesGrid());
        const QString named = QStringLiteral("Faktur '") + invoice->invoiceNo + QStringLiteral("'");
        if (!invoice->posted) throw ui::InputError(named + QStringLiteral(" belum diposting"), linesGrid());
        const db::Query& lines = *this->lines();
        for (int row = 0; row < lines.recordCount(); ++row)
            if (row != lines.currentRow() && lines.record(row).value(QStringLiteral("APInvoiceID")) == value)
                throw ui::InputError(named + QStringLiteral(" sudah dimasukkan"), linesGrid());
    };
    l.afterPost += [this](db::Dataset&) { showTotal(); };
    l.afterDelete += [this](db::Dataset&) { showTotal(); };
    l.afterOpen += [this](db::Dataset&) { showTotal(); };

    linesModel()->addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 80);
    linesModel()->addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72);
    linesModel()->addColumn(QStringLiteral("DueDate"), QStringLiteral("Termin"), 72);
    linesModel()->addColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah"), 90);
    linesModel()->addColumn(QStringLiteral("Owing"), QStringLiteral("Hutang"), 90);
    linesModel()->addColumn(QStringLiteral("DiscountAmount"), QStringLiteral("Diskon"), 80);
    linesModel()->addColumn(QStringLiteral("PaymentAmount"), QStringLiteral("Bayar"), 90);
    for (int c = 0; c < PaymentColumn; ++c) linesModel()->column(c).readOnly = true;
    linesModel()->attachView(linesGrid());
}

void TfrmAPCheque::newPayment(db::Dataset& ds)
{
    // Taken at once in a short transaction of its own: an abandoned payment uses it up.
    const int64_t id = db::takeCounter(ds.database(), "APChqCtl", "NextChequeID", [](int64_t v) { return v; });
    ds.setValue(QStringLiteral("ChequeID"), qint64(id));
    const QDate today = db::Clock::instance().today();
    ds.setValue(QStringLiteral("ChequeDate"), today);
    ds.setValue(QStringLiteral("Reconciled"), false);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("Void"), false);
    ds.setValue(QStringLiteral("ChequeNo"), core::EncodeCounter(int(id)));
    const core::CompanyRecord& company = core::Session::current().company();
    const int pp = company.number(QStringLiteral("DefaultPeriodPP"));
    const int yyyy = company.number(QStringLiteral("DefaultPeriodYYYY"));
    ds.setValue(QStringLiteral("GLPeriod"), pp > 0 ? pp : today.month());
    ds.setValue(QStringLiteral("GLYear"), yyyy > 0 ? yyyy : today.year());
}

void TfrmAPCheque::openInvoices()
{
    const QVariant vendor = header().currentRow() >= 0 ? header().value(QStringLiteral("VendorID")) : QVariant();
    invoices_->setParam(QStringLiteral("VendorID"), vendor);
    invoices_->refresh();
}

void TfrmAPCheque::vendorChanged()
{
    db::Query& h = header();
    const QVariant vendor = h.value(QStringLiteral("VendorID"));
    if (!vendor.isNull()) {
        db::Database& db = h.database();
        const QVariant currency = vendorValue(db, vendor, "CurrencyID");
        // A bank in the vendor's currency: the chosen one when it is, else the first that is.
        if (h.isNull(QStringLiteral("BankID")) || bankCurrency(db, h.value(QStringLiteral("BankID"))) != currency) {
            db::Statement first(db,
                                "SELECT BankID FROM Bank WHERE CurrencyID = :c AND DeletedAt IS NULL\n"
                                "ORDER BY BankName");
            first.bind(":c", currency);
            if (first.step()) h.setValue(QStringLiteral("BankID"), first.getValue(0));
        }
        h.setValue(QStringLiteral("ChequeNo"), core::proposedChequeNo(vendorValue(db, vendor, "VendorNo").toString(),
                                                                      h.asInt(QStringLiteral("ChequeID"))));
    }
    openInvoices();
    showVendorNo();
}

bool TfrmAPCheque::hasInvoiceLines() const
{
    const db::Query* l = lines();
    if (!l || !l->isActive()) return false;
    for (int row = 0; row < l->recordCount(); ++row)
        if (!l->record(row).value(QStringLiteral("APInvoiceID")).isNull()) return true;
    return false;
}

QVariant TfrmAPCheque::linesTotal() const
{
    const db::Query* l = lines();
    if (!l || !l->isActive()) return {};
    std::optional<db::Money> total;
    for (int row = 0; row < l->recordCount(); ++row) {
        const db::Record line = l->record(row);
        if (line.value(QStringLiteral("APInvoiceID")).isNull()) continue;
        total = total.value_or(db::Money()) + line.asMoney(QStringLiteral("PaymentAmount"));
    }
    return total ? QVariant(qint64(total->raw())) : QVariant();
}

void TfrmAPCheque::showTotal()
{
    const QVariant total = linesTotal();
    editChequeAmount->setText(total.isNull() ? QString()
                                             : ui::formatMoney(db::Money::fromRaw(total.toLongLong()), AmountFormat));
}

QList<QPair<qint64, QString>> TfrmAPCheque::offeredInvoices() const
{
    QList<QPair<qint64, QString>> out;
    const QVariant current =
        lines() && lines()->currentRow() >= 0 ? lines()->value(QStringLiteral("APInvoiceID")) : QVariant();
    for (int row = 0; row < invoices_->recordCount(); ++row) {
        const db::Record r = invoices_->record(row);
        const QVariant id = r.value(QStringLiteral("APInvoiceID"));
        if (!r.asMoney(QStringLiteral("Owing")).isZero() || id == current)
            out.append({id.toLongLong(), r.asString(QStringLiteral("InvoiceNo"))});
    }
    return out;
}

void TfrmAPCheque::chooseInvoice(qint64 apInvoiceId)
{
    db::Query& l = *lines();
    header().edit();
    if (!l.isEditing()) {
        if (l.currentRow() < 0)
            l.append();
        else
            l.edit();
    }
    l.setValue(QStringLiteral("APInvoiceID"), apInvoiceId);
    const std::optional<payables::PayableInvoice> invoice = payables::payableInvoice(header().database(), apInvoiceId);
    if (!invoice) return;
    const db::Money limit =
        payables::paymentLimit(header().database(), *invoice, header().asDate(QStringLiteral("ChequeDate")),
                               header().asInt(QStringLiteral("ChequeID")));
    l.setValue(QStringLiteral("PaymentAmount"), limit);
}

void TfrmAPCheque::pickInvoice()
{
    if (isPosted() || !lines()) return;
    QMenu menu(this);
    for (const auto& [id, number] : offeredInvoices()) menu.addAction(number)->setData(id);
    if (menu.isEmpty()) return;
    const QRect cell = linesGrid()->visualRect(linesGrid()->currentIndex());
    QAction* chosen = menu.exec(linesGrid()->viewport()->mapToGlobal(cell.bottomLeft()));
    if (!chosen) return;
    try {
        chooseInvoice(chosen->data().toLongLong());
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

bool TfrmAPCheque::lineKeyTyped(int column, QChar)
{
    if (column != InvoiceColumn) return false;
    pickInvoice();
    return true;
}

bool TfrmAPCheque::lineDoubleClick(int column)
{
    if (column != InvoiceColumn) return false;
    pickInvoice();
    return true;
}

void TfrmAPCheque::enterInGrid()
{
    const QModelIndex at = linesGrid()->currentIndex();
    if (at.isValid() && at.column() != PaymentColumn)
        linesGrid()->setCurrentIndex(linesModel()->index(at.row(), PaymentColumn));
    else
        nextLine(InvoiceColumn);
}

void TfrmAPCheque::lineBeforePost(db::Dataset& line)
{
    if (cancelHasFocus()) throw db::Abort();
    const auto refuseAtColumn = [&](int column, const QString& message) {
        if (line.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(line.currentRow(), column));
        ui::refuseAt(linesGrid(), message);
    };
    if (line.isNull(QStringLiteral("APInvoiceID")))
        refuseAtColumn(InvoiceColumn, QStringLiteral("Data 'Faktur' harus diisi...") + Escape);
    // Cheques print cents.
    const db::Money payment = payables::roundedToCents(line.asMoney(QStringLiteral("PaymentAmount")));
    line.setValue(QStringLiteral("PaymentAmount"), payment);
    const std::optional<payables::PayableInvoice> invoice =
        payables::payableInvoice(header().database(), line.asInt(QStringLiteral("APInvoiceID")));
    if (!invoice) refuseAtColumn(InvoiceColumn, QStringLiteral("Faktur tidak ditemukan"));
    const QString refusal = payables::paymentLineRefusal(
        payables::paymentLimit(header().database(), *invoice, header().asDate(QStringLiteral("ChequeDate")),
                               header().asInt(QStringLiteral("ChequeID"))),
        payment);
    if (!refusal.isEmpty()) refuseAtColumn(PaymentColumn, refusal);
}

void TfrmAPCheque::headerBeforePost()
{
    db::Query& h = header();
    db::Database& db = h.database();
    if (h.isNull(QStringLiteral("BankID"))) ui::refuseAt(cboBank, QStringLiteral("Data 'Bank' harus diisi"));
    // Written on every save: the payment method is not chosen here.
    h.setValue(QStringLiteral("PaidBy"), -1);
    if (isPosted()) return;
    if (h.isNull(QStringLiteral("VendorID"))) ui::refuseAt(editVendorNo, QStringLiteral("Data 'Supplier' harus diisi"));
    if (bankCurrency(db, h.value(QStringLiteral("BankID"))) !=
        vendorValue(db, h.value(QStringLiteral("VendorID")), "CurrencyID"))
        ui::refuseAt(cboBank, QStringLiteral("Bank harus sama dengan mata uang supplier"));
    if (h.isNull(QStringLiteral("ChequeDate")))
        ui::refuseAt(editChequeDate, QStringLiteral("Data 'Tanggal' harus diisi"));
    if (h.isNull(QStringLiteral("GLYear")))
        ui::refuseAt(editGLYear, QStringLiteral("Data 'Periode Tahun' harus diisi"));
    if (h.isNull(QStringLiteral("GLPeriod"))) ui::refuseAt(editGLPeriod, QStringLiteral("Data 'Periode' harus diisi"));
    PeriodTest(ledger::checkCompanyPeriod(db, int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    // The total is the lines' sum as they stand now.
    const QVariant total = linesTotal();
    if (total.isNull()) ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada data faktur yang dimasukkan"));
    if (total.toLongLong() < 0)
        ui::refuseAt(linesGrid(), QStringLiteral("Jumlah tidak boleh kurang dari sama dengan nol"));
    h.setValue(QStringLiteral("ChequeAmount"), db::Money::fromRaw(total.toLongLong()));
}

QString TfrmAPCheque::postedMessage() const
{
    return QStringLiteral(
        "Kwitansi yang telah diposting tidak dapat diubah...\r\rUntuk membatalkannya, Anda harus memasukkan kembali "
        "faktur, dan menyesuaikan rekening bank dan pengeluaran dengan GL Journal Voucher.");
}

void TfrmAPCheque::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("ChequeNo"));
    if (isNewDocument() && number.isEmpty() && h.isNull(QStringLiteral("VendorID")))
        setWindowTitle(QStringLiteral("Kwitansi Baru"));
    else
        setWindowTitle(number.isEmpty() ? QStringLiteral("Kwitansi (Tidak Dicetak)")
                                        : QStringLiteral("Kwitansi ") + number);
    const bool posted = isPosted();
    lblPosted->setVisible(posted);
    lblReconciled->setVisible(!h.isNull(QStringLiteral("Reconciled")) && h.asBool(QStringLiteral("Reconciled")));
    editVendorNo->setReadOnly(posted);
    if (!editVendorNo->hasFocus()) showVendorNo();
    const QVariant vendor = h.value(QStringLiteral("VendorID"));
    const db::Query& vendors = core::dmLookUps().tblVendor();
    const bool found = !vendor.isNull() && vendors.isActive();
    txtAddress->setText(found ? vendors.lookup(QStringLiteral("VendorID"), vendor, QStringLiteral("Address"))
                                    .toString()
                                    .replace(QLatin1Char('\n'), QStringLiteral(", "))
                              : QString());
    txtTerms->setText(found ? vendors.lookup(QStringLiteral("VendorID"), vendor, QStringLiteral("Terms")).toString()
                            : QString());
    txtAddress->setVisible(!vendor.isNull());
    txtTerms->setVisible(!vendor.isNull());
    showTotal();
}

void TfrmAPCheque::showVendorNo()
{
    const QVariant vendor =
        header().isActive() && header().currentRow() >= 0 ? header().value(QStringLiteral("VendorID")) : QVariant();
    editVendorNo->setText(vendorValue(header().database(), vendor, "VendorNo").toString());
}

void TfrmAPCheque::pickVendor(QChar key)
{
    try {
        if (!header().isActive() || header().currentRow() < 0 || isPosted()) return;
        payables::pickHeaderVendor(header(), editVendorNo, true, key);
        showVendorNo();
    } catch (const std::exception& e) {
        showVendorNo();
        ui::reportError(e, this);
    }
}

bool TfrmAPCheque::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (watched == editChequeAmount && (printable || key->key() == Qt::Key_Delete)) {
            ui::showInformation(QStringLiteral("Jumlah tidak dapat diubah...\r\rJumlah kwitansi dihitung berdasarkan "
                                               "jumlah pembayaran faktur."),
                                this);
            return true;
        }
        if (watched == cboBank && key->key() == Qt::Key_Delete && !isPosted()) {
            try {
                header().edit();
                header().clearValue(QStringLiteral("BankID"));
            } catch (const std::exception& e) {
                ui::reportError(e, this);
            }
            return true;
        }
        if (watched == editVendorNo && !isPosted()) {
            if (key->key() == Qt::Key_Delete) {
                try {
                    header().edit();
                    header().clearValue(QStringLiteral("VendorID"));
                } catch (const std::exception& e) {
                    showVendorNo();
                    ui::reportError(e, this);
                }
                return true;
            }
            if (printable && !(key->modifiers() & Qt::ControlModifier)) {
                pickVendor(key->text().at(0));
                return true;
            }
        }
    } else if (watched == editVendorNo && event->type() == QEvent::MouseButtonRelease && !isPosted()) {
        pickVendor();
        return true;
    }
    return core::DocumentEditor::eventFilter(watched, event);
}
