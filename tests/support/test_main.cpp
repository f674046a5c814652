// Test entry: a QApplication on the offscreen platform (widget suites) and GoogleTest.
#include "TestDb.h"
#include "data/Process.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    lnjxc::pinLocalTimeZone();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    lnjxc::test::shutdownTestDatabases();
    return rc;
}
