// One business, two engines, one answer: the same generated business (with
// codes and names in mixed letter case, full-width and accented letters, and
// documents at the edges of the day) loaded into SQLite and PostgreSQL gives
// every query declaration, stock report and receivable or payable ledger the
// same rows in the same order, with the same figures and footers, under the
// same filters. Runs when a PostgreSQL server is configured.
#include "Generator.h"
#include "TestDb.h"

#include "finance/FinanceQueries.h"
#include "finance/Ledger.h"
#include "queries/QueryCatalog.h"
#include "queries/StockReports.h"
#include "service/ServiceFigures.h"
#include "service/ServiceQueries.h"

#include <map>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

gendata::Options business() {
    gendata::Options o;
    o.lines = 2000;
    o.seed = 31;
    o.stores = 3;
    o.goods = 150;
    o.partners = 40;
    o.employees = 8;
    o.days = 60;
    o.end = QDate(2026, 6, 30);
    o.quiet = true;
    o.edgeText = true;
    o.tickets = 300;
    return o;
}

struct Period {
    const char* name;
    QDate begin, end;
};
const Period kPeriods[] = {
    {"year", QDate(2025, 7, 1), QDate(2026, 6, 30)},
    {"month", QDate(2026, 6, 1), QDate(2026, 6, 30)},
    {"day", QDate(2026, 6, 12), QDate(2026, 6, 12)},
    {"empty", QDate(2024, 1, 1), QDate(2024, 1, 31)},
};

// Text typed into the filter boxes: full-width and accented letters in
// another case than stored, a quote, % and _.
const char16_t* const kTexts[] = {u"ｐｒｏ", u"äbc handel", u"AB-1", u"Édition", u"a'b%_"};

// One answer: its rows and its footer.
struct Answer {
    RowSet rows;
    QStringList footer;
};
using Answers = std::map<std::string, Answer>;

QStringList footerOf(const std::vector<GridColumn>& columns, const RowSet& rows) {
    QStringList out;
    for (const GridColumn& c : columns) {
        if (c.summary == SummaryKind::Count) out << c.field + QLatin1Char('=') + QString::number(rows.size());
        if (c.summary != SummaryKind::Sum) continue;
        const int at = rows.columns() ? rows.columns()->indexOf(c.field) : -1;
        Decimal sum;
        // A whole-number column (a count) is summed as the grid sums it.
        for (int r = 0; at >= 0 && r < rows.size(); ++r)
            sum += c.kind == ColumnKind::Integer ? Decimal::fromVariant(rows.value(r, at)) : rows.decimal(r, at);
        out << c.field + QLatin1Char('=') + sum.toString(4);
    }
    return out;
}

// The filter values of each case of a declaration: every period with nothing
// else, then over the year each text in each text box, each entry of each
// combo, each kind, each approval state, the check boxes and a class.
std::vector<std::pair<std::string, QueryFilterValues>> casesOf(const QueryDefinition& def, Tfm_DM& dm) {
    std::vector<std::pair<std::string, QueryFilterValues>> out;
    for (const Period& p : kPeriods) {
        QueryFilterValues v;
        v.begin = p.begin;
        v.end = p.end;
        out.emplace_back(std::string("period ") + p.name, v);
    }
    QueryFilterValues year;
    year.begin = kPeriods[0].begin;
    year.end = kPeriods[0].end;
    auto add = [&](const QueryFilter& f, const QString& what, const std::function<void(QueryFilterValues&)>& set) {
        QueryFilterValues v = year;
        set(v);
        out.emplace_back(QString(f.name + QLatin1Char(' ') + what).toStdString(), v);
    };
    for (const QueryFilter& f : def.filters) {
        switch (f.kind) {
        case FilterKind::Period: break;
        case FilterKind::Contains:
            for (const char16_t* t : kTexts) add(f, QString::fromUtf16(t), [&](QueryFilterValues& v) { v.texts[f.name] = QString::fromUtf16(t); });
            break;
        case FilterKind::Equals: {
            QStringList names;
            if (!f.fillSql.isEmpty())
                for (const Row& r : dm.rows(f.fillSql)) names << r.text(0);
            names << QStringLiteral("不存在的名称");
            for (const QString& n : names) add(f, n, [&](QueryFilterValues& v) { v.texts[f.name] = n.toUpper(); });
            break;
        }
        case FilterKind::ClassTree:
            for (const char* c : {"001", "002003"}) add(f, QString::fromLatin1(c), [&](QueryFilterValues& v) { v.classCode = QString::fromLatin1(c); });
            break;
        case FilterKind::Choice:
        case FilterKind::Condition:
            for (int p = 1; p < f.items.size(); ++p) add(f, f.items.at(p), [&](QueryFilterValues& v) { v.positions[f.name] = p; });
            break;
        case FilterKind::Approval:
            for (int p : {1, 2}) add(f, QString::number(p), [&](QueryFilterValues& v) { v.positions[f.name] = p; });
            break;
        case FilterKind::Kind:
            for (int p = 1; p <= int(def.family.kinds.size()); ++p) add(f, QString::number(p), [&](QueryFilterValues& v) { v.positions[f.name] = p; });
            break;
        case FilterKind::Check: add(f, QStringLiteral("ticked"), [&](QueryFilterValues& v) { v.positions[f.name] = 1; }); break;
        }
    }
    return out;
}

int kindPosition(const QueryDefinition& def, const QueryFilterValues& v) {
    const QueryFilter* k = def.filterOf(FilterKind::Kind);
    return k ? v.position(k->name) : 0;
}

// The filter of the stock reports: the panel's conditions without the period
// (and without the boxes the report reads apart).
SqlFilter panelWhere(const QueryDefinition& def, QueryFilterValues v, const QStringList& apart = {}) {
    v.begin = QDate();
    v.end = QDate();
    for (const QString& n : apart) v.texts.remove(n);
    return QuerySql::buildWhere(def, v);
}

Answers answer(Tfm_DM& dm) {
    Answers out;
    auto keep = [&](const std::string& name, RowSet rows, const std::vector<GridColumn>& columns) {
        QStringList footer = footerOf(columns, rows);
        out[name] = {std::move(rows), std::move(footer)};
    };
    std::vector<const QueryDefinition*> ledgerDefinitions;
    for (const finance::LedgerForm& l : finance::ledgerForms()) ledgerDefinitions.push_back(&l.definition);
    std::vector<const QueryDefinition*> declarations;
    for (const QueryDefinition& d : queries::queryCatalog()) declarations.push_back(&d);
    for (const QueryDefinition& d : finance::financeQueryCatalog()) {
        bool ledger = false;
        for (const QueryDefinition* l : ledgerDefinitions) ledger = ledger || l->className == d.className;
        if (!ledger) declarations.push_back(&d);
    }
    for (const QueryDefinition* d : declarations) {
        for (const auto& [what, v] : casesOf(*d, dm)) {
            const bool signedSums = d->family.negativeKind != 0 && kindPosition(*d, v) == 0;
            keep(d->className.toStdString() + " / " + what, QuerySql::load(dm, *d, QuerySql::buildWhere(*d, v), signedSums), d->columns);
        }
    }

    // The stock reports.
    {
        const QueryDefinition& d = stockReports::report("Tfm_CurKC");
        for (const auto& [what, v] : casesOf(d, dm))
            keep("Tfm_CurKC / " + what, QuerySql::load(dm, d, panelWhere(d, v), false), d.columns);
    }
    {
        const QueryDefinition& d = stockReports::report("Tfm_KCFB");
        for (const auto& [what, v] : casesOf(d, dm)) {
            const QString stores = v.texts.value(QStringLiteral("edt_Store")).trimmed();
            const ledger::Distribution dist = ledger::stockDistribution(dm, QString(), stores, panelWhere(d, v, {QStringLiteral("edt_Store")}));
            keep("Tfm_KCFB / " + what, stockReports::distributionRows(dist), stockReports::distributionColumns(dist));
        }
    }
    {
        const QueryDefinition& summary = stockReports::report("Tfm_JXCHZB");
        const QueryDefinition& detail = stockReports::report("Tfm_JXCMXB");
        for (const auto& [what, v] : casesOf(summary, dm)) {
            ledger::LedgerFilter f;
            f.begin = v.begin;
            f.end = v.end;
            f.where = panelWhere(summary, v);
            const RowSet rows = stockReports::summaryRows(ledger::movementSummary(dm, f));
            keep("Tfm_JXCHZB / " + what, rows, summary.columns);
            // One key of the summary, as its drill opens it.
            if (!rows.isEmpty()) {
                f.key = stockReports::keyOf(rows.at(rows.size() / 2));
                keep("Tfm_JXCMXB one key / " + what, stockReports::detailRows(ledger::movementDetail(dm, f)), detail.columns);
            }
        }
        for (const auto& [what, v] : casesOf(detail, dm)) {
            ledger::LedgerFilter f;
            f.begin = v.begin;
            f.end = v.end;
            f.where = panelWhere(detail, v);
            keep("Tfm_JXCMXB / " + what, stockReports::detailRows(ledger::movementDetail(dm, f)), detail.columns);
        }
        // The store box as the forms read it: the stores its text names,
        // compared on the movements' and balances' own columns; a name of one
        // store, of every store and of none, in each period.
        for (const Period& p : kPeriods) {
            for (const char16_t* typed : {u"二号", u"号仓", u"ｐｒｏ"}) {
                ledger::LedgerFilter f;
                f.begin = p.begin;
                f.end = p.end;
                f.stores = ledger::storesNamed(dm, QString::fromUtf16(typed));
                const std::string what = std::string(p.name) + " / " + QString::fromUtf16(typed).toStdString();
                keep("Tfm_JXCMXB by store / " + what, stockReports::detailRows(ledger::movementDetail(dm, f)), detail.columns);
                keep("Tfm_JXCHZB by store / " + what, stockReports::summaryRows(ledger::movementSummary(dm, f)), summary.columns);
            }
        }
    }
    {
        const QueryDefinition& d = stockReports::report("Tfm_XSLR");
        for (const auto& [what, v] : casesOf(d, dm)) {
            ledger::ProfitFilter f;
            f.begin = v.begin;
            f.end = v.end;
            f.where = panelWhere(d, v);
            const int position = kindPosition(d, v);
            if (position > 0 && size_t(position) <= d.family.kinds.size()) f.kind = d.family.kinds[size_t(position - 1)].billType;
            keep("Tfm_XSLR / " + what, stockReports::profitRows(ledger::salesProfit(dm, f)), d.columns);
        }
    }

    // The service queries and figures over the generated service history: every
    // period and every combo entry (the text boxes are probed by the service suite).
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0));
    for (const QueryDefinition& d : service::serviceQueryCatalog()) {
        const QString cls = d.className;
        for (const auto& [what, v] : casesOf(d, dm)) {
            if (!v.texts.isEmpty()) continue;
            const std::string name = cls.toStdString() + " / " + what;
            if (d.shape == QueryShape::Groups) {
                const auto grouping = cls == QStringLiteral("Tfm_LYHZCXProduct") ? service::RequisitionGrouping::ByGoods
                                                                                 : service::RequisitionGrouping::ByRequisitioner;
                keep(name, service::requisitionSummary(dm, grouping, QuerySql::buildWhere(d, v), kindPosition(d, v) != 0), d.columns);
            } else if (!d.sql.select.isEmpty()) {
                const SqlFilter where = cls == QStringLiteral("Tfm_YYWPG") ? service::appointmentWhere(d, v, now) : QuerySql::buildWhere(d, v);
                keep(name, QuerySql::load(dm, d, where, false), d.columns);
            } else if (cls == QStringLiteral("Tfm_WXLR")) {
                keep(name, service::repairProfit(dm, {v.begin, v.end, panelWhere(d, v)}), d.columns);
            } else {
                const service::CommissionFilter f{v.begin, v.end, QString(), false, QString()};
                keep(name, cls == QStringLiteral("Tfm_WXTCHZ") ? service::toRowSet(service::commissionSummary(dm, f))
                                                                : service::toRowSet(service::commissionDetail(dm, f)),
                     d.columns);
            }
        }
    }

    // The receivable and payable ledgers, for every partner and for one whose
    // accented name is typed in another case.
    QStringList partners{QString()};
    for (const Row& r : dm.rows(QStringLiteral("SELECT name FROM tUnit WHERE name LIKE '%Handel%' ORDER BY AutoID")))
        partners << r.text(0).toLower();
    for (const finance::LedgerForm& l : finance::ledgerForms()) {
        for (const Period& p : kPeriods) {
            for (const QString& partner : partners) {
                finance::LedgerFilter f{p.begin, p.end, partner};
                const std::string name = l.definition.className.toStdString() + " / " + p.name + " / " + partner.toStdString();
                keep(name,
                     l.detail ? finance::toRowSet(finance::ledgerDetail(dm, l.side, f)) : finance::toRowSet(finance::ledgerTotals(dm, l.side, f)),
                     l.definition.columns);
            }
        }
    }
    return out;
}

QString shown(const RowSet& s, int r, int c) {
    switch (s.type(r, c)) {
    case CellType::Null: return QStringLiteral("NULL");
    case CellType::Text: return QLatin1Char('\'') + s.value(r, c).toString() + QLatin1Char('\'');
    default: return s.value(r, c).toString();
    }
}

// Where two cells differ, the difference; empty when they agree. Money comes
// as ten-thousandths from SQLite and as NUMERIC from PostgreSQL; date-times as
// text and as timestamps.
QString cellDifference(const RowSet& a, int r, int ca, const RowSet& b, int cb) {
    const CellType ta = a.type(r, ca), tb = b.type(r, cb);
    bool same;
    if (ta == CellType::Null || tb == CellType::Null) {
        same = ta == tb;
    } else if (ta == CellType::Decimal || tb == CellType::Decimal) {
        same = a.decimal(r, ca) == b.decimal(r, cb);
    } else if (ta == CellType::DateTime || tb == CellType::DateTime || ta == CellType::Date || tb == CellType::Date) {
        same = a.text(r, ca) == b.text(r, cb);
    } else if (ta == CellType::Text || tb == CellType::Text) {
        same = ta == tb && a.value(r, ca).toString() == b.value(r, cb).toString();
    } else {
        same = a.value(r, ca).toLongLong() == b.value(r, cb).toLongLong();
    }
    return same ? QString() : shown(a, r, ca) + QStringLiteral(" | ") + shown(b, r, cb);
}

// The first difference between two answers; empty when they agree.
QString difference(const Answer& a, const Answer& b) {
    if (a.footer != b.footer) return QStringLiteral("footer ") + a.footer.join(u' ') + QStringLiteral(" | ") + b.footer.join(u' ');
    if (a.rows.size() != b.rows.size()) return QStringLiteral("%1 rows | %2 rows").arg(a.rows.size()).arg(b.rows.size());
    const QStringList names = a.rows.columnNames();
    for (int r = 0; r < a.rows.size(); ++r) {
        for (int c = 0; c < names.size(); ++c) {
            const int cb = b.rows.columns()->indexOf(names[c]);
            if (cb < 0) return QStringLiteral("no column ") + names[c];
            if (const QString d = cellDifference(a.rows, r, c, b.rows, cb); !d.isEmpty())
                return QStringLiteral("row %1 %2: %3").arg(r).arg(names[c], d);
        }
    }
    return {};
}

}  // namespace

TEST(EnginesAgree, EveryQueryLedgerAndReportRowByRow) {
    if (!pgServer().configured()) GTEST_SKIP() << "no PostgreSQL server configured (LNJXC_TEST_PG)";
    Answers sqlite, postgres;
    gendata::Summary generated[2];
    {
        TestHome home(Engine::SQLite);
        generated[0] = gendata::generate(home.dm(), business());
        sqlite = answer(home.dm());
    }
    {
        TestHome home(Engine::PostgreSQL);
        generated[1] = gendata::generate(home.dm(), business());
        postgres = answer(home.dm());
    }
    // The generator made the same business on both, receipts, payments and
    // other income and expense included.
    EXPECT_EQ(generated[0].documents, generated[1].documents);
    EXPECT_EQ(generated[0].settlements, generated[1].settlements);
    EXPECT_EQ(generated[0].otherMoney, generated[1].otherMoney);
    EXPECT_EQ(generated[0].tickets, generated[1].tickets);
    EXPECT_EQ(generated[0].tickets, 300);
    EXPECT_GT(generated[0].settlements, 0);
    EXPECT_GT(generated[0].otherMoney, 0);
    EXPECT_EQ(generated[0].refused + generated[0].moneyRefused, 0);

    EXPECT_EQ(sqlite.size(), postgres.size());
    int differ = 0, withRows = 0;
    for (const auto& [name, b] : postgres) {
        if (sqlite.count(name)) continue;
        ADD_FAILURE() << name << ": only on PostgreSQL";
        ++differ;
    }
    for (const auto& [name, a] : sqlite) {
        const auto b = postgres.find(name);
        if (b == postgres.end()) {
            ADD_FAILURE() << name << ": only on SQLite";
            ++differ;
            continue;
        }
        if (!a.rows.isEmpty()) ++withRows;
        if (const QString d = difference(a, b->second); !d.isEmpty()) {
            ++differ;
            ADD_FAILURE() << name << ": " << d.toStdString() << "  (SQLite | PostgreSQL)";
        }
    }
    EXPECT_EQ(differ, 0) << "of " << sqlite.size() << " cases";
    // The cases are not vacuous: a good part of them have rows, and each text
    // typed in another case than stored (full-width, accented, ASCII) finds some.
    EXPECT_GT(withRows, int(sqlite.size()) / 5) << withRows << " of " << sqlite.size();
    for (const char16_t* t : {u"ｐｒｏ", u"äbc handel", u"AB-1", u"Édition"}) {
        const std::string text = QString::fromUtf16(t).toStdString();
        int found = 0;
        for (const auto& [name, a] : postgres)
            if (name.size() > text.size() && name.compare(name.size() - text.size(), text.size(), text) == 0 && !a.rows.isEmpty()) ++found;
        EXPECT_GT(found, 0) << text;
    }
}
