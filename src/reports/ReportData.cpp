/*
 * Builds the named data sets that report templates read. Each set reads its rows lazily through a
 * Getter closure. The rows come either from a RowSet, which the closure owns through a shared
 * pointer, or from a Qt item model, which is only borrowed and must outlive the set. The
 * constructor builds a lower-cased name lookup. value() checks row and field bounds before it
 * calls the getter, so a getter only ever sees valid indexes.
 */
#include "reports/ReportData.h"

#include "data/Messages.h"

#include <QAbstractItemModel>

namespace lnjxc::reports {

ReportDataSet::ReportDataSet(QString alias, std::vector<ReportField> fields, int rowCount, Getter getter)
    : alias_(std::move(alias)), fields_(std::move(fields)), rowCount_(rowCount), getter_(std::move(getter)) {
    // Column names go in first and captions second, and QHash::insert replaces an existing key. So
    // a caption that equals another field's column name takes the key. Example: field 0 has column
    // "qty" and field 1 has caption "QTY"; then "qty" maps to 1.
    for (int i = 0; i < int(fields_.size()); ++i) {
        // Captions win over column names when both would match.
        if (!fields_[size_t(i)].column.isEmpty()) index_.insert(fields_[size_t(i)].column.toLower(), i);
    }
    for (int i = 0; i < int(fields_.size()); ++i)
        if (!fields_[size_t(i)].caption.isEmpty()) index_.insert(fields_[size_t(i)].caption.toLower(), i);
}

ReportDataSet ReportDataSet::fromRowSet(const QString& alias, RowSet rows, std::vector<ReportField> fields) {
    // With no fields given, every column is offered under its own name and none is numeric.
    if (fields.empty())
        for (const QString& c : rows.columnNames()) fields.push_back({c, QString(), false});
    // Shared ownership lets copies of the data set read the same rows, and the getter keeps them
    // alive.
    auto shared = std::make_shared<RowSet>(std::move(rows));
    std::vector<int> columnOf;
    std::vector<bool> numeric;
    for (const ReportField& f : fields) {
        // The index is -1 when the row set has no columns object or lacks the field's column. Such
        // a field always reads as a null QVariant.
        columnOf.push_back(shared->columns() ? shared->columns()->indexOf(f.column) : -1);
        numeric.push_back(f.numeric);
    }
    const int n = shared->size();
    return ReportDataSet(alias, std::move(fields), n, [shared, columnOf, numeric](int row, int field) -> QVariant {
        const int c = columnOf[size_t(field)];
        if (c < 0) return {};
        const Row& r = shared->at(row);
        // Non-numeric fields and nulls come back as stored. Numeric ones are read through
        // Row::decimal, and a ValueOutOfRange becomes Decimal::outOfRangeMark() instead of
        // propagating to the caller.
        if (!numeric[size_t(field)] || r.value(c).isNull()) return r.value(c);
        try {
            return QVariant::fromValue(r.decimal(c));
        } catch (const ValueOutOfRange&) {
            return Decimal::outOfRangeMark();
        }
    });
}

ReportDataSet ReportDataSet::fromModel(const QString& alias, const QAbstractItemModel* model, std::vector<ReportField> fields) {
    std::vector<ReportField> offered;
    std::vector<int> columnOf;
    const int cols = model->columnCount();
    auto header = [model](int c) { return model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); };
    if (fields.empty()) {
        for (int c = 0; c < cols; ++c) {
            offered.push_back({header(c), QString(), false});
            columnOf.push_back(c);
        }
    } else {
        for (const ReportField& f : fields) {
            int found = -1;
            for (int c = 0; c < cols && found < 0; ++c)
                if (header(c).compare(f.column, Qt::CaseInsensitive) == 0) found = c;
            offered.push_back(f);
            columnOf.push_back(found);
        }
    }
    // The row count is taken once, here, so rows the model gains later are not offered.
    return ReportDataSet(alias, std::move(offered), model->rowCount(), [model, columnOf](int row, int field) -> QVariant {
        const int c = columnOf[size_t(field)];
        // EditRole gives the model's underlying value rather than its display text.
        return c < 0 ? QVariant() : model->data(model->index(row, c), Qt::EditRole);
    });
}

// The name is lower-cased the same way the index keys were.
int ReportDataSet::fieldIndex(const QString& name) const { return index_.value(name.toLower(), -1); }

QVariant ReportDataSet::value(int row, int field) const {
    if (row < 0 || row >= rowCount_ || field < 0 || size_t(field) >= fields_.size()) return {};
    return getter_(row, field);
}

}  // namespace lnjxc::reports
