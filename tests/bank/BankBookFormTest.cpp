/*
 * Tests the bank book window through the same entry points a user has: the main menu's module
 * opener, the bank list's command, the bank combo, the refresh button, and the close keys. SetUp
 * registers both windows and adds three banks: Kas on account 1, BCA on account 2, and a dollar
 * bank with no ledger account. Currency 1 is made the default. Tests write ledger lines with the
 * fixture's addLine, open the book, and compare grid cells as text. The window is looked up by
 * name in the WindowRegistry, so opening it again reuses the visible window instead of making a
 * second one.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "BankFixture.h"
#include "bank/BankBookForm.h"
#include "bank/BanksForm.h"
#include "core/MainMenu.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "platform/ui/WindowRegistry.h"

using namespace bank_test;

namespace {

class BankBookFormTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        bank::registerBanksWindow();
        bank::registerBankBookWindow();
        addBank(1, "Kas", 1, 1);
        addBank(2, "BCA", 1, 2);
        addBank(3, "Dollar", 2, 0);   // no ledger account
        setDefaultCurrency(1);
    }

    // What the main menu's "Buku Tabungan" does.
    TfrmBankBook* openFromMenu()
    {
        // The opener's rights check runs SecurityCheck on the current session. Setting
        // boolSecurityOn and a user on the session, as ARefusedRightOpensNothing does, therefore
        // changes what the menu opens.
        core::ModuleOpener opener([](const QString& right, const QString& title) {
            return core::SecurityCheck(core::Session::current(), right, title);
        });
        // A refused or failed open yields a null pointer, and dynamic_cast of null stays null.
        // That null is what the refusal test compares against.
        return dynamic_cast<TfrmBankBook*>(opener.open(*core::moduleEntry("mnuBankBookClick")));
    }
    TfrmBanks& bankList()
    {
        // Reuses the list window if one is already registered as "frmBanks". It is shown so that
        // its commands act as they would on screen.
        auto* w = ui::WindowRegistry::instance().findOrCreate<TfrmBanks>(QStringLiteral("frmBanks"));
        w->show();
        return *w;
    }
    // Reads every column of row r. A cell without an item reads as an empty string, so a blank
    // placeholder row compares equal to a list of empty cells.
    static QStringList row(const TfrmBankBook& book, int r)
    {
        QStringList cells;
        for (int c = 0; c < book.stgBank->columnCount(); ++c) {
            const QTableWidgetItem* item = book.stgBank->item(r, c);
            cells << (item ? item->text() : QString());
        }
        return cells;
    }
    static bool showsOneEmptyRow(const TfrmBankBook& book)
    {
        // An empty book is one row of blank cells, not zero rows. Joining the cells tests that
        // every cell is blank.
        return book.stgBank->rowCount() == 1 && row(book, 0).join(QString()).isEmpty();
    }
};

TEST_F(BankBookFormTest, TheMainMenuOpensTheBookOfTheDefaultBankWithTheLastLineSelected)
{
    addLine({.account = 2, .date = QDate(2024, 3, 1), .source = "AR", .amount = 100, .description = "Setoran"});
    addLine({.account = 2, .date = QDate(2024, 3, 2), .source = "AP", .amount = -250.5, .description = "Sewa"});
    addLine({.account = 1, .amount = 7});
    // Only the two lines on account 2 appear. The 7.00 on account 1 belongs to Kas and stays out.
    TfrmBankBook* book = openFromMenu();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
    EXPECT_EQ(book->BankID(), 2);   // BCA comes before Kas
    EXPECT_EQ(book->cboBank->currentText(), "BCA");
    const QStringList headers = {"Tanggal", "Bayar/Deposit", "Keterangan", "Jumlah", "Saldo"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(book->stgBank->horizontalHeaderItem(c)->text(), headers[c]);
    ASSERT_EQ(book->stgBank->rowCount(), 2);
    // Each balance runs over the lines above it: 100.00, then 100.00 − 250.50 = (150.50). Negative
    // amounts and balances are shown in parentheses. AR lines read "Deposit" and AP lines read
    // "Bayar".
    EXPECT_EQ(row(*book, 0), (QStringList{"01 Mar 24", "Deposit", "Setoran", "100.00", "100.00"}));
    EXPECT_EQ(row(*book, 1), (QStringList{"02 Mar 24", "Bayar", "Sewa", "(250.50)", "(150.50)"}));
    // The book opens with its last line current and selected.
    EXPECT_EQ(book->stgBank->currentRow(), 1);
    EXPECT_TRUE(book->stgBank->item(1, 0)->isSelected());
}

// "Tutup" and Esc close the book, as they close the bank's other windows.
TEST_F(BankBookFormTest, TutupAndEscCloseTheBook)
{
    // Each pass opens the book afresh from the menu after the previous pass closed it, so Esc and
    // "Tutup" are each checked on a newly opened window.
    for (const bool esc : {true, false}) {
        TfrmBankBook* book = openFromMenu();
        ASSERT_NE(book, nullptr);
        book->activateWindow();
        // The book is made the active window before the key is sent, as it would be for a user
        // pressing Esc.
        ASSERT_TRUE(QTest::qWaitForWindowActive(book));
        if (esc)
            QTest::keyClick(book->stgBank, Qt::Key_Escape);
        else
            book->btnClose->click();
        EXPECT_FALSE(book->isVisible()) << (esc ? "Esc" : "Tutup");
    }
}

TEST_F(BankBookFormTest, TheBankListOpensTheBookOnItsSelectedBankNotTheDefault)
{
    addLine({.account = 1, .amount = 7, .description = "Kas kecil"});
    TfrmBanks& list = bankList();
    // Moves the list's current record to bank 1 (Kas). The command below takes its bank from that
    // record.
    ASSERT_TRUE(list.query().locate("BankID", 1));
    list.mnuBankBookClick();
    auto* book = ui::WindowRegistry::instance().find<TfrmBankBook>("frmBankBook");
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->BankID(), 1);
    EXPECT_EQ(row(*book, 0).value(2), "Kas kecil");

    // Opened again from the menu, the visible book goes back to the default bank and rebuilds.
    openFromMenu();
    // The menu resets the already open window to the default bank, BCA. BCA has no lines, so the
    // Kas line is gone.
    EXPECT_EQ(book->BankID(), 2);
    EXPECT_TRUE(showsOneEmptyRow(*book));
}

TEST_F(BankBookFormTest, PickingABankAndRefreshRebuildTheBook)
{
    TfrmBankBook* book = openFromMenu();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(showsOneEmptyRow(*book));   // a bank without lines

    addLine({.account = 1, .amount = 40, .description = "Tunai masuk"});
    const int kas = book->cboBank->findText("Kas");
    book->cboBank->setCurrentIndex(kas);
    // Qt emits activated only on user interaction, not on setCurrentIndex. The signal is emitted
    // by hand so the book reacts as to a user's pick.
    emit book->cboBank->activated(kas);
    EXPECT_EQ(row(*book, 0).value(4), "40.00");

    addLine({.account = 1, .amount = -50});
    // The −50.00 line was added after the book was built. Only the refresh brings it in: 40.00 −
    // 50.00 = (10.00).
    book->btnRefresh->click();
    ASSERT_EQ(book->stgBank->rowCount(), 2);
    EXPECT_EQ(row(*book, 1).value(4), "(10.00)");

    // A bank without a ledger account shows an empty book.
    const int dollar = book->cboBank->findText("Dollar");
    book->cboBank->setCurrentIndex(dollar);
    emit book->cboBank->activated(dollar);
    // The dollar bank's account is 0. The book shows the blank row even though account 1 has
    // lines.
    EXPECT_TRUE(showsOneEmptyRow(*book));
}

TEST_F(BankBookFormTest, WithoutADefaultBankTheComboIsEmptyAndSoIsTheGrid)
{
    addLine({.account = 2, .amount = 5});
    TfrmBankBook* book = openFromMenu();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->stgBank->rowCount(), 1);
    EXPECT_FALSE(showsOneEmptyRow(*book));

    // With no default currency there is no default bank. The window already open from the first
    // call is reset by the second.
    setDefaultCurrency(0);
    openFromMenu();
    EXPECT_EQ(book->BankID(), 0);
    // The combo has no current entry, and the grid is cleared rather than keeping BCA's line.
    EXPECT_EQ(book->cboBank->currentIndex(), -1);
    EXPECT_TRUE(showsOneEmptyRow(*book));   // not the last bank's lines
}

TEST_F(BankBookFormTest, ARefusedRightOpensNothing)
{
    // User ani holds the Banks right but not BankBook.
    db().exec("INSERT INTO Users (UserName, Banks, BankBook) VALUES ('ani', 1, 0)");
    core::Session::current().boolSecurityOn = true;
    core::Session::current().strUserName = QStringLiteral("ani");
    EXPECT_EQ(openFromMenu(), nullptr);
    // The bank list's command is refused the same way, and no window is registered.
    bankList().mnuBankBookClick();
    EXPECT_EQ(ui::WindowRegistry::instance().find("frmBankBook"), nullptr);
    // The refusal message names the user and the right.
    EXPECT_EQ(prompter.lastText(), "ani tidak memiliki akses ke Bank Book.");
}

}  // namespace
