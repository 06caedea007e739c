// Takes the single-instance lock in the given folder and says whether it got it: "first"
// (then holds it until a line arrives on stdin) or "second" (exit code 3).
#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/services/SingleInstance.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    services::SingleInstance instance(QStringLiteral("zuvoInventori"), QString::fromLocal8Bit(argv[1]));
    if (!instance.isFirst()) {
        std::puts("second");
        return 3;
    }
    std::puts("first");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
