/*
 * Installs the stock query documents, then registers the catalog's declared queries and the stock
 * report forms.
 */
#include "queries/QueryForms.h"

#include "frameworks/Shell.h"
#include "queries/StockQueryDocuments.h"
#include "queries/StockReportForms.h"

namespace lnjxc {

void registerQueryForms() {
    StockQueryDocuments::install();
    registerDeclaredQueries(queries::queryCatalog());
    registerStockReportForms();
}

}  // namespace lnjxc
