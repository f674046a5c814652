// The catalogues' rules, headless, over their declarations: code proposal,
// repeated codes, rows in use, stopped rows, the class filter and the pickers'
// type filters.
#include "Business.h"

#include "frameworks/ListService.h"
#include "masterdata/Catalogues.h"
#include "masterdata/Dictionary.h"

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Runs the catalogue rules straight against the database with no form shown. Both helpers read
// rows through ListService the way a list would.
class CatalogueRulesTest : public CatalogueTest {
protected:
    // The codes a list shows, in its order.
    QStringList codes(const ListDefinition& list, const ListService::ListState& state) {
        QStringList out;
        // compose turns the state (stopped rows, subtree, picker types, search) into the query
        // filter. load returns rows in the list's own order, which each expected list follows.
        for (const Row& r : ListService::load(dm(), list, ListService::compose(list, state))) out << r.text(QStringLiteral("code"));
        return out;
    }
    // Returns rows in codeList order, not the list's, so a case can state its selection order. It
    // loads without a composed state, and the delete cases pick rows the composed lists hide, such
    // as stopped P004 and department 003. A code matching no row adds nothing, which the caller's
    // size check catches.
    std::vector<Row> rowsOf(const ListDefinition& list, const QStringList& codeList) {
        std::vector<Row> out;
        const RowSet all = ListService::load(dm(), list, {});
        for (const QString& c : codeList)
            for (const Row& r : all)
                if (r.text(QStringLiteral("code")) == c) out.push_back(r);
        return out;
    }
};

// Each case proposes the next code for an edit definition, within a scope (the dictionary kind)
// and, for trees, under a parent node.
TEST_P(CatalogueRulesTest, CodeProposal) {
    struct Case {
        const char* name;
        const EditDefinition& edit;
        std::vector<ColumnValue> scope;
        const char* parent;  // a tree's parent node, nullptr: top level
        const char* expected;
    };
    // Stores (kind 1) end with 009, so "010" follows. Kind 8 has 001–003 seeded, giving "004".
    // Kind 4 has no entries, so the result is ok but empty. Tree codes are the parent's code plus
    // three digits: D001 already has 001001, giving 001002; D002 has no children, giving 002001;
    // top departments 001–003 lead to 004.
    const Case cases[] = {
        {"employee after the one added last", employeeEdit(), {}, nullptr, "E011"},
        {"goods", productEdit(), {}, nullptr, "P005"},
        {"partner", unitsEdit(), {}, nullptr, "U006"},
        {"store, counted within its kind", dictionaryEdit(), {{QStringLiteral("ccode"), 1}}, nullptr, "010"},
        {"item use, its own kind only", dictionaryEdit(), {{QStringLiteral("ccode"), 8}}, nullptr, "004"},
        {"a kind without entries: none", dictionaryEdit(), {{QStringLiteral("ccode"), 4}}, nullptr, ""},
        {"top department", deptCatalogue().edit, {}, nullptr, "004"},
        {"child department", deptCatalogue().edit, {}, "D001", "001002"},
        {"grandchild department", deptCatalogue().edit, {}, "D001001", "001001002"},
        {"first child of a leaf", deptCatalogue().edit, {}, "D002", "002001"},
        {"goods class", productClassCatalogue().edit, {}, "G001", "001002"},
        {"partner class", unitClassCatalogue().edit, {}, nullptr, "003"},
    };
    for (const Case& c : cases) {
        // A null parent is passed as a default TRecordId, meaning the top level.
        const CodeResult r = proposeCode(dm(), c.edit, c.scope, c.parent ? TRecordId(id(c.parent)) : TRecordId());
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(r.code, QString::fromLatin1(c.expected)) << c.name;
    }
    // E010 was added last, after E009 ("E010" -> "E011"); its stop is empty but it counts all the same.
}

// The check ignores letter case and surrounding blanks. Adding and editing refuse with different
// words, and an edit may keep its own code.
TEST_P(CatalogueRulesTest, RepeatedCodesAreRefusedWithTheCataloguesWords) {
    struct Case {
        const char* name;
        const EditDefinition& edit;
        const char* code;
        bool adding;
        const char* own;  // the row being edited
        const char16_t* refusal;  // empty: may be saved
    };
    // The refusal names the catalogue (员工, 物品, 单位). Dictionary entries may repeat a code: 001
    // already exists for both a store and a brand.
    const Case cases[] = {
        {"employee code taken", employeeEdit(), "E001", true, nullptr, u"对不起,该员工编码已存在!"},
        {"letter case does not make it new", employeeEdit(), "e001", true, nullptr, u"对不起,该员工编码已存在!"},
        {"blanks around do not either", employeeEdit(), " E001 ", true, nullptr, u"对不起,该员工编码已存在!"},
        {"another employee's code", employeeEdit(), "E001", false, "E002", u"对不起,该员工编码和已有编码重复!"},
        {"the row's own code", employeeEdit(), "E001", false, "E001", u""},
        {"a new employee code", employeeEdit(), "E100", true, nullptr, u""},
        {"goods code taken", productEdit(), "P001", true, nullptr, u"对不起,该物品编码已存在!"},
        {"another goods item's code", productEdit(), "P003", false, "P001", u"对不起,该物品编码和已有编码重复!"},
        {"partner code taken", unitsEdit(), "U001", true, nullptr, u"对不起,该单位编码已存在!"},
        {"another partner's code", unitsEdit(), "U002", false, "U003", u"对不起,该单位编码和已有编码重复!"},
        {"dictionary codes may repeat", dictionaryEdit(), "001", true, nullptr, u""},
    };
    for (const Case& c : cases) {
        // own is looked up only for edits; when adding it is a default TRecordId.
        const UniqueVerdict v = checkUnique(dm(), c.edit, QString::fromLatin1(c.code), c.adding, c.own ? TRecordId(id(c.own)) : TRecordId());
        // uniqueRefusal turns the verdict into the catalogue's message, or an empty string when
        // the code may be saved.
        EXPECT_EQ(uniqueRefusal(c.edit, v), QString::fromUtf16(c.refusal)) << c.name;
    }
}

TEST_P(CatalogueRulesTest, RowsInUseAreNotDeleted) {
    struct Case {
        const char* name;
        const ListDefinition& list;
        QStringList rows;         // codes, in selection order
        int refusedRow;           // -1: every row may go
        const char16_t* message;
    };
    const ListDefinition& depts = deptCatalogue().list;
    const ListDefinition& classes = productClassCatalogue().list;
    const ListDefinition& partnerClasses = unitClassCatalogue().list;
    // Employees are kept by tUser (E001) and tService_TC (E002). Goods are kept by tRKDetail
    // (P001) and tStoreBalance (P002), partners by tRKMaster (U001) and tSFKMaster (U002).
    // Department 001 has both a sub-department and employee E004, and the sub-department message
    // wins.
    const Case cases[] = {
        {"an operator", employeeList(), {"E001"}, 0, u"员工编码:E001在〖用户〗表中已被使用,不能删除!"},
        {"service staff", employeeList(), {"E002"}, 0, u"员工编码:E002在〖派工服务人员〗表中已被使用,不能删除!"},
        {"the first used row stops them all", employeeList(), {"E004", "E009", "E001"}, 2, u"员工编码:E001在〖用户〗表中已被使用,不能删除!"},
        {"free employees", employeeList(), {"E004", "E009"}, -1, u""},
        {"goods on a document line", productList(), {"P001"}, 0, u"物品:〖(P001)TCL彩电32寸〗在〖进销存明细表〗中已被使用,不能删除!"},
        {"goods with a stock balance only", productList(), {"P002"}, 0, u"物品:〖(P002)海尔冰箱〗在〖库存表〗中已被使用,不能删除!"},
        {"the second of three in use", productList(), {"P003", "P002", "P001"}, 1, u"物品:〖(P002)海尔冰箱〗在〖库存表〗中已被使用,不能删除!"},
        {"free goods", productList(), {"P003", "P004"}, -1, u""},
        {"partner on a stock document", unitsList(), {"U001"}, 0, u"单位:〖(U001)杭州家电批发公司〗在〖进销存主表〗中已被使用,不能删除!"},
        {"partner on a receipt only", unitsList(), {"U002"}, 0, u"单位:〖(U002)银泰商场〗在〖收付款主表〗中已被使用,不能删除!"},
        {"free partner", unitsList(), {"U003"}, -1, u""},
        {"department with sub-departments, before its employees", depts, {"001"}, 0, u"对不起,当前部门有下级部门,不能删除!"},
        {"department with employees", depts, {"002"}, 0, u"对不起,当前部门有员工信息,不能删除!"},
        {"empty department", depts, {"003"}, -1, u""},
        {"goods class with sub-classes", classes, {"001"}, 0, u"对不起,当前分类有下级分类,不能删除!"},
        {"goods class with goods", classes, {"002"}, 0, u"对不起,当前分类有物品信息,不能删除!"},
        {"empty goods class", classes, {"003"}, -1, u""},
        {"partner class with sub-classes", partnerClasses, {"002"}, 0, u"对不起,当前分类有下级分类,不能删除!"},
        {"partner class with partners", partnerClasses, {"002001"}, 0, u"对不起,当前分类有单位信息,不能删除!"},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = rowsOf(c.list, c.rows);
        // ASSERT ends the test when a code matched no row or several, because the refusal index
        // would then point into a different selection.
        ASSERT_EQ(rows.size(), size_t(c.rows.size())) << c.name;
        // r.row is the index of the first refused row in selection order. In {P003, P002, P001},
        // P003 is free and P002 is refused, so 1.
        const ListService::Refusal r = ListService::deleteRefusal(dm(), c.list.inUse, rows);
        EXPECT_EQ(r.row, c.refusedRow) << c.name;
        EXPECT_EQ(r.message, QString::fromUtf16(c.message)) << c.name;
    }
}

TEST_P(CatalogueRulesTest, StoresInUseAreNotDeleted) {
    ListDefinition stores = dictionaryList();
    // Without this filter, code 001 would also match the brand 海尔 (K3-001), and rowsOf would
    // return two rows.
    stores.filter = SqlFilter(QStringLiteral("A.ccode=1"), {});
    struct Case {
        const char* code;
        const char16_t* message;
    };
    const Case cases[] = {
        {"001", u"仓库:〖总仓库〗在〖进销存主表〗中已被使用,不能删除!"},
        {"002", u"仓库:〖二号库〗在〖进销存主表〗中已被使用,不能删除!"},  // the receiving store of a transfer
        {"003", u"仓库:〖三号库〗在〖库存表〗中已被使用,不能删除!"},
        {"004", u""},
    };
    for (const Case& c : cases) {
        // storeUsage() supplies the checks instead of stores.inUse. Store 002 is in use only as
        // StoreID2 of the transfer, and 003 only through a stock balance.
        const ListService::Refusal r = ListService::deleteRefusal(dm(), storeUsage(), rowsOf(stores, {QString::fromLatin1(c.code)}));
        EXPECT_EQ(r.message, QString::fromUtf16(c.message)) << c.code;
    }
}

TEST_P(CatalogueRulesTest, StoppedRowsClassesAndTypes) {
    using State = ListService::ListState;
    // Each lambda builds a fresh State with one setting changed, so a case tests that one filter
    // on top of the default hiding of stopped rows.
    auto shown = [] {
        State s;
        s.showStopped = true;
        return s;
    };
    // Restricts A.<column> to the node and everything below it. An empty node id means the root,
    // which lets every active row through.
    auto under = [](const char* column, const char* table, const char* nodeId) {
        State s;
        s.own = SqlFilter::inSubtree(QStringLiteral("A.") + QString::fromLatin1(column), QString::fromLatin1(table), QString::fromLatin1(nodeId));
        return s;
    };
    // A type filter lets rows with an empty type pass: E004 has no duty and U004's prop is a
    // single blank, yet both appear.
    auto types = [](const QStringList& t) {
        State s;
        s.picker = PickFilter::ofTypes(t);
        return s;
    };
    // searchKind 3 matches pinyin initials regardless of case. "cd" finds P001 (TCLCD32C) but not
    // P004 (JKCD), which is stopped.
    auto search = [](int kind, const char16_t* text) {
        State s;
        s.searchKind = kind;
        s.searchText = QString::fromUtf16(text);
        return s;
    };
    // Stores are the dictionary list narrowed to ccode=1. 000 has stop 2 and shows even when
    // stopped rows are hidden; 009 (stop 1) shows only with showStopped.
    ListDefinition stores = dictionaryList();
    stores.filter = SqlFilter(QStringLiteral("A.ccode=1"), {});
    struct Case {
        const char* name;
        const ListDefinition& list;
        State state;
        QStringList expected;
    };
    // The default state hides stop 1 and a NULL stop alike, so E003 and E010 drop out.
    const Case cases[] = {
        {"stopped and never-set employees hidden", employeeList(), {}, {"E001", "E002", "E004", "E009"}},
        {"every employee shown", employeeList(), shown(), {"E001", "E002", "E003", "E004", "E009", "E010"}},
        {"a department and those below it", employeeList(), under("deptid", "tDepartment", "001"), {"E001", "E002", "E004"}},
        {"a sub-department", employeeList(), under("deptid", "tDepartment", "001001"), {"E001", "E002"}},
        {"a leaf department", employeeList(), under("deptid", "tDepartment", "001001001"), {"E002"}},
        {"the root: everyone", employeeList(), under("deptid", "tDepartment", ""), {"E001", "E002", "E004", "E009"}},
        {"duties, an empty duty passes", employeeList(), types({QStringLiteral("维修工")}), {"E001", "E002", "E004"}},
        {"goods of a class and its sub-class", productList(), under("typeid", "tProductClass", "001"), {"P001", "P002"}},
        {"goods kinds", productList(), types({QStringLiteral("配件")}), {"P003"}},
        {"goods by pinyin initials", productList(), search(3, u"cd"), {"P001"}},
        {"suppliers, an empty type passes", unitsList(), types(supplierTypes()), {"U001", "U004"}},
        {"customers", unitsList(), types(customerTypes()), {"U002", "U003", "U004"}},
        {"partners of a class", unitsList(), under("typeid", "tUnitClass", "002"), {"U002", "U003", "U004"}},
        {"stopped tree nodes hidden", deptCatalogue().list, {}, {"001", "001001", "001001001", "002"}},
        {"built-in stores always, stopped ones hidden", stores, {}, {"000", "001", "002", "003", "004"}},
        {"stopped stores shown", stores, shown(), {"000", "001", "002", "003", "004", "009"}},
        {"dictionary searches names only", stores, search(0, u"00"), {}},
    };
    // codes() keeps the list's order, so order as well as membership is compared.
    for (const Case& c : cases) EXPECT_EQ(codes(c.list, c.state), c.expected) << c.name;
}

TEST_P(CatalogueRulesTest, DictionaryKindsAndCardNumbers) {
    QStringList names;
    QList<int> kinds;
    for (const DictKindInfo& k : dictionarySelectorKinds()) {
        names << k.name;
        kinds << toInt(k.kind);
    }
    EXPECT_EQ(names, QStringList({QStringLiteral("仓库设置"), QStringLiteral("商品品牌"), QStringLiteral("商品等级"), QStringLiteral("计量单位"),
                                  QStringLiteral("物品来源"), QStringLiteral("物品用途"), QStringLiteral("收支方式"), QStringLiteral("收入项目"),
                                  QStringLiteral("支出项目")}));
    // The selector order is not numeric: kind 8 comes before kind 7.
    EXPECT_EQ(kinds, QList<int>({1, 3, 4, 5, 6, 8, 7, 9, 10}));
    // Returns a kind's position in the selector; kind 8 is sixth, so 5.
    EXPECT_EQ(dictionarySelectorIndex(8), 5);
    EXPECT_EQ(dictionarySelectorIndex(2), -1) << "goods categories are reached through pickers only";
    // Over kinds 1–21, only 12, 17, 18 and 20 carry goods categories, only 20 has a price, and
    // every kind has a name.
    for (int k = 1; k <= 21; ++k) {
        EXPECT_EQ(dictionaryKindHasCategories(k), k == 12 || k == 17 || k == 18 || k == 20) << k;
        EXPECT_EQ(dictionaryKindHasPrice(k), k == 20) << k;
        EXPECT_FALSE(dictionaryKindName(k).isEmpty()) << k;
    }
    // The variable is the kind name in single quotes, with embedded quotes doubled as in an SQL
    // literal.
    EXPECT_EQ(dictionaryKindVariable(QStringLiteral("仓库设置")), QStringLiteral("'仓库设置'"));
    EXPECT_EQ(dictionaryKindVariable(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));

    // Seeded rows: the kinds the list offers start with ordinary entries; the
    // service kinds are built in.
    EXPECT_EQ(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode BETWEEN 11 AND 21 AND stop<>2")).toInt(), 0);
    // Kinds 11–21 start with built-in rows only: none with stop other than 2, and at least one
    // with stop 2.
    EXPECT_GT(dm().scalar(QStringLiteral("SELECT COUNT(*) FROM tBase WHERE ccode BETWEEN 11 AND 21 AND stop=2")).toInt(), 0);

    struct Card {
        const char* text;
        bool ok;
    };
    // A blank-only number passes like an empty one. Otherwise 18 and 15 characters pass and 16 and
    // 17 fail; blanks around a 17-character number do not make it pass.
    for (const Card c : {Card{"", true}, Card{"   ", true}, Card{"330106198001011234", true}, Card{"330106800101123", true},
                         Card{"3301061980010112", false}, Card{" 33010619800101123 ", false}})
        EXPECT_EQ(cardNumberLengthOk(QString::fromLatin1(c.text)), c.ok) << c.text;
}

LNJXC_DB_SUITE(CatalogueRulesTest);

}  // namespace
