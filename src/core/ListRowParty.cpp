/*
 * Each command runs against the list's current row inside ui::reportFailures, so any failure is
 * reported on the list; without a current row nothing happens.
 */
#include "core/ListRowParty.h"

#include "core/ContactActions.h"
#include "core/Security.h"
#include "core/Session.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/RecordEditor.h"
#include "platform/ui/WindowParts.h"

namespace core {

void openRowParty(ui::ListWindow& list, const RowParty& party)
{
    // A row whose party key is null has no party to open.
    if (!list.hasRow() || list.query().isNull(party.keyField)) return;
    ui::reportFailures(&list, [&] {
        if (!SecurityCheck(Session::current(), party.right, party.rightTitle)) return;
        std::unique_ptr<ui::RecordEditor> editor = party.editor(list.query().database());
        // The editor leaves the unique_ptr to be shown only when openRecord succeeds; otherwise it
        // is destroyed here.
        if (editor->openRecord(list.query().value(party.keyField))) editor.release()->show();
    });
}

void mailRowParty(ui::ListWindow& list)
{
    if (!list.hasRow()) return;
    ui::reportFailures(&list, [&] { sendMailTo(list.query().asString(QStringLiteral("Email"))); });
}

void callRowParty(ui::ListWindow& list, const RowParty& party)
{
    if (!list.hasRow()) return;
    ui::reportFailures(&list, [&] {
        dialNumber(list.query().asString(party.nameField), list.query().asString(QStringLiteral("Phone")));
    });
}

}  // namespace core
