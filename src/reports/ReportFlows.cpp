/*
 * Runs a form's print, design, upload and download actions. Each one checks the form's right where
 * it needs one, then opens the template chooser (Tfm_ReportGL), which sets host.ReportCode. It
 * then works on that template through ReportTemplates and shows the store's messages through the
 * form's notifier. Printing uses the store's default template, the chooser's pick or the form's
 * built-in fallback report; it loads the cached file into a ReportEngine, lets the form fill data
 * and variables, and shows the prepared document in a preview. Design loads the same cached file,
 * or the starting report, and opens the designer saving back to it. Every modal window goes
 * through process-wide hooks, which setHooks replaces for all later calls.
 */
#include "reports/ReportFlows.h"

#include "frameworks/AppContext.h"
#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTemplates.h"
#include "reports/Tfm_ReportDesign.h"
#include "reports/Tfm_ReportGL.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace lnjxc::reports {

namespace {

// A function-local static, so the hooks exist on first use. setHooks overwrites the whole set, so
// any member left empty brings back that modal window.
ReportFlows::Hooks& hooks() {
    static ReportFlows::Hooks h;
    return h;
}

// host.context must be set before any flow runs. Q_ASSERT_X checks this only in debug builds.
AppContext& contextOf(const ReportHost& host) {
    Q_ASSERT_X(host.context, "ReportFlows", "a report host names its form's context");
    return *host.context;
}

// Asks the context whether the operator holds this operation's right under the form's prefix. On
// refusal it shows the no-right notice itself, so callers only return false.
bool checkRight(const ReportHost& host, TRightOp op) {
    AppContext& ctx = contextOf(host);
    if (ctx.hasRight(host.RightsPrefix, op)) return true;
    ctx.notifier.showInfo(host.window, noRightMessage());
    return false;
}

// Shows the store's notice, if any.
void tell(const ReportHost& host, const QString& message) {
    // Store calls leave the message empty when there is nothing to report, so callers can pass it
    // without checking, as print does after ensureCached.
    if (!message.isEmpty()) contextOf(host).notifier.showInfo(host.window, message);
}

}  // namespace

void ReportFlows::setHooks(Hooks h) { hooks() = std::move(h); }

// Clears every variable first, so the engine holds only these two, with fixed values for the
// designer.
void ReportFlows::DefineReportVariables(ReportEngine& e) {
    e.clearVariables();
    e.setVariable(QStringLiteral("单位名称"), QStringLiteral("某某商贸有限公司"));
    e.setVariable(QStringLiteral("操作员"), QStringLiteral("张三"));
}

// Clearing first drops any variable that a loaded template or an earlier fill left. printList
// calls this before the form's extra variables, so those are set after these.
void ReportFlows::FillReportVariables(ReportEngine& e, const Session& session) {
    e.clearVariables();
    e.setVariable(QStringLiteral("单位名称"), session.CompanyName);
    e.setVariable(QStringLiteral("操作员"), session.OperatorName);
}

// With a hook, FormShow is still called first so the dialog is set up as for a real show. The
// comma operator then returns the hook's number in place of exec()'s result.
int ReportFlows::runUploadDialog(Tfm_UpReport& dlg) { return hooks().uploadDialog ? (dlg.FormShow(), hooks().uploadDialog(dlg)) : dlg.exec(); }

// Fills the chooser with the module caption, the form's key, the management flag and the starting
// report. Only result 1 counts as a choice, and then the trimmed selected code replaces
// host.ReportCode; any other result leaves ReportCode as it was.
bool ReportFlows::chooseTemplate(ReportHost& host, bool canManage, const std::function<ReportTemplate()>& starting) {
    Tfm_ReportGL dlg(contextOf(host), host.window);
    dlg.lbl_Form->setText(QStringLiteral("所属模块：〖") + host.ModuleCaption.trimmed() + QStringLiteral("〗"));
    dlg.ReportKey = host.ReportKey.trimmed();
    dlg.CanManage = canManage;
    dlg.StartingReport = starting;
    dlg.StartingName = host.ModuleCaption.trimmed();
    const int result = hooks().chooser ? (dlg.FormShow(), hooks().chooser(dlg)) : dlg.exec();
    if (result != 1) return false;
    host.ReportCode = dlg.SelectedCode.trimmed();
    return true;
}

bool ReportFlows::print(ReportHost& host, const PrintRequest& request) {
    if (!checkRight(host, TRightOp::roPrint)) return false;
    ReportTemplates store(contextOf(host).dm);
    QString msg, code;
    ReportEngine engine;
    // The store decides the path. Failed ends with its message, Default gives the code at once,
    // and Choose means the operator must pick, or that there is nothing to pick yet.
    switch (store.defaultTemplate(host.ReportKey, &code, &msg)) {
    case ReportTemplates::Choice::Failed:
        tell(host, msg);
        return false;
    case ReportTemplates::Choice::Default:
        host.ReportCode = code;
        break;
    case ReportTemplates::Choice::Choose: {
        std::vector<TemplateRow> rows;
        // The list is used here only to learn whether the form has any template at all.
        if (!store.list(host.ReportKey, &rows, &msg)) {
            tell(host, msg);
            return false;
        }
        if (rows.empty() && contextOf(host).session.OperatorIsAdmin) {
            // No template yet: the administrator gets the manager, whose "新建"
            // makes the first one from the form's built-in report.
            if (!chooseTemplate(host, true, request.fallback)) return false;
        } else if (rows.empty() && request.fallback) {
            // No template yet and nobody here to make one: the built-in report,
            // so that a clerk can still print.
            engine.setTemplate(request.fallback());
            // Leaves with code still empty, so the cache and load steps below are skipped and the
            // engine keeps the built-in template.
            break;
        } else if (!chooseTemplate(host, false)) {
            return false;
        }
        // After the chooser the code comes from host.ReportCode; an accepted choice whose code is
        // empty is refused here.
        code = host.ReportCode;
        if (code.isEmpty()) {
            tell(host, QStringLiteral("对不起,报表编码不能为空!"));
            return false;
        }
        break;
    }
    }
    // Empty only on the built-in fallback path. Otherwise the template's file is brought into the
    // local cache and loaded into the engine.
    if (!code.isEmpty()) {
        // The notice is shown whether or not caching worked, so a warning from a cache that still
        // succeeded also reaches the operator.
        const bool cached = store.ensureCached(code, &msg);
        tell(host, msg);
        if (!cached) return false;
        if (!store.loadCached(code, engine, &msg)) {
            tell(host, msg);
            return false;
        }
    }
    // The form fills after loading, so its data sets and variables are added to an engine that
    // already holds the template.
    if (request.fill) request.fill(engine);
    // prepare() lays the report out, twice when it reads PAGES. The preview lives on the stack,
    // and onPrinted is connected with the preview as context, so the connection ends with it.
    ReportPreview preview(engine.prepare(), host.window);
    if (request.onPrinted) QObject::connect(&preview, &ReportPreview::printed, &preview, request.onPrinted);
    showPreview(preview);
    return true;
}

bool ReportFlows::printList(ReportHost& host, const ReportDataSet& rows, const std::vector<ListColumn>& columns,
                            const QString& title, const EngineFiller& extraVariables, const std::function<void()>& onPrinted) {
    PrintRequest r;
    // Captures by reference. print calls fill before printList returns, so rows, columns, title
    // and host are still alive.
    r.fill = [&](ReportEngine& e) {
        ReportDataSet ds = rows;
        // The list's fields are read as 报表字段.x. A data set under another alias is therefore
        // rewrapped under that alias with the same fields and row count, and it reads each value
        // from the original rows.
        if (ds.alias() != QStringLiteral("报表字段"))
            ds = ReportDataSet(QStringLiteral("报表字段"), rows.fields(), rows.rowCount(),
                               [&rows](int row, int field) { return rows.value(row, field); });
        e.addDataSet(std::move(ds));
        FillReportVariables(e, contextOf(host).session);
        if (extraVariables) extraVariables(e);
    };
    // The grid report of the title and visible columns, used when the list has no template.
    r.fallback = [&] { return defaultListTemplate(title, columns); };
    r.onPrinted = onPrinted;
    return print(host, r);
}

bool ReportFlows::download(ReportHost& host) {
    if (!chooseTemplate(host, false)) return false;
    ReportTemplates store(contextOf(host).dm);
    QString msg;
    // canDownload is asked before the confirmation, so a download that cannot happen ends with the
    // store's reason rather than a question.
    if (!store.canDownload(host.ReportCode, &msg)) {
        tell(host, msg);
        return false;
    }
    if (!contextOf(host).notifier.askYesNo(host.window, QStringLiteral("请确认是否下载模板文件"), true)) return false;
    if (!store.download(host.ReportCode, &msg)) {
        tell(host, msg);
        return false;
    }
    tell(host, QStringLiteral("报表下载成功!"));
    return true;
}

bool ReportFlows::upload(ReportHost& host) {
    if (!checkRight(host, TRightOp::roUpload)) return false;
    if (!chooseTemplate(host, false)) return false;
    // With a chosen code the dialog edits that template. Code and name are read-only and take
    // focus only on click, so tabbing skips them.
    Tfm_UpReport dlg(contextOf(host), host.window);
    const QString code = host.ReportCode.trimmed();
    if (!code.isEmpty()) {
        dlg.edt_Code->setReadOnly(true);
        dlg.edt_Name->setReadOnly(true);
        TemplateRow row;
        QString msg;
        // The message, not find's result, decides failure. A code that is not found and gives no
        // message still opens the dialog in edit mode, just with no fields filled.
        const bool found = ReportTemplates(contextOf(host).dm).find(code, &row, &msg);
        if (!msg.isEmpty()) {
            tell(host, msg);
            return false;
        }
        dlg.setWindowTitle(QStringLiteral("报表上传(编辑)"));
        dlg.OpenMode = TOpenMode::Edit;
        dlg.ReportKey = host.ReportKey.trimmed();
        if (found) {
            dlg.fillFrom(row);
            // For a found row the default and stop check boxes are hidden, so editing here does
            // not show those flags.
            dlg.chk_Defalut->hide();
            dlg.chk_Stop->hide();
        }
        dlg.edt_Code->setFocusPolicy(Qt::ClickFocus);
        dlg.edt_Name->setFocusPolicy(Qt::ClickFocus);
    }
    // Only dialog result 1 counts as an upload.
    return runUploadDialog(dlg) == 1;
}

void ReportFlows::showPreview(ReportPreview& preview) {
    // Every flow shows its previews through this, so one preview hook covers all printing.
    if (hooks().preview) hooks().preview(preview);
    else preview.exec();
}

bool ReportFlows::prepareDesign(ReportHost& host, ReportEngine& engine, const DesignRequest& request) {
    if (!checkRight(host, TRightOp::roDesign)) return false;
    ReportTemplates store(contextOf(host).dm);
    QString msg;
    // Always the chooser: an administrator creates the form's first template
    // there ("新建", from the form's own report) and chooses it.
    const auto starting = [&request] { return request.fallback ? request.fallback() : ReportTemplate::emptyReport(); };
    // Template management in the chooser is offered only to administrators.
    if (!chooseTemplate(host, contextOf(host).session.OperatorIsAdmin, starting)) return false;
    if (!ReportTemplates::isValidCode(host.ReportCode)) {
        // An empty code gets the generic message; any other invalid code gets the store's message
        // naming it.
        tell(host, host.ReportCode.trimmed().isEmpty() ? QStringLiteral("对不起,报表编码不能为空!")
                                                       : ReportTemplates::badCodeMessage(host.ReportCode));
        return false;
    }
    // Its result is not used. Whether the cached file exists afterwards decides between loading it
    // and the starting report, so a failed download still opens the designer.
    store.ensureCached(host.ReportCode, &msg);
    tell(host, msg);
    if (QFile::exists(ReportTemplates::cacheFile(host.ReportCode))) {
        if (!store.loadCached(host.ReportCode, engine, &msg)) {
            tell(host, msg);
            return false;
        }
    } else {
        engine.setTemplate(starting());
    }
    // The form's data is added after the template is set, and declareVariables then runs on the
    // engine holding both.
    if (request.data) request.data(engine);
    engine.declareVariables();
    return true;
}

bool ReportFlows::design(ReportHost& host, const DesignRequest& request) {
    ReportEngine engine;
    if (!prepareDesign(host, engine, request)) return false;
    Tfm_ReportDesign dlg(contextOf(host), host.window);
    dlg.setReport(engine.reportTemplate(), engine);
    // The design is saved in the chosen template's cached file, from which
    // this workstation prints and "报表上传" sends it to the others.
    dlg.FileName = ReportTemplates::cacheFile(host.ReportCode);
    dlg.NewReport = request.fallback;
    // With a designer hook the dialog is handed over instead of exec(). Either way design returns
    // true once the designer was reached.
    if (hooks().designer) hooks().designer(dlg);
    else dlg.exec();
    return true;
}

}  // namespace lnjxc::reports
