/*
 * Checks the message helpers against a ScriptedPrompter, which records each message request and
 * replies with the scripted answers in order. refuseAt throws an InputError and moves the focus to
 * the refused control. reportError shows an error once, with the focus put back on that control.
 * An Abort is shown not at all, and other failures leave the focus where it is. The last tests
 * check question kinds and their default and close results, and the Indonesian captions of each
 * standard box.
 */
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/db/Dataset.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"
#include "support/TestDoubles.h"

namespace {

class MessagesTest : public ::testing::Test {
protected:
    // The window is shown and made active so that focus changes on its edits take effect.
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        amount = new QLineEdit(QStringLiteral("12x"));
        other = new QLineEdit;
        layout->addWidget(amount);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    services::ScriptedPrompter prompter;
    QWidget window;
    QLineEdit* amount;
    QLineEdit* other;
};

TEST_F(MessagesTest, ARefusalNamesItsControlAndIsShownOnceWithTheFocusThere)
{
    try {
        // refuseAt must throw; reaching FAIL means it returned.
        ui::refuseAt(amount, QStringLiteral("'12x' bukan jumlah yang sah."));
        FAIL() << "refuseAt did not throw";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(e.control(), amount);
        EXPECT_EQ(e.text(), QStringLiteral("'12x' bukan jumlah yang sah."));
        EXPECT_EQ(QApplication::focusWidget(), amount);
        // The control's whole text is selected so that the next key replaces it.
        EXPECT_EQ(amount->selectedText(), QStringLiteral("12x"));

        // Moves the focus away so the test can see reportError put it back on the error's control.
        other->setFocus();   // the focus wandered before the window showed the refusal
        ui::reportError(e, &window);
    }
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Error);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("'12x' bukan jumlah yang sah."));
    EXPECT_EQ(QApplication::focusWidget(), amount);
}

TEST_F(MessagesTest, AnAbortIsNotShownAgainAndOtherFailuresKeepTheFocus)
{
    other->setFocus();
    // An Abort adds no message.
    ui::reportError(db::Abort(), &window);
    EXPECT_TRUE(prompter.messages.empty());

    ui::reportError(std::runtime_error("File rusak."), &window);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("File rusak."));
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(MessagesTest, AQuestionKeepsItsKindAndIsYesOnlyForYes)
{
    // The answers are used in order: Yes for the first question, No for the second.
    prompter.answers = {services::mrYes, services::mrNo};
    EXPECT_TRUE(ui::askYesNo(QStringLiteral("Lanjutkan?"), &window, services::MsgKind::Warning));
    EXPECT_FALSE(ui::askYesNo(QStringLiteral("Lanjutkan?"), &window));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Warning);
    EXPECT_EQ(prompter.messages[1].kind, services::MsgKind::Confirmation);
    EXPECT_EQ(prompter.messages[0].defaultResult, services::mrYes);
    // Enter means Yes, and closing the box counts as No.
    EXPECT_EQ(prompter.messages[0].closeResult, services::mrNo);
}

TEST_F(MessagesTest, StandardButtonsReadInIndonesianInEveryBox)
{
    using Captions = std::vector<QString>;
    const auto captions = [](const services::MessageRequest& r) {
        Captions c;
        for (const auto& b : r.buttons) c.push_back(b.caption);
        return c;
    };
    ui::showInformation(QStringLiteral("a"));
    ui::showError(QStringLiteral("b"));
    ui::askYesNo(QStringLiteral("c"));
    ui::confirmOkCancel(QStringLiteral("Perhatian"), QStringLiteral("d"));
    ui::confirmDeletion(QStringLiteral("e"));
    ui::askSaveChanges();
    // One entry per call above, in the same order.
    const std::vector<Captions> expected = {{"OK"}, {"OK"}, {"&Ya", "&Tidak"}, {"OK", "Batal"}, {"OK", "Batal"},
                                            {"&Ya", "&Tidak", "Batal"}};
    ASSERT_EQ(prompter.messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(captions(prompter.messages[i]), expected[i]) << i;
}

}  // namespace
