/*
 * Parses report expressions into trees and evaluates them against an ExprContext. The Parser reads
 * one token ahead and builds ExprNode trees by recursive descent. Precedence rises from OR through
 * AND, NOT, comparison, + - &, and * / to unary minus and primaries. evaluateNode walks a tree and
 * asks the context for fields, variables, page counters and aggregates. TemplateText cuts a text
 * into literal runs and [bracketed] expressions, and its evaluate joins the literals with
 * formatted values. Expression owns its tree, while the segments of a TemplateText share their
 * Expressions through shared_ptr.
 */
#include "reports/ReportExpr.h"

#include "data/Messages.h"

#include <QDate>
#include <algorithm>

namespace lnjxc::reports {

enum class NodeKind { Literal, Name, Field, Unary, Binary, Call };

// args holds the children: one for Unary, two for Binary, any number for Call. Each node owns its
// children, so destroying the root frees the whole tree.
struct ExprNode {
    NodeKind kind = NodeKind::Literal;
    Value literal;
    QString name;     // Name: the name; Field: the field; Call: upper-case function name; operators
    QString dataSet;  // Field
    std::vector<std::unique_ptr<ExprNode>> args;
};

namespace {

enum class Tok { End, Number, String, Name, Op, LParen, RParen, Comma, Dot };

struct Token {
    Tok type = Tok::End;
    QString text;
};

// Names may contain digits, but a token starting with a digit is read as a number first, since
// next() tests digits before names.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c.isMark(); }

class Parser {
public:
    // Reading the first token here keeps tok_ always holding the lookahead. s_ is a reference, so
    // the text must outlive the parser.
    explicit Parser(const QString& s) : s_(s) { next(); }

    // Success needs both no error and the whole input consumed; for "1 2" the leftover number
    // gives "unexpected '2'".
    std::unique_ptr<ExprNode> parseAll(QString* error) {
        auto n = parseOr();
        if (!ok_ || tok_.type != Tok::End) {
            if (error) *error = err_.isEmpty() ? QStringLiteral("unexpected '%1'").arg(tok_.text) : err_;
            return nullptr;
        }
        return n;
    }

private:
    // Only the first failure's message is kept; later failures while unwinding cannot overwrite
    // it.
    void fail(const QString& m) {
        if (ok_) err_ = m;
        ok_ = false;
    }

    void next() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
        tok_ = {};
        if (pos_ >= s_.size()) return;
        const QChar c = s_[pos_];
        // Digits and dots run together, so "1.2.3" becomes one token; parsePrimary decides whether
        // it is a valid number.
        if (c.isDigit()) {
            const int b = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.')) ++pos_;
            tok_ = {Tok::Number, s_.mid(b, pos_ - b)};
            return;
        }
        // Either quote character opens text, and a doubled quote inside stands for one, so 'it''s'
        // reads as it's.
        if (c == u'\'' || c == u'"') {
            QString text;
            ++pos_;
            while (true) {
                if (pos_ >= s_.size()) {
                    fail(QStringLiteral("unterminated text"));
                    tok_ = {Tok::End, {}};
                    return;
                }
                if (s_[pos_] == c) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == c) {  // doubled quote
                        text += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_++];
            }
            tok_ = {Tok::String, text};
            return;
        }
        if (isNameChar(c)) {
            const int b = pos_;
            while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
            tok_ = {Tok::Name, s_.mid(b, pos_ - b)};
            return;
        }
        ++pos_;
        switch (c.unicode()) {
        case '(': tok_ = {Tok::LParen, QStringLiteral("(")}; return;
        case ')': tok_ = {Tok::RParen, QStringLiteral(")")}; return;
        case ',': tok_ = {Tok::Comma, QStringLiteral(",")}; return;
        case '.': tok_ = {Tok::Dot, QStringLiteral(".")}; return;
        case '+': case '-': case '*': case '/': case '&': case '=':
            tok_ = {Tok::Op, QString(c)};
            return;
        case '<':
        case '>':
        case '!':
            // '<', '>' and '!' followed by '=' form two-character operators, and '<' followed by
            // '>' forms "<>". A lone '!' falls through to the error below.
            if (pos_ < s_.size() && (s_[pos_] == u'=' || (c == u'<' && s_[pos_] == u'>'))) {
                tok_ = {Tok::Op, QString(c) + s_[pos_]};
                ++pos_;
                return;
            }
            if (c == u'!') break;
            tok_ = {Tok::Op, QString(c)};
            return;
        default: break;
        }
        fail(QStringLiteral("unexpected character '%1'").arg(c));
        tok_ = {Tok::End, {}};
    }

    // Keywords are Name tokens compared ignoring case, so "and" and "AND" act alike.
    bool isKeyword(const char* kw) const {
        return tok_.type == Tok::Name && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    static std::unique_ptr<ExprNode> make(NodeKind k, const QString& name) {
        auto n = std::make_unique<ExprNode>();
        n->kind = k;
        n->name = name;
        return n;
    }

    std::unique_ptr<ExprNode> binary(const QString& op, std::unique_ptr<ExprNode> l, std::unique_ptr<ExprNode> r) {
        auto n = make(NodeKind::Binary, op);
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    std::unique_ptr<ExprNode> parseOr() {
        auto l = parseAnd();
        // The loop makes OR left-associative; AND does the same one level tighter.
        while (ok_ && isKeyword("OR")) {
            next();
            l = binary(QStringLiteral("OR"), std::move(l), parseAnd());
        }
        return l;
    }
    std::unique_ptr<ExprNode> parseAnd() {
        auto l = parseNot();
        while (ok_ && isKeyword("AND")) {
            next();
            l = binary(QStringLiteral("AND"), std::move(l), parseNot());
        }
        return l;
    }
    std::unique_ptr<ExprNode> parseNot() {
        // NOT binds looser than comparisons, so "NOT a = b" means NOT (a = b). It recurses, so
        // "NOT NOT x" nests.
        if (isKeyword("NOT")) {
            next();
            auto n = make(NodeKind::Unary, QStringLiteral("NOT"));
            n->args.push_back(parseNot());
            return n;
        }
        return parseCmp();
    }
    std::unique_ptr<ExprNode> parseCmp() {
        auto l = parseAdd();
        static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
                                        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
        // This takes a single comparison, not a loop: in "a < b < c" the second '<' is left over
        // and parseAll reports it. "!=" is stored as "<>", so evaluation needs only one spelling.
        if (ok_ && tok_.type == Tok::Op && ops.contains(tok_.text)) {
            const QString op = tok_.text == QLatin1String("!=") ? QStringLiteral("<>") : tok_.text;
            next();
            l = binary(op, std::move(l), parseAdd());
        }
        return l;
    }
    std::unique_ptr<ExprNode> parseAdd() {
        auto l = parseMul();
        // '&' shares the level of + and -, so "a & b + c" groups as (a & b) + c.
        while (ok_ && tok_.type == Tok::Op && (tok_.text == u'+' || tok_.text == u'-' || tok_.text == u'&')) {
            const QString op = tok_.text;
            next();
            l = binary(op, std::move(l), parseMul());
        }
        return l;
    }
    std::unique_ptr<ExprNode> parseMul() {
        auto l = parseUnary();
        while (ok_ && tok_.type == Tok::Op && (tok_.text == u'*' || tok_.text == u'/')) {
            const QString op = tok_.text;
            next();
            l = binary(op, std::move(l), parseUnary());
        }
        return l;
    }
    std::unique_ptr<ExprNode> parseUnary() {
        // Unary minus binds tighter than * and /, so "-a*b" is (-a)*b.
        if (tok_.type == Tok::Op && tok_.text == u'-') {
            next();
            auto n = make(NodeKind::Unary, QStringLiteral("-"));
            n->args.push_back(parseUnary());
            return n;
        }
        return parsePrimary();
    }
    std::unique_ptr<ExprNode> parsePrimary() {
        // Once parsing has failed, an empty literal is returned so the recursion unwinds without
        // adding new errors.
        if (!ok_) return make(NodeKind::Literal, {});
        if (tok_.type == Tok::Number) {
            auto n = make(NodeKind::Literal, {});
            n->literal = Value::numText(tok_.text);
            if (n->literal.type != Value::Type::Number) fail(QStringLiteral("bad number '%1'").arg(tok_.text));
            next();
            return n;
        }
        if (tok_.type == Tok::String) {
            auto n = make(NodeKind::Literal, {});
            n->literal = Value::str(tok_.text);
            next();
            return n;
        }
        if (tok_.type == Tok::LParen) {
            next();
            auto n = parseOr();
            if (tok_.type != Tok::RParen) fail(QStringLiteral("')' expected"));
            next();
            return n;
        }
        if (tok_.type == Tok::Name) {
            const QString name = tok_.text;
            next();
            // TRUE, FALSE and NULL are matched ignoring case before any '(' or '.' is looked at.
            if (name.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
                auto n = make(NodeKind::Literal, {});
                n->literal = Value::boolean_(true);
                return n;
            }
            if (name.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
                auto n = make(NodeKind::Literal, {});
                n->literal = Value::boolean_(false);
                return n;
            }
            if (name.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return make(NodeKind::Literal, {});
            if (tok_.type == Tok::LParen) {
                next();
                // Function names are stored upper-cased so callFunction can match them exactly. An
                // empty argument list is allowed.
                auto n = make(NodeKind::Call, name.toUpper());
                if (tok_.type != Tok::RParen) {
                    n->args.push_back(parseOr());
                    while (ok_ && tok_.type == Tok::Comma) {
                        next();
                        n->args.push_back(parseOr());
                    }
                }
                if (tok_.type != Tok::RParen) fail(QStringLiteral("')' expected"));
                next();
                return n;
            }
            if (tok_.type == Tok::Dot) {
                next();
                if (tok_.type != Tok::Name) {
                    fail(QStringLiteral("field name expected after '%1.'").arg(name));
                    return make(NodeKind::Literal, {});
                }
                // "Set.Field" becomes a Field node; the part before the dot is kept as the data
                // set name.
                auto n = make(NodeKind::Field, tok_.text);
                n->dataSet = name;
                next();
                return n;
            }
            return make(NodeKind::Name, name);
        }
        fail(tok_.type == Tok::End ? QStringLiteral("unexpected end") : QStringLiteral("unexpected '%1'").arg(tok_.text));
        return make(NodeKind::Literal, {});
    }

    const QString& s_;
    int pos_ = 0;
    Token tok_;
    bool ok_ = true;
    QString err_;
};

Value arithmetic(const QString& op, const Value& a, const Value& b) {
    // '&' always joins the two values as text, nulls included.
    if (op == u'&') return Value::str(a.toText() + b.toText());
    if (a.isNull() && b.isNull()) return Value::null();
    Decimal x, y;
    const bool nx = a.toNumber(&x), ny = b.toNumber(&y);
    // '+' falls back to joining the text when either side is not a number, while the other
    // operators give null.
    if (op == u'+' && (!nx || !ny)) return Value::str(a.toText() + b.toText());
    if (!nx || !ny) return Value::null();
    if (op == u'+') return Value::num(x + y);
    if (op == u'-') return Value::num(x - y);
    if (op == u'*') return Value::num(x * y);
    if (y.isZero()) return Value::null();  // a division by zero prints blank
    return Value::num(x / y);
}

bool usesPages(const ExprNode* n) {
    if (!n) return false;
    // Any PAGES name anywhere in the tree counts, in any case.
    if (n->kind == NodeKind::Name && n->name.compare(QLatin1String("PAGES"), Qt::CaseInsensitive) == 0) return true;
    for (const auto& a : n->args)
        if (usesPages(a.get())) return true;
    return false;
}

bool isBuiltinName(const QString& name) {
    // These five names are served by evaluateNode itself, so references() leaves them out.
    const QString up = name.toUpper();
    return up == QLatin1String("PAGE") || up == QLatin1String("PAGES") || up == QLatin1String("LINE") ||
           up == QLatin1String("DATE") || up == QLatin1String("NOW");
}

void collectReferences(const ExprNode* n, std::vector<ExprReference>* out) {
    if (!n) return;
    ExprReference r;
    if (n->kind == NodeKind::Field) r = {n->dataSet, n->name};
    else if (n->kind == NodeKind::Name && !isBuiltinName(n->name)) r = {QString(), n->name};
    // Fields carry their data set and plain names an empty one. Duplicates are skipped, and the
    // order is first appearance, depth first.
    if (!r.name.isEmpty() && std::find(out->begin(), out->end(), r) == out->end()) out->push_back(r);
    for (const auto& a : n->args) collectReferences(a.get(), out);
}

Value callFunction(const ExprNode* n, ExprContext& ctx) {
    const QString& f = n->name;
    const size_t argc = n->args.size();
    // Arguments are evaluated only when used, so IIF evaluates its condition and then just the
    // chosen branch.
    auto arg = [&](size_t i) { return i < argc ? evaluateNode(n->args[i].get(), ctx) : Value::null(); };
    static const std::pair<const char*, Aggregate> aggs[] = {
        {"SUM", Aggregate::Sum}, {"COUNT", Aggregate::Count}, {"AVG", Aggregate::Avg}, {"MIN", Aggregate::Min}, {"MAX", Aggregate::Max}};
    for (const auto& [name, kind] : aggs)
        if (f == QLatin1String(name)) return ctx.aggregate(kind, argc ? n->args[0].get() : nullptr);
    if (f == QLatin1String("IIF") || f == QLatin1String("IF")) return arg(0).truthy() ? arg(1) : arg(2);
    if (f == QLatin1String("FORMAT")) return Value::str(formatValue(arg(0), arg(1).toText()));
    if (f == QLatin1String("CAPITAL")) return Value::str(capitalAmount(arg(0)));
    // The digits argument becomes a whole number by dividing the raw value by Decimal::kOne and is
    // then bound to 0..4, so 7 becomes 4.
    if (f == QLatin1String("ROUND")) return Value::num(roundedValue(arg(0), qBound(0, int(arg(1).toDecimal().raw() / Decimal::kOne), 4)));
    if (f == QLatin1String("ABS")) {
        const Decimal d = arg(0).toDecimal();
        return Value::num(d.isNegative() ? -d : d);
    }
    if (f == QLatin1String("TRIM")) return Value::str(arg(0).toText().trimmed());
    if (f == QLatin1String("UPPER")) return Value::str(arg(0).toText().toUpper());
    if (f == QLatin1String("LOWER")) return Value::str(arg(0).toText().toLower());
    // LEN counts UTF-16 code units of the text.
    if (f == QLatin1String("LEN")) return Value::num(Decimal(int(arg(0).toText().size())));
    if (f == QLatin1String("LEFT") || f == QLatin1String("RIGHT")) {
        const QString t = arg(0).toText();
        // A negative count is raised to 0, giving empty text.
        const int k = qMax(0, int(arg(1).toDecimal().raw() / Decimal::kOne));
        return Value::str(f == QLatin1String("LEFT") ? t.left(k) : t.right(k));
    }
    // Unknown function names give null rather than an error.
    return Value::null();
}

}  // namespace

Value evaluateNode(const ExprNode* n, ExprContext& ctx) {
    if (!n) return Value::null();
    switch (n->kind) {
    case NodeKind::Literal: return n->literal;
    case NodeKind::Field: {
        Value v;
        return ctx.field(n->dataSet, n->name, &v) ? v : Value::null();
    }
    case NodeKind::Name: {
        Value v;
        // A variable shadows everything else: one named PAGE hides the page counter. After that
        // come PAGE, PAGES and LINE from the context, then DATE (today at midnight) and NOW, and
        // last a field with no data set.
        if (ctx.variable(n->name, &v)) return v;
        const QString up = n->name.toUpper();
        if (up == QLatin1String("PAGE") || up == QLatin1String("PAGES") || up == QLatin1String("LINE")) return ctx.builtin(up);
        if (up == QLatin1String("DATE")) return Value::date(QDateTime(QDate::currentDate(), QTime(0, 0)));
        if (up == QLatin1String("NOW")) return Value::date(QDateTime::currentDateTime());
        return ctx.field(QString(), n->name, &v) ? v : Value::null();
    }
    case NodeKind::Unary: {
        const Value a = evaluateNode(n->args[0].get(), ctx);
        if (n->name == QLatin1String("NOT")) return Value::boolean_(!a.truthy());
        Decimal d;
        // Negating null or a non-number gives null.
        return a.toNumber(&d) && !a.isNull() ? Value::num(-d) : Value::null();
    }
    case NodeKind::Binary: {
        const QString& op = n->name;
        // The right side of AND or OR is evaluated only when C++ short-circuiting needs it.
        if (op == QLatin1String("AND"))
            return Value::boolean_(evaluateNode(n->args[0].get(), ctx).truthy() && evaluateNode(n->args[1].get(), ctx).truthy());
        if (op == QLatin1String("OR"))
            return Value::boolean_(evaluateNode(n->args[0].get(), ctx).truthy() || evaluateNode(n->args[1].get(), ctx).truthy());
        const Value a = evaluateNode(n->args[0].get(), ctx);
        const Value b = evaluateNode(n->args[1].get(), ctx);
        if (op.size() == 1 && QStringLiteral("+-*/&").contains(op)) return arithmetic(op, a, b);
        // Every other operator is a comparison; the final return covers ">=".
        const int c = compareValues(a, b);
        if (op == u'=') return Value::boolean_(c == 0);
        if (op == QLatin1String("<>")) return Value::boolean_(c != 0);
        if (op == u'<') return Value::boolean_(c < 0);
        if (op == QLatin1String("<=")) return Value::boolean_(c <= 0);
        if (op == u'>') return Value::boolean_(c > 0);
        return Value::boolean_(c >= 0);
    }
    case NodeKind::Call: return callFunction(n, ctx);
    }
    return Value::null();
}

// Returns the data set of the first Field found depth first, or an empty string when the tree
// names none.
QString firstDataSet(const ExprNode* n) {
    if (!n) return {};
    if (n->kind == NodeKind::Field) return n->dataSet;
    for (const auto& a : n->args) {
        const QString d = firstDataSet(a.get());
        if (!d.isEmpty()) return d;
    }
    return {};
}

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// On failure `out` keeps its previous tree, and the message comes from parseAll.
bool Expression::parse(const QString& text, Expression* out, QString* error) {
    Parser p(text);
    auto root = p.parseAll(error);
    if (!root) return false;
    out->root_ = std::move(root);
    return true;
}

Value Expression::evaluate(ExprContext& ctx) const {
    // An out-of-range value anywhere in the tree replaces the whole expression's result with the
    // mark.
    try {
        return evaluateNode(root_.get(), ctx);
    } catch (const ValueOutOfRange&) {
        return Value::str(Decimal::outOfRangeMark());  // a sum or product beyond the range
    }
}

bool Expression::usesTotalPages() const { return usesPages(root_.get()); }

std::vector<ExprReference> Expression::references() const {
    std::vector<ExprReference> out;
    collectReferences(root_.get(), &out);
    return out;
}

// For "Total: [SUM(a)] kg", the first segment is "Total: " with the expression and the second is "
// kg" with none. Each segment's literal is the text before its expression.
TemplateText::TemplateText(const QString& text) {
    QString literal;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // Find the matching ']' (brackets nest; quoted text may hold brackets).
        int depth = 0, j = i;
        QChar quote;
        for (; j < n; ++j) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote) quote = QChar();
                continue;
            }
            if (d == u'\'' || d == u'"') quote = d;
            else if (d == u'[') ++depth;
            else if (d == u']' && --depth == 0) break;
        }
        if (j >= n) {  // no closing bracket: the rest is text
            literal += text.mid(i);
            break;
        }
        const QString inner = text.mid(i + 1, j - i - 1);
        auto expr = std::make_shared<Expression>();
        if (Expression::parse(inner, expr.get())) {
            segments_.push_back({literal, std::move(expr)});
            literal.clear();
        } else {
            // Bracket content that does not parse stays in the output as written, brackets
            // included.
            literal += text.mid(i, j - i + 1);
        }
        i = j + 1;
    }
    // There is always at least one segment; an empty text gives one empty literal.
    if (!literal.isEmpty() || segments_.empty()) segments_.push_back({literal, nullptr});
}

QString TemplateText::evaluate(ExprContext& ctx, const QString& format, bool blankWhenZero) const {
    QString out;
    for (const Segment& s : segments_) {
        out += s.literal;
        if (!s.expr) continue;
        const Value v = s.expr->evaluate(ctx);
        Decimal d;
        // Numbers, and text that reads as zero such as "0.00", are left out entirely when
        // blankWhenZero is set; null values still go to formatValue.
        if (blankWhenZero && (v.type == Value::Type::Number || v.type == Value::Type::Text) && v.toNumber(&d) && d.isZero()) continue;
        out += formatValue(v, format);
    }
    return out;
}

bool TemplateText::usesTotalPages() const {
    for (const Segment& s : segments_)
        if (s.expr && s.expr->usesTotalPages()) return true;
    return false;
}

std::vector<ExprReference> TemplateText::references() const {
    std::vector<ExprReference> out;
    for (const Segment& s : segments_)
        if (s.expr) collectReferences(s.expr->root(), &out);
    return out;
}

// True when no segment holds an expression, as with text whose brackets are unmatched or do not
// parse.
bool TemplateText::isConstant() const {
    for (const Segment& s : segments_)
        if (s.expr) return false;
    return true;
}

}  // namespace lnjxc::reports
