#pragma once
#include "reports/ReportValue.h"

#include <QString>
#include <memory>
#include <vector>

namespace lnjxc::reports {

// The expression language of report texts. It reads fields, variables and a
// few built-in values and computes with them; it has no way to reach files,
// the database or the program.
//
//   literals     12  3.5  '文本'  "文本"  TRUE  FALSE  NULL
//   names        报表字段.金额 (data set and field, by caption or column name),
//                金额 (a variable, else a field of the band's data set),
//                PAGE, PAGES (page number, total pages), LINE (row number in the band),
//                DATE, NOW
//   operators    + - * /  (+ joins text)  &  (joins as text)
//                = <> != < <= > >=  AND OR NOT   ( )
//   functions    SUM COUNT AVG MIN MAX (aggregates over the group, the page or the report),
//                IIF(cond, a, b)  FORMAT(value, 'pattern')  CAPITAL(amount)
//                ROUND(value, places)  ABS(value)  TRIM(text)  LEN(text)
//                UPPER(text)  LOWER(text)  LEFT(text, n)  RIGHT(text, n)

enum class Aggregate { Sum, Count, Avg, Min, Max };

// A name an expression reads: a field of a named data set ([报表字段.金额]),
// or a bare name that is a variable or a field of the band's data set ([金额]).
// The built-in names (PAGE, PAGES, LINE, DATE, NOW) are not listed.
struct ExprReference {
    QString dataSet;  // empty: a bare name
    QString name;
    bool operator==(const ExprReference&) const = default;
};

struct ExprNode;

// What an expression can ask of the report while it is evaluated.
class ExprContext {
public:
    virtual ~ExprContext() = default;
    // A field; `dataSet` empty means the band's own data set. false when unknown.
    virtual bool field(const QString& dataSet, const QString& field, Value* out) = 0;
    virtual bool variable(const QString& name, Value* out) = 0;
    // PAGE, PAGES, LINE.
    virtual Value builtin(const QString& upperName) = 0;
    // Evaluates `arg` (null for COUNT()) over the rows in scope.
    virtual Value aggregate(Aggregate kind, const ExprNode* arg) = 0;
};

class Expression {
public:
    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // false with a message when the text is not a valid expression.
    static bool parse(const QString& text, Expression* out, QString* error = nullptr);
    Value evaluate(ExprContext& ctx) const;
    bool isValid() const { return root_ != nullptr; }
    // True when the expression reads PAGES (the layout then runs twice).
    bool usesTotalPages() const;
    std::vector<ExprReference> references() const;
    const ExprNode* root() const { return root_.get(); }

private:
    std::unique_ptr<ExprNode> root_;
};

// Evaluates a node (aggregates use this for their argument).
Value evaluateNode(const ExprNode* node, ExprContext& ctx);
// The data set named by the first qualified field in a node ("" when none).
QString firstDataSet(const ExprNode* node);

// A text with [expression] tags, compiled once and evaluated for each band.
// A tag that is not a valid expression prints as written.
class TemplateText {
public:
    explicit TemplateText(const QString& text = {});
    // Every tag's value goes through `format` (see formatValue); with
    // `blankWhenZero` a tag whose value is the number zero prints nothing.
    QString evaluate(ExprContext& ctx, const QString& format, bool blankWhenZero = false) const;
    bool usesTotalPages() const;
    bool isConstant() const;
    // The names its tags read, each once, in order.
    std::vector<ExprReference> references() const;

private:
    struct Segment {
        QString literal;
        std::shared_ptr<Expression> expr;
    };
    std::vector<Segment> segments_;
};

}  // namespace lnjxc::reports
