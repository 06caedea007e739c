#pragma once
// Two copies of a poster program (see PosterProgram.h) on one company file at once: both count
// the unposted documents first, then post them in batches of seven in opposite orders, as two
// users would. The sum of what both say they posted; a failure to count `expected` documents or
// to end well is a test failure (and gives -1).
//
// postWithPrograms() runs two different posters at once the same way, one kind of document
// each: what each says it posted, or -1 for both on a failure (postInvoicesAndTheirPayments()
// for invoices and the payments paying them). killedMidRun() kills one in the middle of its run.

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <array>

namespace testing_support {

struct Poster {
    QString program;
    QString order;  // "forward" or "backward"
    int expected;   // the documents it must count
};

inline std::array<int, 2> postWithPrograms(const std::array<Poster, 2>& posters, const QString& companyFile)
{
    std::array<QProcess, 2> processes;
    for (size_t i = 0; i < 2; ++i)
        processes[i].start(posters[i].program, {companyFile, posters[i].order, QStringLiteral("7")});
    for (size_t i = 0; i < 2; ++i) {  // both counted everything before either posts
        QProcess& p = processes[i];
        if (!p.waitForReadyRead(60000)) {
            ADD_FAILURE() << "no count: " << p.readAllStandardError().toStdString();
            return {-1, -1};
        }
        const int counted = p.readLine().trimmed().toInt();
        EXPECT_EQ(counted, posters[i].expected);
        if (counted != posters[i].expected) return {-1, -1};
    }
    for (QProcess& p : processes) p.write("go\n");
    std::array<int, 2> posted{};
    for (size_t i = 0; i < 2; ++i) {
        QProcess& p = processes[i];
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            ADD_FAILURE() << "poster failed: " << p.readAllStandardError().toStdString();
            return {-1, -1};
        }
        posted[i] = p.readAllStandardOutput().trimmed().toInt();
    }
    return posted;
}

// The poster posts everything in one run and is killed (SIGKILL) once it says it stalled in the
// middle of it. False, with a test failure, when it did not count `expected` or never stalled.
inline bool killedMidRun(const QString& program, const QString& companyFile, int expected)
{
    QProcess poster;
    poster.start(program, {companyFile, QStringLiteral("stall"), QStringLiteral("0")});
    const auto line = [&poster]() -> QByteArray {
        while (!poster.canReadLine())
            if (!poster.waitForReadyRead(60000)) return {};
        return poster.readLine().trimmed();
    };
    const QByteArray counted = line();
    if (counted.toInt() != expected) {
        ADD_FAILURE() << "counted " << counted.toStdString() << ", not " << expected << ": "
                      << poster.readAllStandardError().toStdString();
        return false;
    }
    poster.write("go\n");
    if (line() != "stalled") {
        ADD_FAILURE() << "never stalled: " << poster.readAllStandardError().toStdString();
        return false;
    }
    poster.kill();
    return poster.waitForFinished(60000);
}

// A program posting `count` invoices and one posting the `count` payments that pay them, at
// once: every payment posts, and the invoice poster posts only what the payments' runs had not
// posted first.
inline void postInvoicesAndTheirPayments(const QString& invoicePoster, const QString& paymentPoster,
                                         const QString& companyFile, int count)
{
    const std::array<int, 2> posted = postWithPrograms(
        {Poster{invoicePoster, QStringLiteral("forward"), count}, Poster{paymentPoster, QStringLiteral("forward"), count}},
        companyFile);
    EXPECT_EQ(posted[1], count);
    EXPECT_LE(posted[0], count);
}

inline int postWithTwoPrograms(const QString& program, const QString& companyFile, int expected)
{
    const std::array<int, 2> posted = postWithPrograms(
        {Poster{program, QStringLiteral("forward"), expected}, Poster{program, QStringLiteral("backward"), expected}},
        companyFile);
    return posted[0] < 0 ? -1 : posted[0] + posted[1];
}

}  // namespace testing_support
