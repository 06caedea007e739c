#pragma once
// A company open on the program's connection with two currencies (Rupiah the default), three
// vendor types (the third without vendors) and five vendors: A-01 Abadi Jaya (Rupiah, Lokal,
// with a balance), B-02 bumi Raya (USD, Impor, suspended), C-03 Cahaya (USD, deleted), a-04
// Anugerah (Rupiah, Impor) and 1001 Delta (Rupiah, no type).

#include <QLineEdit>
#include <QtTest/QTest>

#include "ledger/PickerFixture.h"
#include "payables/PayablesModule.h"
#include "support/TestSupport.h"

namespace payables_test {

class PayablesFixture : public ledger_test::PickerFixture {
protected:
    void SetUp() override
    {
        PickerFixture::SetUp();
        db().exec(
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (1, 'Rupiah', 1, 3, 4, 1, 4, 1, 0), (3, 'USD', 15000, 3, 4, 1, 4, 1, 4);"
            "INSERT INTO VendType (VendorTypeID, TypeName) VALUES (1, 'Lokal'), (2, 'Impor'), (3, 'Kosong');"
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, VendorTypeID, Suspended, Phone, EMail,"
            " Notes, DeletedAt) VALUES"
            " (10000, 'A-01', 'Abadi Jaya', 1, 1, 0, '021-555', 'abadi@contoh.id', 'Langganan lama', NULL),"
            " (10001, 'B-02', 'bumi Raya', 3, 2, 1, NULL, NULL, NULL, NULL),"
            " (10002, 'C-03', 'Cahaya', 3, 1, 0, NULL, NULL, NULL, '2024-01-02 08:00:00'),"
            " (10003, 'a-04', 'Anugerah', 1, 2, 0, NULL, NULL, NULL, NULL),"
            " (10004, '1001', 'Delta', 1, NULL, 0, NULL, NULL, NULL, NULL);"
            "INSERT INTO VBalance (VendorID, Balance) VALUES (10000, 15000000000);"
            "INSERT INTO VendCtl (NextVendorNo, NextVendorID) VALUES (1002, 10005);"
            "UPDATE Company SET DefaultCurrencyID = 1;");
        core::Session::current().company().load(db());
        payables::registerPayablesWindows();
    }

    QVariant scalar(const std::string& sql)
    {
        auto st = db().prepare(sql);
        return st.step() ? st.getValue(0) : QVariant();
    }
    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }

    static QStringList column(const db::Dataset& ds, const char* field)
    {
        QStringList out;
        for (int row = 0; row < ds.recordCount(); ++row) out << ds.record(row).asString(QString::fromLatin1(field));
        return out;
    }
};

}  // namespace payables_test
