#pragma once
#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;

namespace lnjxc::reports {

// A field offered to templates: its column and the caption it is offered under.
struct ReportField {
    QString column;
    QString caption;       // empty: offered under the column name only
    // Money or a quantity: read exactly whatever the engine stores (Row::decimal).
    bool numeric = false;
    QString format;        // the form's display format ("0.00", "yyyy-MM-dd"); the designer proposes it
};

// A named data set of a report ("报表字段", "明细字段"): rows of fields that
// templates read as [alias.caption] or [alias.column].
class ReportDataSet {
public:
    using Getter = std::function<QVariant(int row, int field)>;

    ReportDataSet() = default;
    ReportDataSet(QString alias, std::vector<ReportField> fields, int rowCount, Getter getter);

    // The rows of a query. `fields` lists the offered columns with their captions;
    // empty offers every column under its own name.
    static ReportDataSet fromRowSet(const QString& alias, RowSet rows, std::vector<ReportField> fields = {});
    // The rows of a table model (its EditRole values); captions from `fields`
    // (matched by the model's header text) or the header texts themselves.
    // The model must outlive the data set.
    static ReportDataSet fromModel(const QString& alias, const QAbstractItemModel* model, std::vector<ReportField> fields = {});

    const QString& alias() const { return alias_; }
    const std::vector<ReportField>& fields() const { return fields_; }
    int rowCount() const { return rowCount_; }
    // By caption or column name, without regard to case; -1 when unknown.
    int fieldIndex(const QString& name) const;
    QVariant value(int row, int field) const;
    bool isNumeric(int field) const { return field >= 0 && size_t(field) < fields_.size() && fields_[size_t(field)].numeric; }

private:
    QString alias_;
    std::vector<ReportField> fields_;
    int rowCount_ = 0;
    Getter getter_;
    QHash<QString, int> index_;
};

}  // namespace lnjxc::reports
