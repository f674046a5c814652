#include "frameworks/Pinyin.h"

#include <gtest/gtest.h>

using lnjxc::PinyinInitials;

TEST(Pinyin, InitialsOfCatalogueNames) {
    struct Case {
        const char* in;
        int width;
        const char* out;
    } cases[] = {
        {"张三丰", -1, "ZSF"},
        {"联想(北京)有限公司", -1, "LX(BJ)YXGS"},
        {"TCL 彩电 29寸", -1, "TCLCD29C"},
        {"（全角）ＡＢｃ１２", -1, "(QJ)ABC12"},     // full-width forms folded
        {"格力-空气,挂机!", -1, "GLKQGJ"},         // punctuation dropped
        {"海尔冰箱BCD-215", 6, "HEBXBC"},          // cut to the column width
        {"【特价】电视", -1, "[TJ]DS"},
        {"", -1, ""},
        {"𠀀", -1, "H"},                           // outside the basic block (U+20000, hē)
        {"☃é", -1, ""},                            // no reading: dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(PinyinInitials(QString::fromUtf8(c.in), c.width), QString::fromUtf8(c.out)) << c.in;
}

TEST(Pinyin, CommonReadingsOfFrequentCharacters) {
    // Characters of everyday business names, with their common reading's initial.
    const QString chars = QStringLiteral("东南西北中发白红黄绿蓝紫电视机空气冰箱洗衣手维修配件");
    EXPECT_EQ(PinyinInitials(chars), QStringLiteral("DNXBZFBHHLLZDSJKQBXXYSWXPJ"));
}

// Level-1 GB2312 characters take the initial of their place in GB2312's pinyin
// order (the table catalogue programs share), also where Unihan's common reading
// differs; characters beyond level 1 keep the Unihan reading.
TEST(Pinyin, LevelOneCharactersFollowTheGb2312Order) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"长虹", "CH"},       // 长 at B3A4, among the C characters (Unihan: zhǎng)
        {"长城", "CC"},
        {"厦门", "XM"},       // 厦 at CFC3 (Unihan: shà)
        {"黄埔", "HP"},       // 埔 at C6D2 (Unihan: bù)
        {"茄子", "QZ"},       // 茄 at C7D1 (Unihan: jiā)
        {"曾氏", "ZS"},       // 曾 at D4F8 (Unihan: céng)
        {"啊", "A"},          // the first level-1 code, B0A1
        {"芭擦搭蛾发", "BCDEF"},  // the first character of each letter
        {"座", "Z"},          // the last level-1 code, D7F9
        {"鑫", "X"},          // level 2 (F6CE): Unihan
        {"喆", "Z"},          // not in GB2312: Unihan
    };
    for (const Case& c : cases)
        EXPECT_EQ(PinyinInitials(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
