// Codes and names compare and order the same way on both engines: without
// regard to case for every letter (A-Z, full-width, accented), ties broken by
// the exact text; empty text is stored one way.
#include "TestDb.h"

#include "data/Schema.h"

#include <algorithm>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// The code and name are UTF-16 literals, so accented and full-width letters reach QString
// unchanged by the source encoding.
struct Item {
    const char16_t* code;
    const char16_t* name;
};

// Inserted in this order; the ties of the names come in reverse order of
// their exact text, so an order by insertion would show.
const Item kItems[] = {
    {u"äb-3", u"Élan"},
    {u"ＰＲＯ-7", u"100%_pure"},
    {u"ab-18", u"äbc handel"},
    {u"b-1", u"plain"},
    {u"AC-35", u"ÄBC HANDEL"},
    {u"Äb-2", u"O'Brien"},
    {u"Ab-13", u"华美Ｐｒｏ空调"},
};

QString q(const char16_t* s) { return QString::fromUtf16(s); }

// Collects the Code column of each row in result order, the form every expectation compares
// against.
QStringList codes(const RowSet& rows) {
    QStringList out;
    for (const Row& r : rows) out << r.value(QStringLiteral("Code")).toString();
    return out;
}

class TextCase : public DbTest {
protected:
    // Each test gets the table, a unique index on Code and the seven items inserted in kItems
    // order. AutoID therefore follows that order, which the AutoID DESC case relies on.
    void SetUp() override {
        DbTest::SetUp();
        dm().exec(dm().dialect().ddl(QStringLiteral("CREATE TABLE tTextCase (AutoID {ID}, Code {TEXT:30} NOT NULL, Name {TEXT:50}, Memo {MEMO})")));
        dm().exec(QStringLiteral("CREATE UNIQUE INDEX ux_tTextCase_Code ON tTextCase (Code)"));
        for (const Item& i : kItems) dm().exec(QStringLiteral("INSERT INTO tTextCase (Code, Name) VALUES (?, ?)"), {q(i.code), q(i.name)});
    }
    QStringList select(const QString& where, const QVariantList& values) {
        // Results are always sorted by the folded code, so every expected list is written in that
        // order.
        return codes(dm().rows(QStringLiteral("SELECT Code FROM tTextCase WHERE ") + where + QStringLiteral(" ORDER BY ") +
                                   dm().dialect().orderBy(QStringLiteral("{text:Code}")),
                               values));
    }
    // Typed text found anywhere in the code or the name, its % _ \ plain.
    QStringList containing(const QString& typed) {
        // Escapes the LIKE wildcards with a backslash. For example, typed "%_" becomes "\%\_", and
        // the pattern "%\%\_%" matches only the name 100%_pure.
        QString escaped;
        for (const QChar c : typed) {
            if (c == u'\\' || c == u'%' || c == u'_') escaped += u'\\';
            escaped += c;
        }
        // The dialect's LIKE operator is inserted for both the Code and the Name test through %1.
        const QString like = dm().dialect().like();
        return select(QStringLiteral("Code %1 ? ESCAPE '\\' OR Name %1 ? ESCAPE '\\'").arg(like),
                      {QString(u'%' + escaped + u'%'), QString(u'%' + escaped + u'%')});
    }
};

}  // namespace

TEST_P(TextCase, FiltersIgnoreCaseForEveryLetter) {
    struct Case {
        const char* what;
        enum { Contains, Pattern, CodeIs, NameIs } how;
        const char16_t* text;
        QStringList expected;  // in the order of the codes
    };
    // Each expected list is in folded code order. For example, "ÄB" matches the codes äb-3 and
    // Äb-2 and the names äbc handel and ÄBC HANDEL, giving ab-18, AC-35, Äb-2, äb-3.
    const Case cases[] = {
        {"full-width typed in lower case", Case::Contains, u"ｐｒｏ", {q(u"Ab-13"), q(u"ＰＲＯ-7")}},
        {"accented name in lower case", Case::Contains, u"äbc handel", {q(u"ab-18"), q(u"AC-35")}},
        {"accented capital finds both cases", Case::Contains, u"ÄB", {q(u"ab-18"), q(u"AC-35"), q(u"Äb-2"), q(u"äb-3")}},
        {"ASCII in upper case", Case::Contains, u"AB-1", {q(u"Ab-13"), q(u"ab-18")}},
        {"typed % and _ are plain", Case::Contains, u"%_", {q(u"ＰＲＯ-7")}},
        {"a typed quote is a character", Case::Contains, u"o'b", {q(u"Äb-2")}},
        {"nothing matches", Case::Contains, u"zz", {}},
        {"a pattern's _ is one character", Case::Pattern, u"Ä_-%", {q(u"Äb-2"), q(u"äb-3")}},
        {"a pattern's % may be empty", Case::Pattern, u"%b-1%", {q(u"Ab-13"), q(u"ab-18"), q(u"b-1")}},
        {"a whole code in another case", Case::CodeIs, u"äB-2", {q(u"Äb-2")}},
        {"a whole full-width code", Case::CodeIs, u"ｐｒｏ-7", {q(u"ＰＲＯ-7")}},
        {"a whole accented name", Case::NameIs, u"éLAN", {q(u"äb-3")}},
        {"a name equal to two", Case::NameIs, u"ÄBC Handel", {q(u"ab-18"), q(u"AC-35")}},
    };
    for (const Case& c : cases) {
        QStringList got;
        switch (c.how) {
        case Case::Contains: got = containing(q(c.text)); break;
        // Here the text is passed without escaping, so its % and _ act as wildcards.
        case Case::Pattern: got = select(QStringLiteral("Code ") + dm().dialect().like() + QStringLiteral(" ?"), {q(c.text)}); break;
        // A plain = comparison; the CodeIs and NameIs cases show that the engines compare texts
        // without regard to case.
        case Case::CodeIs: got = select(QStringLiteral("Code = ?"), {q(c.text)}); break;
        case Case::NameIs: got = select(QStringLiteral("Name = ?"), {q(c.text)}); break;
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // The unique index knows the letters too.
    EXPECT_THROW(dm().exec(QStringLiteral("INSERT INTO tTextCase (Code) VALUES (?)"), {q(u"äB-2")}), DbError);
    EXPECT_THROW(dm().exec(QStringLiteral("INSERT INTO tTextCase (Code) VALUES (?)"), {q(u"ｐＲｏ-7")}), DbError);
}

// The cases cover codes sorted by folded text, names whose ties are broken by exact text, and an
// ORDER BY item without {text:} that passes through unchanged.
TEST_P(TextCase, OneOrderForCodesAndNames) {
    struct Case {
        const char* what;
        QString orderBy;
        QStringList expected;
    };
    const Case cases[] = {
        // Folded: ab-13 ab-18 ac-35 b-1 äb-2 äb-3 ｐｒｏ-7, by code point.
        {"codes", QStringLiteral("{text:Code}"),
         {q(u"Ab-13"), q(u"ab-18"), q(u"AC-35"), q(u"b-1"), q(u"Äb-2"), q(u"äb-3"), q(u"ＰＲＯ-7")}},
        // 100%_pure, O'Brien, plain, ÄBC HANDEL = äbc handel (the exact text:
        // Ä before ä), Élan, 华美….
        {"names, ties by the exact text", QStringLiteral("{text:Name}, AutoID"),
         {q(u"ＰＲＯ-7"), q(u"Äb-2"), q(u"b-1"), q(u"AC-35"), q(u"ab-18"), q(u"äb-3"), q(u"Ab-13")}},
        {"an item not marked {text:} stays as written", QStringLiteral("AutoID DESC"),
         {q(u"Ab-13"), q(u"Äb-2"), q(u"AC-35"), q(u"b-1"), q(u"ab-18"), q(u"ＰＲＯ-7"), q(u"äb-3")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(dm().rows(QStringLiteral("SELECT Code FROM tTextCase ORDER BY ") + dm().dialect().orderBy(c.orderBy))), c.expected)
            << c.what;

    // The program's own sorting gives the same order.
    std::vector<std::pair<QString, QString>> items;
    for (const Item& i : kItems) items.emplace_back(q(i.name), q(i.code));
    // A stable sort of the names with compareText, carrying their codes along, must give the same
    // order the engine gives for {text:Name}, AutoID.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return Dialect::compareText(a.first, b.first) < 0; });
    QStringList sorted;
    for (const auto& i : items) sorted << i.second;
    EXPECT_EQ(sorted, cases[1].expected);
    // compareFolded ties the two spellings, and compareText breaks the tie by exact text, which
    // puts Ä first.
    EXPECT_EQ(Dialect::compareFolded(q(u"ÄBC HANDEL"), q(u"äbc handel")), 0);
    EXPECT_LT(Dialect::compareText(q(u"ÄBC HANDEL"), q(u"äbc handel")), 0);
}

TEST_P(TextCase, EmptyTextIsStoredOneWay) {
    // N1 passes a null QString and an invalid QVariant, while E1 passes an empty literal and a
    // null QString. The results show that a null QString is stored as NULL and a non-null empty
    // text as ''.
    dm().exec(QStringLiteral("INSERT INTO tTextCase (Code, Name, Memo) VALUES (?, ?, ?)"), {QStringLiteral("N1"), QString(), QVariant()});
    dm().exec(QStringLiteral("INSERT INTO tTextCase (Code, Name, Memo) VALUES (?, ?, ?)"), {QStringLiteral("E1"), QStringLiteral(""), QString()});
    const RowSet rows = dm().rows(QStringLiteral("SELECT Code, CASE WHEN Name IS NULL THEN 'null' WHEN Name = '' THEN 'empty' END AS n, "
                                                 "CASE WHEN Memo IS NULL THEN 'null' ELSE 'text' END AS m FROM tTextCase "
                                                 "WHERE Code IN ('N1', 'E1') ORDER BY Code"));
    // ORDER BY Code puts E1 before N1, so row 0 is E1.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).text(QStringLiteral("n")), QStringLiteral("empty"));  // E1: typed and cleared
    EXPECT_EQ(rows.at(0).text(QStringLiteral("m")), QStringLiteral("null"));
    EXPECT_EQ(rows.at(1).text(QStringLiteral("n")), QStringLiteral("null"));   // N1: never given
    EXPECT_EQ(rows.at(1).text(QStringLiteral("m")), QStringLiteral("null"));
}

// Runs the TextCase tests above for the engines.
LNJXC_DB_SUITE(TextCase);
