#pragma once
// The receivables tests' company with what shipments need: a carrier, two currencies, items
// with lot weights, costs and tax letters, stock in the second warehouse, and customers for
// each customer test (suspended, at and over their credit limit, exempt from the first tax,
// billed in another currency) with their delivery addresses.

#include <functional>
#include <memory>

#include "platform/db/Money.h"
#include "platform/ui/RecordEditor.h"
#include "receivables/ReceivablesFixture.h"
#include "support/TestDoubles.h"

namespace sales_test {

inline db::Money money(double units) { return db::Money::fromDouble(units); }

class SalesFixture : public receivables_test::ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // Tepung: sacks of 50 kg, 10,000 a sack on the first price list, taxed P. Gula: no lot
        // weight, taxed P and N. Roti: no price, standard cost (type 3), taxed Q. Ongkos Kirim:
        // taxed R. Jasa without a type.
        db().exec(
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Standar', 1, 2);"
            "UPDATE Item SET UnitWgtGross = 50, TaxCodes = 'P', WgtAvgCost = 7000 * 10000 WHERE ItemID = 10000;"
            "UPDATE Item SET UnitWgtGross = 0, TaxCodes = 'PN', WgtAvgCost = 3000 * 10000 WHERE ItemID = 10001;"
            "UPDATE Item SET ItemTypeID = 3, TaxCodes = 'Q', WgtAvgCost = 1 * 10000, StandardCost = 2500 * 10000"
            " WHERE ItemID = 10002;"
            "UPDATE Item SET TaxCodes = 'R', WgtAvgCost = 30000000 * 10000 WHERE ItemID = 10003;"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, StandardCost)"
            " VALUES (10004, '1005', 'Jasa', NULL, 0, 1, 99 * 10000);"
            "INSERT INTO Price (PriceListID, ItemID, UnitPrice) VALUES (1, 10000, 10000 * 10000);"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand) VALUES (10000, 2, 100), (10001, 2, 5);"
            "INSERT INTO Carrier (CarrierID, CarrierName) VALUES (1, 'Truk B 1234');"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
            "APDiscGLAccountID,"
            " ARDiscGLAccountID) VALUES (1, 'IDR', 1, 3, 1, 4, 4), (2, 'USD', 15000, 3, 1, 4, 4);"
            "UPDATE Tax SET TaxCode = 'N', TaxDescription = 'PPnBM' WHERE TaxID = 2;"
            "UPDATE Customer SET CurrencyID = 1, Tax2ID = 2, CreditLimit = 1000000 * 10000 WHERE CustomerID = 10000;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Suspended, CreditLimit, Tax1ID, Tax2ID,"
            " Tax1ExemptionNo, CurrencyID, PriceListID) VALUES"
            " (10001, '1002', 'Toko Lama', 1, NULL, 1, NULL, NULL, 1, NULL),"
            " (10002, '1003', 'Toko Jaya', 0, 500 * 10000, 1, NULL, NULL, 1, NULL),"
            " (10003, '1004', 'Yayasan', 0, NULL, 1, 2, '01.234', 1, 1),"
            " (10004, '1005', 'Global Ltd', 0, NULL, NULL, NULL, NULL, 2, NULL);"
            "INSERT INTO CBalance (CustomerID, Balance) VALUES (10000, 1000000 * 10000), (10002, 500 * 10000 + 100);"
            "INSERT INTO ShipTo (ShiptoID, CustomerID, ShipToName, ShipToAddressLine1, ShipToCity, DefaultShipto)"
            " VALUES (1, 10000, 'Gudang', 'Jl. Raya 1', 'Bogor', 0), (2, 10000, 'Toko', 'Jl. Pasar 2', 'Depok', 1),"
            " (3, 10003, 'Kantor', 'Jl. Sudirman 3', NULL, 1);");
    }

    services::RecordingPrinterService printers;

    // A new document of `Form`, for Toko Makmur (by the carrier where it has one) when
    // `withCustomer`.
    template <class Form>
    std::function<std::unique_ptr<ui::RecordEditor>()> newDocument(bool withCustomer)
    {
        return [this, withCustomer] {
            auto w = std::make_unique<Form>(db());
            w->openNew();
            if (withCustomer) {
                w->header().setValue("CustomerID", 10000);
                if (w->header().findField("CarrierID")) w->header().setValue("CarrierID", 1);
            }
            return std::unique_ptr<ui::RecordEditor>(std::move(w));
        };
    }
};

}  // namespace sales_test
