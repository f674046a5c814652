#pragma once

class QApplication;

namespace lnjxc {

// Names the application, routes warnings to the log, applies the look and
// registers the shell's forms.
void initialiseApplication(QApplication& app);

// The program's start: data module, hidden base form, login, main window.
// Returns the exit code of the message loop.
int runProgram(QApplication& app);

}  // namespace lnjxc
