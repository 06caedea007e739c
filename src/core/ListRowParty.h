#pragma once
// The commands of a document list on its current row's party (the vendor or customer its
// query joins): the party's editor after the rights check, an e-mail to the row's `Email`, a
// call to the row's `Phone`. Each does nothing without a current row and shows what failed.

#include <QString>

#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace ui {
class ListWindow;
class RecordEditor;
}  // namespace ui

namespace core {

struct RowParty {
    QString keyField;    // "VendorID"
    QString nameField;   // "VendorName": whom the dialer names
    QString right;       // the rights check: "Vendors"
    QString rightTitle;  // its window title: "Supplier"
    std::function<std::unique_ptr<ui::RecordEditor>(db::Database&)> editor;
};

void openRowParty(ui::ListWindow& list, const RowParty& party);
void mailRowParty(ui::ListWindow& list);
void callRowParty(ui::ListWindow& list, const RowParty& party);

}  // namespace core
