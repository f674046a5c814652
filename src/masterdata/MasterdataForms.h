#pragma once

namespace lnjxc {

// Registers the catalogue forms (lists and edit dialogs) with the form
// registry, so the main window, the desktop and the pickers reach them.
void registerMasterdataForms();

}  // namespace lnjxc
