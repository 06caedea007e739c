/*
 * Tests the bank reconciliation window through the main menu and the bank list. Its grid lists a
 * bank account's lines with a pick column, and ticking toggles a line by click or by key. The
 * balance label gives the balance, what is outstanding, and the ending balance. Reconcile and
 * Unreconcile change which lines are listed. "&Sumber" and "&Jurnal" open what a line came from,
 * either through the openers in core::moduleLinks or the JV window. Lines come from the fixture's
 * addRecLine, and storedFlags reads back what a tick stored. moduleLinks is shared by every test,
 * so TearDown puts it back.
 */
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>

#include "ReconciliationFixture.h"
#include "bank/BankRecForm.h"
#include "bank/BanksForm.h"
#include "core/MainMenu.h"
#include "core/ModuleLinks.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "ledger/JVForm.h"
#include "ledger/JVWriter.h"
#include "platform/ui/WindowRegistry.h"

using namespace bank_test;

namespace {

class BankRecFormTest : public ReconciliationFixture {
protected:
    void SetUp() override
    {
        ReconciliationFixture::SetUp();
        bank::registerBanksWindow();
        bank::registerBankRecWindow();
        addBank(1, "Kas", 1, 1);
        addBank(2, "BCA", 1, 2);
        addBank(3, "Dollar", 2, 0);  // no ledger account
        setDefaultCurrency(1);
    }
    // moduleLinks returns a shared object. Resetting it stops the recording openers of
    // BankRecSourceTest, or an opener plugged in by a test, from carrying into later tests.
    void TearDown() override
    {
        core::moduleLinks() = core::ModuleLinks();
        ReconciliationFixture::TearDown();
    }

    // What the main menu's "Rekonsil Bank" does.
    TfrmBankRec* openFromMenu()
    {
        // Rights are checked on the current session, as in the book's test. This lets a test
        // refuse the JV window by user.
        core::ModuleOpener opener([](const QString& right, const QString& title) {
            return core::SecurityCheck(core::Session::current(), right, title);
        });
        return dynamic_cast<TfrmBankRec*>(opener.open(*core::moduleEntry("mnuBankRecClick")));
    }
    TfrmBanks& bankList()
    {
        auto* w = ui::WindowRegistry::instance().findOrCreate<TfrmBanks>(QStringLiteral("frmBanks"));
        w->show();
        return *w;
    }
    // Reads the model's display text, so the values compared are what the grid shows.
    static QString cell(const TfrmBankRec& w, int row, int column)
    {
        return w.DBGrid1->model()->index(row, column).data().toString();
    }
    static QStringList titles(const TfrmBankRec& w)
    {
        QStringList out;
        for (int c = 0; c < w.DBGrid1->model()->columnCount(); ++c)
            out << w.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    }
    // Clicks the cell's centre on the viewport, so ticking goes through the grid's mouse handling
    // as a user's click would.
    static void clickCell(TfrmBankRec& w, int row, int column)
    {
        const QRect r = w.DBGrid1->visualRect(w.DBGrid1->model()->index(row, column));
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Makes the cell current first, so the key acts on that row and column.
    static void keyOn(TfrmBankRec& w, int row, int column, Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        w.DBGrid1->setCurrentIndex(w.DBGrid1->model()->index(row, column));
        QTest::keyClick(w.DBGrid1, key, mods);
    }
    void workedExample()
    {
        // With these totals the label reads Saldo 1,150.00, which is 1000 + 200 − 50.
        addTotals(2, 2024, 1000, {200, -50});
        addRecLine({.source = "AP", .type = "Chq", .amount = 30, .description = "AP Cheque 0000004711"});
        // Outstanding sums the unticked lines: 30 + (−10) = 20.00. Saldo Akhir is 1,150.00 − 20.00
        // = 1,130.00.
        addRecLine({.date = QDate(2024, 3, 2), .source = "AR", .type = "Pmt", .amount = -10, .description = "Setoran"});
    }
};

TEST_F(BankRecFormTest, TheMenuOpensTheDefaultBankWithTheWorkedExample)
{
    workedExample();
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->BankID(), 2);  // BCA comes before Kas
    EXPECT_EQ(titles(*w),
              (QStringList{"Pilih", "Tanggal", "Periode", "Sumber", "Bayar/Deposit", "Deskripsi", "Jumlah"}));
    ASSERT_EQ(w->DBGrid1->model()->rowCount(), 2);
    QStringList first;
    for (int c = 0; c < 7; ++c) first << cell(*w, 0, c);
    // Source and type are joined as "AP Chq". The pay/deposit column shows the cheque number taken
    // from the description.
    EXPECT_EQ(first, (QStringList{"", "01 Mar 24", "3/2024", "AP Chq", "0000004711", "AP Cheque 0000004711", "30.00"}));
    EXPECT_EQ(cell(*w, 1, 4), "Deposit");
    EXPECT_EQ(w->lblBalance->text(), "Saldo: 1,150.00       Outstanding: 20.00       Saldo Akhir: 1,130.00");

    clickCell(*w, 0, 0);
    EXPECT_EQ(cell(*w, 0, 0), "Ya");
    // Once the 30.00 line is ticked, only −10.00 is outstanding, and the ending balance becomes
    // 1,150.00 − (−10.00) = 1,160.00.
    EXPECT_EQ(w->lblBalance->text(), "Saldo: 1,150.00       Outstanding: (10.00)       Saldo Akhir: 1,160.00");
    // The tick is stored in the database at once, not only shown in the grid.
    EXPECT_EQ(storedFlags(w->reconciliation().lines()[0].glHistId), std::make_pair(false, true));
}

struct KeyCase {
    const char* name;
    bool tickedBefore;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int column;
    bool tickedAfter;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BankRecKeyTest : public BankRecFormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(BankRecKeyTest, KeysInThePickColumn)
{
    const KeyCase c = GetParam();
    addRecLine({.amount = 5, .ticked = c.tickedBefore});
    addRecLine({.amount = 6});
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    keyOn(*w, 0, c.column, c.key, c.mods);
    EXPECT_EQ(w->reconciliation().lines()[0].ticked, c.tickedAfter);
    EXPECT_EQ(storedFlags(w->reconciliation().lines()[0].glHistId).second, c.tickedAfter);
    EXPECT_EQ(cell(*w, 0, 0), c.tickedAfter ? "Ya" : "");
}

// In the pick column, Y (with or without Shift) ticks and N unticks, leaving a line already in
// that state as it was. Y in another column, or any other key, changes nothing.
INSTANTIATE_TEST_SUITE_P(Keys, BankRecKeyTest,
                         ::testing::Values(KeyCase{"YOnTicked", true, Qt::Key_Y, {}, 0, true},
                                           KeyCase{"NOnUnticked", false, Qt::Key_N, {}, 0, false},
                                           KeyCase{"ShiftYOnUnticked", false, Qt::Key_Y, Qt::ShiftModifier, 0, true},
                                           KeyCase{"NOnTicked", true, Qt::Key_N, {}, 0, false},
                                           KeyCase{"YInAnotherColumn", false, Qt::Key_Y, {}, 3, false},
                                           KeyCase{"OtherKey", false, Qt::Key_X, {}, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc closes the reconciliation as its "Tutup" does.
TEST_F(BankRecFormTest, EscClosesTheWindow)
{
    workedExample();
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The key goes to the grid, yet it closes the whole window.
    QTest::keyClick(w->DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(BankRecFormTest, ClicksOnTheTitlesOrTheIndicatorDoNotToggleAndEnterMovesOn)
{
    addRecLine({.amount = 5});
    addRecLine({.amount = 6});
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    QHeaderView* titlesRow = w->DBGrid1->horizontalHeader();
    // The click lands on the title of the pick column, 5 pixels into its section.
    QTest::mouseClick(titlesRow->viewport(), Qt::LeftButton, {}, QPoint(titlesRow->sectionPosition(0) + 5, 5));
    QHeaderView* indicator = w->DBGrid1->verticalHeader();
    // The click lands on the first row's indicator.
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, QPoint(3, indicator->sectionPosition(0) + 3));
    clickCell(*w, 0, 3);  // another column
    EXPECT_FALSE(w->reconciliation().lines()[0].ticked);
    // Enter moves to the next row's pick column, not along the row.
    keyOn(*w, 0, 3, Qt::Key_Return);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(w->DBGrid1->currentIndex().column(), 0);
}

TEST_F(BankRecFormTest, ReconcileAndUnreconcileFromTheWindow)
{
    workedExample();
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    // With nothing ticked, Reconcile leaves both lines listed.
    w->btnReconcile->click();  // nothing ticked: only a re-read
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 2);

    w->btnSelectAll->click();
    EXPECT_EQ(cell(*w, 1, 0), "Ya");
    // With every line ticked nothing is outstanding, and the ending balance equals the balance.
    EXPECT_EQ(w->lblBalance->text(), "Saldo: 1,150.00       Outstanding: 0.00       Saldo Akhir: 1,150.00");
    w->btnUnselectAll->click();
    EXPECT_EQ(cell(*w, 0, 0), "");
    clickCell(*w, 1, 0);
    // Only the −10.00 line is ticked, so reconciling removes it and one line remains.
    w->btnReconcile->click();
    ASSERT_EQ(w->DBGrid1->model()->rowCount(), 1);
    w->mnuRefresh->trigger();
    // A refresh re-reads the stored state, and the reconciled line stays out.
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);

    // The prompter answers No first, so the question is asked and nothing is undone.
    prompter.answers = {services::mrNo};
    w->mnuUnreconcile->trigger();
    EXPECT_EQ(prompter.lastText(), "Unreconcile all previously reconciled transactions for this bank account?");
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 1);
    prompter.answers = {services::mrYes};
    w->mnuUnreconcile->trigger();
    // Answering Yes brings the reconciled line back, still ticked.
    ASSERT_EQ(w->DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(cell(*w, 1, 0), "Ya");
}

TEST_F(BankRecFormTest, TheBankListOpensItsSelectedBankAndTicksShowInASecondWindowAfterARefresh)
{
    addRecLine({.account = 1, .amount = 7, .description = "Kas kecil"});
    TfrmBanks& list = bankList();
    ASSERT_TRUE(list.mnuBankRec->isEnabled());
    ASSERT_TRUE(list.query().locate("BankID", 1));
    list.mnuBankRecClick();
    auto* w = ui::WindowRegistry::instance().find<TfrmBankRec>("frmBankRec");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->BankID(), 1);
    ASSERT_EQ(w->DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(cell(*w, 0, 5), "Kas kecil");

    // Another user ticks the line; a refresh shows it.
    auto other = db::Database::open(db().path());
    other->exec("UPDATE GLHist SET Reconciling = 1");
    w->mnuRefresh->trigger();
    EXPECT_EQ(cell(*w, 0, 0), "Ya");

    // A bank without a ledger account lists nothing and shows zero amounts; no bank, nothing.
    const int dollar = w->cboBank->findText("Dollar");
    w->cboBank->setCurrentIndex(dollar);
    emit w->cboBank->activated(dollar);
    // The dollar bank has account 0, so there are no lines and the amounts read zero.
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(w->lblBalance->text(), "Saldo: 0.00       Outstanding: 0.00       Saldo Akhir: 0.00");
    setDefaultCurrency(0);
    openFromMenu();
    EXPECT_EQ(w->BankID(), 0);
    // With no default bank the label is blank, not zeros.
    EXPECT_EQ(w->lblBalance->text(), "");

    // Freed when closed.
    w->close();
    // Runs the pending deferred deletes, so the closed window is destroyed and drops out of the
    // registry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui::WindowRegistry::instance().find("frmBankRec"), nullptr);
}

TEST_F(BankRecFormTest, ARefusedTickShowsTheEnginesMessageAndTheStoredState)
{
    workedExample();
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    // The trigger is created after the window has loaded. Only the tick's update is refused, and
    // the engine's text "ditolak" becomes the message.
    testing_support::runScript(db(), 
        "CREATE TRIGGER NoTicks BEFORE UPDATE OF Reconciling ON GLHist BEGIN SELECT RAISE(ABORT, 'ditolak'); END");
    clickCell(*w, 0, 0);
    EXPECT_TRUE(prompter.lastText().contains("ditolak"));
    // The cell and the label go back to the stored, unticked state: the label keeps the worked
    // example's figures.
    EXPECT_EQ(cell(*w, 0, 0), "");
    EXPECT_EQ(w->lblBalance->text(), "Saldo: 1,150.00       Outstanding: 20.00       Saldo Akhir: 1,130.00");
}

// ---- "&Sumber" and "&Jurnal"

struct SourceCase {
    const char* name;
    const char* source;
    const char* type;
    bool byJournal;      // the command used: "&Jurnal", else "&Sumber"
    bool ownVoucher;     // the line carries the key of the voucher that wrote it
    const char* opened;  // what opens: "JV", an opener's name, or ""
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class BankRecSourceTest : public BankRecFormTest, public ::testing::WithParamInterface<SourceCase> {
protected:
    void SetUp() override
    {
        BankRecFormTest::SetUp();
        // Each opener logs "name key" in openedBy, so a test can see which opener ran and with
        // which key.
        auto record = [this](const char* name) {
            return [this, name](qint64 key) { openedBy << QStringLiteral("%1 %2").arg(name).arg(key); };
        };
        core::moduleLinks().openAPInvoice = record("APInvoice");
        core::moduleLinks().openAPCheque = record("APCheque");
        core::moduleLinks().openARInvoice = record("ARInvoice");
        core::moduleLinks().openARPayment = record("ARPayment");
    }
    // A journal voucher of `source`, 40.00 each side.
    ledger::WrittenJV writeVoucher(const char* source)
    {
        ledger::JVDocument jv;
        jv.GLYear = 2024;
        jv.GLPeriod = 3;
        jv.Source = QString::fromLatin1(source);
        jv.TransType = QStringLiteral("JV");
        jv.TransDate = QDate(2024, 3, 1);
        jv.TransDescription = QStringLiteral("Jurnal");
        jv.lines = {{2, {}, {}, {}, money(40), 0}, {1, {}, {}, {}, money(-40), 0}};
        // The voucher's amount is set to 40.00 after it is written. The JV window then shows its
        // totals as 40.00 and (40.00).
        const ledger::WrittenJV written = ledger::JVWriter(db()).write(jv);
        db().prepare("UPDATE JV SET JVAmount = :m WHERE JVID = :id")
            .bind(":m", money(40))
            .bind(":id", written.JVID)
            .exec();
        return written;
    }
    QStringList openedBy;
};

TEST_P(BankRecSourceTest, OpensWhatTheLineCameFrom)
{
    const SourceCase c = GetParam();
    // An unrelated voucher whose key a bank voucher's line may carry; bank voucher 7777.
    const ledger::WrittenJV unrelated = writeVoucher("GL");
    const ledger::WrittenJV own = std::string(c.source) == "GL" ? unrelated : writeVoucher(c.source);
    addRecLine({.source = c.source,
                .type = c.type,
                .amount = 40,
                .jvNumber = static_cast<int>(c.ownVoucher ? own.JVNumber : 7777),
                .jvId = static_cast<int>(c.ownVoucher ? own.JVID : unrelated.JVID),
                .apInvoiceId = 11,
                .chequeId = 12,
                .arInvoiceId = 13,
                .paymentId = 14});
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    (c.byJournal ? w->mnuJournal : w->mnuSource)->trigger();
    auto* jv = ui::WindowRegistry::instance().find<TfrmJV>("frmJV");
    const QString opened = QString::fromLatin1(c.opened);
    if (opened == "JV") {
        ASSERT_NE(jv, nullptr);
        // The JV window opens on the line's own voucher and raises no message.
        EXPECT_EQ(jv->header().value("JVID").toLongLong(), own.JVID);
        EXPECT_EQ(jv->lblTotals->text(), "Debit: 40.00   Kredit: (40.00)");
        EXPECT_TRUE(prompter.messages.empty());
    } else {
        EXPECT_EQ(jv, nullptr);
        // Without a JV window, openedBy lists the opener calls, empty when nothing opened.
        EXPECT_EQ(openedBy.join(','), opened);
    }
    if (c.byJournal && !c.ownVoucher) {
        // "&Jurnal" reports number 7777 missing rather than opening the unrelated voucher whose
        // key the line carries.
        EXPECT_EQ(prompter.lastText(),
                  "JV '7777' tidak ditemukan...\rKemugkinan sudah di hapus atau dibatalkan postingnya.");
    }
}

// Bank payments and deposits, receipts and transfers open nothing by "&Sumber". Receipts,
// payments, transfers and sales returns open their voucher by "&Jurnal", and a GL line opens its
// voucher even by "&Sumber". Payables and receivables invoices, payables cheques and receivables
// payments go to their opener with the line's key.
INSTANTIATE_TEST_SUITE_P(Sources, BankRecSourceTest,
                         ::testing::Values(SourceCase{"BankOutBySource", "AP", "Pmt", false, true, ""},
                                           SourceCase{"BankInBySource", "AR", "Chq", false, true, ""},
                                           SourceCase{"ReceiptBySource", "BR", "JV", false, true, ""},
                                           SourceCase{"ReceiptByJournal", "BR", "JV", true, true, "JV"},
                                           SourceCase{"PaymentByJournal", "BP", "JV", true, true, "JV"},
                                           SourceCase{"TransferBySource", "TR", "JV", false, true, ""},
                                           SourceCase{"TransferByJournal", "TR", "JV", true, true, "JV"},
                                           SourceCase{"SalesReturnByJournal", "SR", "JV", true, true, "JV"},
                                           SourceCase{"JournalBySource", "GL", "JV", false, true, "JV"},
                                           SourceCase{"BankVoucherKeyOfAnotherVoucher", "AP", "Pmt", true, false, ""},
                                           SourceCase{"PayablesInvoice", "AP", "Inv", false, true, "APInvoice 11"},
                                           SourceCase{"PayablesCheque", "AP", "Chq", false, true, "APCheque 12"},
                                           SourceCase{"ReceivablesInvoice", "AR", "Inv", false, true, "ARInvoice 13"},
                                           SourceCase{"ReceivablesPayment", "AR", "Pmt", false, true, "ARPayment 14"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BankRecFormTest, NoOpenerOrARefusedRightOpensNothing)
{
    addRecLine({.source = "AR", .type = "Inv", .amount = 40, .arInvoiceId = 13});
    addRecLine({.source = "GL", .type = "JV", .amount = 5, .jvId = 1});
    addRecLine({.source = "AP", .type = "Chq", .amount = 7, .chequeId = 12});
    TfrmBankRec* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    // No receivables or payables module yet: "&Sumber" says why it is off, in both menus.
    auto* popup = w->findChild<QAction*>("mnuPopupSource");
    const auto expectOff = [&](const char* reason) {
        for (QAction* a : {w->mnuSource, popup}) {
            EXPECT_FALSE(a->isEnabled());
            EXPECT_EQ(a->toolTip(), reason);
        }
    };
    // Row 0 is a receivables invoice with no opener installed. Both the main menu's and the
    // popup's "&Sumber" are off and give the reason as their tool tip.
    expectOff("Modul Piutang belum tersedia: faktur piutang baris ini belum dapat dibuka.");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(2, 0));
    // Moving to the payables cheque in row 2 changes the reason to match that line.
    expectOff("Modul Hutang belum tersedia: pembayaran hutang baris ini belum dapat dibuka.");
    EXPECT_TRUE(w->popupGrid->toolTipsVisible());
    // Plugged in, the menus find it on when they open.
    core::moduleLinks().openAPCheque = [](qint64) {};
    // The popup re-checks its commands when it is about to show, so a newly plugged opener turns
    // "&Sumber" on.
    emit w->popupGrid->aboutToShow();
    EXPECT_TRUE(popup->isEnabled());
    EXPECT_EQ(popup->toolTip(), "Sumber");
    // The opener is removed again; the later checks use the JV window instead.
    core::moduleLinks().openAPCheque = nullptr;
    EXPECT_TRUE(prompter.messages.empty());

    // User ani may use the bank and its reconciliation, but not JVs.
    db().exec("INSERT INTO Users (UserName, Banks, BankRec, JVs) VALUES ('ani', 1, 1, 0)");
    core::Session::current().boolSecurityOn = true;
    core::Session::current().strUserName = QStringLiteral("ani");
    w->DBGrid1->setCurrentIndex(w->DBGrid1->model()->index(1, 0));
    w->mnuJournal->trigger();
    EXPECT_EQ(ui::WindowRegistry::instance().find("frmJV"), nullptr);
    // "&Jurnal" on the GL line is refused by name, and no JV window opens.
    EXPECT_EQ(prompter.lastText(), "ani tidak memiliki akses ke JVs.");
}

}  // namespace
