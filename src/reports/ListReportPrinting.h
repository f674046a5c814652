#pragma once

namespace lnjxc::reports {

// Connects the list and query forms' print, design and download actions to the
// report templates (installed once at program start).
void installListPrinting();

}  // namespace lnjxc::reports
