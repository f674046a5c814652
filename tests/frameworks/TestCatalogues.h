#pragma once
// Small catalogue forms built on the list and edit-dialog bases, for the tests.
#include "app/Notifier.h"
#include "app/Session.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/EditBase.h"
#include "frameworks/Grid.h"
#include "frameworks/ListBase.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <functional>

namespace lnjxc::test {

// Dictionary entries of one kind nobody else uses.
constexpr int kTestKind = 77;

inline qint64 addItem(Tfm_DM& dm, const QString& code, const QString& name, const QString& py = {}, int stop = 0,
                      const QString& memo = {}) {
    return dm.insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, memo, ccode, sfbz) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {code, name, py, stop, memo, kTestKind, Decimal::fromString(QStringLiteral("1.5")).toVariant()});
}

inline qint64 addDept(Tfm_DM& dm, const QString& id, const QString& name, qint64 pid, int stop = 0) {
    return dm.insert(QStringLiteral("INSERT INTO tDepartment (id, code, name, py, pid, stop) VALUES (?, ?, ?, ?, ?, ?)"),
                     {id, id, name, QString(), pid, stop});
}

// Logs in an operator who is not an administrator and holds the given rights.
inline void loginOperator(Tfm_DM& dm, const QStringList& rights) {
    Session::resetForTests();
    Session s;
    s.OperatorCode = QStringLiteral("T01");
    s.OperatorName = QStringLiteral("测试员");
    s.OperatorIsAdmin = false;
    s.GradeRateA = Decimal(3);
    s.GradeRateB = Decimal::fromString(QStringLiteral("2.5"));
    s.GradeRateC = Decimal(2);
    Session::assign(s);
    dm.exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
    for (const QString& r : rights)
        dm.exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"), {s.OperatorCode, r});
}

inline QStringList allRights(const QString& prefix) {
    QStringList out;
    for (const char* op : {"01", "02", "03", "04", "05", "06"}) out << prefix + QLatin1String(op);
    return out;
}

// The flat test catalogue.
class TestItemList : public Tfm_BaseSingle {
public:
    explicit TestItemList(QWidget* parent = nullptr) : Tfm_BaseSingle(parent) {
        RightsPrefix = QStringLiteral("0204");
        ModuleCaption = QStringLiteral("测试目录");
        ReportKey = QStringLiteral("fm_TestItem");
        DeleteTableName = QStringLiteral("tBase");
        DeleteKeyField = QStringLiteral("autoid");
        setTitle(QStringLiteral("测试目录"));
        setColumns({GridColumn::text(QStringLiteral("code"), QStringLiteral("编码")).count(),
                    GridColumn::text(QStringLiteral("name"), QStringLiteral("名称"), 160),
                    GridColumn::text(QStringLiteral("py"), QStringLiteral("助记码")),
                    GridColumn::number(QStringLiteral("sfbz"), QStringLiteral("收费标准")).sum(),
                    GridColumn::check(QStringLiteral("stop"), QStringLiteral("是否停用")),
                    GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"), 200)});
    }
    void LoadList() override {
        ++loads;
        SqlFilter where(QStringLiteral("A.ccode=?"), {kTestKind});
        where += SearchFilter();
        where += StopFilter();
        OpenList(QStringLiteral("SELECT A.* FROM tBase A"), where, QStringLiteral(" ORDER BY A.code"));
    }
    void OpenEditor(int mode, const QString& id) override {
        editorCalls << QStringLiteral("%1:%2").arg(mode).arg(id);
        EditorResult = editor ? editor(mode, id) : 2;
    }
    bool RefuseDelete() override { return refuse ? refuse() : false; }

    std::function<int(int, const QString&)> editor;
    std::function<bool()> refuse;
    QStringList editorCalls;
    int loads = 0;
};

// The tree test catalogue over the departments.
class TestDeptList : public Tfm_BaseTreeList {
public:
    explicit TestDeptList(QWidget* parent = nullptr) : Tfm_BaseTreeList(parent) {
        RightsPrefix = QStringLiteral("0202");
        ModuleCaption = QStringLiteral("部门信息");
        ReportKey = QStringLiteral("fm_Dept");
        DeleteTableName = QStringLiteral("tDepartment");
        DeleteKeyField = QStringLiteral("autoid");
        setTitle(QStringLiteral("部门信息"));
        gd_list()->setKeys(QStringLiteral("AutoID"), QStringLiteral("pid"));
        gd_list()->setRowColor(stopRowStyle());
        setColumns({GridColumn::text(QStringLiteral("name"), QStringLiteral("部门名称"), 160),
                    GridColumn::text(QStringLiteral("code"), QStringLiteral("部门编码")),
                    GridColumn::text(QStringLiteral("py"), QStringLiteral("助记码")),
                    GridColumn::check(QStringLiteral("stop"), QStringLiteral("是否停用")),
                    GridColumn::text(QStringLiteral("memo"), QStringLiteral("备注"))});
    }
    void LoadList() override {
        SqlFilter where = SearchFilter();
        where += StopFilter();
        OpenList(QStringLiteral("SELECT A.* FROM tDepartment A"), where, QStringLiteral(" ORDER BY A.code"));
    }
    void OpenEditor(int mode, const QString& id) override {
        editorCalls << QStringLiteral("%1:%2:%3").arg(mode).arg(id).arg(AddKind);
        EditorResult = editor ? editor(mode, id) : 2;
    }
    std::function<int(int, const QString&)> editor;
    QStringList editorCalls;
};

// The flat test edit dialog.
class TestItemEdit : public Tfm_BaseSingleEdit {
public:
    explicit TestItemEdit(QWidget* parent = nullptr) : Tfm_BaseSingleEdit(parent) {
        setRecordSource(QStringLiteral("tBase"), QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"));
        setPageCaption(QStringLiteral("测试目录"));
        auto* form = new QFormLayout(pnl_Edit);
        code = new QLineEdit(pnl_Edit);
        name = new QLineEdit(pnl_Edit);
        py = new QLineEdit(pnl_Edit);
        memo = new QLineEdit(pnl_Edit);
        stop = new QCheckBox(pnl_Edit);
        form->addRow(QStringLiteral("编    码："), code);
        form->addRow(QStringLiteral("名    称："), name);
        form->addRow(QStringLiteral("助 记 码："), py);
        form->addRow(QStringLiteral("备注信息："), memo);
        form->addRow(QStringLiteral("是否停用："), stop);
        bindField(QStringLiteral("code"), code);
        bindField(QStringLiteral("name"), name);
        bindField(QStringLiteral("py"), py);
        bindField(QStringLiteral("memo"), memo);
        bindField(QStringLiteral("stop"), stop);
    }
    void NewRecord() override {
        setField(QStringLiteral("ccode"), kTestKind);
        setField(QStringLiteral("stop"), 0);
        setField(QStringLiteral("code"), QStringLiteral("N%1").arg(++added));
    }
    bool BeforeSave() override {
        if (field(QStringLiteral("code")).toString().trimmed().isEmpty()) {
            Notifier::info(this, QStringLiteral("对不起,编码不能为空!"));
            return false;
        }
        return true;
    }
    QLineEdit* code;
    QLineEdit* name;
    QLineEdit* py;
    QLineEdit* memo;
    QCheckBox* stop;
    int added = 0;
};

}  // namespace lnjxc::test
