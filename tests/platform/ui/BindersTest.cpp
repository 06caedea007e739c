/*
 * Drives real Qt widgets bound to company-fixture datasets and checks how the binders move values
 * between control and record. Typing starts an edit, leaving the control or posting hands the text
 * to the record, and a refused edit shows up in the scripted prompter's messages while the control
 * gets its value back. The fixture builds one window with a line edit, a date edit, a lookup combo
 * and a check box over the voucher with JVID 1 and its first line, then shows it and waits until
 * it is active. A fixed clock and a two-digit-year date parser are global and are installed in
 * SetUp and removed in TearDown.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowParts.h"
#include "platform/db/DatasetFixture.h"
#include "support/TestDoubles.h"

using db::Money;
using dataset_testing::CompanyFixture;

namespace {

// A small editor window over one journal voucher: description, date, flag, and the first
// line's account as a lookup combo.
class BindersTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The fixed clock reads 1 July 2025 at 9:00, which is the "today" an emptied date is moved
        // from.
        db::Clock::setInstance(&clock);
        ui::setNumberSeparators({});
        // Reads "dd/mm/yy" as a year from 2000 on, e.g. "01/02/26" gives 1 February 2026. A day
        // that does not exist, such as 31/02, makes an invalid QDate, which is what the binder
        // refuses.
        ui::setTypedDateParser([](const QString& t) {
            const QStringList p = t.split('/');
            return p.size() == 3 ? QDate(2000 + p[2].toInt(), p[1].toInt(), p[0].toInt()) : QDate();
        });
        jv = std::make_unique<db::Query>(*db, QStringList{"SELECT *", "FROM JV", "WHERE JVID = :JVID"});
        jv->setParam("JVID", 1);
        // "dd mmm yy" is the text the date edit shows while it does not have focus, e.g. "15 Mar
        // 25".
        jv->declareField("TransDate").setDisplayFormat("dd mmm yy").setDisplayLabel("Tanggal");
        jv->open();
        accounts = std::make_unique<db::Table>(*db, "GLAccnt");
        accounts->setIndexFieldNames("AccountName");
        accounts->open();
        line = std::make_unique<db::Query>(*db, QStringList{"SELECT *", "FROM JVDet", "WHERE JVID = 1 AND Seq = 1"});
        line->open();

        auto* layout = new QVBoxLayout(&window);
        description = new QLineEdit;
        date = new ui::DateEdit;
        combo = new QComboBox;
        check = new QCheckBox;
        other = new QLineEdit;
        for (QWidget* w : {static_cast<QWidget*>(description), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(combo), static_cast<QWidget*>(check), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        new ui::LineEditBinder(description, *jv, "TransDescription");
        // The binder is kept so tests can set its pickDate hook later.
        dateBinder = new ui::DateBinder(date->lineEdit(), date->button(), *jv, "TransDate");
        // The combo writes the line's GLAccountID, finding the matching GLAccountID in accounts
        // and showing that row's AccountName.
        new ui::ComboBinder(combo, *line, "GLAccountID", *accounts, "GLAccountID", "AccountName");
        new ui::CheckBoxBinder(check, *jv, "AutoReverse");
        window.show();
        // Focus changes, which trigger the hand-over on leaving a control, only happen in an
        // active window, so every test waits for this first.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        // The clock and the date parser are process-wide, so resetting them keeps the next test
        // from seeing this fixture's settings.
        db::Clock::setInstance(nullptr);
        ui::setTypedDateParser({});
    }

    void focus(QWidget* w)
    {
        // The event pass lets the control that loses focus hand its text over before the caller
        // checks the record.
        w->setFocus();
        QApplication::processEvents();
    }

    db::FixedClock clock{QDateTime(QDate(2025, 7, 1), QTime(9, 0))};
    services::ScriptedPrompter prompter;
    std::unique_ptr<db::Query> jv, line;
    std::unique_ptr<db::Table> accounts;
    QWidget window;
    QLineEdit* description = nullptr;
    QLineEdit* other = nullptr;
    ui::DateEdit* date = nullptr;
    ui::DateBinder* dateBinder = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* check = nullptr;
};

TEST_F(BindersTest, TypingEditsTheRecordAndLeavingOrPostingHandsItOver)
{
    EXPECT_EQ(description->text(), "Setoran modal");
    // The maximum length of 60 is checked here as the limit the binder gives the edit for
    // TransDescription.
    EXPECT_EQ(description->maxLength(), 60);
    focus(description);
    description->selectAll();
    QTest::keyClicks(description, "Modal disetor");
    // The first key puts the record into Edit, but the record keeps the old text until focus
    // leaves the control.
    EXPECT_EQ(jv->state(), db::DatasetState::Edit) << "the first key starts the edit";
    EXPECT_EQ(jv->asString("TransDescription"), "Setoran modal") << "handed over when left";
    focus(other);
    EXPECT_EQ(jv->asString("TransDescription"), "Modal disetor");

    // A post takes what is still being typed.
    focus(description);
    description->selectAll();
    QTest::keyClicks(description, "Modal awal");
    // Posting while the text is still being typed must take the pending text too, with no focus
    // change.
    jv->post();
    EXPECT_EQ(jv->asString("TransDescription"), "Modal awal");
    // Reads the row straight through the connection to show that the post reached the table, not
    // just the dataset.
    auto st = db->prepare("SELECT TransDescription FROM JV WHERE JVID = 1");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "Modal awal");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(BindersTest, ARefusedEditIsShownAndTheValuePutBack)
{
    bool silently = false;
    // A runtime_error from beforeEdit is shown as an Error message and the old text is put back.
    // Throwing db::Abort refuses the edit without any message.
    jv->beforeEdit += [&silently](db::Dataset&) {
        if (silently) throw db::Abort();
        throw std::runtime_error("Posting jurnal tidak dapat diubah...");
    };
    focus(description);
    QTest::keyClicks(description, "x");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "Posting jurnal tidak dapat diubah...");
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Error);
    EXPECT_EQ(description->text(), "Setoran modal");
    EXPECT_EQ(jv->state(), db::DatasetState::Browse);

    silently = true;
    // The click tries to start an edit, which aborts silently, so the box returns to unchecked and
    // the message count stays at one.
    check->click();
    EXPECT_FALSE(check->isChecked()) << "a silent refusal puts the box back";
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// A refused amount names its field as the window labels the control (a grid's label before
// it, a form's label, a buddy), never by the column name; the text typed stays.
TEST_F(BindersTest, ARefusedAmountIsNamedByTheControlsLabel)
{
    struct Case {
        const char* layout;
        const char* message;
    };
    // The label text "&Jumlah Jurnal:" loses its mnemonic ampersand and trailing colon to give
    // 'Jumlah Jurnal'. In the "none" case the label sits after the edit with no buddy, so the
    // field name JVAmount is used.
    const Case cases[] = {
        {"grid", "'1,2,3' bukan jumlah uang yang sah untuk data 'Jumlah Jurnal'.\nContoh: 1,500,000.00"},
        {"form", "'1,2,3' bukan jumlah uang yang sah untuk data 'Jumlah Jurnal'.\nContoh: 1,500,000.00"},
        {"buddy", "'1,2,3' bukan jumlah uang yang sah untuk data 'Jumlah Jurnal'.\nContoh: 1,500,000.00"},
        {"none", "'1,2,3' bukan jumlah uang yang sah untuk data 'JVAmount'.\nContoh: 1,500,000.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        prompter.messages.clear();
        // Each case gets a fresh query and window; cancel at the end drops the edit so the next
        // case starts in Browse.
        db::Query voucher(*db, QStringList{"SELECT *", "FROM JV", "WHERE JVID = 1"});
        voucher.open();
        QWidget editor;
        auto* amount = new QLineEdit;
        auto* label = new QLabel("&Jumlah Jurnal:");
        const QString layout = QString::fromLatin1(c.layout);
        if (layout == "grid") {
            auto* grid = new QGridLayout(&editor);
            grid->addWidget(label, 0, 0);
            grid->addWidget(amount, 0, 1);
        } else if (layout == "form") {
            auto* form = new QFormLayout(&editor);
            form->addRow(label, amount);
        } else {
            auto* box = new QVBoxLayout(&editor);
            box->addWidget(amount);
            box->addWidget(label);
            if (layout == "buddy") label->setBuddy(amount);
        }
        auto* leave = new QLineEdit(&editor);
        new ui::LineEditBinder(amount, voucher, "JVAmount");
        editor.show();
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        focus(amount);
        amount->selectAll();
        // With the default separators "1,2,3" has groups that are not three digits long, so it is
        // not read as an amount.
        QTest::keyClicks(amount, "1,2,3");
        focus(leave);
        EXPECT_EQ(prompter.lastText(), c.message);
        // The refused text stays in the edit so it can be corrected.
        EXPECT_EQ(amount->text(), "1,2,3");
        voucher.cancel();
    }
}

TEST_F(BindersTest, DatesAreTypedThroughTheMaskAndMovedWithPlusAndMinus)
{
    QLineEdit* e = date->lineEdit();
    // Without focus the edit shows the display format; with focus it shows the typed form behind
    // an input mask.
    EXPECT_EQ(e->text(), "15 Mar 25");
    focus(e);
    EXPECT_EQ(e->text(), "15/03/25");
    EXPECT_FALSE(e->inputMask().isEmpty());

    // '+' and '-' move the date by one day and write it to the record at once: 15 → 16 → 15 → 14
    // March.
    QTest::keyClick(e, '+');
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2025, 3, 16));
    EXPECT_EQ(e->text(), "16/03/25");
    QTest::keyClick(e, '-');
    QTest::keyClick(e, '-');
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2025, 3, 14));

    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    // An emptied date plus '+' counts from the fixed clock's day: 1 July + 1 = 2 July 2025.
    QTest::keyClick(e, '+');
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2025, 7, 2)) << "an empty date moves from today";

    e->selectAll();
    // The six digits fill the mask's slots as "01/02/26", which the fixture's parser reads as 1
    // February 2026.
    QTest::keyClicks(e, "010226");
    focus(other);
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2026, 2, 1));
    EXPECT_EQ(e->text(), "01 Feb 26");

    // A date that does not exist: the message, the focus back in the edit, the text kept.
    focus(e);
    e->selectAll();
    QTest::keyClicks(e, "310226");
    focus(other);
    // An extra event pass before the focus is checked, since leaving the edit is where the date
    // gets refused.
    QApplication::processEvents();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, "'31/02/26' bukan tanggal yang sah");
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->text(), "31/02/26");
    // The record keeps the last valid date while the refused text stays in the edit.
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2026, 2, 1));
}

TEST_F(BindersTest, TheCalendarButtonUsesThePickHook)
{
    date->button()->click();
    // With no pickDate hook set, the button leaves the record untouched, still in Browse.
    EXPECT_EQ(jv->state(), db::DatasetState::Browse) << "no calendar hook, nothing happens";

    QDate offered;
    dateBinder->pickDate = [&](QDate start) -> std::optional<QDate> {
        offered = start;
        return QDate(2025, 12, 31);
    };
    date->button()->click();
    // The hook is offered the record's current date and its answer is stored.
    EXPECT_EQ(offered, QDate(2025, 3, 15));
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2025, 12, 31));

    dateBinder->pickDate = [&](QDate) -> std::optional<QDate> { return std::nullopt; };
    focus(date->lineEdit());
    // Ctrl+Return in the edit calls the same hook; returning nullopt means cancelled, so the date
    // stays.
    QTest::keyClick(date->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(jv->asDate("TransDate"), QDate(2025, 12, 31)) << "cancelled: unchanged";
}

TEST_F(BindersTest, ALookupComboStoresTheKeyAndDeleteClearsIt)
{
    EXPECT_EQ(combo->currentText(), "Kas Kecil");
    EXPECT_EQ(combo->count(), 5);
    const int bca = combo->findText("Bank BCA");
    combo->setCurrentIndex(bca);
    // activated is emitted by hand because setCurrentIndex does not emit it; the binder writes the
    // chosen row's key, here 3, and puts the line into Edit.
    emit combo->activated(bca);
    EXPECT_EQ(line->asInt("GLAccountID"), 3);
    EXPECT_EQ(line->state(), db::DatasetState::Edit);

    focus(combo);
    // Delete sets the key to null and leaves the combo with no selection (index -1).
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_TRUE(line->isNull("GLAccountID"));
    EXPECT_EQ(combo->currentIndex(), -1);

    // The list follows its dataset.
    line->cancel();
    // Another connection renames account 1; after refresh the combo text follows the accounts
    // dataset without the line changing.
    otherUser()->exec("UPDATE GLAccnt SET AccountName = 'Kas Toko' WHERE GLAccountID = 1");
    accounts->refresh();
    EXPECT_EQ(combo->currentText(), "Kas Toko");
}

TEST_F(BindersTest, ACheckBoxSetsItsFlag)
{
    EXPECT_FALSE(check->isChecked());
    check->click();
    EXPECT_TRUE(jv->asBool("AutoReverse"));
    jv->post();
    EXPECT_EQ(scalar("SELECT AutoReverse FROM JV WHERE JVID = 1"), 1);
    // Closing the bound dataset disables the bound controls and clears their text.
    jv->close();
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(description->text().isEmpty());
}

}  // namespace

namespace {

TEST_F(BindersTest, ACalculatedValueShowsTheChangeOfAnyFieldItIsMadeFrom)
{
    db::Query q(*db, QStringList{"SELECT *", "FROM JV", "WHERE JVID = 1"});
    // The calculated field is derived from TransDescription, so editing that field must update the
    // edit bound to Shout.
    q.addCalculatedField(
        "Shout", db::ColType::String, [](const db::Record& r) { return r.asString("TransDescription").toUpper(); }, 60);
    q.open();
    QLineEdit shout;
    new ui::LineEditBinder(&shout, q, "Shout");
    EXPECT_EQ(shout.text(), "SETORAN MODAL");
    q.edit();
    q.setValue("TransDescription", "Modal awal");
    EXPECT_EQ(shout.text(), "MODAL AWAL");
}

}  // namespace

// A window whose base owns its record, as the editors' and lists' bases do: the record goes
// after the window's own part is gone, and its binder empties the edit as it goes; the
// focused edit is deleted after that. None of the window's slots may run for any of it.
TEST_F(BindersTest, AWindowGoingAwayRunsNoneOfItsSlotsAsItsRecordAndEditsGo)
{
    struct Base : QWidget {
        std::unique_ptr<db::Query> record;
        // Runs in Base's destructor body, so before record is destroyed and before QWidget's
        // destructor deletes the child edits; quieting has to be in place by then for none of the
        // counted slots to run.
        ~Base() override { ui::quietForTeardown(this); }
    };
    struct Window : Base {};
    int calls = 0;
    auto* w = new Window;
    w->record = std::make_unique<db::Query>(*db, QStringList{"SELECT *", "FROM JV", "WHERE JVID = 1"});
    w->record->open();
    auto* layout = new QVBoxLayout(w);
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(new QLineEdit);
    new ui::LineEditBinder(edit, *w->record, "TransDescription");
    const auto count = [&calls] { ++calls; };
    // textChanged would fire when the binder empties the edit as its record goes, and focusChanged
    // would fire when the focused edit is deleted. Each of the three connections has the window as
    // its receiver and bumps the same counter.
    QObject::connect(edit, &QLineEdit::textChanged, w, count);
    QObject::connect(edit, &QLineEdit::editingFinished, w, count);
    QObject::connect(qApp, &QApplication::focusChanged, w, count);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    focus(edit);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "Setoran modal");

    // The counter is reset only here, because showing and focusing the window already ran these
    // slots.
    calls = 0;
    delete w;
    EXPECT_EQ(calls, 0);
}
