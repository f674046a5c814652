#include "shell/Startup.h"

#include "frameworks/AppContext.h"
#include "frameworks/AppStyle.h"
#include "data/Database.h"
#include "data/Log.h"
#include "frameworks/Notifier.h"
#include "shell/ShellDialogs.h"
#include "frameworks/Tfm_BaseForm.h"
#include "shell/Tfm_Login.h"
#include "shell/Tfm_Main.h"
#include "documents/DocumentForms.h"
#include "finance/FinanceForms.h"
#include "masterdata/MasterdataForms.h"
#include "masterdata/Tfm_SMS.h"
#include "queries/QueryForms.h"
#include "service/RequisitionForms.h"
#include "documents/StockKinds.h"
#include "reports/ListReportPrinting.h"
#include "service/ServiceForms.h"

#include <QApplication>
#include <QScreen>

namespace lnjxc {

void initialiseApplication(QApplication& app) {
    // The title is the application's name, not a display name: a display name
    // would be appended to every window title, and the main window's title
    // already carries it ("蓝岭… - [导航窗体]"). Windows with an empty caption
    // show it.
    app.setApplicationName(QStringLiteral("蓝岭.进销存财务一体化管理软件"));
    app.setDesktopFileName(QStringLiteral("lnjxc"));
    Log::installMessageHandler();
    AppStyle::apply(app);
    registerAppForms();
    registerMasterdataForms();
    stockdocs::addStockDocumentKinds();
    documents::registerDocumentForms();
    service::registerRequisitionForms();
    finance::registerFinanceForms();
    registerQueryForms();
    registerSmsForms();
    service::registerServiceForms();
    reports::installListPrinting();
}

int runProgram(QApplication& app) {
    initialiseApplication(app);

    // fm_DM (nothing connected yet), the login values, the notifier and the shell.
    AppContext& ctx = AppContext::program();
    // The hidden base form carries the shared look for the whole run.
    auto* fm_BaseForm = new Tfm_BaseForm(ctx);
    fm_BaseForm->setObjectName(QStringLiteral("fm_BaseForm"));

    auto* fm_Login = new Tfm_Login(ctx);
    const int result = fm_Login->exec();
    if (result != QDialog::Accepted || AppControl::terminated()) {
        delete fm_Login;
        delete fm_BaseForm;
        ctx.dm.close();
        return 0;
    }
    auto* fm_Main = new Tfm_Main(ctx);
    fm_Main->setAttribute(Qt::WA_DeleteOnClose);
    // Fill the screen also where no window manager maximises windows.
    if (QScreen* screen = QGuiApplication::primaryScreen()) fm_Main->setGeometry(screen->availableGeometry());
    fm_Main->showMaximized();
    const int code = AppControl::runMainLoop();
    delete fm_Login;
    delete fm_BaseForm;
    ctx.dm.close();
    return code;
}

}  // namespace lnjxc
