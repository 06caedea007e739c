#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "core/ModalScript.h"
#include "core/Session.h"
#include "ledger/JVForm.h"
#include "ledger/JournalPosting.h"
#include "ledger/LedgerFixture.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

class JVFormTest : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        db::Clock::setInstance(&clock);
        exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, DefaultPeriodYYYY, DefaultPeriodPP)"
             " VALUES (1, 'PT Contoh', 2024, 2025, 4);"
             "UPDATE Company SET ApplicationVersion = '2020.1';"
             "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
             " (1, '1100', 'Kas', 1), (2, '4100', 'Penjualan', 3), (3, '6100', 'Gaji', 4);"
             "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (7, 'JKT', 'Jakarta');"
             "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
             "  JVAmount, Posted, AutoReverse, UpdateNo) VALUES"
             " (1, 2025, 3, 1001, 'GL', 'JV', '2025-03-15', 'Penjualan tunai', 1500000, 0, 0, 4);"
             "INSERT INTO JVDet (JVID, Seq, GLAccountID, SubAccount1ID, GLAmount) VALUES"
             " (1, 1, 1, 7, 1500000), (1, 2, 2, NULL, -1500000);"
             "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 1020);");
    }
    void TearDown() override { db::Clock::setInstance(nullptr); }

    TfrmJV* openEditor(std::optional<int64_t> jvid = std::nullopt, bool isBalance = false)
    {
        auto* editor = new TfrmJV(*db, isBalance);
        if (jvid) EXPECT_TRUE(editor->openRecord(qlonglong(*jvid)));
        else editor->openNew();
        editor->show();
        return editor;
    }

    // A new line as the grid leaves it: amount typed, account picked, line stored in memory.
    static void addLine(TfrmJV* editor, const char* amount, int account)
    {
        db::Query& l = *editor->lines();
        l.append();
        ui::setFieldText(l, "GLAmount", amount);
        if (account) l.setValue("GLAccountID", account);
        l.post();
    }

    // A header value as a bound control hands it over.
    static void setHeader(TfrmJV* editor, const QString& field, const QVariant& value)
    {
        if (!editor->header().isEditing()) editor->header().edit();
        editor->header().setValue(field, value);
    }
    static void describe(TfrmJV* editor, const QString& text) { setHeader(editor, "TransDescription", text); }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Every row of the voucher tables and the counter, to see what a window wrote.
    QStringList fileRows()
    {
        return testing_support::rowsAsText(*db, {"SELECT * FROM JV ORDER BY JVID", "SELECT * FROM JVDet ORDER BY JVID, Seq",
                                                 "SELECT * FROM JVCtl"});
    }

    services::ScriptedPrompter prompter;
    db::FixedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0))};
};

}  // namespace

// The lines stay in memory until the save: leaving a changed line, adding and deleting lines
// and then cancelling leaves the stored voucher exactly as it was; a cancelled new voucher
// leaves nothing but its used-up numbers.
TEST_F(JVFormTest, CancelLeavesTheStoredVoucherAsItWas)
{
    const QStringList before = fileRows();
    QPointer<TfrmJV> editor = openEditor(1);
    db::Query& l = *editor->lines();
    l.first();
    l.edit();
    ui::setFieldText(l, "GLAmount", "-150");   // 150 moves from the debits to the credits
    l.post();
    EXPECT_EQ(editor->TotalDebits(), db::Money());
    EXPECT_EQ(editor->TotalCredits(), ledger_test::money(-300));
    EXPECT_EQ(editor->lblTotals->text(), "Debit: 0.00   Kredit: (300.00)");
    addLine(editor, "10", 3);
    l.last();
    l.remove();
    l.first();
    l.remove();
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(fileRows(), before);

    editor = openEditor();
    describe(editor, "Tidak jadi");
    addLine(editor, "25", 1);
    addLine(editor, "-25", 2);
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet"), 2);
    EXPECT_EQ(scalar("SELECT NextJVID * 10000 + NextJVNumber FROM JVCtl"), 21 * 10000 + 1021);
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

// A save that the voucher's lines refuse keeps the window, the header and every line as typed,
// and writes nothing.
TEST_F(JVFormTest, UnbalancedOrEmptyVouchersAreNotSaved)
{
    struct Case {
        std::vector<std::pair<const char*, int>> lines;   // amount, account (0: none)
        QString message;
    };
    const Case cases[] = {
        {{{"100", 1}, {"-99.99", 2}}, "Debit dan Kredit tidak seimbang 0.01"},
        {{{"100", 1}, {"-100.01", 2}}, "Debit dan Kredit tidak seimbang -0.01"},
        {{{"0", 1}, {"0", 2}}, "Jumlah belum dimasukkan."},
        {{}, "Jumlah belum dimasukkan."},
        {{{"10", 1}, {"-10", 0}},
         "Data 'Kode Akun' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QPointer<TfrmJV> editor = openEditor();
        describe(editor, "Ketikan saya");
        db::Query& l = *editor->lines();
        for (const auto& [amount, account] : c.lines) {
            l.append();
            ui::setFieldText(l, "GLAmount", amount);
            if (account) l.setValue("GLAccountID", account);
            if (account) l.post();   // a line without account is still being typed
        }
        const QStringList before = fileRows();
        prompter.messages.clear();
        editor->findChild<QPushButton*>("btnOK")->click();
        settle();
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(fileRows(), before);
        EXPECT_EQ(editor->header().asString("TransDescription"), "Ketikan saya");
        EXPECT_EQ(l.recordCount(), int(c.lines.size()));
        EXPECT_EQ(editor->focusWidget(), editor->findChild<QTableView*>("DBGrid1"));
        editor->findChild<QPushButton*>("btnCancel")->click();
        settle();
    }
}

// Saved: header and lines together, JVAmount from the debit lines, the number as typed.
TEST_F(JVFormTest, SaveWritesTheVoucherWithItsLines)
{
    QPointer<TfrmJV> editor = openEditor();
    EXPECT_EQ(editor->windowTitle(), "Jurnal Baru");
    describe(editor, "Gaji Juni");
    addLine(editor, "70", 3);
    addLine(editor, "5.5", 3);
    addLine(editor, "-75.5", 1);
    editor->findChild<QPushButton*>("btnOK")->click();
    settle();
    EXPECT_TRUE(editor.isNull()) << prompter.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT JVAmount FROM JV WHERE JVID = 20 AND JVNumber = 1020 AND GLYear = 2025 AND GLPeriod = 4 "
                     "AND Source = 'GL' AND TransType = 'JV' AND TransDate = '2025-06-01' AND Posted = 0 AND UpdateNo = 1"),
              755000);
    auto st = db->prepare("SELECT group_concat(Seq || ':' || GLAccountID || ':' || GLAmount, ',') FROM JVDet WHERE JVID = 20");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "1:3:700000,2:3:55000,3:1:-755000");
}

// Amounts typed into the grid are read strictly and only inside the accepted range: each
// refusal names the column ("Jumlah") and leaves the line without an amount, so no total can
// wrap. The largest accepted amounts save, post and sum in the ledger without error.
TEST_F(JVFormTest, AmountsAreReadStrictlyAndWithinTheAcceptedRange)
{
    QPointer<TfrmJV> editor = openEditor();
    describe(editor, "Batas");
    db::Query& l = *editor->lines();
    struct Case {
        const char* text;
        const char* message;
    };
    const char* const beyond = "Nilai %1 tidak sah untuk data 'Jumlah'. Nilai yang diizinkan -100000000000000 sampai "
                               "100000000000000.";
    const Case cases[] = {
        {"922,337,203,685,477", beyond},
        {"-922,337,203,685,477", beyond},
        {"922337203685477", beyond},
        {"-922337203685477", beyond},
        {"100,000,000,000,000.01", beyond},
        {"1500000,5", "'1500000,5' bukan jumlah uang yang sah untuk data 'Jumlah'.\nContoh: 1,500,000.00"},
        {"1,5.0.0", "'1,5.0.0' bukan jumlah uang yang sah untuk data 'Jumlah'.\nContoh: 1,500,000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prompter.messages.clear();
        l.append();
        l.setValue("GLAccountID", 1);
        QAbstractItemModel* model = editor->findChild<QTableView*>("DBGrid1")->model();
        EXPECT_FALSE(model->setData(model->index(l.currentRow(), 0), c.text, Qt::EditRole));
        const QString typed = QString::fromLatin1(c.text).remove(QLatin1Char(',')).remove(QLatin1Char('-'));
        EXPECT_EQ(prompter.lastText(), QString::fromLatin1(c.message).contains("%1")
                                           ? QString::fromLatin1(c.message).arg(QString::fromLatin1(c.text).startsWith('-')
                                                                                    ? "-" + typed
                                                                                    : typed)
                                           : QString::fromLatin1(c.message));
        EXPECT_TRUE(l.isNull("GLAmount"));
        l.cancel();
    }
    EXPECT_EQ(editor->TotalDebits(), db::Money());

    // Vouchers of the largest accepted amount, saved through the editor and posted.
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
    for (int i = 0; i < 4; ++i) {
        editor = openEditor();
        describe(editor, "Batas");
        addLine(editor, "100,000,000,000,000", 1);
        addLine(editor, "-100,000,000,000,000", 2);
        editor->findChild<QPushButton*>("btnOK")->click();
        settle();
        ASSERT_TRUE(editor.isNull()) << prompter.lastText().toStdString();
    }
    ledger::JournalPosting posting(*db);
    EXPECT_EQ(posting.post(posting.unposted()).posted, 5);
    EXPECT_EQ(total(1, 2025, 4), db::Money::fromUnits(4 * db::Money::LimitUnits));
    EXPECT_EQ(total(2, 2025, 4), db::Money::fromUnits(-4 * db::Money::LimitUnits));
    EXPECT_EQ(scalar("SELECT SUM(Amount) FROM GLHist"), 0);
    EXPECT_EQ(scalar("SELECT SUM(Amount) FROM GLHist WHERE GLAccountID = 1"), 4 * db::Money::LimitRaw + 1500000);
}

// Debits that together go beyond the accepted range are refused at save with the reason.
TEST_F(JVFormTest, TotalsBeyondTheAcceptedRangeAreRefusedAtSave)
{
    QPointer<TfrmJV> editor = openEditor();
    describe(editor, "Terlalu besar");
    for (int i = 0; i < 10; ++i) addLine(editor, "100,000,000,000,000", 1);
    addLine(editor, "-100,000,000,000,000", 2);
    EXPECT_EQ(editor->lblTotals->text(), "Total melebihi batas");
    EXPECT_EQ(editor->lblTotals->toolTip(), "Total debit atau kredit melebihi batas yang diizinkan (100,000,000,000,000).");
    const QStringList before = fileRows();
    editor->findChild<QPushButton*>("btnOK")->click();
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(prompter.lastText(), "Total debit atau kredit melebihi batas yang diizinkan (100,000,000,000,000).");
    EXPECT_EQ(fileRows(), before);
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
}

// A number already used in the period: the save fails with the journal's message, the number
// box gets the focus, nothing is written, and the same window saves once it is mended.
TEST_F(JVFormTest, ATakenNumberKeepsTheWindowAndItsInput)
{
    QPointer<TfrmJV> editor = openEditor();
    describe(editor, "Setoran");
    editor->header().setValue("GLPeriod", 3);
    editor->header().setValue("JVNumber", 1001);
    addLine(editor, "40", 1);
    addLine(editor, "-40", 2);
    const QStringList before = fileRows();
    editor->findChild<QPushButton*>("btnOK")->click();
    settle();
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(prompter.lastText(), "No Jurnal sudah ada pada periode ini");
    EXPECT_EQ(editor->focusWidget(), editor->editJVNumber);
    EXPECT_EQ(fileRows(), before);
    EXPECT_EQ(editor->lines()->recordCount(), 2);
    EXPECT_EQ(editor->header().asString("TransDescription"), "Setoran");

    setHeader(editor, "JVNumber", 1002);
    editor->findChild<QPushButton*>("btnOK")->click();
    settle();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = 20"), 2);
}

// A new voucher takes its identifier and number from the counter at once; numbers outside
// 1001 … 10,000,000 start again at 1001; the company's default period, else today's.
TEST_F(JVFormTest, NewVoucherNumberAndPeriod)
{
    struct Case {
        const char* counter;   // the counter row before ("" : the table is empty)
        const char* company;   // DefaultPeriodYYYY, DefaultPeriodPP
        int64_t JVID, JVNumber, nextJVID, nextJVNumber;
        int GLYear, GLPeriod;
    };
    const Case cases[] = {
        {"", "2025, 4", 0, 1001, 1, 1002, 2025, 4},
        {"(5, 500)", "0, 0", 5, 1001, 6, 1002, 2025, 6},
        {"(6, 10000001)", "2024, 11", 6, 1001, 7, 1002, 2024, 11},
        {"(7, 10000000)", "2024, 0", 7, 10000000, 8, 10000001, 2024, 6},
        {"(8, 1001)", "0, 2", 8, 1001, 9, 1002, 2025, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        exec("DELETE FROM JVCtl; DELETE FROM Company;");
        if (*c.counter) exec(std::string("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES ") + c.counter);
        exec(std::string("INSERT INTO Company (CompanyNo, FiscalYear, DefaultPeriodYYYY, DefaultPeriodPP) VALUES (1, 2024, ") +
             c.company + ")");
        QPointer<TfrmJV> editor = openEditor();
        const db::Query& h = editor->header();
        EXPECT_EQ(h.asInt("JVID"), c.JVID);
        EXPECT_EQ(h.asInt("JVNumber"), c.JVNumber);
        EXPECT_EQ(h.asInt("GLYear"), c.GLYear);
        EXPECT_EQ(h.asInt("GLPeriod"), c.GLPeriod);
        EXPECT_EQ(scalar("SELECT NextJVID FROM JVCtl"), c.nextJVID);
        EXPECT_EQ(scalar("SELECT NextJVNumber FROM JVCtl"), c.nextJVNumber);
        editor->close();
        settle();
    }
}

// The opening-balance voucher: marked IsBalance and dated at the end of the month before the
// working period; without a default period, the last day of the previous month, never a day
// that month lacks.
TEST_F(JVFormTest, OpeningBalanceDefaults)
{
    struct Case {
        QDate today;
        int defaultYear, defaultPeriod;
        int GLYear, GLPeriod;
        QDate TransDate;
    };
    const Case cases[] = {
        {QDate(2025, 9, 20), 2025, 7, 2025, 6, QDate(2025, 5, 31)},
        {QDate(2025, 9, 20), 2025, 1, 2024, 12, QDate(2024, 11, 30)},
        {QDate(2026, 1, 10), 0, 0, 2025, 12, QDate(2025, 12, 31)},
        // The previous month is February 2024 (29 days); the default year 2025 has 28.
        {QDate(2024, 3, 15), 2025, 0, 2025, 2, QDate(2025, 2, 28)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        clock.set(QDateTime(c.today, QTime(8, 0)));
        auto st = db->prepare("UPDATE Company SET DefaultPeriodYYYY = :y, DefaultPeriodPP = :p");
        st.bind(":y", c.defaultYear).bind(":p", c.defaultPeriod).exec();
        QPointer<TfrmJV> editor = openEditor(std::nullopt, true);
        EXPECT_EQ(editor->windowTitle(), "Jurnal Baru");
        const db::Query& h = editor->header();
        EXPECT_TRUE(h.asBool("IsBalance"));
        EXPECT_EQ(h.asString("Source"), "GL");
        EXPECT_EQ(h.asInt("GLYear"), c.GLYear);
        EXPECT_EQ(h.asInt("GLPeriod"), c.GLPeriod);
        EXPECT_EQ(h.asDate("TransDate"), c.TransDate);
        editor->close();
        settle();
    }
}

// The period test at save: refusals focus the period box and write nothing; outside the
// warning window the user is asked, and only OK saves.
TEST_F(JVFormTest, PeriodTestRefusesOrWarns)
{
    exec("UPDATE Company SET FiscalYear = 2023, EPeriodFromYYYY = 2024, EPeriodFromPP = 1, EPeriodToYYYY = 0,"
         " EPeriodToPP = 0, WPeriodFromYYYY = 2024, WPeriodFromPP = 1, WPeriodToYYYY = 2024, WPeriodToPP = 12");
    struct Case {
        int year, period;
        int answer;            // to the warning, when one is asked
        QString message;       // the last box shown ("" : none)
        bool saved;
    };
    const QString outside = "Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\"";
    const QString warning = "Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\".";
    const Case cases[] = {
        {2023, 12, 0, outside, false},
        {2022, 5, 0, "Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\"", false},
        {2024, 13, 0, "Periode akuntansi harus antara 1 sampai 12.", false},
        {2025, 1, services::mrCancel, warning, false},
        {2030, 12, services::mrOk, warning, true},
        {2024, 6, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year * 100 + c.period);
        prompter.messages.clear();
        if (c.answer) prompter.answers = {c.answer};
        QPointer<TfrmJV> editor = openEditor();
        const int64_t jvid = editor->header().asInt("JVID");
        describe(editor, "Uji periode");
        editor->header().setValue("GLYear", c.year);
        editor->header().setValue("GLPeriod", c.period);
        addLine(editor, "1", 1);
        addLine(editor, "-1", 2);
        editor->findChild<QPushButton*>("btnOK")->click();
        settle();
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = " + std::to_string(jvid)), c.saved ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(prompter.messages.back().title, "Warning");
        }
        ASSERT_EQ(editor.isNull(), c.saved);
        if (!c.saved) {
            EXPECT_EQ(editor->focusWidget(), editor->editGLPeriod);
            editor->findChild<QPushButton*>("btnCancel")->click();
            settle();
        }
    }
}

// Posted vouchers and vouchers of other sources cannot be changed; another source's
// description names its vendor.
TEST_F(JVFormTest, PostedAndForeignVouchersAreReadOnly)
{
    exec("INSERT INTO Vendor (VendorID, VendorNo, VendorName) VALUES (3, 'V003', 'CV Sumber');"
         "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDescription, VendorID, JVAmount,"
         "  Posted) VALUES (2, 2025, 3, 7, 'AP', 'Inv', 'Invoice 12', 3, 10000, 0),"
         " (3, 2025, 3, 1002, 'GL', 'JV', 'Sudah diposting', NULL, 10000, 1);"
         "INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES (2, 1, 1, 10000), (2, 2, 2, -10000),"
         " (3, 1, 1, 10000), (3, 2, 2, -10000);");
    struct Case {
        int64_t jvid;
        QString refusal;
        QString shown;
    };
    const Case cases[] = {
        {2, "Jurna yang dibuat oleh Invoice Hutang atau Piutang tidak bisa diubah.", "Invoice 12 untuk CV Sumber (V003)"},
        {3, "Posting jurnal tidak dapat diubah...\r\rUntuk membuat perubahan posting jurnal harus dibatalkan "
            "menggunakan tombol sebelah kanan (tombol tidak tersedia untuk transaksi AP / AR, atau atau jurnal dari "
            "periode tahun sebelumnya).",
         "Sudah diposting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jvid);
        const QStringList before = fileRows();
        QPointer<TfrmJV> editor = openEditor(c.jvid);
        EXPECT_EQ(editor->editTransDescription->text(), c.shown);
        QApplication::setActiveWindow(editor);
        auto* grid = editor->findChild<QTableView*>("DBGrid1");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Delete);
        EXPECT_EQ(prompter.lastText(), c.refusal);
        editor->close();
        settle();
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(fileRows(), before);
    }
}

// Unposting from the editor takes the voucher out of the ledger and shows it unposted;
// when another user unposted it first, nothing changes and the user is told.
TEST_F(JVFormTest, UnpostFromTheEditor)
{
    ledger::JournalPosting posting(*db);
    posting.post(posting.unposted());
    ASSERT_TRUE(posted(1));

    prompter.answers = {services::mrYes};
    QPointer<TfrmJV> editor = openEditor(1);
    EXPECT_TRUE(editor->lblPosted->isVisible());
    EXPECT_TRUE(editor->btnUnpost->isEnabled());
    editor->btnUnpost->click();
    EXPECT_EQ(prompter.messages.front().text, "Batalkan posting Jurnal ini?");
    EXPECT_FALSE(posted(1));
    EXPECT_EQ(historyLines(1), 0);
    EXPECT_EQ(total(1, 2025, 3), db::Money());
    EXPECT_FALSE(editor->lblPosted->isVisible());
    EXPECT_FALSE(editor->isPosted());

    // Shown posted, unposted meanwhile by another user.
    posting.post(posting.unposted());
    editor->openRecord(1);
    ASSERT_TRUE(editor->isPosted());
    exec("UPDATE JV SET Posted = 0 WHERE JVID = 1", testing_support::openCompanyFile(path).get());
    prompter.messages.clear();
    prompter.answers = {services::mrYes};
    editor->btnUnpost->click();
    EXPECT_EQ(prompter.lastText(), "Jurnal telah dibatalkan oleh pengguna lain.");
    EXPECT_EQ(historyLines(1), 2);
    editor->close();
    settle();
}

// A voucher another user posts while it is open here is no longer this editor's to save: the
// late save is refused as a change by another user, keeps the window and its input, and the
// stored voucher, its lines and the ledger history stay as the posting left them. Both
// editors of vouchers (journal and opening balance) are held to it.
TEST_F(JVFormTest, AVoucherPostedMeanwhileIsNotSavedOver)
{
    exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
         "  JVAmount, Posted, AutoReverse, IsBalance, UpdateNo) VALUES"
         " (2, 2025, 3, 1002, 'GL', 'JV', '2025-03-31', 'Saldo awal', 20000, 0, 0, 1, NULL);"
         "INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES (2, 1, 1, 20000), (2, 2, 2, -20000);");
    struct Case {
        int64_t jvid;
        bool isBalance;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.jvid);
        prompter.messages.clear();
        QPointer<TfrmJV> editor = openEditor(c.jvid, c.isBalance);
        {
            auto other = testing_support::openCompanyFile(path);
            ledger::JournalPosting posting(*other, c.isBalance ? ledger::JournalScope::OpeningBalances
                                                               : ledger::JournalScope::AllVouchers);
            std::vector<ledger::CountedJV> counted = posting.unposted();
            std::erase_if(counted, [&](const ledger::CountedJV& j) { return j.JVID != c.jvid; });
            EXPECT_EQ(posting.post(counted).posted, 1);
        }
        ASSERT_TRUE(posted(c.jvid));
        const QStringList before = fileRows();
        const QStringList history =
            testing_support::rowsAsText(*db, {"SELECT * FROM GLHist ORDER BY GLHistID", "SELECT * FROM GLActual"});

        db::Query& l = *editor->lines();
        l.first();
        l.edit();
        ui::setFieldText(l, "GLAmount", "500");
        l.post();
        l.last();
        l.edit();
        ui::setFieldText(l, "GLAmount", "-500");
        l.post();
        editor->findChild<QPushButton*>("btnOK")->click();
        settle();

        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(prompter.lastText(), "Tidak dapat menambah atau mengubah jurnal...\rData telah diubah atau dihapus "
                                       "sejak terakhir data ditampilkan.");
        EXPECT_EQ(l.record(0).asMoney("GLAmount"), ledger_test::money(500));
        EXPECT_EQ(fileRows(), before);
        EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT * FROM GLHist ORDER BY GLHistID", "SELECT * FROM GLActual"}),
                  history);
        EXPECT_TRUE(posted(c.jvid));
        editor->findChild<QPushButton*>("btnCancel")->click();
        settle();
    }
}

// A key typed in a pick column opens its picker with that key in the search box; the row the
// picker ends on is stored in the line when the picker is left with Enter.
TEST_F(JVFormTest, KeysTypedInPickColumnsChooseFromThePickers)
{
    // The pickers belong to the open company.
    ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(QString::fromStdString(path)), nullptr));
    struct Case {
        int column;
        char key;
        const char* field;
        qint64 chosen;
        QString shown;
        const char* picker;
    };
    const Case cases[] = {
        {5, 'g', "GLAccountID", 3, "Gaji", "frmGLAccountSearch"},   // the name column searches names
        {1, '6', "GLAccountID", 3, "6100", "frmGLAccountSearch"},   // the code column searches numbers
        {2, 'J', "SubAccount1ID", 7, "JKT", "frmGLAccountSubSearch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        QPointer<TfrmJV> editor = openEditor(1);
        QApplication::setActiveWindow(editor);
        auto* grid = editor->findChild<QTableView*>("DBGrid1");
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, c.column));
        // Enter once the picker is up: it first takes the keys typed behind the one that opened it.
        testing_support::ModalScript enter;
        enter.then<QWidget>(c.picker, [](QWidget& picker) { QTest::keyClick(&picker, Qt::Key_Return); });
        QTest::keyClick(grid, c.key);
        const db::Query& l = *editor->lines();
        EXPECT_EQ(l.asInt("Seq"), 2);
        EXPECT_EQ(l.asInt(c.field), c.chosen);
        if (c.column == 5) {
            // A line with a sub-account 1 shows its name after the account's.
            editor->lines()->post();
            editor->lines()->first();
            EXPECT_EQ(grid->model()->index(0, 5).data().toString(), "Kas - Jakarta");
        }
        EXPECT_EQ(grid->model()->index(1, c.column).data().toString(), c.shown);
        editor->findChild<QPushButton*>("btnCancel")->click();
        settle();
    }
    for (const QString& name : ui::WindowRegistry::instance().names()) delete ui::WindowRegistry::instance().find(name);
    settle();
    core::Session::current().disconnect();
}

// Keys go down the form and one Page Down starts the lines; Escape leaves through the close
// question, and the question's Cancel keeps the window and its input.
TEST_F(JVFormTest, KeysFollowTheFormAndEscapeAsksBeforeClosing)
{
    QPointer<TfrmJV> editor = openEditor();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QList<QWidget*> order;
    QWidget* w = editor->editJVNumber;
    while (order.size() < 6) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(editor) && w->isEnabled()) order << w;
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(order, QList<QWidget*>({editor->editJVNumber, editor->editGLYear, editor->editGLPeriod,
                                      editor->editTransDate->lineEdit(), editor->editTransDescription,
                                      editor->findChild<QTableView*>("DBGrid1")}));
    EXPECT_FALSE(editor->chkAutoReverse->focusPolicy() & Qt::TabFocus);

    editor->editTransDescription->setFocus();
    QTest::keyClick(editor->editTransDescription, Qt::Key_PageDown);
    EXPECT_TRUE(editor->lines()->isEditing());   // the first line is started
    EXPECT_TRUE(editor->findChild<QTableView*>("DBGrid1")->hasFocus());
    QTest::keyClick(editor->findChild<QTableView*>("DBGrid1"), Qt::Key_Escape);
    EXPECT_FALSE(editor->lines()->isEditing());   // the untouched line goes first
    EXPECT_TRUE(editor->isVisible());

    describe(editor, "Sewa gedung");
    prompter.answers = {services::mrCancel};
    QTest::keyClick(editor->editTransDescription, Qt::Key_Escape);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(editor->isVisible());
    prompter.answers = {services::mrNo};
    QTest::keyClick(editor->editTransDescription, Qt::Key_Escape);
    EXPECT_FALSE(editor && editor->isVisible());
    settle();
}

// An empty grid takes its first line from the first key typed into it, a click or Down.
TEST_F(JVFormTest, AnEmptyGridStartsItsFirstLineByTypingClickingOrGoingDown)
{
    const std::function<void(QTableView*)> starts[] = {
        [](QTableView* grid) {
            QTest::keyClick(grid, '2');
            QTest::keyClicks(QApplication::focusWidget(), "50");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::qWait(10);  // the cell hands its value over from the event loop
        },
        [](QTableView* grid) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(30, 10)); },
        [](QTableView* grid) { QTest::keyClick(grid, Qt::Key_Down); },
    };
    int n = 0;
    for (const auto& start : starts) {
        SCOPED_TRACE(n++);
        QPointer<TfrmJV> editor = openEditor();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        auto* grid = editor->findChild<QTableView*>("DBGrid1");
        grid->setFocus();
        start(grid);
        db::Query& l = *editor->lines();
        EXPECT_EQ(l.recordCount(), 1);
        EXPECT_EQ(grid->currentIndex().row(), 0);
        if (n == 1) {
            EXPECT_EQ(l.asMoney("GLAmount"), db::Money::fromUnits(250));
        }
        EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
        editor->findChild<QPushButton*>("btnCancel")->click();
        settle();
    }
}

// A refused amount says what to type; its cell opens again with the text selected, and every
// key typed next lands in it.
TEST_F(JVFormTest, ARefusedAmountReopensItsCellAndLosesNoKey)
{
    QPointer<TfrmJV> editor = openEditor();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    auto* grid = editor->findChild<QTableView*>("DBGrid1");
    grid->setFocus();
    QTest::keyClick(grid, '1');
    QTest::keyClicks(QApplication::focusWidget(), "0.000.000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The cell hands its value over from the event loop: wait for it, however loaded the machine.
    const auto refusedCellOpen = [&](size_t messages) {
        auto* open = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return prompter.messages.size() >= messages && open && grid->isAncestorOf(open);
    };
    (void)QTest::qWaitFor([&] { return refusedCellOpen(1); }, 5000);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(),
              "'10.000.000' bukan jumlah uang yang sah untuk data 'Jumlah'.\nContoh: 1,500,000.00");
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(grid->isAncestorOf(cell));
    EXPECT_EQ(cell->text(), "10.000.000");
    EXPECT_EQ(cell->selectedText(), "10.000.000");
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 0));

    QTest::keyClicks(cell, "987");
    QTest::keyClick(cell, Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return editor->lines()->asMoney("GLAmount") == db::Money::fromUnits(987); }, 5000);
    EXPECT_EQ(editor->lines()->asMoney("GLAmount"), db::Money::fromUnits(987));
    EXPECT_EQ(prompter.messages.size(), 1u);

    // A refused value left by clicking "&Simpan" keeps the voucher from being saved without it.
    describe(editor, "Sewa");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    grid->edit(grid->currentIndex());
    QTest::keyClicks(QApplication::focusWidget(), "5.000.000");
    auto* ok = editor->findChild<QPushButton*>("btnOK");
    ok->setFocus(Qt::MouseFocusReason);  // as the button's press does, before its click
    ok->click();
    (void)QTest::qWaitFor([&] { return refusedCellOpen(2); }, 5000);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(prompter.messages.size(), 2u);
    auto* refused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->text(), "5.000.000");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV"), 1);
    editor->findChild<QPushButton*>("btnCancel")->click();
    settle();
}

// Enter on a focused "&Simpan" saves, as its click does.
TEST_F(JVFormTest, EnterOnTheFocusedSaveButtonSaves)
{
    QPointer<TfrmJV> editor = openEditor(1);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    describe(editor, "Penjualan kredit");
    auto* ok = editor->findChild<QPushButton*>("btnOK");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    settle();
    EXPECT_TRUE(editor.isNull()) << prompter.lastText().toStdString();
    auto st = db->prepare("SELECT TransDescription FROM JV WHERE JVID = 1");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "Penjualan kredit");
}

// With the columns grown by our font against the design font, a ten-million amount fits.
TEST_F(JVFormTest, ATenMillionAmountFitsItsColumn)
{
    QWidget probe;
    ui::SystemScreenScale measured;
    measured.measure(&probe);
    ui::FixedScreenScale scale(1.0, measured.textFactor());
    QPointer<TfrmJV> editor = openEditor(1);
    const int amount = 0;
    EXPECT_GE(editor->findChild<QTableView*>("DBGrid1")->columnWidth(amount),
              editor->findChild<QTableView*>("DBGrid1")->fontMetrics().horizontalAdvance("10,000,000.00") + 6);
    editor->close();
    settle();
}
