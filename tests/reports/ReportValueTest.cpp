// Capital numerals, display formats and the expression language.
#include "reports/ReportExpr.h"
#include "reports/ReportValue.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

Decimal dec(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

struct CapitalCase {
    const char* amount;
    const char* expected;
};

}  // namespace

// The rows cover zeros inside a group and across group boundaries (101, 1005, 10001, 100010000,
// 200000001), whole groups (10000, 100000000, 1000000000000), the single rounding to the fen
// (0.004 and 0.005), fractions with no integer part, and a leading sign for negative amounts.
TEST(CapitalAmount, TableOfAmounts) {
    const CapitalCase cases[] = {
        {"0", "零元整"},
        {"0.5", "伍角"},
        {"0.05", "伍分"},
        {"0.004", "零元整"},  // rounds to the fen
        {"0.005", "壹分"},
        {"1", "壹元整"},
        {"10", "壹拾元整"},
        {"10.05", "壹拾元零伍分"},
        {"10.5", "壹拾元伍角"},
        {"12.34", "壹拾贰元叁角肆分"},
        {"101", "壹佰零壹元整"},
        {"110", "壹佰壹拾元整"},
        {"1000", "壹仟元整"},
        {"1005", "壹仟零伍元整"},
        {"1010", "壹仟零壹拾元整"},
        {"10000", "壹万元整"},
        {"10001", "壹万零壹元整"},
        {"100100", "壹拾万零壹佰元整"},
        {"105000", "壹拾万伍仟元整"},
        {"1000000.10", "壹佰万元壹角"},
        {"1234567.89", "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"},
        {"100000000", "壹亿元整"},
        {"100010000", "壹亿零壹万元整"},
        {"200000001", "贰亿零壹元整"},
        {"1000000000000", "壹万亿元整"},
        {"-12", "负壹拾贰元整"},
        {"-0.5", "负伍角"},
        {"-1000000.10", "负壹佰万元壹角"},
    };
    // The input amount is streamed after the assertion, so a failing row names itself among the
    // many rows.
    for (const CapitalCase& c : cases)
        EXPECT_EQ(capitalAmount(dec(c.amount)), QString::fromUtf8(c.expected)) << c.amount;
}

TEST(FormatValue, NumbersDatesAndBlanks) {
    struct Case {
        Value value;
        const char* format;
        const char* expected;
    };
    // A fixed timestamp with a one-digit month, day and minute, so "M"/"d" print 3 and 5 while
    // "MM"/"dd"/"mm" print 03, 05 and 07.
    const QDateTime day(QDate(2026, 3, 5), QTime(14, 7, 9));
    // With ';' sections, the second formats negatives without their own minus (-3 under "(0.00)"
    // gives "(3.00)"), and an empty third section blanks zero. Text that reads as a number is
    // formatted as a number, other text passes through unchanged, null gives empty text, and an
    // empty format prints the plain value.
    const Case cases[] = {
        {Value::num(dec("12.5")), "0.00", "12.50"},
        {Value::num(dec("12.5")), "0.##", "12.5"},
        {Value::num(dec("12")), "0.##", "12"},
        {Value::num(dec("12.345")), "0.00", "12.35"},  // half away from zero
        {Value::num(dec("-12.345")), "0.00", "-12.35"},
        {Value::num(dec("-0.001")), "0.00", "0.00"},  // no "-0.00"
        {Value::num(dec("1234567.8")), "#,##0.00", "1,234,567.80"},
        {Value::num(dec("999")), "#,##0.00", "999.00"},
        {Value::num(dec("-1234.5")), "#,##0.##", "-1,234.5"},
        {Value::num(dec("0")), "0.00;-0.00;", ""},  // blank when zero
        {Value::num(dec("-3")), "0.00;(0.00);", "(3.00)"},
        {Value::num(dec("7")), "¥#,##0.00元", "¥7.00元"},
        {Value::num(dec("0.5")), "#.##", ".5"},
        {Value::num(dec("1000000.1")), "CAPITAL", "壹佰万元壹角"},
        {Value::str(QStringLiteral("1234.5")), "#,##0.00", "1,234.50"},  // PostgreSQL NUMERIC as text
        {Value::str(QStringLiteral("编码")), "0.00", "编码"},
        {Value::date(day), "yyyy年M月d日", "2026年3月5日"},
        {Value::date(day), "yyyy-MM-dd HH:mm", "2026-03-05 14:07"},
        {Value::str(QStringLiteral("2026-03-05 14:07:09")), "yyyy年M月d日", "2026年3月5日"},  // SQLite dates
        {Value::null(), "0.00", ""},
        {Value::num(dec("3.5")), "", "3.5"},
    };
    // The failure message carries both the format and the value's text, since one value appears
    // under several formats.
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format << " " << c.value.toText().toStdString();
}

namespace {

// Fields of one row and variables, with a fake aggregate that records its call.
class MapContext : public ExprContext {
public:
    std::map<QString, Value> fields;  // "ds.field" or "field"
    std::map<QString, Value> vars;
    bool field(const QString& ds, const QString& f, Value* out) override {
        // An empty data set looks up the bare field name; otherwise the key joins them with '.',
        // so data set "a" and field "b" find "a.b".
        auto it = fields.find(ds.isEmpty() ? f : ds + u'.' + f);
        // Returning false reports an unknown name; the table expects such a name to evaluate to
        // empty text.
        if (it == fields.end()) return false;
        *out = it->second;
        return true;
    }
    bool variable(const QString& name, Value* out) override {
        auto it = vars.find(name);
        if (it == vars.end()) return false;
        *out = it->second;
        return true;
    }
    // Every builtin except PAGE yields 7, which is why "PAGE & '/' & PAGES" is expected as "2/7".
    Value builtin(const QString& up) override { return Value::num(Decimal(up == QLatin1String("PAGE") ? 2 : 7)); }
    // It records the aggregate kind and the data set firstDataSet finds in the argument, then
    // returns 99 whatever the argument. The test therefore checks how an aggregate is routed, not
    // what it adds up.
    Value aggregate(Aggregate kind, const ExprNode* arg) override {
        lastAggregate = kind;
        lastAggregateDataSet = firstDataSet(arg);
        return Value::num(Decimal(99));
    }
    // Starts at Count so that the later check for Sum proves an aggregate call reached the
    // context.
    Aggregate lastAggregate = Aggregate::Count;
    QString lastAggregateDataSet;
};

// A parse failure returns "ERROR: " plus the message, which matches no expected text, so a parse
// error shows up in the failed comparison instead of passing as an empty result.
QString eval(MapContext& ctx, const QString& text) {
    Expression e;
    QString error;
    if (!Expression::parse(text, &e, &error)) return QStringLiteral("ERROR: ") + error;
    return e.evaluate(ctx).toText();
}

}  // namespace

// A value is rounded once, from what it was given, to the places a format or
// the capital amount needs: 0.99499 is 0.99 at two places, not 0.9950 first.
TEST(FormatValue, RoundsOnceFromTheGivenValue) {
    struct Case {
        Value value;
        const char* format;
        const char* expected;
    };
    // numText and str values keep the digits as given. Both are expected to round straight from
    // those digits, like the Decimal and double cases.
    const Case cases[] = {
        {Value::numText(QStringLiteral("0.99499")), "CAPITAL", "玖角玖分"},
        {Value::numText(QStringLiteral("1.00499")), "CAPITAL", "壹元整"},
        {Value::numText(QStringLiteral("-1.00499")), "CAPITAL", "负壹元整"},
        {Value::numText(QStringLiteral("0.99499")), "0.00", "0.99"},
        {Value::numText(QStringLiteral("-0.00499")), "0.00", "0.00"},
        {Value::str(QStringLiteral("1.00499")), "0.00", "1.00"},  // numeric text from the server
        {Value::str(QStringLiteral("0.99499")), "大写", "玖角玖分"},
        {Value::fromVariant(QVariant(0.99499)), "0.00", "0.99"},  // a double variable
        {Value::fromVariant(QVariant(1.005)), "0.00", "1.01"},     // as written, not as the binary fraction
        {Value::num(Decimal::max()), "CAPITAL", "壹佰万亿元整"},  // the largest amount rounds past the range
        {Value::num(Decimal::max()), "0.00", "100000000000000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format << " " << c.value.text.toStdString();
    // capitalAmount also accepts a Value directly and rounds it from its given text, just as
    // formatValue does under "CAPITAL".
    EXPECT_EQ(capitalAmount(Value::numText(QStringLiteral("0.99499"))), QStringLiteral("玖角玖分"));
}

TEST(Expression, FieldsVariablesOperatorsAndFunctions) {
    MapContext ctx;
    ctx.fields[QStringLiteral("明细字段.数量")] = Value::num(Decimal(3));
    ctx.fields[QStringLiteral("明细字段.单价")] = Value::num(dec("2.5"));
    ctx.fields[QStringLiteral("名称")] = Value::str(QStringLiteral("螺丝"));
    ctx.vars[QStringLiteral("操作员")] = Value::str(QStringLiteral("张三"));
    // "名称" exists both as a bare field and as a variable, so this setup decides which lookup the
    // evaluator tries first.
    ctx.vars[QStringLiteral("名称")] = Value::str(QStringLiteral("变量优先"));
    // '+' joins text when an operand is text, '&' joins text with a number, and a true comparison
    // prints as "是". A doubled quote inside a literal stands for one quote. A result past the
    // Decimal range prints as "####".
    const std::pair<const char*, const char*> cases[] = {
        {"明细字段.数量 * 明细字段.单价", "7.5"},
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-明细字段.数量 + 1", "-2"},
        {"10 / 4", "2.5"},
        {"1 / 0", ""},  // blank, not a crash
        {"操作员", "张三"},
        {"名称", "变量优先"},  // a variable wins over a field of the same name
        {"'制单：' + 操作员", "制单：张三"},
        {"'No.' & 5", "No.5"},
        {"IIF(明细字段.数量 > 2, '多', '少')", "多"},
        {"IIF(明细字段.数量 >= 4 OR NOT TRUE, '多', '少')", "少"},
        {"明细字段.数量 = 3 AND 操作员 <> '李四'", "是"},
        {"FORMAT(明细字段.单价, '0.00')", "2.50"},
        {"CAPITAL(1000000.10)", "壹佰万元壹角"},
        {"ROUND(2.345, 2)", "2.35"},
        {"ABS(-4)", "4"},
        {"LEN('报表') + 1", "3"},
        {"LEFT('ABCDEF', 2) + RIGHT('ABCDEF', 1)", "ABF"},
        {"'it''s'", "it's"},
        {"PAGE & '/' & PAGES", "2/7"},
        {"不存在的字段", ""},
        {"SUM(明细字段.数量 * 明细字段.单价)", "99"},
        {"CAPITAL(0.99499)", "玖角玖分"},
        {"ROUND(1.00499, 2)", "1"},
        {"FORMAT(0.99499, '0.00')", "0.99"},
        {"99999999999999.9999 + 0.0001", "####"},  // beyond the range: marked, never wrapped
        {"99999999999999.9999 * 明细字段.数量", "####"},
    };
    // The SUM row is the only aggregate in the table, so after the loop the context still holds
    // what that call recorded.
    for (const auto& [text, expected] : cases) EXPECT_EQ(eval(ctx, QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
    EXPECT_EQ(ctx.lastAggregate, Aggregate::Sum);
    // The data set comes from the first field inside the aggregate's argument, "明细字段.数量".
    EXPECT_EQ(ctx.lastAggregateDataSet, QStringLiteral("明细字段"));

    // Each input breaks the grammar differently: a trailing operator, an open parenthesis, an open
    // string, an empty name between dots, an unfinished argument list, and two characters that are
    // no operator.
    for (const char* bad : {"1 +", "(1", "'open", "a..b", "SUM(1,", "1 ! 2", "3 $ 4"}) {
        Expression e;
        EXPECT_FALSE(Expression::parse(QString::fromUtf8(bad), &e)) << bad;
    }
}

TEST(TemplateText, TagsFormatsAndLiteralBrackets) {
    MapContext ctx;
    ctx.fields[QStringLiteral("报表字段.金额")] = Value::num(dec("1234.5"));
    ctx.vars[QStringLiteral("单位名称")] = Value::str(QStringLiteral("某某公司"));
    // With an empty format, a text value is inserted as it is.
    EXPECT_EQ(TemplateText(QStringLiteral("[单位名称]销售单")).evaluate(ctx, {}), QStringLiteral("某某公司销售单"));
    // The format passed to evaluate applies to the value of each tag, not to the literal text
    // around it.
    EXPECT_EQ(TemplateText(QStringLiteral("金额：[报表字段.金额]元")).evaluate(ctx, QStringLiteral("#,##0.00")),
              QStringLiteral("金额：1,234.50元"));
    // A tag that is no expression is printed as written; an unclosed bracket too.
    EXPECT_EQ(TemplateText(QStringLiteral("[1 +] 和 [未闭合")).evaluate(ctx, {}), QStringLiteral("[1 +] 和 [未闭合"));
    // A bracket inside a quoted string does not end the tag, so the whole IIF is one tag and its
    // result keeps its brackets.
    EXPECT_EQ(TemplateText(QStringLiteral("[IIF(1=1, '[是]', '否')]")).evaluate(ctx, {}), QStringLiteral("[是]"));
    // usesTotalPages is true when a tag uses PAGES; PAGE alone does not count.
    EXPECT_TRUE(TemplateText(QStringLiteral("第[PAGE]页 共[PAGES]页")).usesTotalPages());
    EXPECT_FALSE(TemplateText(QStringLiteral("第[PAGE]页")).usesTotalPages());
}
