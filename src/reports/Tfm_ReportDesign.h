#pragma once
#include "reports/ReportDesign.h"

#include <QDialog>
#include <QTreeWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;

namespace lnjxc {
struct AppContext;
}

namespace lnjxc::reports {

class ReportDesignCanvas;
class ReportPropertySheet;

// The data tree of the designer: each data set of the form with its fields
// under their captions, the variables under "报表变量", and the system values
// under "系统变量". Entries are dragged onto the page.
class DesignDataTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit DesignDataTree(QWidget* parent = nullptr);
    void setSources(const ReportDesign& design);
    // The entry's field; nullptr for a group.
    const DesignField* fieldOf(const QTreeWidgetItem* item) const;
    // The entry of a data set (or "报表变量", "系统变量") and name.
    QTreeWidgetItem* find(const QString& group, const QString& name) const;
    // What a drag of the entries carries (the first entry's field).
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    std::vector<DesignField> fields_;
};

// "报表设计": the designer window, modal over the form that opened it.
class Tfm_ReportDesign : public QDialog {
    Q_OBJECT
public:
    explicit Tfm_ReportDesign(AppContext& ctx, QWidget* parent = nullptr);
    ~Tfm_ReportDesign() override;

    // Opens on a template with the form's data sets and variables (their
    // design-time values).
    void setReport(const ReportTemplate& t, const ReportEngine& formData);
    ReportDesign* design() const { return design_; }

    QString FileName;                          // where "保存" writes; empty: asks where
    QString ProposedFile;                      // what the question proposes (a new template's file)
    std::function<ReportTemplate()> NewReport;  // "新建": the form's starting report

    // "保存": reports the fields and variables the form lacks, then writes the file.
    bool save();
    // "另存为": to `path`, or where the operator chooses.
    bool saveAs(const QString& path = {});
    // "预览": the form's current data, sample rows where it has none.
    void preview();
    void pageSetup();
    void insertTable();
    void editText(ObjectRef ref);
    // The picture of the selected picture objects from a JPEG or PNG file.
    bool loadPicture(const QString& path);
    void copy();
    void cut();
    void paste();

    QMenuBar* menu = nullptr;
    QToolBar* tb_Main = nullptr;
    QToolBar* tb_Arrange = nullptr;
    DesignDataTree* tv_Data = nullptr;
    ReportDesignCanvas* canvas = nullptr;
    ReportPropertySheet* props = nullptr;
    QComboBox* cmb_Zoom = nullptr;
    QCheckBox* chk_Grid = nullptr;
    QCheckBox* chk_Snap = nullptr;
    QDoubleSpinBox* edt_Grid = nullptr;
    QLabel* lbl_Status = nullptr;

    QAction* act_New = nullptr;
    QAction* act_Save = nullptr;
    QAction* act_SaveAs = nullptr;
    QAction* act_PageSetup = nullptr;
    QAction* act_Preview = nullptr;
    QAction* act_Exit = nullptr;
    QAction* act_Undo = nullptr;
    QAction* act_Redo = nullptr;
    QAction* act_Cut = nullptr;
    QAction* act_Copy = nullptr;
    QAction* act_Paste = nullptr;
    QAction* act_Delete = nullptr;
    QAction* act_SelectAll = nullptr;
    QAction* act_Text = nullptr;
    QAction* act_Line = nullptr;
    QAction* act_Rect = nullptr;
    QAction* act_Picture = nullptr;
    QAction* act_Table = nullptr;
    QAction* act_AlignLeft = nullptr;
    QAction* act_AlignRight = nullptr;
    QAction* act_AlignTop = nullptr;
    QAction* act_AlignBottom = nullptr;
    QAction* act_AlignHCenter = nullptr;
    QAction* act_AlignVCenter = nullptr;
    QAction* act_SameWidth = nullptr;
    QAction* act_SameHeight = nullptr;
    QAction* act_SpreadH = nullptr;
    QAction* act_SpreadV = nullptr;
    QAction* act_Front = nullptr;
    QAction* act_Back = nullptr;
    QAction* act_BandRemove = nullptr;
    QAction* act_BandUp = nullptr;
    QAction* act_BandDown = nullptr;
    QMenu* mnu_AddBand = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void buildActions();
    void buildMenus();
    void updateActions();
    void showStatus(QPoint canvasPos);
    bool writeTo(const QString& path);
    // Asks to save unsaved changes; false keeps the window open.
    bool maySave();

    AppContext& ctx_;
    ReportDesign* design_;
    bool closing_ = false;
    bool shown_ = false;
};

}  // namespace lnjxc::reports
