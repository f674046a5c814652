#pragma once

class QApplication;

namespace lnjxc {

// The program's start: data module, hidden base form, login, main window.
// Returns the exit code of the message loop.
int runProgram(QApplication& app);

}  // namespace lnjxc
