/*
 * Builds the header shared by the bank voucher editors: line edits for number, period and year,
 * date, description and amount, bound to the fields the VoucherKind names, plus the bank combos a
 * kind adds. The constructor creates and binds the edits and hooks the header query, so a new row
 * is filled by newDocument and open, post and scroll each redraw the caption and the POSTED mark.
 * A kind calls addBankChoice for each bank, then layoutHeader once, because the layout places
 * widgets made by both.
 */
#include "bank/BankDocumentEditor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "bank/BanksForm.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/JVsCommands.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace bank {

namespace {

// Runs in the constructor's initializer list, before kind_ is bound, which is why it reads the
// kind it is passed; the kind's own messages then overwrite what tableEditorSettings put there.
ui::EditorSettings editorSettings(const VoucherKind& k)
{
    ui::EditorSettings s =
        ui::tableEditorSettings(k.instanceName, k.table, k.idField, k.listWindow, k.duplicateMessage());
    s.messages.changed = k.changedMessage();
    s.messages.prefix = k.failurePrefix();
    // A kind with lines shows a few of them under its header.
    if (!k.detailTable.isEmpty()) s.rowsShown = 6;
    return s;
}

// Two patterns split by ';': the second applies to negative amounts and wraps them in parentheses.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

}  // namespace

BankDocumentEditor::BankDocumentEditor(db::Database& db, const VoucherKind& kind, QWidget* parent)
    : core::DocumentEditor(db, editorSettings(kind), parent), kind_(kind)
{
    QWidget* panel = headerPanel();
    // Makes a named line edit on the header panel; a maxLength of 0 leaves QLineEdit's default
    // limit in place.
    const auto edit = [panel](const char* name, int maxLength) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    // Number capped at 8 characters, period at 2, description at 60; year and amount get no cap.
    editJVNumber = edit("editJVNumber", 8);
    editGLPeriod = edit("editGLPeriod", 2);
    editGLPeriod->setMaximumWidth(40);
    editGLYear = edit("editGLYear", 0);
    editGLYear->setMaximumWidth(60);
    editTransDate = new ui::DateEdit(panel);
    editTransDate->setObjectName(QStringLiteral("editTransDate"));
    editTransDate->setMinimumWidth(120);
    editTransDate->lineEdit()->setToolTip(QStringLiteral("Tanggal Transaksi"));
    editTransDescription = edit("editTransDescription", 60);
    editChequeAmount = edit("editChequeAmount", 0);
    editChequeAmount->setAlignment(Qt::AlignRight);
    lblPosted = new QLabel(QStringLiteral("POSTED"), panel);
    lblPosted->setObjectName(QStringLiteral("lblPosted"));
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblPosted->hide();

    db::Query& h = header();
    h.declareField(kind_.idField).setRequired(true);
    h.declareField(kind_.dateField).setDisplayFormat(QStringLiteral("dd mmm yy")).setRequired(true);
    h.declareField(QStringLiteral("Description")).setRequired(true);
    // The amount shows with thousands separators but is edited as a plain number, e.g. 1234.50.
    h.declareField(kind_.amountField).setDisplayFormat(AmountFormat).setEditFormat(QStringLiteral("0.00#"));

    bindEdit(editJVNumber, kind_.numberField);
    bindPeriod(editGLPeriod, editGLYear);
    bindDate(editTransDate, kind_.dateField, QStringLiteral("Tanggal Transaksi"));
    bindEdit(editTransDescription, QStringLiteral("Description"));
    bindEdit(editChequeAmount, kind_.amountField);
    setDuplicateFocus(editJVNumber);

    // Open, post and scroll all redraw, so caption and mark follow whichever header row is
    // current.
    h.onNewRecord += [this](db::Dataset& ds) { newDocument(ds); };
    h.afterOpen += [this](db::Dataset&) { showState(); };
    h.afterPost += [this](db::Dataset&) { showState(); };
    h.afterScroll += [this](db::Dataset&) { showState(); };
}

// Creates the combo and its button on the header panel without placing them; the returned
// BankChoice is what layoutHeader lays out and requireBankAccount refuses at. The combo lists
// tblBank by BankName and writes BankID into `field`.
BankDocumentEditor::BankChoice BankDocumentEditor::addBankChoice(const QString& caption, const char* comboName,
                                                                 const char* buttonName, const QString& field)
{
    QWidget* panel = headerPanel();
    auto* combo = new QComboBox(panel);
    combo->setObjectName(QString::fromLatin1(comboName));
    combo->setMaxVisibleItems(3);
    combo->setMinimumContentsLength(24);
    auto* button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setText(QStringLiteral("..."));
    connect(button, &QToolButton::clicked, this, [this, field] {
        // Read at click time, so the list opens at the bank the current document holds then; a
        // closed header or an empty field opens it with no bank.
        const QVariant id = header().isActive() ? header().value(field) : QVariant();
        openBanksAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });
    bindCombo(combo, field, core::dmLookUps().tblBank(), QStringLiteral("BankID"), QStringLiteral("BankName"));
    return {caption, combo, button};
}

// Column 0 holds captions, column 1 the edits; bank and description rows span into column 2, the
// only stretching column, so they widen with the window while short edits keep their size.
void BankDocumentEditor::layoutHeader(const std::vector<BankChoice>& banks, const std::vector<QWidget*>& tabOrder)
{
    QWidget* panel = headerPanel();
    auto* grid = new QGridLayout(panel);
    int row = 0;
    const auto addRow = [&](const QString& caption, QWidget* widget, QLayout* layout, int span) {
        grid->addWidget(new QLabel(caption, panel), row, 0);
        if (widget)
            grid->addWidget(widget, row, 1, 1, span);
        else
            grid->addLayout(layout, row, 1, 1, span);
        ++row;
    };
    grid->addWidget(lblPosted, 0, 2, Qt::AlignRight);
    addRow(QStringLiteral("No.:"), editJVNumber, nullptr, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    addRow(QStringLiteral("Periode:"), nullptr, period, 1);
    addRow(QStringLiteral("Tanggal:"), editTransDate, nullptr, 1);
    for (const BankChoice& b : banks) {
        auto* line = new QHBoxLayout;
        line->addWidget(b.combo, 1);
        line->addWidget(b.button);
        addRow(b.caption, nullptr, line, 2);
    }
    addRow(QStringLiteral("Deskripsi:"), editTransDescription, nullptr, 2);
    addRow(QStringLiteral("Jumlah:"), editChequeAmount, nullptr, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    // Without lines the header takes the window's room.
    if (!lines()) stretchHeader();
    // Chains each neighbouring pair; i + 1 < size avoids the unsigned wrap of size() - 1 on an
    // empty list.
    for (size_t i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

// Strips one trailing colon, e.g. "Bank/Kas:" becomes "Bank/Kas", for postingAccountOf's message;
// the account it returns is dropped, and an InputError's text goes to ui::refuseAt with the combo.
void BankDocumentEditor::requireBankAccount(const BankChoice& bank, const QString& field, bool refuseDeleted)
{
    QString caption = bank.caption;
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    try {
        postingAccountOf(header().database(), header().value(field), caption, refuseDeleted);
    } catch (const ui::InputError& e) {
        ui::refuseAt(bank.combo, e.text());
    }
}

// Runs on the header's new-record event: key and number from the kind's counter, Posted false,
// date and period from the company's defaults and today.
void BankDocumentEditor::newDocument(db::Dataset& ds)
{
    // Taken at once, outside the document's own save: an abandoned document uses them up.
    const VoucherIdentity taken = VoucherCounter(ds.database(), kind_.counter).take();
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

QString BankDocumentEditor::postedMessage() const { return kind_.postedMessage(); }

void BankDocumentEditor::headerBeforePost()
{
    // Checks the header's year and period against the company's periods; the outcome goes to
    // PeriodTest together with editGLPeriod.
    PeriodTest(ledger::checkCompanyPeriod(header().database(), int(header().asInt(QStringLiteral("GLYear"))),
                                          int(header().asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
}

void BankDocumentEditor::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    // A saved document of kind name X numbered 00012 gets the title "X 00012"; a new one gets the
    // kind's new caption.
    setWindowTitle(isNewDocument() ? kind_.newCaption()
                                   : kind_.name + QLatin1Char(' ') + h.asString(kind_.numberField));
    lblPosted->setVisible(isPosted());
}

}  // namespace bank
