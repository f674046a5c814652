/*
 * Fixes the local time zone before the application exists, then runs the program.
 */
#include "data/Process.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    lnjxc::pinLocalTimeZone();
    QApplication app(argc, argv);
    return lnjxc::runProgram(app);
}
