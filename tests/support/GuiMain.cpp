// Test entry: a QApplication on the offscreen platform, so widgets can be created and
// driven without a display.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zuvoInventori"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
