#pragma once
#include "reports/ReportDefaults.h"
#include "reports/ReportEngine.h"

#include <QString>
#include <functional>

class QWidget;

namespace lnjxc {
struct AppContext;
struct Session;
}  // namespace lnjxc

namespace lnjxc::reports {

class ReportPreview;
class Tfm_ReportDesign;
class Tfm_ReportGL;
class Tfm_UpReport;

// The printing fields of a form (list, query, document): set by the form, the
// flows read them and keep ReportCode (the template chosen last).
struct ReportHost {
    AppContext* context = nullptr;  // the form's context: connection, login values, notifier (required)
    QWidget* window = nullptr;  // parent of the dialogs and notices
    QString RightsPrefix;       // four digits; print +05, design +06, upload +07
    QString ModuleCaption;      // shown in the template chooser
    QString ReportKey;          // the form's plain name (tReport.FrmName)
    QString ReportCode;         // kept for the life of the form
};

using EngineFiller = std::function<void(ReportEngine&)>;

// What print, design, upload and download of a form do (btn_PrintClick,
// btn_DesignClick, btn_UpClick, btn_DownClick). The form makes its own checks
// first (list closed: nothing; list empty: "对不起,当前无数据!" for print).
class ReportFlows {
public:
    // The list and query bases' variables in "报表变量": 单位名称 and 操作员.
    static void DefineReportVariables(ReportEngine& e);                        // design-time samples
    static void FillReportVariables(ReportEngine& e, const Session& session);  // the login's values

    // Opens the chooser; true with host.ReportCode set when a template was chosen.
    // `starting`: the form's own layout, offered by "新建" as a new template's content.
    static bool chooseTemplate(ReportHost& host, bool canManage, const std::function<ReportTemplate()>& starting = {});
    // Shows an upload dialog modally (or hands it to the test hook); its result.
    static int runUploadDialog(Tfm_UpReport& dlg);

    struct PrintRequest {
        // Data sets and variables (the form's FillReportVariables).
        EngineFiller fill;
        // The form's built-in report (lists: defaultListTemplate). When the form
        // has no template at all, an administrator's manager offers it as the
        // content of the first one ("新建"); other operators print with it.
        std::function<ReportTemplate()> fallback;
        // Called each time the report is really sent to the printer.
        std::function<void()> onPrinted;
    };
    // Right, default template or chooser, cache, load, fill, preview. True when
    // the preview was shown.
    static bool print(ReportHost& host, const PrintRequest& request);

    // A list's print: the rows as data set "报表字段", the base variables, and the
    // grid report of the visible columns when the list has no template yet.
    static bool printList(ReportHost& host, const ReportDataSet& rows, const std::vector<ListColumn>& columns,
                          const QString& title, const EngineFiller& extraVariables = {},
                          const std::function<void()>& onPrinted = {});

    // "报表下载": chooser, confirmation, download, "报表下载成功!".
    static bool download(ReportHost& host);
    // "报表上传": right, chooser, the upload dialog (editing the chosen template).
    static bool upload(ReportHost& host);

    // What a form hands to the designer: its data sets with every field under
    // its caption and its variables with their design-time values (`data`), and
    // the report a template without a file starts from (lists: their grid report).
    struct DesignRequest {
        EngineFiller data;
        std::function<ReportTemplate()> fallback;
    };
    // "报表设计" up to the designer: right, the chooser with management for
    // administrators (whose "新建" makes a template of the form's starting
    // report), cache, the chosen template loaded (the starting report when its
    // file cannot be had), and the form's data. True when the engine is ready.
    static bool prepareDesign(ReportHost& host, ReportEngine& engine, const DesignRequest& request);
    // "报表设计" of every form: the above, then the designer window on the
    // template, saving to the cached file of the chosen template.
    static bool design(ReportHost& host, const DesignRequest& request);

    // Shows a preview modally (or hands it to the test hook).
    static void showPreview(ReportPreview& preview);

    // Tests and headless runs replace the modal windows; empty members keep them.
    struct Hooks {
        std::function<int(Tfm_ReportGL&)> chooser;     // the modal result
        std::function<void(ReportPreview&)> preview;
        std::function<int(Tfm_UpReport&)> uploadDialog;
        std::function<void(Tfm_ReportDesign&)> designer;  // instead of the modal designer
    };
    static void setHooks(Hooks hooks);
};

}  // namespace lnjxc::reports
