#include "shell/ProgramSchema.h"

#include "finance/FinanceSchema.h"
#include "service/ServiceSchema.h"
#include "stock/StockSchema.h"

namespace lnjxc {

const std::vector<Migration>& ProgramSchema::steps() {
    // The order is part of the schema's history: a step is appended, never moved.
    static const std::vector<Migration> all = [] {
        std::vector<Migration> m;
        appendAppMigrations(m);
        appendStockMigrations(m);
        appendFinanceMigrations(m);
        appendExactDecimalMigrations(m);
        appendServiceMigrations(m);
        appendTextCaseMigrations(m);
        return m;
    }();
    return all;
}

void ProgramSchema::migrate(Tfm_DM& dm) { Schema::migrate(dm, steps()); }

}  // namespace lnjxc
