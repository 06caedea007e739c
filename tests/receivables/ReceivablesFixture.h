#pragma once
// The inventory tests' company (a small chart of accounts, item types, warehouses and items)
// holding two taxes, two staff members, two customer types, two price lists and
// a customer on the first price list.

#include "inventory/InventoryFixture.h"

namespace receivables_test {

class ReceivablesFixture : public inventory_test::InventoryFixture {
protected:
    void SetUp() override
    {
        InventoryFixture::SetUp();
        db().exec(
            "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES"
            " (1, 'PPN', 11, 'P', 'PPN 11%', 3), (2, 'PPnBM', 20, 'MB', 'PPnBM', 3);"
            "INSERT INTO Salesman (SalesmanID, FirstName, LastName, JobTitle, BusinessPhone, EMail) VALUES"
            " (1, 'Andi', 'Wijaya', 'Admin', '021-555', 'andi@maju.co.id'), (2, NULL, 'Sutrisno', 'Sopir', NULL, NULL);"
            "INSERT INTO CusType (CustomerTypeID, TypeName) VALUES (1, 'Grosir'), (2, 'Eceran');"
            "INSERT INTO PriceLst (PriceListID, PriceListName) VALUES (1, 'Umum'), (2, 'Khusus');"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, PriceListID, CustomerTypeID, SalesmanID,"
            " Tax1ID) VALUES (10000, '1001', 'Toko Makmur', 1, 1, 1, 1);");
    }

    // What posting an invoice whole takes beside its currency and taxes: the company's default
    // sales, cost-of-goods and inventory accounts.
    void companyPostingAccounts()
    {
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (90, '5090', 'HPP', 4, 0), (91, '1490', 'Persediaan', 1, 0);"
            "UPDATE Company SET DfltSalesGLAccountID = 4, DfltCOGSGLAccountID = 90, DfltInventoryGLAccountID = 91");
    }
};

}  // namespace receivables_test
