#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "platform/ui/WindowRegistry.h"

using ui::Lifetime;
using ui::WindowRegistry;

namespace {

// A window whose close handler may refuse (as an editor with unsaved changes would).
class Window : public QWidget {
public:
    bool refuseClose = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuseClose)
            e->ignore();
        else
            QWidget::closeEvent(e);
    }
};

class WindowRegistryTest : public ::testing::Test {
protected:
    ~WindowRegistryTest() override
    {
        for (const QString& name : registry.names()) delete registry.find(name);
    }

    Window* make(const QString& name, Lifetime lifetime, bool visible)
    {
        registry.registerFactory(name, [] { return new Window; }, lifetime);
        auto* w = static_cast<Window*>(registry.findOrCreate(name));
        w->setVisible(visible);
        return w;
    }

    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    WindowRegistry registry;   // a registry of its own, not the program's
};

}  // namespace

TEST_F(WindowRegistryTest, AWindowIsCreatedOnFirstUseFoundByNameAndOnlyHiddenWhenClosed)
{
    int created = 0;
    registry.registerFactory("frmJVs", [&] {
        ++created;
        return new Window;
    });
    EXPECT_EQ(registry.find("frmJVs"), nullptr);
    QWidget* jvs = registry.findOrCreate("frmJVs");
    ASSERT_NE(jvs, nullptr);
    EXPECT_EQ(jvs->objectName(), "frmJVs");
    EXPECT_EQ(registry.findOrCreate("FRMJVS"), jvs);
    EXPECT_EQ(created, 1);

    jvs->show();
    jvs->close();
    EXPECT_FALSE(jvs->isVisible());
    EXPECT_EQ(registry.find("frmJVs"), jvs);

    EXPECT_EQ(registry.findOrCreate("frmNotBuiltYet"), nullptr);
    EXPECT_FALSE(registry.hasFactory("frmNotBuiltYet"));

    // A window that frees itself drops out, and the next use creates a new one.
    delete jvs;
    EXPECT_EQ(registry.find("frmJVs"), nullptr);
    EXPECT_NE(registry.findOrCreate("frmJVs"), nullptr);
    EXPECT_EQ(created, 2);
}

TEST_F(WindowRegistryTest, ASwitchReleasesModuleWindowsAndKeepsTheRunLongOnes)
{
    QPointer<Window> main = make("frmBS1", Lifetime::Independent, true);
    QPointer<Window> calendar = make("frmCalendar", Lifetime::Program, true);
    QPointer<Window> hiddenList = make("frmJVs", Lifetime::Company, false);
    QPointer<Window> openList = make("frmGLAccnts", Lifetime::Company, true);
    QPointer<Window> select = make("frmSelectCompany", Lifetime::Independent, true);

    registry.releaseCompanyWindows();
    runDeferredDeletes();

    EXPECT_TRUE(hiddenList.isNull());
    EXPECT_TRUE(openList.isNull());
    ASSERT_FALSE(calendar.isNull());
    EXPECT_FALSE(calendar->isVisible());   // asked to close, kept
    EXPECT_TRUE(main->isVisible());        // never asked
    EXPECT_TRUE(select->isVisible());
    EXPECT_EQ(registry.names(), QStringList({"frmBS1", "frmCalendar", "frmSelectCompany"}));
    EXPECT_EQ(registry.find("frmCalendar"), calendar.data());
}

TEST_F(WindowRegistryTest, AWindowThatStaysOpenStopsTheSwitch)
{
    QPointer<Window> older = make("frmJVs", Lifetime::Company, false);
    QPointer<Window> editor = make("frmJV", Lifetime::Company, true);
    editor->refuseClose = true;
    QPointer<Window> newer = make("frmGLAccnts", Lifetime::Company, true);

    try {
        registry.releaseCompanyWindows();
        FAIL() << "the switch went on";
    } catch (const ui::WindowsStillOpen& e) {
        EXPECT_STREQ(e.what(), "All forms must be closed before changing to another company");
    }
    runDeferredDeletes();
    // The walk goes from the newest window to the oldest and stops at the one still open.
    EXPECT_TRUE(newer.isNull());
    ASSERT_FALSE(editor.isNull());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(older.isNull());
    EXPECT_EQ(registry.names(), QStringList({"frmJVs", "frmJV"}));
}

TEST_F(WindowRegistryTest, ClosingTheConnectionFreesTheCompanyWindowsAtOnceWithoutAsking)
{
    QPointer<Window> main = make("frmBS1", Lifetime::Independent, true);
    QPointer<Window> calendar = make("frmCalendar", Lifetime::Program, false);
    QPointer<Window> picker = make("frmGLAccountSearch", Lifetime::Company, false);
    QPointer<Window> editor = make("frmJV", Lifetime::Company, true);
    editor->refuseClose = true;

    registry.discardCompanyWindows();

    // Gone before any event runs: nothing is left to read the closed file.
    EXPECT_TRUE(picker.isNull());
    EXPECT_TRUE(editor.isNull());
    EXPECT_FALSE(main.isNull());
    EXPECT_FALSE(calendar.isNull());
    EXPECT_EQ(registry.names(), QStringList({"frmBS1", "frmCalendar"}));
    EXPECT_TRUE(registry.hasFactory("frmGLAccountSearch"));

    // An empty factory takes the name back.
    registry.registerFactory("frmGLAccountSearch", nullptr);
    EXPECT_FALSE(registry.hasFactory("frmGLAccountSearch"));
    EXPECT_FALSE(registry.factoryNames().contains("frmGLAccountSearch"));
}

// An open editor of a kind is found by its name or a further instance's ("_2"), never by a
// longer name that merely begins the same (the list "frmInvAdjustments").
TEST_F(WindowRegistryTest, AnEditorIsFoundByItsNameOrAFurtherInstance)
{
    auto* list = new Window;
    registry.add(list, "frmInvAdjustments");
    EXPECT_EQ(registry.findInstance("frmInvAdjustment"), nullptr);
    auto* second = new Window;
    registry.add(second, "frmInvAdjustment_2");
    EXPECT_EQ(registry.findInstance("frmInvAdjustment"), second);
    EXPECT_EQ(registry.find("frmInvAdjustment"), nullptr);
    auto* first = new Window;
    registry.add(first, "frmInvAdjustment");
    EXPECT_EQ(registry.findInstance("FRMINVADJUSTMENT"), first);
}
