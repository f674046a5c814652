// The rights tree's rules without a window or a database: where catalogue rows
// are placed, how checks cascade, how stored rights are shown and what a save
// stores.
#include "data/Rights.h"
#include "masterdata/RightsTree.h"

#include <gtest/gtest.h>

using namespace lnjxc;

namespace {

// A small catalogue: two modules, an item with three operations, an item
// without operations.
std::vector<AuthEntry> smallCatalog() {
    return {
        {"01", "00", "【系统管理】", ""},
        {"0101", "01", "用户信息", "【系统管理】"},
        {"010101", "0101", "新增", "【系统管理】\\用户信息"},
        {"02", "00", "【基础设置】", ""},
        {"0201", "02", "企业信息", "【基础设置】"},
        {"0203", "02", "员工信息", "【基础设置】"},
        {"020301", "0203", "新增", "【基础设置】\\员工信息"},
        {"020302", "0203", "修改", "【基础设置】\\员工信息\\"},
        {"020303", "0203", "删除", "权限列表\\【基础设置】\\员工信息"},
    };
}

QString parentCode(const TRightsTree& t, const char* code) {
    const int n = t.find(QLatin1String(code));
    if (n < 0) return QStringLiteral("<missing>");
    return t.parent(n) < 0 ? QStringLiteral("<none>") : t.code(t.parent(n));
}

QStringList rows(const std::vector<GrantedRight>& g) {
    QStringList out;
    for (const GrantedRight& r : g) out << r.code + QLatin1Char('/') + QString::number(int(r.state));
    return out;
}

}  // namespace

TEST(RightsTree, RowsArePlacedByTheirPathOrElseTheirParentCode) {
    std::vector<AuthEntry> cat = smallCatalog();
    // The path in another letter case still finds its node.
    cat.push_back({"0102", "01", "系统设置", "【系统管理】"});
    cat.push_back({"010201", "0102", "Extra", "【系统管理】\\系统设置"});
    cat.push_back({"01020101", "010201", "Deeper", "【系统管理】\\系统设置\\EXTRA"});
    // A path that names no node: the parent code places the row...
    cat.push_back({"010102", "0101", "修改", "【系统管理】\\改过名的项目"});
    // ...and with neither the root takes it.
    cat.push_back({"0999", "09", "孤儿", "没有这个模块"});
    cat.push_back({"0998", "", "空的", ""});
    TRightsTree t;
    t.build(cat);
    ASSERT_TRUE(t.isBuilt());
    EXPECT_EQ(t.size(), int(cat.size()) + 1);
    const std::pair<const char*, const char*> expected[] = {
        {"01", "00"},         {"0101", "01"},     {"010101", "0101"}, {"0203", "02"},       {"020301", "0203"},
        {"020302", "0203"},   {"020303", "0203"}, {"010201", "0102"}, {"01020101", "010201"}, {"010102", "0101"},
        {"0999", "00"},       {"0998", "00"},
    };
    for (const auto& [code, parent] : expected) EXPECT_EQ(parentCode(t, code), QLatin1String(parent)) << code;
    EXPECT_EQ(t.caption(TRightsTree::kRoot), QStringLiteral("权限列表"));
    EXPECT_EQ(t.code(TRightsTree::kRoot), QStringLiteral("00"));
    EXPECT_EQ(t.find(QStringLiteral("nowhere")), -1);
}

TEST(RightsTree, TheProgramsCatalogueBuildsWithEveryRowInItsPlace) {
    std::vector<AuthEntry> cat;
    for (const RightEntry& e : rightsCatalog()) cat.push_back({e.code, e.pcode, e.name, rightPath(e.code)});
    TRightsTree t;
    t.build(cat);
    for (const RightEntry& e : rightsCatalog()) EXPECT_EQ(parentCode(t, e.code.toLatin1().constData()), e.pcode) << e.code.toStdString();
}

TEST(RightsTree, CheckingCascadesDownAndMarksTheAncestors) {
    TRightsTree t;
    t.build(smallCatalog());
    t.setChecked(t.find(QStringLiteral("020301")), true);
    EXPECT_EQ(rows(t.granted()), QStringList({"00/3", "02/3", "0203/3", "020301/2"}));

    // Every operation of the item: the item is checked, the module still partly.
    t.setChecked(t.find(QStringLiteral("020302")), true);
    t.setChecked(t.find(QStringLiteral("020303")), true);
    EXPECT_EQ(rows(t.granted()), QStringList({"00/3", "02/3", "0203/2", "020301/2", "020302/2", "020303/2"}));

    // Checking the module checks all below it.
    t.setChecked(t.find(QStringLiteral("02")), true);
    EXPECT_EQ(t.state(t.find(QStringLiteral("0201"))), TCheckState::Checked);
    EXPECT_EQ(t.state(TRightsTree::kRoot), TCheckState::Partial);

    // The root checks everything; unchecking an item leaves its ancestors partly checked.
    t.setChecked(TRightsTree::kRoot, true);
    EXPECT_EQ(t.granted().size(), size_t(t.size()));
    t.setChecked(t.find(QStringLiteral("0203")), false);
    EXPECT_EQ(t.state(t.find(QStringLiteral("020302"))), TCheckState::Unchecked);
    EXPECT_EQ(t.state(t.find(QStringLiteral("02"))), TCheckState::Partial);
    EXPECT_EQ(t.state(t.find(QStringLiteral("01"))), TCheckState::Checked);

    // Ungranting everything stores nothing.
    t.uncheckAll();
    EXPECT_TRUE(t.granted().empty());
}

TEST(RightsTree, StoredRightsDoNotGrantCodesAddedLater) {
    TRightsTree t;
    t.build(smallCatalog());
    // Saved when 员工信息 had only 新增 and 修改, all checked; 删除 came with a later version.
    t.applyStored({{"00", TCheckState::Partial},
                   {"02", TCheckState::Checked},
                   {"0203", TCheckState::Checked},
                   {"020301", TCheckState::Checked},
                   {"020302", TCheckState::Checked},
                   {"0201", TCheckState::Checked}});
    EXPECT_EQ(t.state(t.find(QStringLiteral("020303"))), TCheckState::Unchecked);
    EXPECT_EQ(t.state(t.find(QStringLiteral("0203"))), TCheckState::Partial) << "held, but not wholly";
    EXPECT_EQ(t.state(t.find(QStringLiteral("02"))), TCheckState::Partial);
    EXPECT_EQ(rows(t.granted()), QStringList({"00/3", "02/3", "0201/2", "0203/3", "020301/2", "020302/2"}));

    // Stored states are shown as they were saved when the catalogue is unchanged.
    TRightsTree same;
    same.build(smallCatalog());
    same.setChecked(same.find(QStringLiteral("020302")), true);
    same.setChecked(same.find(QStringLiteral("0101")), true);
    const std::vector<GrantedRight> saved = same.granted();
    TRightsTree shown;
    shown.build(smallCatalog());
    shown.applyStored(saved);
    EXPECT_EQ(shown.granted(), saved);

    // A node without children stored partly checked (its operations were
    // dropped from the catalogue) is held: it shows checked. Codes the tree
    // does not know are ignored.
    TRightsTree odd;
    odd.build(smallCatalog());
    odd.applyStored({{"0201", TCheckState::Partial}, {"059999", TCheckState::Checked}});
    EXPECT_EQ(rows(odd.granted()), QStringList({"00/3", "02/3", "0201/2"}));
}

TEST(RightsTree, StoredStateNumbers) {
    EXPECT_EQ(checkStateOf(2), TCheckState::Checked);
    EXPECT_EQ(checkStateOf(3), TCheckState::Partial);
    for (int other : {0, 1, 4, -1}) EXPECT_EQ(checkStateOf(other), TCheckState::Unchecked) << other;
}
