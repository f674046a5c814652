#pragma once
// The declarations of the trade and stock queries: the purchase, retail and
// wholesale document, detail and summary queries, and the document and detail
// queries of other receipts and issues, transfers, stocktaking and re-pricing.
#include "data/Vocabulary.h"
#include "frameworks/QueryDefinition.h"

namespace lnjxc::queries {

// The declaration of a query form by its class name ("Tfm_CGJHCX"); nullptr when unknown.
const QueryDefinition* findQuery(const QString& className);
// The same, for a class that is known (the thin form classes).
const QueryDefinition& query(const char* className);
// Every declared query, in menu order.
const std::vector<QueryDefinition>& queryCatalog();

// The parts the declarations share (also used by the tests and benchmarks).
// A document kind of a family: its class, rights and caption as the kind is
// declared, with the kind column's short text ("采进").
QueryKind queryKind(TBillType kind, const char16_t* shortText);
// A family of a kind and its twin, the twin summed negatively while no kind is chosen.
QueryFamily kindPair(QueryKind first, QueryKind second);
QueryFamily purchaseFamily();
QueryFamily retailFamily();
QueryFamily wholesaleFamily();
QueryFamily otherFamily();

// The average price of a group: the amount to two places divided by the
// quantity, to two places (half away from zero); none for a zero quantity.
std::optional<Decimal> averagePrice(const Decimal& amount, const Decimal& quantity);

// The declarations of each family (TradeQueries.cpp, StockQueries.cpp).
void appendTradeQueries(std::vector<QueryDefinition>& out);
void appendStockQueries(std::vector<QueryDefinition>& out);

}  // namespace lnjxc::queries
