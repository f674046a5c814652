// The filters of the purchase queries over a small business of receipts and
// returns: each filter editor alone and together, the half-open periods, the
// class tree, wildcards typed as plain characters, and every filter box of
// every query given hostile text.
#include "QueryFixture.h"

#include "data/Dialect.h"
#include "frameworks/QueryDefinition.h"
#include "queries/QueryCatalog.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// One small business for every filter: two stores, two suppliers, a class tree by code, goods
// whose names hold %, _ and a quote, and six documents placed in and just around March 2026.
class QueryFilters : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // An operator without rights is enough, since these tests call QuerySql directly and open
        // no form.
        login({});
        s1 = addStore(QStringLiteral("主仓库"));
        s2 = addStore(QStringLiteral("分仓库"));
        v1 = addPartner(QStringLiteral("V1"), QStringLiteral("华强电子"));
        v2 = addPartner(QStringLiteral("V2"), QStringLiteral("东方供应"));
        // 001001 sits under 001 only through its code; 002 is a separate branch, so the class
        // filter for 001 must leave out the goods of 002.
        const qint64 whole = addClass(QStringLiteral("001"), QStringLiteral("整机"));
        const qint64 tv = addClass(QStringLiteral("001001"), QStringLiteral("电视"));
        const qint64 parts = addClass(QStringLiteral("002"), QStringLiteral("配件"));
        g1 = addGoods(QStringLiteral("G1"), QStringLiteral("彩电"), tv, QStringLiteral("长虹"));
        g2 = addGoods(QStringLiteral("G2"), QStringLiteral("整机样品"), whole);
        g3 = addGoods(QStringLiteral("G3"), QStringLiteral("遥控器"), parts);
        // G4 holds both wildcard characters and G5 a quote, so each of those texts has exactly one
        // goods to find.
        g4 = addGoods(QStringLiteral("G4"), QStringLiteral("折扣100%件a_b"), parts);
        g5 = addGoods(QStringLiteral("G5"), QStringLiteral("O'Neil插头"), parts);
        // d1 falls on the first day of March and d2 on the last, while d5 (28 February) and d4 (1
        // April) lie one day outside; d6 is a retail document in March.
        d1 = save({TBillType::btCG, QDate(2026, 3, 1), s1, v1, {{g1, "10", "5"}, {g2, "1", "100"}}, QStringLiteral("张三")});
        d2 = save({TBillType::btCG, QDate(2026, 3, 31), s2, v2, {{g3, "2", "10"}, {g4, "1", "1"}, {g5, "1", "2"}}, QStringLiteral("李四")});
        d3 = save({TBillType::btCT, QDate(2026, 3, 15), s1, v1, {{g1, "4", "5"}}, QStringLiteral("张三")});
        d4 = save({TBillType::btCG, QDate(2026, 4, 1), s1, v1, {{g1, "1", "5"}}, QStringLiteral("王五")});
        d5 = save({TBillType::btCG, QDate(2026, 2, 28), s1, v2, {{g2, "1", "100"}}, QStringLiteral("王五")});
        d6 = save({TBillType::btLS, QDate(2026, 3, 5), s1, 0, {{g3, "1", "20"}}, QStringLiteral("张三")});
        // Only d1 and d3 are approved, so the approval filters split March into d1 and d3 against
        // d2.
        EXPECT_TRUE(approve(d1).ok);
        EXPECT_TRUE(approve(d3).ok);
    }

    // The bill numbers the query lists under these editor values, each once, in row order.
    QStringList run(const char* cls, const QueryFilterValues& v) {
        const QueryDefinition& def = queries::query(cls);
        // The where clause is built from the editor values and the query loaded with it, the same
        // path the form takes.
        const RowSet rows = QuerySql::load(dm(), def, QuerySql::buildWhere(def, v), true);
        QStringList out;
        for (int i = 0; i < rows.size(); ++i) {
            const QString b = rows.text(i, rows.columns()->indexOf(QStringLiteral("BillNo")));
            // A document with several lines appears in the line query several times; keeping each
            // bill number once lets both queries be compared with one list.
            if (!out.contains(b)) out << b;
        }
        return out;
    }
    QStringList bills(std::initializer_list<qint64> ids) {
        QStringList out;
        for (qint64 id : ids) out << billNo(id);
        return out;
    }
    // Each case starts from March 1 to March 31 and changes only what it tests.
    static QueryFilterValues march() {
        QueryFilterValues v;
        v.begin = QDate(2026, 3, 1);
        v.end = QDate(2026, 3, 31);
        return v;
    }

    qint64 s1 = 0, s2 = 0, v1 = 0, v2 = 0, g1 = 0, g2 = 0, g3 = 0, g4 = 0, g5 = 0;
    qint64 d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0;
};

// Each case runs against the document query and the line query, which must agree on which
// documents they list.
TEST_P(QueryFilters, EachEditorSelectsItsDocuments) {
    struct Case {
        const char* name;
        std::function<void(QueryFilterValues&)> set;
        std::vector<qint64> expected;  // in date order
    };
    // An invalid date opens that side of the period: from March 15 with no end reaches d4 on April
    // 1, no begin up to February 28 gives d5 alone, and neither gives all five purchase documents.
    const std::vector<Case> cases = {
        {"March, the last day's documents included", [](QueryFilterValues&) {}, {d1, d3, d2}},
        {"one day", [](QueryFilterValues& v) { v.end = v.begin; }, {d1}},
        {"from a day on", [](QueryFilterValues& v) { v.begin = QDate(2026, 3, 15), v.end = QDate(); }, {d3, d2, d4}},
        {"up to a day", [](QueryFilterValues& v) { v.begin = QDate(), v.end = QDate(2026, 2, 28); }, {d5}},
        {"no period", [](QueryFilterValues& v) { v.begin = v.end = QDate(); }, {d5, d1, d3, d2, d4}},
        {"bill number part", [this](QueryFilterValues& v) { v.texts[QStringLiteral("edt_BillNo")] = billNo(d2).right(6); }, {d2}},
        {"store part", [](QueryFilterValues& v) { v.texts[QStringLiteral("edt_Store")] = QStringLiteral("分仓"); }, {d2}},
        {"supplier part", [](QueryFilterValues& v) { v.texts[QStringLiteral("edt_Vendor")] = QStringLiteral("华强"); }, {d1, d3}},
        {"handler part", [](QueryFilterValues& v) { v.texts[QStringLiteral("edt_Handler")] = QStringLiteral("李"); }, {d2}},
        {"receipts", [](QueryFilterValues& v) { v.positions[QStringLiteral("cmb_BillType")] = 1; }, {d1, d2}},
        {"returns", [](QueryFilterValues& v) { v.positions[QStringLiteral("cmb_BillType")] = 2; }, {d3}},
        {"approved", [](QueryFilterValues& v) { v.positions[QStringLiteral("cmb_SH")] = 1; }, {d1, d3}},
        {"not approved", [](QueryFilterValues& v) { v.positions[QStringLiteral("cmb_SH")] = 2; }, {d2}},
        {"approved today",
         [](QueryFilterValues& v) {
             // The approvals in SetUp happen on the day the test runs, so today's approval dates
             // find both approved documents.
             v.positions[QStringLiteral("cmb_SH")] = 1;
             v.approvedBegin = v.approvedEnd = QDate::currentDate();
         },
         {d1, d3}},
        {"approved before today",
         [](QueryFilterValues& v) {
             v.positions[QStringLiteral("cmb_SH")] = 1;
             // An approval period ending yesterday lies before every approval, so nothing is
             // listed.
             v.approvedEnd = QDate::currentDate().addDays(-1);
         },
         {}},
        {"approval dates without the approved state",
         [](QueryFilterValues& v) { v.approvedEnd = QDate::currentDate().addDays(-1); },
         {d1, d3, d2}},
        {"two editors", [](QueryFilterValues& v) { v.texts[QStringLiteral("edt_Vendor")] = QStringLiteral("华强"), v.positions[QStringLiteral("cmb_BillType")] = 1; }, {d1}},
    };
    // A fresh March per case, so no case's setting leaks into the next.
    for (const Case& c : cases) {
        QueryFilterValues v = march();
        c.set(v);
        QStringList expected;
        for (qint64 id : c.expected) expected << billNo(id);
        EXPECT_EQ(run("Tfm_CGJHCX", v), expected) << c.name << " (documents)";
        EXPECT_EQ(run("Tfm_CGJHMXCX", v), expected) << c.name << " (lines)";
    }
    // The retail document of March belongs to the retail queries only.
    EXPECT_EQ(run("Tfm_LSDJCX", march()), bills({d6}));
}

// Goods editors filter lines, so the expected lists hold one goods code per line listed and repeat
// a goods that sits on two lines.
TEST_P(QueryFilters, GoodsEditorsSelectLines) {
    struct Case {
        const char* name;
        QString editor;
        QString text;
        QStringList codes;  // the goods of the lines listed
    };
    // "g3" finds G3, so the code match ignores case; "彩" finds G1 on d1 and on d3; "彩_" finds
    // nothing because the underscore must match itself, and only G4's name holds one.
    const std::vector<Case> cases = {
        {"code", QStringLiteral("edt_Code"), QStringLiteral("g3"), {QStringLiteral("G3")}},
        {"name", QStringLiteral("edt_Name"), QStringLiteral("彩"), {QStringLiteral("G1"), QStringLiteral("G1")}},
        {"brand", QStringLiteral("edt_PP"), QStringLiteral("长虹"), {QStringLiteral("G1"), QStringLiteral("G1")}},
        {"a percent sign is a character", QStringLiteral("edt_Name"), QStringLiteral("100%件"), {QStringLiteral("G4")}},
        {"an underscore is a character", QStringLiteral("edt_Name"), QStringLiteral("a_b"), {QStringLiteral("G4")}},
        {"an underscore stands for no other character", QStringLiteral("edt_Name"), QStringLiteral("彩_"), {}},
        {"percent alone", QStringLiteral("edt_Name"), QStringLiteral("%"), {QStringLiteral("G4")}},
        {"a quote", QStringLiteral("edt_Name"), QStringLiteral("O'Neil"), {QStringLiteral("G5")}},
        {"a backslash", QStringLiteral("edt_Name"), QStringLiteral("\\"), {}},
    };
    // The line query, since goods editors select lines and each row carries its goods code.
    const QueryDefinition& def = queries::query("Tfm_CGJHMXCX");
    for (const Case& c : cases) {
        QueryFilterValues v = march();
        v.texts[c.editor] = c.text;
        const RowSet rows = QuerySql::load(dm(), def, QuerySql::buildWhere(def, v), true);
        QStringList codes;
        // Codes are read per row without removing repeats, so the number of matching lines is
        // checked as well as the goods.
        for (int i = 0; i < rows.size(); ++i) codes << rows.at(i).text(QStringLiteral("SPCode"));
        EXPECT_EQ(codes, c.codes) << c.name;
    }
    // A class takes in the classes below it.
    for (const auto& [code, expected] : std::vector<std::pair<QString, QStringList>>{
             {QStringLiteral("001"), {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G1")}},
             {QStringLiteral("001001"), {QStringLiteral("G1"), QStringLiteral("G1")}},
             {QStringLiteral("00_"), {}}}) {
        // Class "001" lists G1 and G2 of d1 and then G1 of d3, "001001" only the two G1 lines, and
        // "00_" nothing, the underscore being taken as a character here too.
        QueryFilterValues v = march();
        v.classCode = code;
        const RowSet rows = QuerySql::load(dm(), def, QuerySql::buildWhere(def, v), true);
        QStringList codes;
        for (int i = 0; i < rows.size(); ++i) codes << rows.at(i).text(QStringLiteral("SPCode"));
        EXPECT_EQ(codes, expected) << code.toStdString();
    }
}

// Quote, percent, underscore, 300 characters and an emoji in every text box of
// every query: rows that contain the text, or none, never a failed statement.
TEST_P(QueryFilters, HostileTextInEveryBoxOfEveryQuery) {
    // Each text ends up as a parameter value or a matched character: quote, wildcards, an overlong
    // value, an emoji, a statement fragment and an escaped percent sign.
    const QStringList hostile = {QStringLiteral("'"), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("x").repeated(300),
                                 QStringLiteral("😀"), QStringLiteral("'; DROP TABLE tRKMaster; --"), QStringLiteral("\\%")};
    int boxes = 0;
    // Every query of the catalog and every filter of it, so a new query is covered as soon as it
    // is catalogued.
    for (const QueryDefinition& def : queries::queryCatalog()) {
        for (const QueryFilter& f : def.filters) {
            // Only text and class-tree boxes take typed text; other filter kinds are skipped and
            // not counted.
            if (f.kind != FilterKind::Contains && f.kind != FilterKind::Equals && f.kind != FilterKind::ClassTree) continue;
            ++boxes;
            for (const QString& text : hostile) {
                // Fresh values with only this one box set, so any rows come from this box alone.
                QueryFilterValues v;
                if (f.kind == FilterKind::ClassTree) v.classCode = text;
                else v.texts[f.name] = text;
                try {
                    const RowSet rows = QuerySql::load(dm(), def, QuerySql::buildWhere(def, v), true);
                    // The wildcards match only what holds them: the one purchase line (or group) of the
                    // goods whose name has % and _, nothing in any other box.
                    if (text == QStringLiteral("%") || text == QStringLiteral("_")) {
                        // % and _ occur only in G4's name, whose single line lies in d2; queries
                        // whose class name starts with Tfm_CG must give that one line or group,
                        // and every other query none.
                        if (f.name == QStringLiteral("edt_Name")) {
                            EXPECT_EQ(rows.size(), def.className.startsWith(QStringLiteral("Tfm_CG")) ? 1 : 0) << def.className.toStdString();
                            // Grouped queries may lack the SPName column, so the name is checked
                            // only where the row has it.
                            if (rows.size() == 1 && rows.at(0).has(QStringLiteral("SPName"))) {
                                EXPECT_TRUE(rows.at(0).text(QStringLiteral("SPName")).contains(text)) << def.className.toStdString();
                            }
                        } else {
                            EXPECT_EQ(rows.size(), 0) << def.className.toStdString() << " " << f.name.toStdString();
                        }
                    }
                } catch (const DbError& e) {
                    // A failed statement is reported with the query, the box and the provider's
                    // message, and the loop goes on with the next text.
                    ADD_FAILURE() << def.className.toStdString() << " " << f.name.toStdString() << ": " << e.providerMessage().toStdString();
                }
            }
        }
    }
    // Guards against a catalog or filter kind change that leaves the loop checking only a few
    // boxes.
    EXPECT_GT(boxes, 100);
    // SetUp saved six documents; the same count afterwards shows that no text changed the table.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tRKMaster")).toInt(), 6) << "nothing was changed";
}

}  // namespace

LNJXC_DB_SUITE(QueryFilters);
