/*
 * Checks the rights catalog that rightsCatalog() returns and the helpers built on it. The codes
 * must form a tree of two-, four- and six-digit codes. That tree is stored in strictly increasing
 * code order, with each parent ahead of its children. The seven module entries must carry the
 * captions moduleCaption gives, sibling captions must differ, and the listed codes must exist
 * while the others stay absent. rightPath, rightCode and HasRight on a closed connection are
 * pinned by fixed cases, and the local find helper does the exact-code lookups the catalog tests
 * share.
 */
#include "data/Database.h"
#include "data/Rights.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

using namespace lnjxc;

namespace {

// A linear scan that compares codes exactly. nullptr means the code is absent, so callers assert
// on the result before dereferencing it.
const RightEntry* find(const QString& code) {
    for (const RightEntry& e : rightsCatalog())
        if (e.code == code) return &e;
    return nullptr;
}

}  // namespace

// One pass over the catalog records each code's index so a child can be checked against its
// parent's position. For example, "0401" needs pcode "04", and "04" must already sit at a lower
// index.
TEST(RightsCatalog, TreeShape) {
    const auto& all = rightsCatalog();
    ASSERT_FALSE(all.empty());
    QSet<QString> seen;
    QHash<QString, int> position;
    for (int i = 0; i < int(all.size()); ++i) {
        const RightEntry& e = all[size_t(i)];
        // Every failure in this iteration is tagged with the entry's code, so a failed expectation
        // names the offending entry.
        SCOPED_TRACE(e.code.toStdString());
        EXPECT_FALSE(seen.contains(e.code)) << "duplicate code";
        seen.insert(e.code);
        position.insert(e.code, i);
        EXPECT_FALSE(e.name.trimmed().isEmpty());
        for (QChar c : e.code) EXPECT_TRUE(c.isDigit());
        // Only lengths 2, 4 and 6 are valid. A two-digit module has the pseudo-parent "00", and
        // any other length is recorded as a failure.
        switch (e.code.size()) {
        case 2:
            EXPECT_EQ(e.pcode, QStringLiteral("00"));
            break;
        case 4:
        case 6: {
            // A child's pcode is its own code without the last two digits, for example "040109"
            // gives "0401".
            EXPECT_EQ(e.pcode, e.code.left(e.code.size() - 2));
            const RightEntry* parent = find(e.pcode);
            ASSERT_NE(parent, nullptr) << "parent missing";
            EXPECT_EQ(parent->code.size(), e.code.size() - 2);
            // The rights tree is built in code order: a parent must come first.
            EXPECT_LT(position.value(e.pcode, int(all.size())), i);
            break;
        }
        default:
            ADD_FAILURE() << "code of length " << e.code.size();
        }
        // There is no operation 08.
        if (e.code.size() == 6) {
            EXPECT_NE(e.code.right(2), QStringLiteral("08"));
        }
        // Code order overall, which is the order the operator dialog reads.
        if (i > 0) {
            // QString comparison is lexicographic, so each parent sorts just before its children
            // and the list reads depth-first: "01" < "0101" < "010101" < "0102" < "02".
            EXPECT_LT(all[size_t(i - 1)].code, e.code);
        }
    }
}

// The two tables are read in step: modules[i] must map to expected[i]'s code and caption through
// moduleCode and moduleCaption. The catalog's entry with that code must carry the same caption.
TEST(RightsCatalog, ModulesCarryTheMenuCaptions) {
    const TRightModule modules[] = {TRightModule::rmSystem,   TRightModule::rmBase,  TRightModule::rmService,
                                    TRightModule::rmPurchase, TRightModule::rmSales, TRightModule::rmStock,
                                    TRightModule::rmFinance};
    const char* const expected[][2] = {{"01", "【系统管理】"}, {"02", "【基础设置】"}, {"03", "【维修管理】"},
                                       {"04", "【采购管理】"}, {"05", "【销售管理】"}, {"06", "【库存管理】"},
                                       {"07", "【帐务管理】"}};
    int modulesInCatalog = 0;
    for (const RightEntry& e : rightsCatalog())
        if (e.code.size() == 2) ++modulesInCatalog;
    // Exactly seven two-digit entries means the catalog holds no module beyond the seven listed
    // below.
    EXPECT_EQ(modulesInCatalog, 7);
    for (int i = 0; i < 7; ++i) {
        const QString code = QString::fromLatin1(expected[i][0]);
        // Captions are UTF-8 literals and need fromUtf8. Codes are digits, so fromLatin1 suffices.
        const QString caption = QString::fromUtf8(expected[i][1]);
        EXPECT_EQ(moduleCode(modules[i]), code);
        EXPECT_EQ(moduleCaption(modules[i]), caption);
        const RightEntry* e = find(code);
        ASSERT_NE(e, nullptr) << expected[i][0];
        EXPECT_EQ(e->name, caption);
    }
}

// Two siblings with one caption would make the caption path ambiguous.
TEST(RightsCatalog, SiblingCaptionsAreDistinct) {
    QSet<QString> seen;
    for (const RightEntry& e : rightsCatalog()) {
        // The key joins parent code and caption with '|', which never occurs in a digit code. Two
        // children of one parent with the same caption produce the same key, while equal captions
        // under different parents do not.
        const QString key = e.pcode + QLatin1Char('|') + e.name;
        EXPECT_FALSE(seen.contains(key)) << e.code.toStdString() << " " << e.name.toStdString();
        seen.insert(key);
    }
}

// Each listed code must pass rightExists. A caption is compared only when the case gives one and
// find located the entry, so a missing code is reported once by the first expectation.
TEST(RightsCatalog, HoldsTheCodesTheFormsCheck) {
    struct Case {
        const char* code;
        const char* caption;  // nullptr: not compared
    };
    const Case cases[] = {
        // system: operators, parameters, SMS queue
        {"0101", "用户信息"},
        {"010103", "删除"},
        {"010109", "权限"},
        {"0102", "系统设置"},
        {"0104", "数据恢复"},
        {"010501", "新增"},
        {"010502", "重发"},
        {"010504", "查看"},
        // base: company, lists, group SMS
        {"0201", "企业信息"},
        {"020204", "查看"},
        {"020309", "群发短信"},
        {"020606", "报表设计"},
        {"020809", "群发短信"},
        // service: ticket, queries, recordings
        {"030101", "新增"},
        {"030107", "报表上传"},
        {"030109", "发送短信"},
        {"030110", "回访"},
        {"030111", nullptr},
        {"030112", nullptr},
        {"030205", "报表打印"},
        {"030306", "报表设计"},
        {"030404", "查看"},
        {"0307", "短信管理"},
        {"030803", "删除"},
        {"030809", "播放录音"},
        // purchase
        {"040101", "新增"},
        {"040109", "审核"},
        {"040110", "弃审"},
        {"040207", "报表上传"},
        {"0403", "采购单据查询"},
        {"040404", "查看"},
        {"0406", "采购汇总查询(按供应商)"},
        // sales
        {"050104", "查看"},
        {"050409", "审核"},
        {"050604", "查看"},
        {"051004", "查看"},
        {"051306", "报表设计"},
        // stock
        {"060109", "审核"},
        {"060303", "删除"},
        {"060804", "查看"},
        {"061004", "查看"},
        {"0612", nullptr},
        {"0622", "库存分布表"},
        {"062304", "查看"},
        {"062501", "新增"},
        {"062510", "弃审"},
        // finance
        {"070101", "新增"},
        {"070204", "查看"},
        {"070303", "删除"},
        {"070407", "报表上传"},
        {"070604", "查看"},
        {"070804", "查看"},
        {"071205", "报表打印"},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_TRUE(rightExists(code)) << c.code;
        const RightEntry* e = find(code);
        if (e && c.caption) {
            EXPECT_EQ(e->name, QString::fromUtf8(c.caption)) << c.code;
        }
    }
    // Codes nothing checks stay out of the tree.
    for (const char* absent : {"040108", "0626", "08", "062205", "030805", "00"})
        EXPECT_FALSE(rightExists(QString::fromLatin1(absent))) << absent;
}

// rightPath gives the module caption, plus a backslash and the item caption for a six-digit code.
// A four-digit code yields only the module caption, and a module code or an unknown code yields an
// empty string.
TEST(RightsCatalog, RightPathIsTheParentsCaptionChain) {
    EXPECT_EQ(rightPath(QStringLiteral("010109")), QStringLiteral("【系统管理】\\用户信息"));
    EXPECT_EQ(rightPath(QStringLiteral("040101")), QStringLiteral("【采购管理】\\采购进货"));
    EXPECT_EQ(rightPath(QStringLiteral("030112")), QStringLiteral("【维修管理】\\接件单录入"));
    EXPECT_EQ(rightPath(QStringLiteral("0621")), QStringLiteral("【库存管理】"));
    EXPECT_EQ(rightPath(QStringLiteral("07")), QString());
    EXPECT_EQ(rightPath(QStringLiteral("999999")), QString());
    // Every six-digit code's path ends with its item's caption.
    for (const RightEntry& e : rightsCatalog()) {
        if (e.code.size() != 6) continue;
        const RightEntry* item = find(e.pcode);
        ASSERT_NE(item, nullptr);
        // The expected path is rebuilt from the catalog itself. For example, "040101" gives the
        // caption of "04", a backslash, then the caption of "0401".
        EXPECT_EQ(rightPath(e.code), find(e.code.left(2))->name + QLatin1Char('\\') + item->name) << e.code.toStdString();
    }
}

// rightCode appends the operation's two digits to a four-digit item code. These cases fix the
// numbers: add 01, view 04, upload 07, approve 09, unapprove 10 and reopen 12.
TEST(Rights, RightCodeAppendsTwoDigits) {
    const struct {
        TRightOp op;
        const char* code;
    } cases[] = {{TRightOp::roAdd, "040101"},    {TRightOp::roView, "040104"},      {TRightOp::roUpload, "040107"},
                 {TRightOp::roApprove, "040109"}, {TRightOp::roUnapprove, "040110"}, {TRightOp::roReopen, "040112"}};
    for (const auto& c : cases) EXPECT_EQ(rightCode(QStringLiteral("0401"), c.op), QString::fromLatin1(c.code));
}

// Without a connection: an administrator passes anything without a query, an
// operator is refused instead of getting an error.
TEST(Rights, AnswerWithoutConnection) {
    // The object is constructed but never opened, and the next assertion confirms it is closed
    // before any right is probed.
    Tfm_DM dm(QStringLiteral("rights_closed"));
    ASSERT_FALSE(dm.isOpen());
    // With the administrator flag set, the answer is true for a real code, an empty code and a
    // code outside the catalog alike.
    EXPECT_TRUE(HasRight(dm, QStringLiteral("ADMIN"), true, QStringLiteral("040101")));
    EXPECT_TRUE(HasRight(dm, QStringLiteral("ADMIN"), true, QString()));
    EXPECT_TRUE(HasRight(dm, QStringLiteral("ADMIN"), true, QStringLiteral("nowhere")));
    // The same code for an operator without the flag gives false rather than throwing.
    EXPECT_FALSE(HasRight(dm, QStringLiteral("0001"), false, QStringLiteral("040101")));
}
