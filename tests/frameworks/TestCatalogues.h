/*
 * Declares two test catalogues on the program's list and edit-dialog bases, plus helpers that
 * insert their rows and log in an operator. The flat pair works over tBase rows of kind kTestKind;
 * the tree pair works over tDepartment rows linked by pid. Each list builds its own editor through
 * CreateEditor, and each side takes a static definition built once. Rights come from the Session
 * and from the TRUAUTH rows that loginOperator writes. Tests must therefore log in before they
 * open a form and check its actions.
 */
#pragma once
// Two small catalogues declared on the list and edit-dialog bases exactly as
// the program's catalogues are: a flat one over dictionary entries of a kind of
// their own, and a tree over the departments.
#include "data/CodeGen.h"
#include "frameworks/Notifier.h"
#include "data/Session.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/EditBase.h"
#include "frameworks/Grid.h"
#include "frameworks/ListBase.h"

namespace lnjxc::test {

// Dictionary entries of one kind nobody else uses.
constexpr int kTestKind = 77;

// Every item gets ccode = kTestKind, so TestItemList's filter shows it and CodeScope counts it.
// Every item also gets the same sfbz of 1.5. The function returns the new row's id.
inline qint64 addItem(Tfm_DM& dm, const QString& code, const QString& name, const QString& py = {}, int stop = 0,
                      const QString& memo = {}) {
    return dm.insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, memo, ccode, sfbz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {code, name, py, stop, memo, kTestKind, Decimal::fromString(QStringLiteral("1.5")).toVariant()});
}

// The id doubles as the code, and py stays empty. Pass pid 0 for a top-level department, as
// ReferTest does for 总部.
inline qint64 addDept(Tfm_DM& dm, const QString& id, const QString& name, qint64 pid, int stop = 0) {
    return dm.insert(QStringLiteral("INSERT INTO tDepartment (id, code, name, py, pid, stop) VALUES (?, ?, ?, ?, ?, ?)"),
                     {id, id, name, QString(), pid, stop});
}

// Logs in an operator who is not an administrator and holds the given rights.
inline void loginOperator(Tfm_DM& dm, const QStringList& rights) {
    // The reset comes before assign so that nothing from an earlier session, such as an
    // administrator flag set by a test, carries into this login.
    Session::resetForTests();
    Session s;
    s.OperatorCode = QStringLiteral("T01");
    s.OperatorName = QStringLiteral("测试员");
    s.OperatorIsAdmin = false;
    // ReferTest relies on these grade rates. An employee of grade "B" gets Rate 2.5, while a grade
    // not matched here ("b") gets 1.
    s.GradeRateA = Decimal(3);
    s.GradeRateB = Decimal::fromString(QStringLiteral("2.5"));
    s.GradeRateC = Decimal(2);
    Session::assign(s);
    // The operator's old rights are deleted first, so a second login in the same test replaces the
    // rights instead of adding to them. DesignNeedsItsRightAndSavesTheChosenTemplatesFile logs in
    // twice.
    dm.exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
    for (const QString& r : rights)
        dm.exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"), {s.OperatorCode, r});
}

// Builds one code per operation (add, edit, delete, view, print, design) with rightCode, giving
// six codes under the prefix.
inline QStringList allRights(const QString& prefix) {
    QStringList out;
    for (TRightOp op : {TRightOp::roAdd, TRightOp::roEdit, TRightOp::roDelete, TRightOp::roView, TRightOp::roPrint,
                        TRightOp::roDesign})
        out << rightCode(prefix, op);
    return out;
}

// ---------------------------------------------------------------- the flat catalogue

class TestItemEdit : public Tfm_BaseSingleEdit {
public:
    explicit TestItemEdit(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseSingleEdit(ctx, definition(), parent) {}
    static const EditDefinition& definition() {
        // The function-local static is built on first use and shared by every editor instance. The
        // code field is read-only when an existing row is edited. New codes come from
        // CodeRule::next, and duplicate codes are refused with the unique messages.
        static const EditDefinition d{
            .table = QStringLiteral("tBase"),
            .pageCaption = QStringLiteral("测试目录"),
            .fields = {{.column = QStringLiteral("code"), .label = QStringLiteral("编    码："),
                        .required = QStringLiteral("对不起,编码不能为空!"), .readOnlyOnEdit = true},
                       {.column = QStringLiteral("name"), .label = QStringLiteral("名    称："),
                        .required = QStringLiteral("对不起,名称不能为空!")},
                       {.column = QStringLiteral("py"), .label = QStringLiteral("助 记 码：")},
                       {.column = QStringLiteral("sfbz"), .label = QStringLiteral("收费标准："), .kind = FieldKind::Number,
                        .format = QStringLiteral("0.00")},
                       {.column = QStringLiteral("memo"), .label = QStringLiteral("备注信息："), .kind = FieldKind::Memo},
                       {.column = QStringLiteral("stop"), .label = QStringLiteral("是否停用："), .kind = FieldKind::Check}},
            .defaults = {{QStringLiteral("ccode"), kTestKind}, {QStringLiteral("stop"), 0}},
            .code = CodeRule::next(),
            .unique = {QStringLiteral("code"), QStringLiteral("对不起,该编码已存在!"), QStringLiteral("对不起,该编码和已有编码重复!")},
        };
        return d;
    }
    // Codes count up within the kind.
    std::vector<ColumnValue> CodeScope() const override { return {{QStringLiteral("ccode"), kTestKind}}; }
};

class TestItemList : public Tfm_BaseSingle {
public:
    explicit TestItemList(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseSingle(ctx, definition(), parent) {}
    static const ListDefinition& definition() {
        // Column index 2 is py (助记码), the column ListReportPrintingTest hides. The filter keeps
        // the list to the test kind, and reportKey fm_TestItem is the key under which templates
        // are uploaded and looked up.
        static const ListDefinition d{
            .title = QStringLiteral("测试目录"),
            .rightsPrefix = QStringLiteral("0204"),
            .reportKey = QStringLiteral("fm_TestItem"),
            .table = QStringLiteral("tBase"),
            .filter = SqlFilter(QStringLiteral("A.ccode=?"), {kTestKind}),
            .columns = {GridColumn::text(QStringLiteral("code"), QStringLiteral("编码")).count(),
                        GridColumn::text(QStringLiteral("name"), QStringLiteral("名称"), 160),
                        GridColumn::text(QStringLiteral("py"), QStringLiteral("助记码")),
                        GridColumn::number(QStringLiteral("sfbz"), QStringLiteral("收费标准")).sum(),
                        GridColumn::check(QStringLiteral("stop"), QStringLiteral("是否停用")),
                        GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 200)},
        };
        return d;
    }

protected:
    // The editor is parented to the list, so it goes away with the list.
    TEditBase* CreateEditor() override { return new TestItemEdit(ctx(), this); }
};

// ---------------------------------------------------------------- the tree catalogue

class TestDeptEdit : public Tfm_BaseTreeListEdit {
public:
    explicit TestDeptEdit(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseTreeListEdit(ctx, definition(), parent) {}
    static const EditDefinition& definition() {
        // Codes come from CodeRule::child, and the fields are laid out in two columns.
        static const EditDefinition d{
            .table = QStringLiteral("tDepartment"),
            .pageCaption = QStringLiteral("部门信息"),
            .fields = {{.column = QStringLiteral("code"), .label = QStringLiteral("部门编码："), .readOnlyOnEdit = true},
                       {.column = QStringLiteral("name"), .label = QStringLiteral("部门名称：")},
                       {.column = QStringLiteral("py"), .label = QStringLiteral("助记码：")},
                       {.column = QStringLiteral("fzr"), .label = QStringLiteral("负责人：")},
                       {.column = QStringLiteral("phone"), .label = QStringLiteral("部门电话：")},
                       {.column = QStringLiteral("memo"), .label = QStringLiteral("备注信息：")},
                       {.column = QStringLiteral("stop"), .label = QStringLiteral("是否停用："), .kind = FieldKind::Check}},
            .layoutColumns = 2,
            .defaults = {{QStringLiteral("stop"), 0}},
            .code = CodeRule::child(),
        };
        return d;
    }
};

class TestDeptList : public Tfm_BaseTreeList {
public:
    explicit TestDeptList(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseTreeList(ctx, definition(), parent) {}
    static const ListDefinition& definition() {
        // parentField pid turns the rows into a tree. The rights prefix 0202 is not the prefix
        // that ListReportPrinting grants.
        static const ListDefinition d{
            .title = QStringLiteral("部门信息"),
            .rightsPrefix = QStringLiteral("0202"),
            .reportKey = QStringLiteral("fm_Dept"),
            .table = QStringLiteral("tDepartment"),
            .columns = {GridColumn::text(QStringLiteral("name"), QStringLiteral("部门名称"), 160),
                        GridColumn::text(QStringLiteral("code"), QStringLiteral("部门编码")),
                        GridColumn::text(QStringLiteral("py"), QStringLiteral("助记码")),
                        GridColumn::check(QStringLiteral("stop"), QStringLiteral("是否停用")),
                        GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"))},
            .parentField = QStringLiteral("pid"),
        };
        return d;
    }

protected:
    TEditBase* CreateEditor() override { return new TestDeptEdit(ctx(), this); }
    // Deletion is refused while any department names the current row as its pid. With no current
    // row, deletion is not refused.
    bool RefuseDelete() override {
        const std::optional<Row> row = grid()->currentRecord();
        if (!row) return false;
        QString failed;
        switch (RecordExists(ctx().dm, QStringLiteral("tDepartment"), QStringLiteral("pid"), row->id(QStringLiteral("AutoID")), &failed)) {
        case Existence::No: return false;
        case Existence::Yes: info(QStringLiteral("对不起,当前部门有下级部门,不能删除!")); return true;
        // If the existence check itself fails, deletion is refused and the failure text is shown.
        case Existence::Failed: info(failed); return true;  // a guard that cannot check refuses, and says why
        }
        // Reached only for a value outside the three cases, so refusing is the default.
        return true;
    }
};

}  // namespace lnjxc::test
