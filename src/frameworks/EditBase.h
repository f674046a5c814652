#pragma once
#include "app/Tfm_BaseForm.h"
#include "frameworks/RecordBuffer.h"

#include <QHash>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lnjxc {

// The one implementation of the catalogue edit dialogs. The opener sets
// OpenMode (0 view, 1 add, 2 edit) and RecordID ("-1" when adding) and runs the
// dialog modally; the result is 1 whenever something was saved. A descendant
// sets the record source, places its editors on `pnl_Edit` bound to columns,
// fills a new row in NewRecord and checks the row in BeforeSave.
class TLookupEdit;

class TEditBase : public Tfm_BaseForm {
    Q_OBJECT
public:
    TEditBase(bool tree, QWidget* parent);
    ~TEditBase() override;

    // ---- fields set by the opener
    int OpenMode = 0;
    QString RecordID = QStringLiteral("-1");
    int AddKind = 1;                       // tree: 1 sibling, 2 child
    QString ParentID = QStringLiteral("0");  // tree: parent of a new node
    // ---- state
    bool SavedOnce = false;

    // The row: its table and the SELECT with one ? for the key.
    void setRecordSource(const QString& table, const QString& selectSql, const QString& keyColumn = QStringLiteral("AutoID"));
    RecordBuffer* dst_List() const { return buffer_.get(); }

    // Binds an editor to a column: QLineEdit, QPlainTextEdit, QComboBox (its
    // text), QCheckBox (1/0), QDateEdit, TDecimalSpinBox (money and quantities,
    // set to the column's places), QSpinBox. The editor shows the column and
    // writes it back as the operator types.
    void bindField(const QString& column, QWidget* editor);
    // Binds a lookup box: a choice writes its AutoID to `idColumn` (empty: none)
    // and its name to `nameColumn` (a joined column such as DeptName is shown,
    // never written; a name column of the table, such as sppp, is written).
    void bindLookup(TLookupEdit* box, const QString& idColumn, const QString& nameColumn);
    QWidget* editorOf(const QString& column) const { return editors_.value(column.toLower()); }
    // Sets a column of the row and refreshes its editor (descendants' code).
    void setField(const QString& column, const QVariant& value);
    QVariant field(const QString& column) const;
    // Makes one bound column read-only (a code in edit mode).
    void setFieldReadOnly(const QString& column, bool ro = true);

    // ---- virtual operations
    virtual bool LoadRecord();
    // Fills a new row (defaults, generated codes). Called after each append.
    virtual void NewRecord() {}
    // Checks the row before it is written; false keeps the dialog open.
    virtual bool BeforeSave() { return true; }
    // A bound column changed (by the operator or setField).
    virtual void FieldChanged(const QString& column) { Q_UNUSED(column); }

    // ---- handlers
    void FormShow() override;
    // Both save buttons: `continueAdding` for "保存并添加".
    void btn_ContinueClick(bool continueAdding);
    void btn_ExitClick();

    // ---- components
    QTabWidget* PageControl1 = nullptr;
    QWidget* pnl_Edit = nullptr;  // the descendant's editors go here
    QWidget* RzPanel1 = nullptr;
    QWidget* pnl_Navigate = nullptr;
    QPushButton* btn_Continue = nullptr;
    QPushButton* btn_Save = nullptr;
    QPushButton* btn_Exit = nullptr;
    void setPageCaption(const QString& caption);

    bool loaded() const { return loaded_; }

public slots:
    void done(int r) override;

private:
    void refreshEditors();
    void writeBack(const QString& column);
    void applyReadOnly();
    std::unique_ptr<RecordBuffer> buffer_;
    QHash<QString, QWidget*> editors_;  // lower-case column -> editor
    struct LookupBinding {
        TLookupEdit* box;
        QString idColumn;
        QString nameColumn;
    };
    std::vector<LookupBinding> lookups_;
    bool tree_;
    bool loaded_ = false;
    bool shown_ = false;
    bool refreshing_ = false;
};

// Edit dialogs of the flat catalogues.
class Tfm_BaseSingleEdit : public TEditBase {
    Q_OBJECT
public:
    explicit Tfm_BaseSingleEdit(QWidget* parent = nullptr) : TEditBase(false, parent) {}
};

// Edit dialogs of the tree catalogues: the add caption tells sibling from child.
class Tfm_BaseTreeListEdit : public TEditBase {
    Q_OBJECT
public:
    explicit Tfm_BaseTreeListEdit(QWidget* parent = nullptr) : TEditBase(true, parent) {}
};

}  // namespace lnjxc
