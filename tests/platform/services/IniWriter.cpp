// Writes `count` keys "<name>_<n>" into section "Companies" of the given settings file, one
// write per key, so several copies of it can race on the same file.
#include <QCoreApplication>

#include "platform/services/IniFile.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    services::IniFile ini(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    try {
        for (int n = 0; n < count; ++n)
            ini.writeString(QStringLiteral("Companies"), name + QLatin1Char('_') + QString::number(n), QStringLiteral("/data/x.abs"));
    } catch (const services::IniError&) {
        return 1;
    }
    return 0;
}
