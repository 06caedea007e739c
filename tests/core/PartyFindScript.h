#pragma once
// Drives a party-and-number find dialog (core::PartyDocumentFind) of a list as the user would:
// the party's number typed, the document number entered, "Cari" pressed (and the dialog closed
// when it stayed open). Returns the message shown, empty on success.

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "core/ModalScript.h"
#include "core/PartyDocumentDialogs.h"
#include "platform/ui/ListWindow.h"
#include "support/TestDoubles.h"

namespace testing_support {

inline QString findThroughDialog(ui::ListWindow& list, services::ScriptedPrompter& prompter, const QString& findName,
                                 const char* partyEdit, const char* numberEdit, const QString& partyNo,
                                 const QString& number)
{
    prompter.messages.clear();
    ModalScript script;
    script.then<core::PartyDocumentFind>(findName, [&](core::PartyDocumentFind& f) {
        QTest::keyClicks(f.findChild<QLineEdit*>(partyEdit), partyNo);
        f.findChild<QLineEdit*>(numberEdit)->setText(number);
        f.btnOK->click();
        if (f.isVisible()) f.reject();
    });
    list.findChild<QAction*>("mnuFind")->trigger();
    EXPECT_TRUE(script.done());
    return prompter.lastText();
}

}  // namespace testing_support
