#pragma once
#include "reports/ReportDesign.h"

#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lnjxc::reports {

// The property sheet of the designer, in groups: 位置, 字体, 边框, 数据, 打印
// for the selected objects (an edit applies to every one of them), 带区 for a
// selected band, 页面 when nothing is selected. Lengths are shown in mm.
class ReportPropertySheet : public QScrollArea {
    Q_OBJECT
public:
    ReportPropertySheet(ReportDesign* design, QWidget* parent = nullptr);

    // Shows the groups and values of the current selection.
    void refresh();

    QGroupBox* grp_Position = nullptr;
    QDoubleSpinBox* edt_Left = nullptr;
    QDoubleSpinBox* edt_Top = nullptr;
    QDoubleSpinBox* edt_Width = nullptr;
    QDoubleSpinBox* edt_Height = nullptr;

    QGroupBox* grp_Font = nullptr;
    QComboBox* cmb_Font = nullptr;  // "（默认）" and the families with Chinese
    QDoubleSpinBox* edt_FontSize = nullptr;
    QCheckBox* chk_Bold = nullptr;
    QCheckBox* chk_Italic = nullptr;
    QCheckBox* chk_Underline = nullptr;
    QPushButton* btn_Color = nullptr;
    QComboBox* cmb_HAlign = nullptr;
    QComboBox* cmb_VAlign = nullptr;

    QGroupBox* grp_Frame = nullptr;
    QCheckBox* chk_FrameLeft = nullptr;
    QCheckBox* chk_FrameTop = nullptr;
    QCheckBox* chk_FrameRight = nullptr;
    QCheckBox* chk_FrameBottom = nullptr;
    QDoubleSpinBox* edt_FrameWidth = nullptr;
    QPushButton* btn_Fill = nullptr;
    QPushButton* btn_NoFill = nullptr;

    QGroupBox* grp_Data = nullptr;
    QLineEdit* edt_Text = nullptr;
    QPushButton* btn_Text = nullptr;
    QComboBox* cmb_Format = nullptr;
    QCheckBox* chk_BlankZero = nullptr;
    QPushButton* btn_Picture = nullptr;

    QGroupBox* grp_Print = nullptr;
    QCheckBox* chk_WordWrap = nullptr;
    QCheckBox* chk_CanGrow = nullptr;
    QDoubleSpinBox* edt_Padding = nullptr;

    QGroupBox* grp_Band = nullptr;
    QLabel* lbl_BandKind = nullptr;
    QLineEdit* edt_BandName = nullptr;
    QDoubleSpinBox* edt_BandHeight = nullptr;
    QComboBox* cmb_DataSet = nullptr;
    QComboBox* cmb_Master = nullptr;
    QComboBox* cmb_MasterKey = nullptr;
    QComboBox* cmb_DetailKey = nullptr;
    QComboBox* cmb_DataBand = nullptr;
    QComboBox* cmb_GroupBy = nullptr;
    QCheckBox* chk_BandGrow = nullptr;
    QCheckBox* chk_FirstPage = nullptr;
    QCheckBox* chk_LastPage = nullptr;
    QCheckBox* chk_Repeat = nullptr;
    QCheckBox* chk_NewPage = nullptr;

    QGroupBox* grp_Page = nullptr;
    QLabel* lbl_Page = nullptr;
    QPushButton* btn_PageSetup = nullptr;

signals:
    void editTextRequested();
    void pictureRequested();
    void pageSetupRequested();

private:
    void buildObjectGroups(QWidget* body);
    void buildBandGroup(QWidget* body);
    void loadObject(const ReportObject& o);
    void loadBand(int band);
    void setObject(ObjectProp p, const QVariant& v);
    void setBand(BandProp p, const QVariant& v);
    QDoubleSpinBox* mmBox(double min, double max);
    void fillCombo(QComboBox* c, const QStringList& items, const QString& current, const QString& emptyText = {});
    void showRow(QFormLayout* form, QWidget* field, bool visible);

    ReportDesign* design_;
    bool loading_ = false;
    QFormLayout* bandForm_ = nullptr;
};

// Display formats the sheet offers: caption and pattern.
const std::vector<std::pair<QString, QString>>& designFormats();

}  // namespace lnjxc::reports
