#pragma once
#include "data/Database.h"
#include "frameworks/GridLayout.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace lnjxc {

enum class ColumnKind { Text, Integer, Number, Date, DateTime, Check };
enum class SummaryKind { None, Label, Count, Sum };

// One column of a grid, declared by the form.
struct GridColumn {
    QString field;    // column of the row set (case ignored)
    QString caption;  // header text
    ColumnKind kind = ColumnKind::Text;
    QString format;   // "0.00", "0.##", "yyyy-MM-dd"; empty: plain
    int width = 90;
    bool visible = true;
    QString name;     // component name; default: the view's name + field ("gd_Listcode")
    SummaryKind summary = SummaryKind::None;
    QString summaryFormat;  // Count/Sum: number format with literal text ("合计：0"); Label: the text
    // The text shown for a stored value (a kind's short name); null: the value as formatted.
    std::function<QString(const QVariant&)> display;
    bool tickable = false;  // Check: the operator ticks rows (marks kept in the grid, never written)
    bool blankZero = false; // Number: a zero shows as an empty cell (the footer still sums it)
    bool plainSum = false;  // Sum: the rows' summary sign is not applied (money of one kind only)

    static GridColumn text(QString field, QString caption, int width = 90) {
        GridColumn c;
        c.field = std::move(field);
        c.caption = std::move(caption);
        c.width = width;
        return c;
    }
    static GridColumn number(QString field, QString caption, QString format = QStringLiteral("0.00"), int width = 90) {
        GridColumn c = text(std::move(field), std::move(caption), width);
        c.kind = ColumnKind::Number;
        c.format = std::move(format);
        return c;
    }
    static GridColumn date(QString field, QString caption, QString format = QStringLiteral("yyyy-MM-dd"), int width = 90) {
        GridColumn c = text(std::move(field), std::move(caption), width);
        c.kind = ColumnKind::Date;
        c.format = std::move(format);
        return c;
    }
    static GridColumn check(QString field, QString caption, int width = 60) {
        GridColumn c = text(std::move(field), std::move(caption), width);
        c.kind = ColumnKind::Check;
        return c;
    }
    // A check box column the operator ticks (the SMS marks); the marks start
    // from the loaded values and last until the next load.
    static GridColumn tick(QString field, QString caption, int width = 40) {
        GridColumn c = check(std::move(field), std::move(caption), width);
        c.tickable = true;
        return c;
    }
    GridColumn& hidden() { visible = false; return *this; }
    GridColumn& count(QString fmt = QStringLiteral("合计：0")) { summary = SummaryKind::Count; summaryFormat = std::move(fmt); return *this; }
    GridColumn& sum(QString fmt = QStringLiteral("0.00")) { summary = SummaryKind::Sum; summaryFormat = std::move(fmt); return *this; }
    GridColumn& label(QString t) { summary = SummaryKind::Label; summaryFormat = std::move(t); return *this; }
    GridColumn& named(QString n) { name = std::move(n); return *this; }
    GridColumn& zeroBlank() { blankZero = true; return *this; }
    GridColumn& unsignedSum() { plainSum = true; return *this; }
    GridColumn& shownAs(std::function<QString(const QVariant&)> fn) { display = std::move(fn); return *this; }
    static GridColumn dateTime(QString field, QString caption, int width = 140) {
        GridColumn c = date(std::move(field), std::move(caption), QStringLiteral("yyyy-MM-dd HH:mm:ss"), width);
        c.kind = ColumnKind::DateTime;
        return c;
    }
};

// Text colour of a row (stopped rows red, unapproved documents purple); nullopt: default.
using RowColorFn = std::function<std::optional<QColor>(const Row&)>;
// The sign a row's values take in the footer sums: -1 subtracts them.
using SummarySignFn = std::function<int(const RowSet& rows, int row)>;

}  // namespace lnjxc
