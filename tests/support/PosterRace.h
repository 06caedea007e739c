#pragma once
// Two copies of a poster program (see PosterProgram.h) on one company file at once: both count
// the unposted documents first, then post them in batches of seven in opposite orders, as two
// users would. The sum of what both say they posted; a failure to count `expected` documents or
// to end well is a test failure (and gives -1).

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace testing_support {

inline int postWithTwoPrograms(const QString& program, const QString& companyFile, int expected)
{
    QProcess forward, backward;
    forward.start(program, {companyFile, QStringLiteral("forward"), QStringLiteral("7")});
    backward.start(program, {companyFile, QStringLiteral("backward"), QStringLiteral("7")});
    for (QProcess* p : {&forward, &backward}) {  // both counted everything before either posts
        if (!p->waitForReadyRead(60000)) {
            ADD_FAILURE() << "no count: " << p->readAllStandardError().toStdString();
            return -1;
        }
        const int counted = p->readLine().trimmed().toInt();
        EXPECT_EQ(counted, expected);
        if (counted != expected) return -1;
    }
    for (QProcess* p : {&forward, &backward}) p->write("go\n");
    int postedByBoth = 0;
    for (QProcess* p : {&forward, &backward}) {
        if (!p->waitForFinished(120000) || p->exitCode() != 0) {
            ADD_FAILURE() << "poster failed: " << p->readAllStandardError().toStdString();
            return -1;
        }
        postedByBoth += p->readAllStandardOutput().trimmed().toInt();
    }
    return postedByBoth;
}

}  // namespace testing_support
