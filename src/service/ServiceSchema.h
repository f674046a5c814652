#pragma once
#include "data/Schema.h"

#include <vector>

namespace lnjxc {

// Schema steps of the service job tickets and their staff.
void appendServiceMigrations(std::vector<Migration>& out);

}  // namespace lnjxc
