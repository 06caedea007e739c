/*
 * Checks the diagnostics helpers with the log writer routed into a list. ZUVO_ASSERT logs and
 * throws diag::ProgramError only when its condition is false. ZUVO_LOG_SWALLOWED logs the message
 * of the exception being handled. A log writer that throws is kept from reaching the caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/Diagnostics.h"

namespace {

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Capturing this lets each test read what was logged; TearDown installs an empty writer so
        // the captured fixture is not called once it is gone.
        diag::setLogWriter([this](const QString& line) { lines << line; });
    }
    void TearDown() override { diag::setLogWriter({}); }

    QStringList lines;
};

TEST_F(DiagnosticsTest, AFailedAssertionIsLoggedWithItsPlaceAndThrown)
{
    EXPECT_NO_THROW(ZUVO_ASSERT(1 + 1 == 2, "never shown"));
    EXPECT_TRUE(lines.isEmpty());

    // The assertion sits two lines below, so the logged place must name that line; moving either
    // line breaks the expected text.
    const int line = __LINE__ + 2;
    try {
        ZUVO_ASSERT(1 + 1 == 3, "Arithmetic is broken");
        FAIL() << "the assertion did not throw";
    } catch (const diag::ProgramError& e) {
        const QString expected = QStringLiteral("DiagnosticsTest.cpp:%1: Arithmetic is broken").arg(line);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].endsWith(expected)) << lines[0].toStdString();
        EXPECT_EQ(QString::fromStdString(e.what()), lines[0]);
    }
}

TEST_F(DiagnosticsTest, ASwallowedExceptionIsLoggedWithWhatItSaid)
{
    const auto swallow = [](auto&& thrower) {
        try {
            thrower();
        } catch (...) {
            // Called inside catch(...) with no exception object in hand, it still recovers the
            // std::exception message and falls back to "unknown exception" for the thrown 42.
            ZUVO_LOG_SWALLOWED("a courtesy step");
        }
    };
    swallow([] { throw std::runtime_error("disk full"); });
    swallow([] { throw 42; });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(": disk full swallowed (a courtesy step)")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(": unknown exception swallowed (a courtesy step)")) << lines[1].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("DiagnosticsTest.cpp:")));
}

TEST_F(DiagnosticsTest, ALogThatFailsDoesNotDisturbTheCaller)
{
    diag::setLogWriter([](const QString&) { throw std::runtime_error("log folder is read-only"); });
    // The throwing writer is absorbed inside writeLog, and an assertion still throws its
    // ProgramError even though its log line fails.
    EXPECT_NO_THROW(diag::writeLog(QStringLiteral("a line")));
    EXPECT_THROW(ZUVO_ASSERT(false, "still thrown"), diag::ProgramError);
}

}  // namespace
