/*
 * A new contact or delivery-address row takes the customer identifier set by the opener. After
 * each save, the customer editors open on the row's customer re-read that kind of child,
 * positioned on the saved key.
 */
#include "receivables/CustomerChildEditor.h"

CustomerChildEditor::CustomerChildEditor(db::Database& db, ui::EditorSettings settings, TfrmCustomer::Child child)
    : ui::RecordEditor(db, std::move(settings)), child_(child)
{
    header().onNewRecord += [this](db::Dataset& ds) { ds.setValue(QStringLiteral("CustomerID"), intCustomerID); };
}

void CustomerChildEditor::afterSave(bool inserted)
{
    ui::RecordEditor::afterSave(inserted);
    TfrmCustomer::childSaved(header().asInt(QStringLiteral("CustomerID")), child_, header().value(keyField()));
}
