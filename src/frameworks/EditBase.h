#pragma once
// How a catalogue edit dialog is declared. The base reads the row, lays the
// fields out (labels as buddies, editors "edt_" + column), fills a new row
// (defaults, code, tree parent), keeps PY following the name, refuses empty
// required fields and repeated codes, and saves:
//
//   class Tfm_EmployeeEdit : public Tfm_BaseSingleEdit {
//   public:
//       Tfm_EmployeeEdit(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseSingleEdit(ctx, definition(), parent) {}
//       static const EditDefinition& definition() {
//           static const EditDefinition d{
//               .table = QStringLiteral("tEmployee"), .select = QStringLiteral("A.*, B.Name AS DeptName"),
//               .joins = {{QStringLiteral("TDepartment"), QStringLiteral("B"), QStringLiteral("A.DeptID=B.autoid")}},
//               .pageCaption = QStringLiteral("员工信息"),
//               .fields = {{.column = QStringLiteral("code"), .label = QStringLiteral("员工编号："),
//                           .required = QStringLiteral("对不起,员工编码不能为空!"), .readOnlyOnEdit = true},
//                          {.column = QStringLiteral("deptid"), .label = QStringLiteral("所在部门："), .kind = FieldKind::Lookup,
//                           .catalogue = QStringLiteral("fm_Dept"), .nameColumn = QStringLiteral("DeptName")}},
//               .defaults = {{QStringLiteral("stop"), 0}}, .code = CodeRule::next(),
//               .unique = {QStringLiteral("code"), QStringLiteral("对不起,该员工编码已存在!"),
//                          QStringLiteral("对不起,该员工编码和已有编码重复!")}};
//           return d;
//       }
//   };
//
// Tree dialogs (Tfm_BaseTreeListEdit) declare .code = CodeRule::child(). Own
// checks go in BeforeSave, further defaults in NewRecord, reactions to a field
// in FieldChanged; extra widgets are added to fieldLayout().
#include "frameworks/Tfm_BaseForm.h"
#include "data/Vocabulary.h"
#include "frameworks/EditDefinition.h"
#include "frameworks/RecordBuffer.h"

#include <QHash>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace lnjxc {

class TLookupEdit;

// The one implementation of the catalogue edit dialogs. The opener sets
// OpenMode and RecordID (none when adding; a tree dialog also AddKind and
// ParentID) and runs the dialog modally; the result is Ok whenever something
// was saved.
class TEditBase : public Tfm_BaseForm {
    Q_OBJECT
public:
    TEditBase(AppContext& ctx, const EditDefinition& definition, bool tree, QWidget* parent);
    ~TEditBase() override;

    const EditDefinition& definition() const { return def_; }

    // ---- fields set by the opener
    TOpenMode OpenMode = TOpenMode::View;
    TRecordId RecordID;                     // none when adding
    TAddKind AddKind = TAddKind::Sibling;   // tree
    TRecordId ParentID;                     // tree: parent of a new node; none: top level
    // ---- state
    bool SavedOnce = false;

    RecordBuffer* dst_List() const { return buffer_.get(); }

    // The editor and label built for a declared column (the name column of a lookup).
    QWidget* editorOf(const QString& column) const { return editors_.value(column.toLower()); }
    template <class W>
    W* editor(const QString& column) const { return qobject_cast<W*>(editorOf(column)); }
    QLabel* labelOf(const QString& column) const { return labels_.value(column.toLower()); }
    // The grid the fields are laid out in; descendants add their own rows below.
    QGridLayout* fieldLayout() const { return fields_; }

    // Binds a further editor to a column: QLineEdit, QPlainTextEdit, QComboBox
    // (its text), QCheckBox (1/0), TDateEdit (empty: NULL), TDecimalEdit
    // (empty: NULL). Typed text is written back as typed and trimmed when saved.
    void bindField(const QString& column, QWidget* editor);
    // Binds a lookup box: a choice writes its id to `idColumn` (empty: none) and
    // its name to `nameColumn` (a joined column such as DeptName is shown,
    // never written; a name column of the table, such as sppp, is written).
    void bindLookup(TLookupEdit* box, const QString& idColumn, const QString& nameColumn);
    // Sets a column of the row and refreshes its editor (descendants' code).
    void setField(const QString& column, const QVariant& value);
    QVariant field(const QString& column) const;
    // Makes one bound column read-only (a code in edit mode).
    void setFieldReadOnly(const QString& column, bool ro = true);
    // Shows or hides a field's editor and label (fields a kind does not use).
    void setFieldVisible(const QString& column, bool visible);

    // ---- virtual steps
    virtual bool LoadRecord();
    // Further values of a new row, after the declared defaults, code and parent.
    virtual void NewRecord() {}
    // The rows among which the next code is counted (the dictionary: its kind).
    virtual std::vector<ColumnValue> CodeScope() const { return {}; }
    // The descendant's checks, after the required fields and the unique code;
    // false keeps the dialog open.
    virtual bool BeforeSave() { return true; }
    // A bound column changed (by the operator or setField).
    virtual void FieldChanged(const QString& column) { Q_UNUSED(column); }

    // ---- handlers
    void FormShow() override;
    // Both save buttons: `continueAdding` for "保存并添加". A descendant with a
    // save of its own (a page that is not the row) replaces it and calls it for the row.
    virtual void btn_ContinueClick(bool continueAdding);
    void btn_ExitClick();

    // ---- components
    QTabWidget* PageControl1 = nullptr;
    QWidget* pnl_Edit = nullptr;  // the fields' page
    QWidget* RzPanel1 = nullptr;
    QWidget* pnl_Navigate = nullptr;
    QPushButton* btn_Continue = nullptr;
    QPushButton* btn_Save = nullptr;
    QPushButton* btn_Exit = nullptr;
    void setPageCaption(const QString& caption);

    bool loaded() const { return loaded_; }
    // View mode: reads the row of `id` and shows it (record navigation of a
    // descendant). False, with the read-failure notice, when it cannot be read.
    bool viewRecord(TRecordId id);

public slots:
    void done(int r) override;

private:
    struct LookupBinding {
        TLookupEdit* box;
        QString idColumn;
        QString nameColumn;
    };
    void buildFields();
    void startNewRecord();
    bool checkRequired();
    bool checkUnique();
    void refreshEditors();
    void refreshColumn(const QString& column);
    void showValue(const QString& column, QWidget* editor);
    void showLookup(const LookupBinding& l);
    void trimTexts();
    void focusStart();
    void writeBack(const QString& column);
    void applyReadOnly();
    void columnChanged(const QString& column);
    const EditDefinition def_;
    std::unique_ptr<RecordBuffer> buffer_;
    QGridLayout* fields_ = nullptr;
    QHash<QString, QWidget*> editors_;  // lower-case column -> editor
    QHash<QString, QLabel*> labels_;
    std::vector<LookupBinding> lookups_;
    QString codeRefusal_;  // a new tree node got no id: why it cannot be saved
    bool tree_;
    bool loaded_ = false;
    bool shown_ = false;
    bool refreshing_ = false;
};

// Edit dialogs of the flat catalogues.
class Tfm_BaseSingleEdit : public TEditBase {
    Q_OBJECT
public:
    Tfm_BaseSingleEdit(AppContext& ctx, const EditDefinition& definition, QWidget* parent = nullptr)
        : TEditBase(ctx, definition, false, parent) {}
};

// Edit dialogs of the tree catalogues: the add caption tells sibling from
// child, and a new node gets its parent (pid) from ParentID.
class Tfm_BaseTreeListEdit : public TEditBase {
    Q_OBJECT
public:
    Tfm_BaseTreeListEdit(AppContext& ctx, const EditDefinition& definition, QWidget* parent = nullptr)
        : TEditBase(ctx, definition, true, parent) {}
};

}  // namespace lnjxc
