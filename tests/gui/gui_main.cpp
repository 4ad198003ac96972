// The window tests need one application object, made before any test runs, on the offscreen
// platform unless told otherwise, with a runtime folder of their own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <string>

int main(int argc, char** argv) {
    // Listing the tests at build time runs this program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string runtime = "/tmp/kurpalotti-gui-XXXXXX";
    const bool ownRuntime = mkdtemp(runtime.data()) != nullptr;
    if (ownRuntime) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));  // as the program does
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (ownRuntime) rmdir(runtime.c_str());
    return result;
}
