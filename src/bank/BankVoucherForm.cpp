#include "bank/BankVoucherForm.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "bank/BanksForm.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/TwoDigitYearBinder.h"
#include "ledger/JVsCommands.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace {

ui::EditorSettings editorSettings(const bank::VoucherKind& k)
{
    ui::EditorSettings s =
        ui::tableEditorSettings(k.instanceName, k.table, k.idField, k.listWindow, k.duplicateMessage());
    s.messages.changed = k.changedMessage();
    s.messages.prefix = k.failurePrefix();
    return s;
}

const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

}  // namespace

TfrmBankVoucher::TfrmBankVoucher(db::Database& db, const bank::VoucherKind& kind, QWidget* parent)
    : core::DocumentEditor(db, editorSettings(kind), parent), kind_(kind)
{
    buildHeader();
    stretchHeader();
    header().onNewRecord += [this](db::Dataset& ds) { newVoucher(ds); };
    header().afterOpen += [this](db::Dataset&) { showState(); };
    header().afterPost += [this](db::Dataset&) { showState(); };
    header().afterScroll += [this](db::Dataset&) { showState(); };
}

void TfrmBankVoucher::buildHeader()
{
    QWidget* panel = headerPanel();
    const auto edit = [panel](const char* name, int maxLength) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    editJVNumber = edit("editJVNumber", 8);
    editGLPeriod = edit("editGLPeriod", 2);
    editGLPeriod->setMaximumWidth(40);
    editGLYear = edit("editGLYear", 0);
    editGLYear->setMaximumWidth(60);
    editTransDate = new ui::DateEdit(panel);
    editTransDate->setObjectName(QStringLiteral("editTransDate"));
    editTransDate->setMinimumWidth(120);
    editTransDate->lineEdit()->setToolTip(QStringLiteral("Tanggal Transaksi"));
    cboBank = new QComboBox(panel);
    cboBank->setObjectName(QStringLiteral("cboBank"));
    cboBank->setMaxVisibleItems(3);
    cboBank->setMinimumContentsLength(24);
    btnBank = new QToolButton(panel);
    btnBank->setObjectName(QStringLiteral("btnBank"));
    btnBank->setText(QStringLiteral("..."));
    connect(btnBank, &QToolButton::clicked, this, &TfrmBankVoucher::btnBankClick);
    editTransDescription = edit("editTransDescription", 60);
    editChequeAmount = edit("editChequeAmount", 0);
    editChequeAmount->setAlignment(Qt::AlignRight);
    // Reached by the mouse only, as the amount has always been.
    editChequeAmount->setFocusPolicy(Qt::ClickFocus);
    lblPosted = new QLabel(QStringLiteral("POSTED"), panel);
    lblPosted->setObjectName(QStringLiteral("lblPosted"));
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblPosted->hide();

    auto* grid = new QGridLayout(panel);
    const auto label = [panel](const char* text) { return new QLabel(QString::fromUtf8(text), panel); };
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    auto* bank = new QHBoxLayout;
    bank->addWidget(cboBank, 1);
    bank->addWidget(btnBank);
    grid->addWidget(label("No.:"), 0, 0);
    grid->addWidget(editJVNumber, 0, 1);
    grid->addWidget(lblPosted, 0, 2, Qt::AlignRight);
    grid->addWidget(label("Periode:"), 1, 0);
    grid->addLayout(period, 1, 1);
    grid->addWidget(label("Tanggal:"), 2, 0);
    grid->addWidget(editTransDate, 2, 1);
    grid->addWidget(label("Bank/Kas:"), 3, 0);
    grid->addLayout(bank, 3, 1, 1, 2);
    grid->addWidget(label("Deskripsi:"), 4, 0);
    grid->addWidget(editTransDescription, 4, 1, 1, 2);
    grid->addWidget(label("Jumlah:"), 5, 0);
    grid->addWidget(editChequeAmount, 5, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(6, 1);

    db::Query& h = header();
    h.declareField(QStringLiteral("GLYear")).setDisplayLabel(QStringLiteral("Year of Period")).setRequired(true);
    h.declareField(QStringLiteral("GLPeriod"))
        .setDisplayLabel(QStringLiteral("Period"))
        .setRange(1, 12)
        .setRequired(true);
    h.declareField(kind_.idField).setRequired(true);
    h.declareField(kind_.dateField).setDisplayFormat(QStringLiteral("dd mmm yy")).setRequired(true);
    h.declareField(QStringLiteral("Description")).setRequired(true);
    h.declareField(kind_.amountField).setDisplayFormat(AmountFormat).setEditFormat(QStringLiteral("0.00#"));

    bindEdit(editJVNumber, kind_.numberField);
    bindEdit(editGLPeriod, QStringLiteral("GLPeriod"));
    new core::TwoDigitYearBinder(editGLYear, h, QStringLiteral("GLYear"),
                                 QStringLiteral("Periode tidak sesuai...\rMasukkan 2 digit tahun"));
    setFieldControl(QStringLiteral("GLYear"), editGLYear);
    bindDate(editTransDate, kind_.dateField, QStringLiteral("Tanggal Transaksi"));
    bindCombo(cboBank, QStringLiteral("BankID"), core::dmLookUps().tblBank(), QStringLiteral("BankID"),
              QStringLiteral("BankName"));
    bindEdit(editTransDescription, QStringLiteral("Description"));
    bindEdit(editChequeAmount, kind_.amountField);
    setDuplicateFocus(editJVNumber);

    // The receipt is typed from its number down; the payment from its period, the number
    // after the date and the description before the bank.
    QWidget* date = editTransDate->lineEdit();
    if (kind_.numberFirst) {
        QWidget* order[] = {editJVNumber, editGLPeriod, editGLYear, date, cboBank, editTransDescription};
        for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    } else {
        QWidget* order[] = {editGLPeriod, editGLYear, date, editJVNumber, editTransDescription, cboBank};
        for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    }
}

void TfrmBankVoucher::newVoucher(db::Dataset& ds)
{
    // Taken at once, outside the voucher's own save: an abandoned voucher uses them up.
    const bank::VoucherIdentity taken = bank::VoucherCounter(ds.database(), kind_.counter).take();
    ds.setValue(kind_.idField, qint64(taken.id));
    ds.setValue(kind_.numberField, taken.number);
    ds.setValue(QStringLiteral("Posted"), false);
    core::CompanyRecord company;
    company.load(ds.database());
    const ledger::NewVoucherDefaults d = ledger::journalVoucherDefaults(
        company.number(QStringLiteral("DefaultPeriodYYYY")), company.number(QStringLiteral("DefaultPeriodPP")),
        db::Clock::instance().today());
    ds.setValue(kind_.dateField, d.TransDate);
    ds.setValue(QStringLiteral("GLPeriod"), d.GLPeriod);
    ds.setValue(QStringLiteral("GLYear"), d.GLYear);
}

QString TfrmBankVoucher::postedMessage() const { return kind_.postedMessage(); }

void TfrmBankVoucher::headerBeforePost()
{
    PeriodTest(ledger::checkCompanyPeriod(header().database(), int(header().asInt(QStringLiteral("GLYear"))),
                                          int(header().asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    // Money posted without a bank would sit on no account that any bank view shows.
    if (header().isNull(QStringLiteral("BankID"))) ui::refuseAt(cboBank, bank::noBankMessage());
}

void TfrmBankVoucher::documentWritten()
{
    // A voucher posted before this save gets no second line.
    if (isPosted()) return;
    try {
        bank::VoucherPosting(header().database(), kind_).post(header().asInt(kind_.idField));
    } catch (const ui::InputError& e) {
        ui::refuseAt(cboBank, e.text());
    }
}

void TfrmBankVoucher::afterSave(bool inserted)
{
    // The file now holds the voucher posted: show it so while the window stays.
    openRecord(header().value(kind_.idField));
    core::DocumentEditor::afterSave(inserted);
}

void TfrmBankVoucher::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    setWindowTitle(isNewDocument() ? kind_.newCaption()
                                   : kind_.name + QLatin1Char(' ') + h.asString(kind_.numberField));
    lblPosted->setVisible(isPosted());
}

void TfrmBankVoucher::btnBankClick()
{
    const QVariant id = header().isActive() ? header().value(QStringLiteral("BankID")) : QVariant();
    bank::openBanksAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
}

TfrmBankIn::TfrmBankIn(db::Database& db, QWidget* parent) : TfrmBankVoucher(db, bank::receiptKind(), parent) {}

TfrmBankOut::TfrmBankOut(db::Database& db, QWidget* parent) : TfrmBankVoucher(db, bank::paymentKind(), parent) {}
