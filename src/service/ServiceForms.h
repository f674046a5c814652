#pragma once

namespace lnjxc::service {

// Registers the service forms by class name (the ticket, the history picker,
// the staff SMS template and the follow-up dialog) and the tickets' delete
// from the query lists, and installs the recording player. Called at program start.
void registerServiceForms();

}  // namespace lnjxc::service
