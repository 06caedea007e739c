/*
 * Builds and runs the payment header shared by both payment kinds. The constructor creates the
 * controls and binds them to the editor's header query, layOut places them, and newPayment fills a
 * new record. The PaymentKind supplies the table, field and control names, the captions and
 * messages, and optional callbacks for the party list, the party pick and the line test. A party
 * change chooses a bank in the party's currency, proposes a reference number and re-reads the
 * party's invoices, and the editor forwards the keys and clicks it filters to keyOrClick.
 * setReconciled sets or clears the reconciled mark of a row in any table that has that column.
 */
#include "bank/PaymentHeader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "bank/BanksForm.h"
#include "core/DocumentEditor.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "platform/db/Clock.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickDialog.h"
#include "platform/ui/WindowParts.h"

namespace bank {

PaymentHeader::PaymentHeader(core::DocumentEditor& editor, PaymentKind kind)
    : QObject(&editor), editor_(editor), kind_(std::move(kind))
{
    QWidget* panel = editor.headerPanel();
    // The party and bank lookups are asked for before their combos are bound to them below.
    core::dmLookUps().lookup(kind_.partnerLookup);
    core::dmLookUps().tblBank();
    editPartnerNo = ui::named(new QLineEdit(panel), kind_.partnerEdit);
    editPartnerNo->setMaxLength(10);
    editPartnerNo->setMaximumWidth(110);
    cboPartner = ui::named(new QComboBox(panel), kind_.partnerCombo);
    cboPartner->setMinimumContentsLength(24);
    btnPartner = ui::named(new QToolButton(panel), kind_.partnerButton);
    btnPartner->setText(QStringLiteral("..."));
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    editChequeNo = ui::named(new QLineEdit(panel), "editChequeNo");
    editChequeNo->setMaxLength(8);
    cboBank = ui::named(new QComboBox(panel), "cboBank");
    cboBank->setMaxVisibleItems(3);
    btnBank = ui::named(new QToolButton(panel), "btnBank");
    btnBank->setText(QStringLiteral("..."));
    editDate = ui::named(new ui::DateEdit(panel), kind_.dateEdit);
    editor.addPeriodEdits(editGLPeriod, editGLYear);
    editChequeAmount = ui::named(new QLineEdit(panel), "editChequeAmount");
    // The amount is display only: showAmount writes it, and it is never edited or focused.
    editChequeAmount->setReadOnly(true);
    editChequeAmount->setFocusPolicy(Qt::NoFocus);
    editChequeAmount->setAlignment(Qt::AlignRight);
    editChequeAmount->setStyleSheet(QStringLiteral("background: #d4d0c8;"));
    lblPosted = editor.addPostedMark();
    lblReconciled = ui::named(new QLabel(QStringLiteral("Reconciled"), panel), "lblReconciled");
    lblReconciled->setStyleSheet(QStringLiteral("color: purple; font-weight: bold;"));
    // Hidden until showState finds the payment reconciled.
    lblReconciled->hide();

    db::Query& h = editor.header();
    h.declareField(kind_.dateField).setDisplayFormat(QStringLiteral("dd mmm yy"));
    h.declareField(QStringLiteral("ChequeAmount")).setDisplayFormat(ui::MoneyFormat);
    editor.bindCombo(cboPartner, kind_.partnerKey, core::dmLookUps().lookup(kind_.partnerLookup), kind_.partnerKey,
                     kind_.partnerName);
    editor.setFieldControl(kind_.partnerKey, editPartnerNo);
    editor.bindEdit(editChequeNo, QStringLiteral("ChequeNo"));
    editor.bindCombo(cboBank, QStringLiteral("BankID"), core::dmLookUps().tblBank(), QStringLiteral("BankID"),
                     QStringLiteral("BankName"));
    editor.bindDate(editDate, kind_.dateField, kind_.dateCaption);
    editor.bindPeriod(editGLPeriod, editGLYear, kind_.yearMessage);
    editor.setDuplicateFocus(editChequeNo);
    editor.setLastHeaderEdit(editGLYear);

    // Lines of one partner's invoices must not stay on a payment of another.
    db::Field& partner = h.declareField(kind_.partnerKey);
    // A value equal to the current party passes, so setting the same party again is never refused;
    // a different party is refused only when the kind has a line test and that test returns true.
    partner.onValidate += [this](db::Field&, const QVariant& value) {
        if (value != editor_.header().value(kind_.partnerKey) && kind_.hasLines && kind_.hasLines())
            throw ui::InputError(kind_.partnerLocked, editPartnerNo);
    };
    partner.onChange += [this](db::Field&) { partnerChanged(); };
    // Every read of the header re-reads the invoices for the party of its current row.
    h.afterOpen += [this](db::Dataset&) { openInvoices(); };

    connect(btnPartner, &QToolButton::clicked, this, [this] {
        // With the header closed or no party chosen, the party list opens without a position.
        const QVariant id = editor_.header().isActive() ? editor_.header().value(kind_.partnerKey) : QVariant();
        if (kind_.openPartners) kind_.openPartners(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });
    connect(btnBank, &QToolButton::clicked, this, [this] {
        const QVariant id = editor_.header().isActive() ? editor_.header().value(QStringLiteral("BankID")) : QVariant();
        openBanksAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });
    // The editor hands their keys and clicks to keyOrClick() once it holds this header.
    for (QWidget* w : {static_cast<QWidget*>(editPartnerNo), static_cast<QWidget*>(cboBank)})
        w->installEventFilter(&editor);
}

int PaymentHeader::layOut(QWidget* underAddress)
{
    QWidget* panel = editor_.headerPanel();
    grid_ = new QGridLayout(panel);
    int row = 0;
    const auto caption = [panel](const QString& text) { return new QLabel(text, panel); };
    auto* partnerLine = new QHBoxLayout;
    partnerLine->addWidget(editPartnerNo);
    partnerLine->addWidget(cboPartner, 1);
    partnerLine->addWidget(btnPartner);
    grid_->addWidget(caption(kind_.partnerCaption), row, 0);
    grid_->addLayout(partnerLine, row, 1, 1, 3);
    // lblPosted and lblReconciled sit at the right of the first two rows, beside the party and the
    // address.
    grid_->addWidget(lblPosted, row++, 4, Qt::AlignRight);
    grid_->addWidget(txtAddress, row, 1, 1, 3);
    grid_->addWidget(lblReconciled, row++, 4, Qt::AlignRight);
    // An extra control from the editor, when given, takes a row of its own under the address and
    // moves every later row down by one.
    if (underAddress) grid_->addWidget(underAddress, row++, 1, 1, 3);
    auto* bankLine = new QHBoxLayout;
    bankLine->addWidget(cboBank, 1);
    bankLine->addWidget(btnBank);
    grid_->addWidget(caption(QStringLiteral("No. Ref:")), row, 0);
    grid_->addWidget(editChequeNo, row, 1);
    grid_->addWidget(caption(QStringLiteral("Tanggal:")), row, 2);
    grid_->addWidget(editDate, row++, 3);
    grid_->addWidget(caption(kind_.bankCaption), row, 0);
    grid_->addLayout(bankLine, row, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    grid_->addWidget(caption(QStringLiteral("Periode:")), row, 2);
    grid_->addLayout(period, row++, 3);
    grid_->addWidget(caption(QStringLiteral("Jumlah:")), row, 0);
    grid_->addWidget(editChequeAmount, row, 1);
    grid_->setColumnStretch(1, 1);
    grid_->setColumnStretch(3, 1);
    // Returns the amount row's index, not one past it: without underAddress the rows run from 0 to
    // 4 and 4 is returned, with it 5, so the caller can place more controls on that row.
    return row;
}

void PaymentHeader::newPayment(db::Dataset& ds)
{
    // Taken at once in a short transaction of its own: an abandoned payment uses it up. There
    // is no restart rule: a fresh counter gives the first payment 0.
    const int64_t id =
        db::takeCounter(ds.database(), kind_.counterTable, kind_.counterColumn, [](int64_t v) { return v; });
    // The counter value becomes the document key unchanged and, encoded, the default reference
    // number.
    ds.setValue(kind_.idField, qint64(id));
    const QDate today = db::Clock::instance().today();
    ds.setValue(kind_.dateField, today);
    ds.setValue(QStringLiteral("Reconciled"), false);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("ChequeNo"), core::EncodeCounter(int(id)));
    const core::CompanyRecord& company = core::Session::current().company();
    const int pp = company.number(QStringLiteral("DefaultPeriodPP"));
    const int yyyy = company.number(QStringLiteral("DefaultPeriodYYYY"));
    // A company period of 0 or less falls back to today's: with DefaultPeriodPP 0 and today in
    // month 7, GLPeriod becomes 7; the year works the same way.
    ds.setValue(QStringLiteral("GLPeriod"), pp > 0 ? pp : today.month());
    ds.setValue(QStringLiteral("GLYear"), yyyy > 0 ? yyyy : today.year());
}

void PaymentHeader::openInvoices()
{
    // Nothing is read before the editor has handed the query over with setInvoices.
    if (!invoices_) return;
    const db::Query& h = editor_.header();
    // With no current header row the parameter is cleared, so it is not left at an earlier party.
    invoices_->setParam(kind_.partnerKey, h.currentRow() >= 0 ? h.value(kind_.partnerKey) : QVariant());
    invoices_->refresh();
}

QVariant PaymentHeader::partnerValue(const QVariant& partnerId, const char* column) const
{
    // No party gives a null result without running a query.
    if (partnerId.isNull()) return {};
    // The table and key are this program's own names, never typed.
    db::Statement st(editor_.header().database(), std::string("SELECT ") + column + " FROM " +
                                                      kind_.partnerTable.toStdString() + " WHERE " +
                                                      kind_.partnerKey.toStdString() + " = :id");
    st.bind(":id", partnerId);
    // Only the first row is read, and an unknown key gives null.
    return st.step() ? st.getValue(0) : QVariant();
}

QVariant PaymentHeader::bankCurrency(const QVariant& bankId) const
{
    if (bankId.isNull()) return {};
    db::Statement st(editor_.header().database(), "SELECT CurrencyID FROM Bank WHERE BankID = :id");
    st.bind(":id", bankId);
    return st.step() ? st.getValue(0) : QVariant();
}

bool PaymentHeader::currenciesMatch() const
{
    const db::Query& h = editor_.header();
    return bankCurrency(h.value(QStringLiteral("BankID"))) == partnerValue(h.value(kind_.partnerKey), "CurrencyID");
}

void PaymentHeader::partnerChanged()
{
    db::Query& h = editor_.header();
    const QVariant partner = h.value(kind_.partnerKey);
    if (!partner.isNull()) {
        const QVariant currency = partnerValue(partner, "CurrencyID");
        // A bank in the partner's currency: the chosen one when it is, else the first live one.
        if (h.isNull(QStringLiteral("BankID")) || bankCurrency(h.value(QStringLiteral("BankID"))) != currency) {
            db::Statement first(h.database(),
                                "SELECT BankID FROM Bank WHERE CurrencyID = :c AND DeletedAt IS NULL\n"
                                "ORDER BY BankName");
            first.bind(":c", currency);
            if (first.step()) h.setValue(QStringLiteral("BankID"), first.getValue(0));
        }
        // The reference is proposed again on every change to a non-null party, from the party's
        // number and the document key, replacing whatever was entered before.
        h.setValue(QStringLiteral("ChequeNo"),
                   core::proposedChequeNo(partnerValue(partner, kind_.partnerNumber.toLatin1().constData()).toString(),
                                          h.asInt(kind_.idField)));
    }
    // These two calls also run when the party is cleared, so the invoices are re-read with a null
    // key and the party number is blanked.
    openInvoices();
    showPartnerNo();
}

void PaymentHeader::showAmount(db::Money amount)
{
    editChequeAmount->setText(ui::formatMoney(amount, ui::MoneyFormat));
}

void PaymentHeader::showState()
{
    db::Query& h = editor_.header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const bool posted = editor_.isPosted();
    lblPosted->setVisible(posted);
    // A null Reconciled counts as not reconciled.
    lblReconciled->setVisible(!h.isNull(QStringLiteral("Reconciled")) && h.asBool(QStringLiteral("Reconciled")));
    editPartnerNo->setReadOnly(posted);
    // The number is not rewritten while the user is typing in its edit.
    if (!editPartnerNo->hasFocus()) showPartnerNo();
    const QVariant partner = h.value(kind_.partnerKey);
    const db::Query& partners = core::dmLookUps().lookup(kind_.partnerLookup);
    // The party's address is read from the lookup with its line breaks joined by ", " to fit on
    // one label; with no party chosen or the lookup closed the address is empty.
    txtAddress->setText(!partner.isNull() && partners.isActive()
                            ? partners.lookup(kind_.partnerKey, partner, QStringLiteral("Address"))
                                  .toString()
                                  .replace(QLatin1Char('\n'), QStringLiteral(", "))
                            : QString());
    txtAddress->setVisible(!partner.isNull());
}

void PaymentHeader::showPartnerNo()
{
    const db::Query& h = editor_.header();
    const QVariant partner = h.isActive() && h.currentRow() >= 0 ? h.value(kind_.partnerKey) : QVariant();
    editPartnerNo->setText(partnerValue(partner, kind_.partnerNumber.toLatin1().constData()).toString());
}

void PaymentHeader::pickPartner(QChar key)
{
    db::Query& h = editor_.header();
    try {
        // Without a current row, on a posted payment, or when the kind has no pick, nothing opens,
        // and this return also skips showPartnerNo.
        if (!h.isActive() || h.currentRow() < 0 || editor_.isPosted() || !kind_.pickPartner) return;
        // 0 stands for no party as the pick's current key.
        const qint64 current = h.isNull(kind_.partnerKey) ? 0 : h.asInt(kind_.partnerKey);
        // A cancelled pick returns no key and leaves the header untouched; only a chosen key puts
        // the header in edit.
        if (const std::optional<qint64> id = kind_.pickPartner(editPartnerNo, current, key)) {
            h.edit();
            h.setValue(kind_.partnerKey, *id);
        }
        showPartnerNo();
    } catch (const std::exception& e) {
        // On a refusal the edit shows the stored party's number again before the error is
        // reported.
        showPartnerNo();
        ui::reportError(e, &editor_);
    }
}

void PaymentHeader::clearHeaderValue(const char* field)
{
    try {
        editor_.header().edit();
        // Any refusal is reported rather than passed on, and the edit shows the stored party's
        // number again.
        editor_.header().clearValue(QString::fromLatin1(field));
    } catch (const std::exception& e) {
        showPartnerNo();
        ui::reportError(e, &editor_);
    }
}

bool PaymentHeader::keyOrClick(QObject* watched, QEvent* event)
{
    // On a posted payment every event passes through, so Delete, typing and clicks get no special
    // handling.
    if (editor_.isPosted()) return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key counts as printable when it has text whose first character prints; keys without
        // text, such as arrows, fall through.
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (watched == cboBank && key->key() == Qt::Key_Delete) {
            clearHeaderValue("BankID");
            return true;
        }
        if (watched == editPartnerNo) {
            if (key->key() == Qt::Key_Delete) {
                clearHeaderValue(kind_.partnerKey.toLatin1().constData());
                return true;
            }
            // Keys pressed with Ctrl are left alone; any other printable key starts the pick with
            // that character.
            if (printable && !(key->modifiers() & Qt::ControlModifier)) {
                const ui::PickDialog::TypedAhead typing(*key);   // the keys typed behind it follow
                pickPartner(key->text().at(0));
                return true;
            }
        }
    } else if (watched == editPartnerNo && event->type() == QEvent::MouseButtonRelease) {
        pickPartner();
        return true;
    }
    // Events not handled here go on to the editor's own handling.
    return false;
}

void PaymentHeader::pickInvoice(QTableView* grid, const QList<QPair<qint64, QString>>& offered,
                                const std::function<void(qint64)>& choose)
{
    if (editor_.isPosted()) return;
    QMenu menu(&editor_);
    // Each action shows the invoice's number and carries its key as data.
    for (const auto& [id, number] : offered) menu.addAction(number)->setData(id);
    // With nothing offered, no menu appears.
    if (menu.isEmpty()) return;
    const QRect cell = grid->visualRect(grid->currentIndex());
    // The menu opens under the current cell's bottom-left corner; dismissing it returns null and
    // nothing is chosen.
    QAction* chosen = menu.exec(grid->viewport()->mapToGlobal(cell.bottomLeft()));
    if (!chosen) return;
    try {
        // A refused choice (the chooser throws ui::InputError) is reported here and not passed on.
        choose(chosen->data().toLongLong());
    } catch (const std::exception& e) {
        ui::reportError(e, &editor_);
    }
}

bool setReconciled(db::Database& db, const char* table, const char* keyColumn, qint64 id, bool reconciled)
{
    // Only a row whose mark differs is updated, and its UpdateNo is raised by one, with a null
    // counted as 0.
    db::Statement st(db, std::string("UPDATE ") + table +
                             " SET Reconciled = :new, UpdateNo = COALESCE(UpdateNo,0) + 1\nWHERE " + keyColumn +
                             " = :id AND COALESCE(Reconciled, 0) <> :new");
    st.bind(":new", reconciled).bind(":id", int64_t(id));
    // True only when a row changed: setting true on a row that is already reconciled updates
    // nothing and gives false, as does an unknown key.
    return st.exec() > 0;
}

}  // namespace bank
