#include "receivables/ARPaymentForm.h"

#include <QAction>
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
#include "ledger/AccountLineColumns.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/PaymentPosting.h"

namespace {

const QString Failure = QStringLiteral("Tidak dapat menambah atau mengubah pembayaran...");
const QString Escape = QStringLiteral("\rLakukan perubahan atau tekan Esc untuk membatalkan");
const QString PlainAmount = QStringLiteral("#,###,##0.00#");
constexpr int InvoiceColumn = 0;
constexpr int PaymentColumn = 3;
constexpr int DiscountColumn = 4;
constexpr int WriteOffColumn = 5;
constexpr int AccountColumn = 6;

ui::EditorSettings paymentSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmARPayment::InstanceName), QStringLiteral("ARPmt"),
                                QStringLiteral("PaymentID"), QStringLiteral("frmARPayments"));
    s.messages.changed = Failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir ditampilkan");
    s.messages.duplicate = s.messages.changed;
    s.messages.prefix = Failure + QStringLiteral("\r");
    s.rowsShown = 6;
    return s;
}

QVariant customerValue(db::Database& db, const QVariant& customerId, const char* column)
{
    if (customerId.isNull()) return {};
    db::Statement st(db, std::string("SELECT ") + column + " FROM Customer WHERE CustomerID = :id");
    st.bind(":id", customerId);
    return st.step() ? st.getValue(0) : QVariant();
}

QVariant bankCurrency(db::Database& db, const QVariant& bankId)
{
    if (bankId.isNull()) return {};
    db::Statement st(db, "SELECT CurrencyID FROM Bank WHERE BankID = :id");
    st.bind(":id", bankId);
    return st.step() ? st.getValue(0) : QVariant();
}

std::optional<db::Money> optionalMoney(const db::Dataset& ds, const QString& field)
{
    return ds.isNull(field) ? std::nullopt : std::optional<db::Money>(ds.asMoney(field));
}

receivables::LineAmounts amountsOf(const db::Dataset& line)
{
    return {optionalMoney(line, QStringLiteral("PaymentAmount")),
            optionalMoney(line, QStringLiteral("DiscTakenAmount")),
            optionalMoney(line, QStringLiteral("WriteOffAmount"))};
}

}  // namespace

namespace receivables {

void postSavedPayment(db::Database& db, qint64 paymentId, QWidget* parent)
{
    try {
        ui::WaitCursor wait;
        const core::DocumentPosting::Result r = PaymentPosting(db).postOne(paymentId);
        const QString message = PaymentPosting::message(r);
        if (!message.isEmpty()) ui::showInformation(message, parent);
    } catch (const std::exception& e) {
        ui::showError(
            QStringLiteral("Pembayaran telah disimpan tetapi belum diposting...\r\r") + QString::fromUtf8(e.what()),
            parent);
    }
}

}  // namespace receivables

TfrmARPayment::TfrmARPayment(db::Database& db, QWidget* parent) : core::DocumentEditor(db, paymentSettings(), parent)
{
    setWindowTitle(QStringLiteral("Pembayaran"));
    core::dmLookUps().tblCustomer();
    core::dmLookUps().tblBank();
    // Every invoice of the customer: a line keeps showing its invoice whatever became of it.
    invoices_ = std::make_unique<db::Query>(
        db, QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM ARInv"),
                        QStringLiteral("WHERE CustomerID = :CustomerID"), QStringLiteral("ORDER BY InvoiceNo")});
    invoices_->setParam(QStringLiteral("CustomerID"), QVariant());
    invoices_->open();
    buildHeader();
    buildLines();
    header().addListener(this);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    resize(std::max(width(), scale.listClientWidth(scale.scaleColumns(linesGrid()), 16)), height());
}

TfrmARPayment::~TfrmARPayment() { header().removeListener(this); }

void TfrmARPayment::buildHeader()
{
    QWidget* panel = headerPanel();
    editCustomerNo = ui::named(new QLineEdit(panel), "editCustomerNo");
    editCustomerNo->setMaxLength(10);
    editCustomerNo->setMaximumWidth(110);
    editCustomerNo->installEventFilter(this);
    cboCustomer = ui::named(new QComboBox(panel), "cboCustomer");
    cboCustomer->setMinimumContentsLength(24);
    cboCustomer->installEventFilter(this);
    btnCustomer = ui::named(new QToolButton(panel), "btnCustomer");
    btnCustomer->setText(QStringLiteral("..."));
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    editChequeNo = ui::named(new QLineEdit(panel), "editChequeNo");
    editChequeNo->setMaxLength(8);
    cboBank = ui::named(new QComboBox(panel), "cboBank");
    cboBank->setMaxVisibleItems(3);
    cboBank->installEventFilter(this);
    btnBank = ui::named(new QToolButton(panel), "btnBank");
    btnBank->setText(QStringLiteral("..."));
    editPaymentDate = ui::named(new ui::DateEdit(panel), "editPaymentDate");
    editGLPeriod = ui::named(new QLineEdit(panel), "editGLPeriod");
    editGLPeriod->setMaxLength(2);
    editGLPeriod->setMaximumWidth(40);
    editGLYear = ui::named(new QLineEdit(panel), "editGLYear");
    editGLYear->setMaximumWidth(60);
    editChequeAmount = ui::named(new QLineEdit(panel), "editChequeAmount");
    editChequeAmount->setReadOnly(true);
    editChequeAmount->setFocusPolicy(Qt::NoFocus);
    editChequeAmount->setAlignment(Qt::AlignRight);
    editChequeAmount->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    lblPosted = ui::named(new QLabel(QStringLiteral("POSTED"), panel), "lblPosted");
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblPosted->hide();
    lblReconciled = ui::named(new QLabel(QStringLiteral("Reconciled"), panel), "lblReconciled");
    lblReconciled->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    lblReconciled->hide();

    db::Query& h = header();
    h.declareField(QStringLiteral("PaymentDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    h.declareField(QStringLiteral("ChequeAmount")).setDisplayFormat(ui::MoneyFormat);
    h.declareField(QStringLiteral("ChequeNo")).setDisplayLabel(QStringLiteral("Cheque no.")).setRequired(true);

    bindCombo(cboCustomer, QStringLiteral("CustomerID"), core::dmLookUps().tblCustomer(), QStringLiteral("CustomerID"),
              QStringLiteral("CustomerName"));
    setFieldControl(QStringLiteral("CustomerID"), editCustomerNo);
    bindEdit(editChequeNo, QStringLiteral("ChequeNo"));
    bindCombo(cboBank, QStringLiteral("BankID"), core::dmLookUps().tblBank(), QStringLiteral("BankID"),
              QStringLiteral("BankName"));
    bindDate(editPaymentDate, QStringLiteral("PaymentDate"), QStringLiteral("Payment Date"));
    bindPeriod(editGLPeriod, editGLYear);
    setDuplicateFocus(editChequeNo);

    // Lines of one customer's invoices must not stay on another customer's payment.
    db::Field& customer = h.declareField(QStringLiteral("CustomerID"));
    customer.onValidate += [this](db::Field&, const QVariant& value) {
        if (value != header().value(QStringLiteral("CustomerID")) && hasLines())
            throw ui::InputError(QStringLiteral("Konsumen tidak dapat diubah kecuali faktur dihapus dulu"),
                                 editCustomerNo);
    };
    customer.onChange += [this](db::Field&) { customerChanged(); };

    connect(btnCustomer, &QToolButton::clicked, this, [this] {
        const QVariant id = header().isActive() ? header().value(QStringLiteral("CustomerID")) : QVariant();
        receivables::openCustomersAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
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
    auto* customerLine = new QHBoxLayout;
    customerLine->addWidget(editCustomerNo);
    customerLine->addWidget(cboCustomer, 1);
    customerLine->addWidget(btnCustomer);
    grid->addWidget(caption(QStringLiteral("Konsumen:")), row, 0);
    grid->addLayout(customerLine, row, 1, 1, 3);
    grid->addWidget(lblPosted, row++, 4, Qt::AlignRight);
    grid->addWidget(txtAddress, row, 1, 1, 3);
    grid->addWidget(lblReconciled, row++, 4, Qt::AlignRight);
    auto* bankLine = new QHBoxLayout;
    bankLine->addWidget(cboBank, 1);
    bankLine->addWidget(btnBank);
    grid->addWidget(caption(QStringLiteral("No. Ref:")), row, 0);
    grid->addWidget(editChequeNo, row, 1);
    grid->addWidget(caption(QStringLiteral("Tanggal:")), row, 2);
    grid->addWidget(editPaymentDate, row++, 3);
    grid->addWidget(caption(QStringLiteral("Bank:")), row, 0);
    grid->addLayout(bankLine, row, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Periode:")), row, 2);
    grid->addLayout(period, row++, 3);
    grid->addWidget(caption(QStringLiteral("Jumlah:")), row, 0);
    grid->addWidget(editChequeAmount, row++, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    setLastHeaderEdit(editGLYear);
}

void TfrmARPayment::buildLines()
{
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM ARInvPmt"),
                             QStringLiteral("WHERE PaymentID = :PaymentID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("PaymentID"), QStringLiteral("Seq"));
    const auto lookup = [&](const char* name, db::ColType type) {
        return &l.addLookupField(QString::fromLatin1(name), type, QStringLiteral("ARInvoiceID"), *invoices_,
                                 QStringLiteral("ARInvoiceID"), QString::fromLatin1(name));
    };
    lookup("InvoiceNo", db::ColType::String);
    lookup("InvoiceDate", db::ColType::Date)->setDisplayFormat(QStringLiteral("dd mmm yy"));
    for (const char* amount : {"Owing", "InvoiceAmount"})
        lookup(amount, db::ColType::Currency)->setDisplayFormat(ui::MoneyFormat);
    lookup("DiscPC", db::ColType::Float);
    lookup("DiscDays", db::ColType::SmallInt);
    const auto discountOf = [](const db::Record& r) {
        return receivables::earlyDiscount(r.asMoney(QStringLiteral("InvoiceAmount")),
                                          r.asDouble(QStringLiteral("DiscPC")), r.asDate(QStringLiteral("InvoiceDate")),
                                          int(r.asInt(QStringLiteral("DiscDays"))));
    };
    l.addCalculatedField(QStringLiteral("DiscountAmount"), db::ColType::Currency, [discountOf](const db::Record& r) {
        const auto d = discountOf(r);
        return d ? QVariant(qint64(d->amount.raw())) : QVariant();
    });
    l.addCalculatedField(QStringLiteral("DiscountDate"), db::ColType::Date, [discountOf](const db::Record& r) {
        const auto d = discountOf(r);
        return d && d->until.isValid() ? QVariant(d->until) : QVariant();
    });
    for (const char* amount : {"PaymentAmount", "DiscTakenAmount", "WriteOffAmount"})
        l.declareField(QString::fromLatin1(amount))
            .setDisplayFormat(ui::MoneyFormat)
            .setEditFormat(QStringLiteral("0.00#"));
    l.declareField(QStringLiteral("ARInvoiceID")).onValidate += [this](db::Field&, const QVariant& value) {
        if (value.isNull()) return;
        db::Statement st(header().database(), "SELECT InvoiceNo, Posted, DeletedAt FROM ARInv WHERE ARInvoiceID = :id");
        st.bind(":id", value);
        if (!st.step()) throw ui::InputError(QStringLiteral("Faktur tidak ditemukan"), linesGrid());
        const QString named = QStringLiteral("Faktur '") + st.getText(0) + QStringLiteral("'");
        if (!st.isNull(2)) throw ui::InputError(named + QStringLiteral(" sudah dihapus"), linesGrid());
        if (st.isNull(1) || st.getInt(1) == 0)
            throw ui::InputError(named + QStringLiteral(" belum diposting"), linesGrid());
        const db::Query& lines = *this->lines();
        for (int row = 0; row < lines.recordCount(); ++row)
            if (row != lines.currentRow() && lines.record(row).value(QStringLiteral("ARInvoiceID")) == value)
                throw ui::InputError(named + QStringLiteral(" sudah dilakukan pembayaran"), linesGrid());
    };
    l.declareField(QStringLiteral("WriteOffAmount")).onChange += [this](db::Field&) { writeOffChanged(); };
    // A line names one of the customer's invoices: there is none to choose before the customer.
    l.beforeInsert += [this](db::Dataset&) {
        if (header().isNull(QStringLiteral("CustomerID")))
            ui::refuseAt(editCustomerNo, QStringLiteral("Data 'Konsumen' harus diisi"));
    };
    l.afterPost += [this](db::Dataset&) { showTotal(); };
    l.afterDelete += [this](db::Dataset&) { showTotal(); };
    l.afterOpen += [this](db::Dataset&) { showTotal(); };

    ui::DatasetModel& m = *linesModel();
    m.addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 80);
    m.addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72);
    m.addColumn(QStringLiteral("Owing"), QStringLiteral("Piutang"), 90);
    m.addColumn(QStringLiteral("PaymentAmount"), QStringLiteral("Bayar"), 90);
    // Discount and write-off are read by the posting, so they are shown and can be typed.
    m.addColumn(QStringLiteral("DiscTakenAmount"), QStringLiteral("Diskon"), 80);
    m.addColumn(QStringLiteral("WriteOffAmount"), QStringLiteral("Pengurangan"), 80);
    for (int c = 0; c < PaymentColumn; ++c) m.column(c).readOnly = true;
    accounts_ = new ledger::AccountLineColumns(l, this, QStringLiteral("WriteOff"));
    accounts_->addColumns(m, 160);
    m.attachView(linesGrid());
    accounts_->attach(linesGrid());
    accounts_->beforePick = [this] {
        if (isPosted()) throw db::Abort();
    };

    auto* popup = findChild<QMenu*>(QStringLiteral("popupLines"));
    mnuOutstanding = ui::namedAction(this, "mnuOutstanding", QStringLiteral("Outstanding"));
    mnuOutstanding->setCheckable(true);
    mnuOutstanding->setChecked(true);
    if (popup) {
        QAction* first = popup->actions().value(0);
        popup->insertAction(first, mnuOutstanding);
        popup->insertSeparator(first);
        popup->addSeparator();
        for (const auto& [name, text, choice] :
             {std::tuple{"mnuPayNoDiscount", "Pay + no discount", receivables::PayChoice::NoDiscount},
              std::tuple{"mnuPayTakeDiscount", "Pay + take discount", receivables::PayChoice::TakeDiscount},
              std::tuple{"mnuPayDiscountIfEligible", "Pay + discount if eligible",
                         receivables::PayChoice::DiscountIfEligible},
              std::tuple{"mnuWriteOff", "Write-off", receivables::PayChoice::WriteOff}}) {
            QAction* a = ui::namedAction(this, name, QString::fromLatin1(text));
            popup->addAction(a);
            const receivables::PayChoice c = choice;
            connect(a, &QAction::triggered, this, [this, c] {
                try {
                    applyChoice(c);
                } catch (const std::exception& e) {
                    ui::reportError(e, this);
                }
            });
        }
    }
}

void TfrmARPayment::newPayment(db::Dataset& ds)
{
    // Taken at once in a short transaction of its own: an abandoned payment uses it up. There
    // is no restart rule: a fresh counter gives the first payment 0.
    const int64_t id = db::takeCounter(ds.database(), "ARPmtCtl", "NextPaymentID", [](int64_t v) { return v; });
    ds.setValue(QStringLiteral("PaymentID"), qint64(id));
    const QDate today = db::Clock::instance().today();
    ds.setValue(QStringLiteral("PaymentDate"), today);
    ds.setValue(QStringLiteral("Reconciled"), false);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("ChequeNo"), core::EncodeCounter(int(id)));
    const core::CompanyRecord& company = core::Session::current().company();
    const int pp = company.number(QStringLiteral("DefaultPeriodPP"));
    const int yyyy = company.number(QStringLiteral("DefaultPeriodYYYY"));
    ds.setValue(QStringLiteral("GLPeriod"), pp > 0 ? pp : today.month());
    ds.setValue(QStringLiteral("GLYear"), yyyy > 0 ? yyyy : today.year());
}

void TfrmARPayment::openInvoices()
{
    const QVariant customer = header().currentRow() >= 0 ? header().value(QStringLiteral("CustomerID")) : QVariant();
    invoices_->setParam(QStringLiteral("CustomerID"), customer);
    invoices_->refresh();
}

void TfrmARPayment::customerChanged()
{
    db::Query& h = header();
    const QVariant customer = h.value(QStringLiteral("CustomerID"));
    if (!customer.isNull()) {
        db::Database& db = h.database();
        const QVariant currency = customerValue(db, customer, "CurrencyID");
        // A bank in the customer's currency: the chosen one when it is, else the first live one.
        if (h.isNull(QStringLiteral("BankID")) || bankCurrency(db, h.value(QStringLiteral("BankID"))) != currency) {
            db::Statement first(db,
                                "SELECT BankID FROM Bank WHERE CurrencyID = :c AND DeletedAt IS NULL\n"
                                "ORDER BY BankName");
            first.bind(":c", currency);
            if (first.step()) h.setValue(QStringLiteral("BankID"), first.getValue(0));
        }
        h.setValue(QStringLiteral("ChequeNo"),
                   core::proposedChequeNo(customerValue(db, customer, "CustomerNo").toString(),
                                          h.asInt(QStringLiteral("PaymentID"))));
    }
    openInvoices();
    showCustomerNo();
}

bool TfrmARPayment::hasLines() const
{
    const db::Query* l = lines();
    return l && l->isActive() && l->recordCount() > 0;
}

db::Money TfrmARPayment::linesTotal() const
{
    const db::Query* l = lines();
    db::Money total;
    if (!l || !l->isActive()) return total;
    for (int row = 0; row < l->recordCount(); ++row) total += l->record(row).asMoney(QStringLiteral("PaymentAmount"));
    return total;
}

void TfrmARPayment::showTotal() { editChequeAmount->setText(ui::formatMoney(linesTotal(), ui::MoneyFormat)); }

db::Money TfrmARPayment::lineOwing(const db::Dataset& line) const
{
    return line.isNull(QStringLiteral("Owing")) ? db::Money() : line.asMoney(QStringLiteral("Owing"));
}

QList<QPair<qint64, QString>> TfrmARPayment::offeredInvoices() const
{
    QList<QPair<qint64, QString>> out;
    const QVariant current =
        lines() && lines()->currentRow() >= 0 ? lines()->value(QStringLiteral("ARInvoiceID")) : QVariant();
    for (int row = 0; row < invoices_->recordCount(); ++row) {
        const db::Record r = invoices_->record(row);
        const QVariant id = r.value(QStringLiteral("ARInvoiceID"));
        if (!r.isNull(QStringLiteral("DeletedAt")) && id != current) continue;
        if (!mnuOutstanding->isChecked() || !r.asMoney(QStringLiteral("Owing")).isZero() || id == current)
            out.append({id.toLongLong(), r.asString(QStringLiteral("InvoiceNo"))});
    }
    return out;
}

void TfrmARPayment::chooseInvoice(qint64 arInvoiceId)
{
    db::Query& l = *lines();
    header().edit();
    if (!l.isEditing()) {
        if (l.currentRow() < 0)
            l.append();
        else
            l.edit();
    }
    l.setValue(QStringLiteral("ARInvoiceID"), arInvoiceId);
    applyChoice(receivables::PayChoice::DiscountIfEligible);
}

void TfrmARPayment::applyChoice(receivables::PayChoice choice)
{
    db::Query& l = *lines();
    if (isPosted() || l.currentRow() < 0 || l.isNull(QStringLiteral("ARInvoiceID"))) return;
    if (!l.isEditing()) l.edit();
    const db::Record r = l.current();
    const auto discount =
        receivables::earlyDiscount(r.asMoney(QStringLiteral("InvoiceAmount")), r.asDouble(QStringLiteral("DiscPC")),
                                   r.asDate(QStringLiteral("InvoiceDate")), int(r.asInt(QStringLiteral("DiscDays"))));
    const receivables::LineAmounts a =
        receivables::proposedLine(choice, lineOwing(l), discount, header().asDate(QStringLiteral("PaymentDate")));
    const auto set = [&](const char* field, const std::optional<db::Money>& m) {
        if (m)
            l.setValue(QString::fromLatin1(field), *m);
        else
            l.clearValue(QString::fromLatin1(field));
    };
    set("PaymentAmount", a.payment);
    set("DiscTakenAmount", a.discount);
    set("WriteOffAmount", a.writeOff);
}

void TfrmARPayment::writeOffChanged()
{
    db::Query& l = *lines();
    if (!l.isEditing()) return;
    if (l.isNull(QStringLiteral("WriteOffAmount")) || l.asMoney(QStringLiteral("WriteOffAmount")).isZero()) {
        for (const char* f :
             {"WriteOffGLAccountID", "WriteOffSubAccount1ID", "WriteOffSubAccount2ID", "WriteOffSubAccount3ID"})
            if (!l.isNull(QString::fromLatin1(f))) l.clearValue(QString::fromLatin1(f));
        return;
    }
    if (!l.isNull(QStringLiteral("WriteOffGLAccountID"))) return;
    db::Statement st(header().database(),
                     "SELECT Cu.DfltWriteOffGLAccountID FROM Customer C\n"
                     "JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID\n"
                     "WHERE C.CustomerID = :id");
    st.bind(":id", header().value(QStringLiteral("CustomerID")));
    if (st.step() && !st.isNull(0) && st.getInt64(0) != 0)
        l.setValue(QStringLiteral("WriteOffGLAccountID"), qint64(st.getInt64(0)));
}

void TfrmARPayment::pickInvoice()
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

bool TfrmARPayment::lineKeyTyped(int column, QChar key)
{
    if (column == InvoiceColumn) {
        pickInvoice();
        return true;
    }
    return accounts_->keyTyped(column, key);
}

bool TfrmARPayment::lineDoubleClick(int column)
{
    if (column == InvoiceColumn) {
        pickInvoice();
        return true;
    }
    return accounts_->doubleClick(column);
}

bool TfrmARPayment::lineClicked(const QModelIndex& cell) { return accounts_->clicked(cell); }

void TfrmARPayment::lineDeleteKey(int column) { accounts_->deleteKey(column); }

void TfrmARPayment::enterInGrid()
{
    const QModelIndex at = linesGrid()->currentIndex();
    const db::Query& l = *lines();
    if (at.isValid() && at.column() < PaymentColumn) {
        linesGrid()->setCurrentIndex(linesModel()->index(at.row(), PaymentColumn));
        return;
    }
    const bool noWriteOff = l.currentRow() >= 0 &&
                            optionalMoney(l, QStringLiteral("WriteOffAmount")).value_or(db::Money()).isZero() &&
                            l.isNull(QStringLiteral("WriteOffGLAccountID"));
    if (at.isValid() && at.column() == DiscountColumn && noWriteOff)
        nextLine(InvoiceColumn);
    else if (at.isValid() && at.column() + 1 < linesModel()->columnCount())
        linesGrid()->setCurrentIndex(linesModel()->index(at.row(), at.column() + 1));
    else
        nextLine(InvoiceColumn);
}

void TfrmARPayment::lineBeforePost(db::Dataset& line)
{
    if (cancelHasFocus()) throw db::Abort();
    const auto focusColumn = [&](int column) {
        if (line.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(line.currentRow(), column));
    };
    const auto refuseAtColumn = [&](int column, const QString& message) {
        focusColumn(column);
        ui::refuseAt(linesGrid(), message);
    };
    if (line.isNull(QStringLiteral("ARInvoiceID")))
        refuseAtColumn(InvoiceColumn, QStringLiteral("Data 'Faktur' harus diisi...") + Escape);
    receivables::LineAmounts amounts = amountsOf(line);
    const bool writeOff = amounts.writeOff && !amounts.writeOff->isZero();
    if (writeOff && line.isNull(QStringLiteral("WriteOffGLAccountID")))
        refuseAtColumn(AccountColumn, QStringLiteral("Data 'Akun W/O (Write-off)' harus diisi...") + Escape);
    const db::Money owing = lineOwing(line);
    bool atPayment = false;
    const QString discount = receivables::discountRefusal(owing, amounts, atPayment);
    if (!discount.isEmpty()) refuseAtColumn(atPayment ? PaymentColumn : DiscountColumn, discount);
    if (!line.isNull(QStringLiteral("WriteOffGLAccountID")) && !amounts.writeOff) {
        amounts.writeOff = db::Money();
        const db::Money rest = receivables::leftOwing(owing, amounts);
        if (!rest.isZero() && ui::askYesNo(QStringLiteral("Apakah anda akan mengurangi sisa piutang ") +
                                               ui::formatMoney(rest, PlainAmount) + QStringLiteral("?"),
                                           this)) {
            line.setValue(QStringLiteral("WriteOffAmount"), rest);
            focusColumn(WriteOffColumn);
            throw db::Abort();
        }
    }
    if (writeOff && !receivables::leftOwing(owing, amounts).isZero() &&
        !ui::confirmOkCancel(QStringLiteral("Warning"),
                             QStringLiteral("Pembayaran + pengurangan tidak sama dengan jumlah piutang...\r\rJika itu "
                                            "sudah sesuai tekan \"Simpan\". Jika tidak tekan \"Batal\" dan lakukan "
                                            "perubahan atau tekan Esc untuk membatalkan."),
                             this)) {
        focusColumn(WriteOffColumn);
        throw db::Abort();
    }
}

void TfrmARPayment::headerBeforePost()
{
    db::Query& h = header();
    db::Database& db = h.database();
    if (h.isNull(QStringLiteral("BankID"))) ui::refuseAt(cboBank, QStringLiteral("Data 'Bank' harus dipilih"));
    if (isPosted()) return;
    if (h.isNull(QStringLiteral("CustomerID")))
        ui::refuseAt(editCustomerNo, QStringLiteral("Data 'Konsumen' harus diisi"));
    if (bankCurrency(db, h.value(QStringLiteral("BankID"))) !=
        customerValue(db, h.value(QStringLiteral("CustomerID")), "CurrencyID"))
        ui::refuseAt(cboBank, QStringLiteral("Bank harus sama dengan mata uang konsumen"));
    if (h.isNull(QStringLiteral("PaymentDate")))
        ui::refuseAt(editPaymentDate, QStringLiteral("Data 'Tanggal Cheque' harus diisi"));
    if (h.isNull(QStringLiteral("GLYear"))) ui::refuseAt(editGLYear, QStringLiteral("Data 'Periode' harus diisi"));
    if (h.isNull(QStringLiteral("GLPeriod"))) ui::refuseAt(editGLPeriod, QStringLiteral("Data 'Periode' harus diisi"));
    PeriodTest(ledger::checkCompanyPeriod(db, int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    if (!hasLines()) ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada faktur yang dimasukkan"));
    // The payment's amount is always the sum of its lines as they stand now.
    h.setValue(QStringLiteral("ChequeAmount"), linesTotal());
}

void TfrmARPayment::afterSave(bool inserted)
{
    // A new payment is posted as soon as it is saved; an edited one waits for the list's posting.
    if (inserted) receivables::postSavedPayment(header().database(), header().asInt(QStringLiteral("PaymentID")), this);
    core::DocumentEditor::afterSave(inserted);
}

QString TfrmARPayment::postedMessage() const
{
    return QStringLiteral(
        "Posting pembayaran tidak dapat diubah...\r\rUntuk perubahan setelah posting, Anda harus membuat pembayaran "
        "sebaliknya (dengan nilai piutang sebaliknya (-)).");
}

void TfrmARPayment::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("ChequeNo"));
    setWindowTitle(isNewDocument() && number.isEmpty() ? QStringLiteral("Pembayaran Baru")
                                                       : QStringLiteral("Pembayaran ") + number);
    const bool posted = isPosted();
    lblPosted->setVisible(posted);
    lblReconciled->setVisible(!h.isNull(QStringLiteral("Reconciled")) && h.asBool(QStringLiteral("Reconciled")));
    editCustomerNo->setReadOnly(posted);
    if (!editCustomerNo->hasFocus()) showCustomerNo();
    const QVariant customer = h.value(QStringLiteral("CustomerID"));
    const db::Query& customers = core::dmLookUps().tblCustomer();
    txtAddress->setText(!customer.isNull() && customers.isActive()
                            ? customers.lookup(QStringLiteral("CustomerID"), customer, QStringLiteral("Address"))
                                  .toString()
                                  .replace(QLatin1Char('\n'), QStringLiteral(", "))
                            : QString());
    txtAddress->setVisible(!customer.isNull());
    showTotal();
}

void TfrmARPayment::showCustomerNo()
{
    const QVariant customer =
        header().isActive() && header().currentRow() >= 0 ? header().value(QStringLiteral("CustomerID")) : QVariant();
    editCustomerNo->setText(customerValue(header().database(), customer, "CustomerNo").toString());
}

void TfrmARPayment::pickCustomer(QChar key)
{
    try {
        if (!header().isActive() || header().currentRow() < 0 || isPosted()) return;
        receivables::CustomerPick pick;
        pick.allowSuspended = true;
        pick.currentCustomerId =
            header().isNull(QStringLiteral("CustomerID")) ? 0 : header().asInt(QStringLiteral("CustomerID"));
        pick.passedKey = key;
        if (const std::optional<qint64> id = receivables::pickCustomer(editCustomerNo, pick)) {
            header().edit();
            header().setValue(QStringLiteral("CustomerID"), *id);
        }
        showCustomerNo();
    } catch (const std::exception& e) {
        showCustomerNo();
        ui::reportError(e, this);
    }
}

bool TfrmARPayment::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        const auto clear = [this](const char* field) {
            try {
                header().edit();
                header().clearValue(QString::fromLatin1(field));
            } catch (const std::exception& e) {
                showCustomerNo();
                ui::reportError(e, this);
            }
            return true;
        };
        if (watched == cboBank && key->key() == Qt::Key_Delete && !isPosted()) return clear("BankID");
        if (watched == cboCustomer && key->key() == Qt::Key_Delete && !isPosted()) return clear("CustomerID");
        if (watched == editCustomerNo && !isPosted()) {
            if (key->key() == Qt::Key_Delete) return clear("CustomerID");
            if (key->key() == Qt::Key_Escape) {
                showCustomerNo();
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                pickCustomer();
                return true;
            }
            if (printable && !(key->modifiers() & Qt::ControlModifier)) {
                pickCustomer(key->text().at(0));
                return true;
            }
        }
    } else if (watched == editCustomerNo && event->type() == QEvent::MouseButtonRelease && !isPosted()) {
        pickCustomer();
        return true;
    }
    return core::DocumentEditor::eventFilter(watched, event);
}
