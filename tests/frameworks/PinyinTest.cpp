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
