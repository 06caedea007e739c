/*
 * Drives a PickDialog over the GLAccnt table. The dialog's key is GLAccountID, its code GLAccount
 * and its name AccountName; beeps are counted and suspended rows get their own message. The
 * fixture seeds five accounts, of which only account 3 is suspended, and pick runs the dialog
 * modally while a zero-delay timer works inside it and rejects it if still open, so exec always
 * returns. The tests cover typed search by name or code, a key handed on by the opener, refusal of
 * suspended rows, and placement under the opener with the focus returned to it.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"
#include "platform/ui/WindowFixture.h"

using namespace window_testing;

namespace {

class TestAccountSearch : public ui::PickDialog {
public:
    explicit TestAccountSearch(db::Table& accounts)
    {
        setSource(accounts, "GLAccountID", "GLAccount", "AccountName");
        addColumn("GLAccount", "Kode Akun", 80);
        addColumn("AccountName", "Nama", 200);
    }
    int beeps = 0;

protected:
    // Counts beeps instead of sounding them, so a failed search can be checked.
    void beep() override { ++beeps; }
    // The refusal text for a suspended row, named by its code.
    QString suspendedMessage(const db::Record& row) const override
    {
        return QStringLiteral("Akun '%1' tidak aktif.").arg(row.asString("GLAccount"));
    }
};

class PickDialogTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        db->exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (1, '1-1000', 'Kas Kecil', 1, 0), (2, '1-1100', 'Kas Besar', 1, 0), (3, '1-2000', 'Bank BCA', 1, 1),"
            " (4, '2-1000', 'Hutang Dagang', 2, 0), (5, '4-1000', 'Penjualan', 3, 0)");
        table = std::make_unique<db::Table>(*db, "GLAccnt");
        table->setIndexFieldNames("GLAccount");
        table->open();
    }

    // Shows the dialog, lets `whileOpen` work in it, and returns its result.
    int pick(TestAccountSearch& dialog, const std::function<void()>& whileOpen)
    {
        // The timer fires once exec's event loop is running. The reject makes exec return even
        // when whileOpen leaves the dialog open.
        QTimer::singleShot(0, [&] {
            whileOpen();
            if (dialog.isVisible()) dialog.reject();
        });
        return dialog.exec();
    }

    std::unique_ptr<db::Table> table;
};

TEST_F(PickDialogTest, TypingFindsTheFirstRowThatBeginsWithTheTextAndBeepsWhenNoneDoes)
{
    db::Table& accounts = *table;
    TestAccountSearch dialog(accounts);
    dialog.sortByName();
    const int result = pick(dialog, [&] {
        // "kas" matches the start of a name regardless of case. By name, Kas Besar sorts before
        // Kas Kecil.
        QTest::keyClicks(dialog.editSearch, "kas");
        EXPECT_EQ(accounts.asString("AccountName"), "Kas Besar");   // by name, any case
        EXPECT_EQ(dialog.beeps, 0);
        // No name begins with "kasz": one beep, and the row stays put.
        QTest::keyClicks(dialog.editSearch, "z");
        EXPECT_EQ(dialog.beeps, 1);
        EXPECT_EQ(accounts.asString("AccountName"), "Kas Besar");
        QTest::keyClick(dialog.editSearch, Qt::Key_Down);
        EXPECT_EQ(accounts.asString("AccountName"), "Kas Kecil");
        // Return accepts Kas Kecil, whose key is 1.
        QTest::keyClick(dialog.editSearch, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.key().toInt(), 1);

    // By code, with a key handed on by the opener; Cancel leaves the identifier alone.
    dialog.sortByCode();
    // The handed-on character becomes the search text, so by code the dialog opens on 4-1000.
    dialog.PassedKey = QChar('4');
    EXPECT_EQ(pick(dialog, [&] {
                  EXPECT_EQ(dialog.editSearch->text(), "4");
                  EXPECT_EQ(accounts.asString("GLAccount"), "4-1000");
                  dialog.btnCancel->click();
              }),
              QDialog::Rejected);
    // Cancel keeps the key of the last accepted row.
    EXPECT_EQ(dialog.key().toInt(), 1);
}

TEST_F(PickDialogTest, ASuspendedRowIsRefusedUnlessAllowedAndTheDialogStartsOnTheGivenRow)
{
    db::Table& accounts = *table;
    TestAccountSearch dialog(accounts);
    dialog.AllowSuspended = false;
    // The dialog opens on account 3, the suspended one. With AllowSuspended false, OK is refused
    // and the dialog stays open.
    dialog.setKey(3);
    pick(dialog, [&] {
        EXPECT_EQ(accounts.asInt("GLAccountID"), 3);
        dialog.btnOK->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(prompter.lastText(), "Akun '1-2000' tidak aktif.");
    });
    dialog.AllowSuspended = true;
    EXPECT_EQ(pick(dialog, [&] { dialog.btnOK->click(); }), QDialog::Accepted);
    EXPECT_EQ(dialog.key().toInt(), 3);
}

TEST_F(PickDialogTest, PlacedJustUnderTheOpenerAndInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    db::Table& accounts = *table;
    TestAccountSearch dialog(accounts);
    dialog.resize(300, 200);
    QLineEdit field;
    field.resize(120, 22);
    field.move(area.left() + 50, area.top() + 60);
    field.show();
    // The dialog's top left goes to the field's bottom left in global coordinates.
    dialog.placeUnder(&field);
    const QPoint fieldBottomLeft = field.mapToGlobal(QPoint(0, field.height()));
    EXPECT_EQ(dialog.pos(), fieldBottomLeft);

    // Near the bottom right corner the dialog is moved so it stays wholly on the screen.
    field.move(area.right() - 100, area.bottom() - 30);
    dialog.placeUnder(&field);
    EXPECT_TRUE(area.contains(QRect(dialog.pos(), dialog.frameGeometry().size())));

    // However the dialog ends, the opener has the focus again for the next key.
    QWidget window;
    auto* opener = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    dialog.placeUnder(opener);
    // The focus is moved elsewhere first, so the check below shows that the dialog gave it back to
    // the opener.
    other->setFocus();
    pick(dialog, [&] { dialog.btnOK->click(); });
    EXPECT_TRUE(opener->hasFocus());
}

}  // namespace
