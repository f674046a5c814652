#pragma once
#include "reports/ReportDesign.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace lnjxc {
class Notifier;
}

namespace lnjxc::reports {

// "页面设置": the paper (A4, A5, the continuous forms 241×93 and 241×140 mm,
// or any size), orientation and margins down to 0, in mm.
class Tfm_PageSetup : public QDialog {
    Q_OBJECT
public:
    explicit Tfm_PageSetup(Notifier& notifier, QWidget* parent = nullptr);
    void setPage(const ReportPage& page);
    // The page as set; false with the notice shown when it leaves nothing to print on.
    bool page(ReportPage* out) const;
    void accept() override;

    QComboBox* cmb_Paper = nullptr;
    QDoubleSpinBox* edt_Width = nullptr;
    QDoubleSpinBox* edt_Height = nullptr;
    QRadioButton* rad_Portrait = nullptr;
    QRadioButton* rad_Landscape = nullptr;
    QDoubleSpinBox* edt_Left = nullptr;
    QDoubleSpinBox* edt_Top = nullptr;
    QDoubleSpinBox* edt_Right = nullptr;
    QDoubleSpinBox* edt_Bottom = nullptr;

private:
    void paperChosen(int index);
    Notifier& notifier_;
};

// "插入表格": a data set and the fields that become its columns.
class Tfm_InsertTable : public QDialog {
    Q_OBJECT
public:
    Tfm_InsertTable(const ReportDesign& design, QWidget* parent = nullptr);
    QString dataSet() const;
    std::vector<DesignField> fields() const;

    QComboBox* cmb_DataSet = nullptr;
    QListWidget* lst_Fields = nullptr;

private:
    void fillFields();
    const ReportDesign& design_;
};

// "编辑文本": the text of a text object on several lines, with the fields,
// variables and system values to insert at the cursor.
class Tfm_EditText : public QDialog {
    Q_OBJECT
public:
    Tfm_EditText(const ReportDesign& design, const QString& text, QWidget* parent = nullptr);
    QString text() const;

    QPlainTextEdit* edt_Text = nullptr;
    QComboBox* cmb_Insert = nullptr;
};

}  // namespace lnjxc::reports
