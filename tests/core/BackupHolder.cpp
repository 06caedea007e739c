// Starts a backup into the given folder and stops halfway: the partial file is written and
// held until a line arrives on stdin, so a test can kill this process in the middle of it.
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/DatabaseBackup.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    core::PartialBackup partial(QString::fromLocal8Bit(argv[1]));
    QFile file(partial.path());
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(4096, 'x')) != 4096) return 1;
    file.close();
    std::puts(QFile::encodeName(partial.path()).constData());
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
