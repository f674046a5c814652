#pragma once
#include "frameworks/Tfm_BaseForm.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTemplates.h"

#include <functional>
#include <vector>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace lnjxc::reports {

// "报表管理": lists the templates of one form; chooses one and, for
// administrators designing, creates, edits, deletes and marks them.
class Tfm_ReportGL : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_ReportGL(AppContext& ctx, QWidget* parent = nullptr);

    QString ReportKey;
    bool CanManage = false;
    QString SelectedCode;
    // What "新建" offers as the new template's file and name: the form's own
    // layout (empty: the operator chooses a file).
    std::function<ReportTemplate()> StartingReport;
    QString StartingName;

    QLabel* lbl_Form = nullptr;
    QTableWidget* gd_List = nullptr;
    QPushButton* btn_New = nullptr;
    QPushButton* btn_Edit = nullptr;
    QPushButton* btn_Del = nullptr;
    QPushButton* btn_Default = nullptr;
    QPushButton* btn_Stop = nullptr;
    QPushButton* btn_Select = nullptr;
    QPushButton* btn_Exit = nullptr;

    void FormShow() override;
    void LoadList();
    const std::vector<TemplateRow>& rows() const { return rows_; }

    void btn_NewClick();
    void btn_EditClick();
    void btn_DelClick();
    void btn_DefaultClick();
    void btn_StopClick();
    void btn_SelectClick();

private:
    const TemplateRow* currentRow() const;
    void toggle(bool defaultMark);
    std::vector<TemplateRow> rows_;
};

// "报表上传": uploads a template file as a new template (OpenMode Add) or over an
// existing one (OpenMode Edit).
class Tfm_UpReport : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_UpReport(AppContext& ctx, QWidget* parent = nullptr);

    TOpenMode OpenMode = TOpenMode::View;
    QString ReportKey;
    qint64 RowAutoID = 0;  // the edited row (the code box's tag)

    QLineEdit* edt_Code = nullptr;
    QLineEdit* edt_Name = nullptr;
    QSpinBox* edt_Ver = nullptr;
    QDateEdit* dt_Date = nullptr;
    QLineEdit* edt_File = nullptr;
    QPushButton* btn_File = nullptr;
    QLineEdit* edt_Memo = nullptr;
    QCheckBox* chk_Defalut = nullptr;
    QCheckBox* chk_Stop = nullptr;
    QPushButton* btn_Up = nullptr;
    QPushButton* btn_Exit = nullptr;

    // Fills the boxes from a row (edit).
    void fillFrom(const TemplateRow& row);
    void FormShow() override;
    void btn_FileClick();
    void btn_UpClick();
};

}  // namespace lnjxc::reports
