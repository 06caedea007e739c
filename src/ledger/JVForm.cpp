/*
 * Edits one journal voucher, either a general journal or an opening balance voucher depending on
 * isBalance, as a header record in JV with its lines in JVDet. The form builds bound header
 * controls and a lines grid whose account columns are handled by AccountLineColumns, then listens
 * to both datasets: line events recompute and show the debit and credit totals, header events
 * refresh the title, the posted mark and the unpost button. A new voucher takes its ids and
 * numbers at once and gets its period and date from the company defaults. Before the header is
 * saved, the period is checked against the company record and the lines must balance, be within
 * the money limit and not be zero; the debit total is then stored as JVAmount. Unposting calls the
 * posting service and then reloads the voucher and its list.
 */
#include "ledger/JVForm.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "core/FelqUtils.h"
#include "core/TwoDigitYearBinder.h"
#include "ledger/AccountLineColumns.h"
#include "ledger/JVWriter.h"
#include "ledger/JVsCommands.h"
#include "ledger/JournalPosting.h"
#include "ledger/JournalTexts.h"
#include "ledger/PeriodTest.h"
#include "ledger/VoucherSums.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Diagnostics.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// subField(2) gives "SubAccount2ID".
QString subField(int list) { return QStringLiteral("SubAccount%1ID").arg(list); }

// The lines' debits or credits add up beyond the amount a voucher may carry.
QString totalsTooLarge() { return ledger::voucherOverflowMessage(); }

// The two kinds differ only in their form and list window names; both edit table JV keyed by JVID,
// and a duplicate number within the period is refused with the given message.
ui::EditorSettings editorSettings(bool isBalance)
{
    ui::EditorSettings s = ui::tableEditorSettings(isBalance ? QStringLiteral("frmJVBalance") : QStringLiteral("frmJV"),
                                                   QStringLiteral("JV"), QStringLiteral("JVID"),
                                                   isBalance ? QStringLiteral("frmJVBalances") : QStringLiteral("frmJVs"),
                                                   QStringLiteral("No Jurnal sudah ada pada periode ini"));
    s.messages.changed = QStringLiteral(
        "Tidak dapat menambah atau mengubah jurnal...\rData telah diubah atau dihapus sejak terakhir data ditampilkan.");
    s.messages.prefix = QStringLiteral("Tidak dapat menambah atau mengubah jurnal...");
    s.rowsShown = 10;
    return s;
}

}  // namespace

TfrmJV::TfrmJV(db::Database& db, bool isBalance, QWidget* parent)
    : core::DocumentEditor(db, editorSettings(isBalance), parent), isBalance_(isBalance)
{
    setWindowTitle(isBalance ? QStringLiteral("Saldo Awal") : QStringLiteral("Jurnal Umum"));
    // Loaded before anything is built, because newVoucher reads the default period from it and
    // showState reads the fiscal year.
    company_.load(db);

    buildHeader();
    buildLines();

    // Every new header record is filled by newVoucher before the user sees it.
    header().onNewRecord += [this](db::Dataset& ds) { newVoucher(ds); };
    // The form receives the dataset events below for both header and lines; the destructor removes
    // both registrations so the datasets stop calling back into a form that is being destroyed.
    header().addListener(this);
    lines()->addListener(this);

    // As wide as the lines' columns (scaled), with room for the scroll bar and the frame.
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    resize(scale.listClientWidth(scale.scaleColumns(linesGrid()), 16), height());
    // Shows the zero totals before any voucher is loaded.
    showTotals();
}

TfrmJV::~TfrmJV()
{
    header().removeListener(this);
    lines()->removeListener(this);
}

void TfrmJV::buildHeader()
{
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(headerPanel());
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    editJVNumber = edit("editJVNumber");
    editGLYear = edit("editGLYear");
    editGLPeriod = edit("editGLPeriod");
    // Two characters hold every period number of one or two digits.
    editGLPeriod->setMaxLength(2);
    editTransDescription = edit("editTransDescription");
    editTransDate = new ui::DateEdit(headerPanel());
    editTransDate->setObjectName(QStringLiteral("editTransDate"));
    editTransDate->setMinimumWidth(120);
    chkAutoReverse = new QCheckBox(QStringLiteral("dengan Jurnal Pembalik"), headerPanel());
    chkAutoReverse->setObjectName(QStringLiteral("chkAutoReverse"));
    chkAutoReverse->setToolTip(QStringLiteral("Buat JV pembalik di periode berikutnya"));
    lblPosted = new QLabel(QStringLiteral("POSTED"), headerPanel());
    lblPosted->setObjectName(QStringLiteral("lblPosted"));
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    btnUnpost = new QToolButton(headerPanel());
    btnUnpost->setObjectName(QStringLiteral("btnUnpost"));
    btnUnpost->setText(QStringLiteral("..."));
    btnUnpost->setToolTip(QStringLiteral("Batalkan posting"));
    connect(btnUnpost, &QToolButton::clicked, this, &TfrmJV::btnUnpostClick);
    lblTotals = new QLabel(this);
    lblTotals->setObjectName(QStringLiteral("lblTotals"));
    addBottomControl(lblTotals);

    auto* grid = new QGridLayout(headerPanel());
    grid->addWidget(new QLabel(QStringLiteral("No. JV"), headerPanel()), 0, 0);
    grid->addWidget(editJVNumber, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tahun"), headerPanel()), 0, 2);
    grid->addWidget(editGLYear, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Periode"), headerPanel()), 0, 4);
    grid->addWidget(editGLPeriod, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Tanggal"), headerPanel()), 1, 0);
    grid->addWidget(editTransDate, 1, 1);
    grid->addWidget(chkAutoReverse, 1, 2, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Keterangan"), headerPanel()), 2, 0);
    grid->addWidget(editTransDescription, 2, 1, 1, 5);
    grid->addWidget(lblPosted, 0, 6);
    grid->addWidget(btnUnpost, 0, 7);
    grid->setColumnStretch(1, 1);

    bindEdit(editJVNumber, QStringLiteral("JVNumber"));
    auto* year = new core::TwoDigitYearBinder(editGLYear, header(), QStringLiteral("GLYear"),
                                              QStringLiteral("Periode tidak sesuai...\rMasukkan 2 digit tahun"));
    Q_UNUSED(year);
    setFieldControl(QStringLiteral("GLYear"), editGLYear);
    bindEdit(editGLPeriod, QStringLiteral("GLPeriod"));
    bindDate(editTransDate, QStringLiteral("TransDate"), QStringLiteral("Tanggal Transaksi"));
    bindEdit(editTransDescription, QStringLiteral("TransDescription"));
    bindCheck(chkAutoReverse, QStringLiteral("AutoReverse"));
    // The duplicate-number refusal from the settings puts focus on the number edit.
    setDuplicateFocus(editJVNumber);
    setLastHeaderEdit(editTransDescription);

    // Keys go down the form: number, year, period, date, description, then the lines. The
    // reversing mark is set with the mouse, so that a description typed after the date never
    // ticks it.
    chkAutoReverse->setFocusPolicy(Qt::ClickFocus);
    // The date is linked through its inner line edit, which is the widget that takes keyboard
    // focus.
    QWidget* order[] = {editJVNumber, editGLYear, editGLPeriod, editTransDate->lineEdit(), editTransDescription, linesGrid()};
    // Links each widget to the next: six widgets, five setTabOrder calls.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    header().declareField(QStringLiteral("TransDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    header().declareField(QStringLiteral("JVAmount")).setDisplayFormat(ui::MoneyFormat);
    header()
        .declareField(QStringLiteral("TransDescription"))
        .setRequired(true)
        .setRequiredMessage(
            QStringLiteral("Data 'Keterangan' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan"));
    // The shown description of an AP or AR voucher carries the partner's name and number; the
    // stored value stays as typed.
    header().declareField(QStringLiteral("TransDescription")).onGetText = [this](const db::Record& r) {
        return describedText(r);
    };
}

void TfrmJV::buildLines()
{
    // The lines of the current voucher, ordered by Seq, with JVID as the link to the header and
    // Seq as the line number.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM JVDet"), QStringLiteral("WHERE JVID =:JVID"),
                             QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("JVID"), QStringLiteral("Seq"));
    // Shown in money format and edited with up to three decimals.
    l.declareField(QStringLiteral("GLAmount")).setDisplayFormat(ui::MoneyFormat).setEditFormat(QStringLiteral("0.00#"));

    accounts_ = new ledger::AccountLineColumns(l, this);
    // Runs before any account or sub-account picker opens on a line.
    accounts_->beforePick = [this] {
        // A posted voucher, or one of another source, says why it refuses before any picker
        // opens (the refused edit throws after telling the user).
        if (isPosted() || header().asString(QStringLiteral("Source")) != QLatin1String("GL")) {
            header().edit();
            throw db::Abort();
        }
    };

    // The amount comes first, followed by the account columns at 220 wide.
    linesModel()->addColumn(QStringLiteral("GLAmount"), QStringLiteral("Jumlah"), 90);
    accounts_->addColumns(*linesModel(), 220);
    linesModel()->attachView(linesGrid());
    accounts_->attach(linesGrid());
}

// ---------------------------------------------------------------------------------------
// New voucher

void TfrmJV::newVoucher(db::Dataset& ds)
{
    // A new voucher starts with zero totals, shown before any line is added.
    totalDebits_ = totalCredits_ = db::Money();
    showTotals();
    // Taken at once, outside the voucher's own save: a cancelled voucher uses its numbers up.
    const ledger::WrittenJV taken = ledger::takeJVNumbers(ds.database());
    ds.setValue(QStringLiteral("JVID"), qint64(taken.JVID));
    ds.setValue(QStringLiteral("JVNumber"), qint64(taken.JVNumber));
    // Every new voucher is an unposted, non-reversing "JV" of source "GL", the only source this
    // form lets the user edit.
    ds.setValue(QStringLiteral("AutoReverse"), false);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("Source"), QStringLiteral("GL"));
    ds.setValue(QStringLiteral("TransType"), QStringLiteral("JV"));
    const int year = company_.number(QStringLiteral("DefaultPeriodYYYY"));
    const int period = company_.number(QStringLiteral("DefaultPeriodPP"));
    const QDate today = db::Clock::instance().today();
    // The opening or journal defaults turn the company's default year and period and today's date
    // into the voucher's year, period and date; IsBalance is written only when those defaults set
    // it.
    const ledger::NewVoucherDefaults d = isBalance_ ? ledger::openingVoucherDefaults(year, period, today)
                                                    : ledger::journalVoucherDefaults(year, period, today);
    if (d.IsBalance) ds.setValue(QStringLiteral("IsBalance"), true);
    ds.setValue(QStringLiteral("GLYear"), d.GLYear);
    ds.setValue(QStringLiteral("GLPeriod"), d.GLPeriod);
    ds.setValue(QStringLiteral("TransDate"), d.TransDate);
}

// The copy becomes a new voucher with fresh ids, number, period and date from newVoucher; only the
// description, the reversing flag and the lines come from the copy.
void TfrmJV::openCopy(const ledger::VoucherCopy& copy)
{
    openNew();
    db::Query& h = header();
    h.setValue(QStringLiteral("TransDescription"), copy.TransDescription);
    h.setValue(QStringLiteral("AutoReverse"), copy.AutoReverse);
    db::Query& l = *lines();
    // An absent sub-account becomes a null value, not zero.
    const auto optional = [](const std::optional<int64_t>& id) { return id ? QVariant(qlonglong(*id)) : QVariant(); };
    for (const ledger::JVLine& line : copy.lines) {
        l.append();
        // A copied Seq is kept and NextDetailLineNo moves past it: copied Seqs 1, 2 and 5 leave it
        // at 6 or more, so a line added later takes no number in use. A Seq of zero or less is
        // left to the editor.
        if (line.Seq > 0) {
            l.setValue(QStringLiteral("Seq"), line.Seq);
            NextDetailLineNo = std::max(NextDetailLineNo, line.Seq + 1);
        }
        l.setValue(QStringLiteral("GLAccountID"), qlonglong(line.GLAccountID));
        l.setValue(subField(1), optional(line.SubAccount1ID));
        l.setValue(subField(2), optional(line.SubAccount2ID));
        l.setValue(subField(3), optional(line.SubAccount3ID));
        l.setValue(QStringLiteral("GLAmount"), line.GLAmount);
        l.post();
    }
    // Leaves the cursor on the first copied line.
    if (!l.isEmpty()) l.first();
}

// ---------------------------------------------------------------------------------------
// Rules of the header and the lines

QString TfrmJV::postedMessage() const
{
    return QStringLiteral(
        "Posting jurnal tidak dapat diubah...\r\rUntuk membuat perubahan posting jurnal harus dibatalkan "
        "menggunakan tombol sebelah kanan (tombol tidak tersedia untuk transaksi AP / AR, atau atau jurnal dari "
        "periode tahun sebelumnya).");
}

void TfrmJV::headerBeforeEdit()
{
    // Only vouchers of source "GL" may be edited here; for any other source the user is told why,
    // and Abort cancels the edit.
    if (header().asString(QStringLiteral("Source")) == QLatin1String("GL")) return;
    ui::showInformation(isBalance_ ? QStringLiteral("Jurna yang dibuat oleh Invoice Hutang atau Oiutang tidak bisa diubah.")
                                   : QStringLiteral("Jurna yang dibuat oleh Invoice Hutang atau Piutang tidak bisa diubah."),
                        this);
    throw db::Abort();
}

// The period test runs first, so a closed period is refused, at the period edit, before the lines
// are summed.
void TfrmJV::headerBeforePost()
{
    // The period test, on the company record as it stands now.
    PeriodTest(ledger::checkCompanyPeriod(header().database(), int(header().asInt(QStringLiteral("GLYear"))),
                                          int(header().asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);

    // The balance test, on the totals of the lines as they will be stored.
    try {
        recomputeTotals();
    } catch (const db::MoneyOverflow&) {
        // An overflow while summing is turned into a debit total just past the limit, so the next
        // test refuses with the over-limit message instead of the exception.
        totalDebits_ = db::Money::fromRaw(db::Money::LimitRaw + 1);
    }
    if (!totalDebits_.withinLimit() || !totalCredits_.withinLimit()) ui::refuseAt(linesGrid(), totalsTooLarge());
    // Credits are stored as negative amounts, so a balanced voucher sums to zero: debits 150.00
    // and credits -120.00 leave 30.00, which is shown in the refusal.
    const db::Money difference = totalDebits_ + totalCredits_;
    if (!difference.isZero())
        ui::refuseAt(linesGrid(), "Debit dan Kredit tidak seimbang " +
                                    ui::formatMoney(difference, QStringLiteral("#,###,##0.00#")));
    // A balanced voucher whose lines are all zero is refused too.
    if (totalDebits_.isZero()) ui::refuseAt(linesGrid(), QStringLiteral("Jumlah belum dimasukkan."));
    // The voucher's amount is its debit total.
    header().setValue(QStringLiteral("JVAmount"), totalDebits_);
}

// Every line must carry an account before it is stored.
void TfrmJV::lineBeforePost(db::Dataset& ds) { accounts_->requireAccount(ds); }

// Sums every row of the lines dataset: positive amounts into debits, zero and negative ones into
// credits. An inactive or missing lines dataset leaves both at zero; an overflow while adding
// propagates to the caller.
void TfrmJV::recomputeTotals()
{
    totalDebits_ = totalCredits_ = db::Money();
    const db::Query* l = lines();
    if (!l || !l->isActive()) return;
    for (int row = 0; row < l->recordCount(); ++row) {
        const db::Money amount = l->record(row).asMoney(QStringLiteral("GLAmount"));
        if (amount > db::Money()) totalDebits_ += amount;
        else totalCredits_ += amount;
    }
}

void TfrmJV::showTotals()
{
    lblTotals->setText(ledger::voucherTotalsText(totalDebits_, totalCredits_));
    // Clears the tooltip left by an earlier overflow message.
    lblTotals->setToolTip({});
}

void TfrmJV::linesChanged()
{
    try {
        recomputeTotals();
        showTotals();
    } catch (const db::MoneyOverflow&) {
        // Short, for the narrow totals line; the save says it in full.
        lblTotals->setText(QStringLiteral("Total melebihi batas"));
        lblTotals->setToolTip(totalsTooLarge());
    }
}

// For AP and AR vouchers with a partner id, adds " untuk ", the partner's name and its number read
// from the Vendor or Customer table; with no matching row, or any other source, the stored text is
// returned.
QString TfrmJV::describedText(const db::Record& r) const
{
    const QString stored = r.asString(QStringLiteral("TransDescription"));
    const QString source = r.asString(QStringLiteral("Source"));
    const bool vendor = source == QLatin1String("AP");
    if (!vendor && source != QLatin1String("AR")) return stored;
    const QString key = vendor ? QStringLiteral("VendorID") : QStringLiteral("CustomerID");
    if (r.isNull(key)) return stored;
    auto st = header().database().prepare(vendor ? "SELECT VendorName, VendorNo FROM Vendor WHERE VendorID = :id"
                                                 : "SELECT CustomerName, CustomerNo FROM Customer WHERE CustomerID = :id");
    st.bind(":id", static_cast<int64_t>(r.asInt(key)));
    if (!st.step()) return stored;
    return stored + QStringLiteral(" untuk ") + st.getText(0) + QStringLiteral(" (") + st.getText(1) +
           QStringLiteral(")");
}

// Returns at once with no active header row. A new voucher with no description yet is titled
// "Jurnal Baru"; any other shows "JV" and its number.
void TfrmJV::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    if (isNewDocument() && h.isNull(QStringLiteral("TransDescription")))
        setWindowTitle(QStringLiteral("Jurnal Baru"));
    else
        setWindowTitle(QStringLiteral("JV ") + h.asString(QStringLiteral("JVNumber")));
    const bool posted = isPosted();
    lblPosted->setVisible(posted);
    btnUnpost->setVisible(posted);
    // The unpost button works only for "GL" vouchers whose year is not before the company's fiscal
    // year; elsewhere it shows disabled beside the posted mark.
    btnUnpost->setEnabled(h.asString(QStringLiteral("Source")) == QLatin1String("GL") &&
                          h.asInt(QStringLiteral("GLYear")) >= company_.number(QStringLiteral("FiscalYear")));
}

// A dataset with a master is the lines dataset: its events recompute the totals, while the
// header's events refresh the title and the posted state.
void TfrmJV::datasetReset(db::Dataset& ds) { ds.master() ? linesChanged() : showState(); }
void TfrmJV::rowInserted(db::Dataset& ds, int) { if (ds.master()) linesChanged(); }
void TfrmJV::rowRemoved(db::Dataset& ds, int) { if (ds.master()) linesChanged(); }
void TfrmJV::rowChanged(db::Dataset& ds, int) { ds.master() ? linesChanged() : showState(); }
void TfrmJV::currentChanged(db::Dataset& ds) { if (!ds.master()) showState(); }
void TfrmJV::recordChanged(db::Dataset& ds, const db::Field*) { if (!ds.master()) showState(); }
void TfrmJV::stateChanged(db::Dataset& ds) { ds.master() ? linesChanged() : showState(); }

// ---------------------------------------------------------------------------------------
// Lines grid: keys and the pick dialogs

void TfrmJV::lineDeleteKey(int column) { accounts_->deleteKey(column); }

bool TfrmJV::lineKeyTyped(int column, QChar key) { return accounts_->keyTyped(column, key); }

bool TfrmJV::lineDoubleClick(int column) { return accounts_->doubleClick(column); }

bool TfrmJV::lineClicked(const QModelIndex& cell) { return accounts_->clicked(cell); }

// ---------------------------------------------------------------------------------------
// Unposting

void TfrmJV::btnUnpostClick()
{
    // An unposted voucher has nothing to undo, and the user must confirm.
    if (!isPosted()) return;
    if (!core::ConfirmDlg(QStringLiteral("Batalkan posting Jurnal ini?"), true)) return;
    const QVariant jvid = header().value(QStringLiteral("JVID"));
    // The UpdateNo read with the voucher goes to the service so it can tell if the record changed
    // since it was shown; a null UpdateNo is passed as no value.
    const QVariant readUpdateNo = header().value(QStringLiteral("UpdateNo"));
    try {
        ui::WaitCursor wait;
        ledger::JournalPosting(header().database())
            .unpost(db::variantToInt(jvid),
                    readUpdateNo.isNull() ? std::nullopt : std::optional<int64_t>(db::variantToInt(readUpdateNo)));
    } catch (const std::exception& e) {
        // Another user unposted, changed or deleted it since it was shown (the service says
        // which), or the file failed: nothing changed.
        ui::reportError(e, this);
    }
    // Whatever happened, the voucher is shown as it now stands, and so is the list.
    try {
        // Reloaded whether the unpost worked or not, so the form never shows a stale posted state.
        openRecord(jvid);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    try {
        // The list window named in the settings, if open, moves to this voucher; a failure there
        // is logged and does not reach the user.
        if (auto* list = qobject_cast<ui::ListWindow*>(ui::WindowRegistry::instance().find(settings().listWindow)))
            list->showRecord(jvid);
    } catch (...) {
        // Repositioning the list is a courtesy.
        ZUVO_LOG_SWALLOWED("repositioning the list after unposting");
    }
}
