#pragma once
// A company open on the program's connection with a small chart of accounts and sub-account
// lists, for the tests of the windows that pick accounts; and a way to act inside a modal
// dialog while the code under test waits in it.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

#include "core/CompanyFixture.h"
#include "core/LookUpsData.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

namespace ledger_test {

class PickerFixture : public testing_support::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(companyDatabase("Data", "Picker")), nullptr));
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended, DeletedAt) VALUES"
            " (1, '1100', 'Kas', 1, 0, NULL), (2, '1200', 'Bank', 1, 0, NULL),"
            " (3, '2100', 'Hutang Usaha', 2, 0, NULL), (4, '4100', 'Penjualan', 3, 0, NULL),"
            " (5, '1300', 'Piutang', 1, 1, NULL), (6, '1400', 'Persediaan Lama', 1, 0, '2024-01-02 08:00:00');"
            "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName, Suspended, DeletedAt) VALUES"
            " (1, 'A01', 'Jakarta', 0, NULL), (2, 'B01', 'Bandung', 1, NULL), (3, 'C01', 'Cirebon', 0, '2024-01-02 08:00:00');"
            "INSERT INTO GLAcSub2 (SubAccountID, SubAccount, SubAccountName, Suspended) VALUES (7, 'X1', 'Ekspor', 0);");
    }
    void TearDown() override
    {
        // The company's windows go before its connection closes.
        for (const QString& name : ui::WindowRegistry::instance().names()) delete ui::WindowRegistry::instance().find(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::dmLookUps().closeAll();
        CompanyFixture::TearDown();
    }

    static db::Database& db() { return *core::Session::current().database(); }

    // Typed into the edit over what it held, and handed over as leaving the box does.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// Runs `step` in the modal dialog that `open` brings up (Esc afterwards, when the step left it
// open) and returns what `open` returns.
template <class Open> auto inModal(const std::function<void(QDialog&)>& step, Open open)
{
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        step(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    return open();
}

}  // namespace ledger_test
