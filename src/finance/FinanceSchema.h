#pragma once
#include "data/Schema.h"

#include <vector>

namespace lnjxc {

// Schema steps of receipts, payments and other income and expense.
void appendFinanceMigrations(std::vector<Migration>& out);

}  // namespace lnjxc
