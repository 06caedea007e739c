#pragma once
// The inventory company with stock on hand written through the stock rule, and what the stock
// reports' tests read from the page model.

#include <vector>

#include "inventory/InventoryFixture.h"
#include "inventory/StockLedger.h"
#include "inventory/StockSelection.h"
#include "platform/report/PageModel.h"

namespace inventory_test {

// The fixture's warehouses.
constexpr int Pusat = 1, Cabang = 2;

class StockReportFixture : public InventoryFixture {
protected:
    // Today's stock of the item in the warehouse, as the postings left it.
    static void onHand(int item, int warehouse, double quantity)
    {
        inventory::StockLedger(db()).changeOnHand(item, warehouse, quantity);
    }
    // The texts of a named item over all pages, top to bottom.
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }

    // Every selection the wizard can hand over, with its label and the item numbers it lets
    // through, over stock of "1001" (type 1) and "1004" (type 2) in Pusat and of the deleted
    // "1002" in Cabang, which no report ever shows.
    struct Selection {
        inventory::StockSelection selection;
        QString label;
        QStringList items;
    };
    std::vector<Selection> offeredSelections()
    {
        onHand(10000, Pusat, 10);
        onHand(10001, Cabang, 3);
        onHand(10003, Pusat, 4);
        db().exec("UPDATE Item SET DeletedAt = '2024-02-01 10:00:00' WHERE ItemID = 10001");
        return {
            {{}, "", {"1001", "1004"}},
            {{Pusat, "Pusat", 0, {}}, "Gudang: Pusat", {"1001", "1004"}},
            {{Cabang, "Cabang", 0, {}}, "Gudang: Cabang", {}},
            {{0, {}, 2, "Jasa"}, "Tipe: Jasa", {"1004"}},
            {{Pusat, "Pusat", 1, "Barang Dagang"}, "Gudang: Pusat     Tipe: Barang Dagang", {"1001"}},
        };
    }
};

}  // namespace inventory_test
