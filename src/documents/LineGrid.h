#pragma once
// The line grid of the document entry form: the document's lines in the kind's
// columns, edited in place. Cell editors open as the cursor reaches a cell,
// Enter walks the columns the cursor stops on and, past the last one, the next
// line (a new one after the last line while entering), the goods cell looks
// typed codes up and its button (Ctrl+Enter) opens the goods picker, and the
// footer shows the line count and the sums.
#include "documents/DocumentKind.h"
#include "documents/EditingLineGrid.h"

#include <QAbstractTableModel>

namespace lnjxc::documents {

class DocumentModel;
class TLineGrid;

// The lines of the document as a table, one column per declared line column.
class TLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TLinesModel(DocumentModel& doc, QObject* parent = nullptr);

    DocumentModel& doc() const { return doc_; }
    const std::vector<GridColumn>& gridColumns() const { return grid_; }
    const LineColumn& column(int c) const { return cols_[size_t(c)]; }
    LineField field(int c) const { return fields_[size_t(c)]; }
    int columnOf(LineField f) const;
    // A value as its cell shows it: numbers in the column's format, but never
    // hiding a decimal the value holds; nothing in the number cells of a line
    // without goods.
    QString cellText(int row, int c) const;
    QString footerText(int c) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

signals:
    void footerChanged();

private:
    DocumentModel& doc_;
    std::vector<LineColumn> cols_;
    std::vector<GridColumn> grid_;
    std::vector<LineField> fields_;
};

// The cell editors of the line columns: the goods cell looks a typed code up
// and its button (Ctrl+Enter) opens the goods picker.
class TLineDelegate : public TEditingDelegate {
    Q_OBJECT
public:
    explicit TLineDelegate(TLineGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Writes the open editor's value and closes it; a typed goods code is looked up.
    void commitActive() override;

protected:
    bool editorKey(QWidget* editor, QKeyEvent* ke) override;

private:
    bool isGoodsEditor(const QWidget* editor) const;
    TLineGrid* lines_;
};

class TLineGrid : public TEditingLineGrid {
    Q_OBJECT
public:
    TLineGrid(DocumentModel& doc, QWidget* parent, const QString& viewName = QStringLiteral("gd_list"));

    DocumentModel& doc() const { return model_->doc(); }
    TLinesModel* model() const { return model_; }
    TLineDelegate* delegate() const { return static_cast<TLineDelegate*>(delegate_); }
    const std::vector<GridColumn>& columns() const override { return model_->gridColumns(); }
    QString footerText(int column) const { return model_->footerText(column); }

    void N3Click() override;
    // Puts the cursor on a line at the first shown column the cursor stops on,
    // from `field` onwards.
    void focusField(int row, LineField field);

    // Typed goods code and the goods button, handed to the form (they need the picker).
    void codeEntered(int row, const QString& text) { emit codeTyped(row, text); }
    void pickerRequested(int row) { emit goodsPickRequested(row); }

    bool entering() const override;
    // Lines drawn from requisitions are never added by hand.
    bool linesComeAndGo() const override;
    int addLine() override;
    bool ctrlEnter(const QModelIndex& cur) override;
    void keyboardEntry() override;

signals:
    void codeTyped(int row, const QString& text);
    void goodsPickRequested(int row);

protected:
    bool stopsOn(int column) const override;
    bool entryOnly(int column) const override;
    void deleteLine(int row) override;
    void leaveLines() override;

private:
    TLinesModel* model_;
};

}  // namespace lnjxc::documents
