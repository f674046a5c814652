/*
 * Holds the main window's menu actions and the navigation desktop's buttons and links as constant
 * seed tables, and turns them into cached Qt-string lists on first use. mainActions expands
 * kActions, carrying each menu title forward to the entries that leave it null; mainMenus and
 * findMainAction read that list. desktopEntries builds each desktop page from the common buttons,
 * the page's own buttons and its links, in that order. Every list is a function-local static built
 * once and returned by reference, so callers may keep the references and pointers they get.
 */
#include "shell/MainActions.h"

namespace lnjxc {

namespace {

using K = ActionKind;

// One row of the menu table. Strings stay raw pointers so the table can be constexpr, and
// mainActions converts them. Names, rights and form fields are ASCII read as Latin-1; menus and
// captions are UTF-16.
struct ActionSeed {
    const char* name;
    const char16_t* menu;     // nullptr: same menu as the entry before
    const char16_t* submenu;  // nullptr: on the menu itself
    const char16_t* caption;
    bool separator;
    const char* right;
    K kind;
    // formName is filled only on Child rows and on act_ShowMain; Document, ModalDocument and
    // Dialog rows give only formClass, and the remaining kinds give neither.
    const char* formClass;
    const char* formName;
};

// Short names keep the table's separator column narrow: S puts a separator above the entry, N does
// not.
constexpr bool S = true;   // separator above
constexpr bool N = false;  // none

// The menus of the main window. 【维修管理】 holds the service and requisition
// actions with their rights and openers, but never shows: the shell offers no
// way into the service work.
constexpr ActionSeed kActions[] = {
    {"act_CGGL", u"【采购管理】", nullptr, u"采购进货", N, "040101", K::Document, "Tfm_CGGLEdit", ""},
    {"act_JHTH", nullptr, nullptr, u"采购退货", N, "040201", K::Document, "Tfm_CGTHEdit", ""},
    {"act_CGDJCX", nullptr, nullptr, u"采购单据查询", S, "0403", K::Child, "Tfm_CGJHCX", "fm_CGJHCX"},
    {"act_CGMXCX", nullptr, nullptr, u"采购明细查询", N, "0404", K::Child, "Tfm_CGJHMXCX", "fm_CGJHMXCX"},
    {"act_CGHZ_Product", nullptr, u"采购汇总查询", u"按物品汇总", N, "0405", K::Child, "Tfm_CGHZCXProduct", "fm_CGHZCXProduct"},
    {"act_CGHZ_Vendor", nullptr, u"采购汇总查询", u"按供应商汇总", N, "0406", K::Child, "Tfm_CGHZCXVendor", "fm_CGHZCXVendor"},

    {"act_LSGL", u"【销售管理】", nullptr, u"零售出库", N, "050101", K::Document, "Tfm_LSGLEdit", ""},
    {"act_LSTH", nullptr, nullptr, u"零售退货", N, "050201", K::Document, "Tfm_LSTHEdit", ""},
    {"act_XSGL", nullptr, nullptr, u"批发出库", S, "050301", K::Document, "Tfm_XSGLEdit", ""},
    {"act_XSTH", nullptr, nullptr, u"批发退货", N, "050401", K::Document, "Tfm_XSTHEdit", ""},
    {"act_LSDJCX", nullptr, nullptr, u"零售单据查询", S, "0505", K::Child, "Tfm_LSDJCX", "fm_LSDJCX"},
    {"act_LSMXCX", nullptr, nullptr, u"零售明细查询", N, "0506", K::Child, "Tfm_LSMXCX", "fm_LSMXCX"},
    {"act_LSHZ_Product", nullptr, u"零售汇总查询", u"按物品汇总", N, "0507", K::Child, "Tfm_LSHZCXProduct", "fm_LSHZCXProduct"},
    {"act_LSHZ_Cus", nullptr, u"零售汇总查询", u"按客户汇总", N, "0508", K::Child, "Tfm_LSHZCXCus", "fm_LSHZCXCus"},
    {"act_PFDJCX", nullptr, nullptr, u"批发单据查询", S, "0509", K::Child, "Tfm_PFDJCX", "fm_PFDJCX"},
    {"act_PFMXCX", nullptr, nullptr, u"批发明细查询", N, "0510", K::Child, "Tfm_PFMXCX", "fm_PFMXCX"},
    {"act_PFHZ_Product", nullptr, u"批发汇总查询", u"按物品汇总", N, "0511", K::Child, "Tfm_PFHZCXProduct", "fm_PFHZCXProduct"},
    {"act_PFHZ_Cus", nullptr, u"批发汇总查询", u"按客户汇总", N, "0512", K::Child, "Tfm_PFHZCXCus", "fm_PFHZCXCus"},
    {"act_XSLR", nullptr, nullptr, u"销售毛利统计表", S, "0513", K::Child, "Tfm_XSLR", "fm_XSLR"},

    {"act_RKGL", u"【库存管理】", nullptr, u"其他入库", N, "060401", K::Document, "Tfm_RKGLEdit", ""},
    {"act_CKGL", nullptr, nullptr, u"其他出库", N, "060501", K::Document, "Tfm_CKGLEdit", ""},
    {"act_DBGL", nullptr, nullptr, u"库存调拨", S, "060601", K::Document, "Tfm_DBGLEdit", ""},
    {"act_PDGL", nullptr, nullptr, u"库存盘点", N, "060701", K::Document, "Tfm_PDGLEdit", ""},
    {"act_KCTJ", nullptr, nullptr, u"库存调价", N, "060801", K::Document, "Tfm_KCTJEdit", ""},
    {"act_QTCRKDJCX", nullptr, nullptr, u"其他出入库单据查询", S, "0613", K::Child, "Tfm_QTCRKDJCX", "fm_QTCRKDJCX"},
    {"act_QTCRKMXCX", nullptr, nullptr, u"其他出入库明细查询", N, "0614", K::Child, "Tfm_QTCRKMXCX", "fm_QTCRKMXCX"},
    {"act_DBDJCX", nullptr, nullptr, u"库存调拨单据查询", S, "0615", K::Child, "Tfm_DBDJCX", "fm_DBDJCX"},
    {"act_DBMXCX", nullptr, nullptr, u"库存调拨明细查询", N, "0616", K::Child, "Tfm_DBMXCX", "fm_DBMXCX"},
    {"act_PDDJCX", nullptr, nullptr, u"库存盘点单据查询", S, "0617", K::Child, "Tfm_PDDJCX", "fm_PDDJCX"},
    {"act_PDMXCX", nullptr, nullptr, u"库存盘点明细查询", N, "0618", K::Child, "Tfm_PDMXCX", "fm_PDMXCX"},
    {"act_TJDJCX", nullptr, nullptr, u"库存调价单据查询", S, "0619", K::Child, "Tfm_TJDJCX", "fm_TJDJCX"},
    {"act_TJMXCX", nullptr, nullptr, u"库存调价明细查询", N, "0620", K::Child, "Tfm_TJMXCX", "fm_TJMXCX"},
    {"act_CurKC", nullptr, nullptr, u"当前库存表", S, "0621", K::Child, "Tfm_CurKC", "fm_CurKC"},
    {"act_KCFB", nullptr, nullptr, u"库存分布表", N, "0622", K::Child, "Tfm_KCFB", "fm_KCFB"},
    {"act_JXCMXB", nullptr, nullptr, u"进销存明细表", S, "0623", K::Child, "Tfm_JXCMXB", "fm_JXCMXB"},
    {"act_JXCHZB", nullptr, nullptr, u"进销存汇总表", N, "0624", K::Child, "Tfm_JXCHZB", "fm_JXCHZB"},

    {"act_XSSK", u"【帐务管理】", nullptr, u"销售收款", N, "070101", K::Document, "Tfm_SKGLEdit", ""},
    {"act_CGFK", nullptr, nullptr, u"采购付款", N, "070201", K::Document, "Tfm_FKGLEdit", ""},
    {"act_QTSR", nullptr, nullptr, u"其他收入", S, "070301", K::Document, "Tfm_QTSREdit", ""},
    {"act_QTZC", nullptr, nullptr, u"其他支出", N, "070401", K::Document, "Tfm_QTZCEdit", ""},
    {"act_SFKDJCX", nullptr, nullptr, u"收付款单据查询", S, "0709", K::Child, "Tfm_SFKDJCX", "fm_SFKDJCX"},
    {"act_SFKMXCX", nullptr, nullptr, u"收付款明细查询", N, "0710", K::Child, "Tfm_SFKMXCX", "fm_SFKMXCX"},
    {"act_QTSZDJCX", nullptr, nullptr, u"其他收支单据查询", S, "0711", K::Child, "Tfm_QTSZDJCX", "fm_QTSZDJCX"},
    {"act_QTSZMXCX", nullptr, nullptr, u"其他收支明细查询", N, "0712", K::Child, "Tfm_QTSZMXCX", "fm_QTSZMXCX"},
    {"act_YSZZ", nullptr, nullptr, u"应收总帐", S, "0705", K::Child, "Tfm_YYZZ", "fm_YYZZ"},
    {"act_YSMX", nullptr, nullptr, u"应收明细", N, "0706", K::Child, "Tfm_YYMX", "fm_YYMX"},
    {"act_YFZZ", nullptr, nullptr, u"应付总帐", S, "0707", K::Child, "Tfm_YFZZ", "fm_YFZZ"},
    {"act_YFMX", nullptr, nullptr, u"应付明细", N, "0708", K::Child, "Tfm_YFMX", "fm_YFMX"},

    // The service work: its menu is never shown and nothing visible opens these forms.
    {"act_JJLR", u"【维修管理】", nullptr, u"接件单录入", N, "030101", K::ModalDocument, "Tfm_JJLR", ""},
    {"act_JJCX", nullptr, nullptr, u"接件单查询", S, "0302", K::Child, "Tfm_JJCX", "fm_JJCX"},
    {"act_pgNote", nullptr, nullptr, u"预约未派工查询", N, "0303", K::Child, "Tfm_YYWPG", "fm_YYWPG"},
    {"act_TCMX", nullptr, nullptr, u"维修提成明细表", S, "0304", K::Child, "Tfm_WXTCMX", "fm_WXTCMX"},
    {"act_TCHZ", nullptr, nullptr, u"维修提成汇总表", N, "0305", K::Child, "Tfm_WXTCHZ", "fm_WXTCHZ"},
    {"act_WXLR", nullptr, nullptr, u"维修毛利统计表", N, "0306", K::Child, "Tfm_WXLR", "fm_WXLR"},
    {"act_LY", nullptr, nullptr, u"来电录音查询", S, "0308", K::Child, "Tfm_LYCX", "fm_LYCX"},
    {"act_WXLY", nullptr, nullptr, u"维修领用", S, "060101", K::ModalDocument, "Tfm_LYGLEdit", ""},
    {"act_WXHY", nullptr, nullptr, u"领用转耗用", N, "060201", K::ModalDocument, "Tfm_HYGLEdit", ""},
    {"act_GF", nullptr, nullptr, u"领用退回", N, "060301", K::ModalDocument, "Tfm_GFGLEdit", ""},
    {"act_LYDJCX", nullptr, nullptr, u"领用单据查询", S, "0609", K::Child, "Tfm_LYDJCX", "fm_LYDJCX"},
    {"act_LYMXCX", nullptr, nullptr, u"领用明细查询", N, "0610", K::Child, "Tfm_LYMXCX", "fm_LYMXCX"},
    {"act_LYHZ_Product", nullptr, u"领用汇总查询", u"按物品汇总", N, "0611", K::Child, "Tfm_LYHZCXProduct", "fm_LYHZCXProduct"},
    {"act_LYHZ_LYR", nullptr, u"领用汇总查询", u"按领用人汇总", N, "0612", K::Child, "Tfm_LYHZCXLYR", "fm_LYHZCXLYR"},

    {"act_Company", u"【基础设置】", nullptr, u"企业信息", N, "", K::Dialog, "Tfm_Company", ""},
    {"act_Dept", nullptr, nullptr, u"部门信息", N, "0202", K::Child, "Tfm_Dept", "fm_Dept"},
    {"act_Emp", nullptr, nullptr, u"员工信息", N, "0203", K::Child, "Tfm_Employee", "fm_Employee"},
    {"act_Dic", nullptr, nullptr, u"系统字典", S, "0204", K::Child, "Tfm_Dictionary", "fm_Dictionary"},
    {"act_ProductClass", nullptr, nullptr, u"物品分类", S, "0205", K::Child, "Tfm_ProductClass", "fm_ProductClass"},
    {"act_Product", nullptr, nullptr, u"物品信息", N, "0206", K::Child, "Tfm_Product", "fm_Product"},
    {"act_UnitClass", nullptr, nullptr, u"往来单位分类", S, "0207", K::Child, "Tfm_UnitClass", "fm_UnitClass"},
    {"act_Unit", nullptr, nullptr, u"往来单位信息", N, "0208", K::Child, "Tfm_Units", "fm_Units"},

    {"act_User", u"【系统管理】", nullptr, u"用户信息", N, "0101", K::Child, "Tfm_User", "fm_User"},
    {"act_ChangePWD", nullptr, nullptr, u"修改密码", N, "", K::Dialog, "Tfm_ChangePWD", ""},
    {"act_SysSet", nullptr, nullptr, u"系统设置", S, "", K::Dialog, "Tfm_SysSet", ""},
    {"act_Back", nullptr, nullptr, u"数据备份", S, "0103", K::Backup, "", ""},
    {"act_Restore", nullptr, nullptr, u"数据恢复", N, "0104", K::Restore, "", ""},
    {"act_SMS", nullptr, nullptr, u"短信管理", S, "0307", K::Child, "Tfm_SMS", "fm_SMS"},

    {"act_Help", u"【系统帮助】", nullptr, u"帮助...", N, "", K::Help, "", ""},
    {"act_About", nullptr, nullptr, u"关于...", N, "", K::Dialog, "Tfm_About", ""},

    {"act_CurWindow", u"【窗口列表】", nullptr, u"关闭当前窗口", N, "", K::CloseCurrent, "", ""},
    {"act_CloseAll", nullptr, nullptr, u"关闭所有窗口", N, "", K::CloseAll, "", ""},
    {"act_MinimizeAll", nullptr, nullptr, u"最小化所有窗口", N, "", K::MinimizeAll, "", ""},
    {"act_ShowMain", nullptr, nullptr, u"显示导航窗口", S, "", K::ShowDesktop, "Tfm_Navigate", "fm_Navigate"},

    {"act_Exit", u"【退出系统】", nullptr, u"【退出系统】", N, "", K::Exit, "", ""},
};

// One desktop button or link: its page, caption, right string and the kActions name of the action
// it runs.
struct DesktopSeed {
    const char* page;
    const char16_t* caption;
    const char* right;
    const char* action;
};

// The four catalogue buttons every page begins with.
constexpr DesktopSeed kCommonButtons[] = {
    {"", u"物品信息", "0206", "act_Product"},
    {"", u"往来单位", "0208", "act_Unit"},
    {"", u"仓库信息", "0204", "act_Dic"},
    {"", u"员工信息", "0203", "act_Emp"},
};

// Page-specific buttons. desktopEntries keeps their table order within each page, after the four
// common buttons, whose empty page field is replaced by each page's name.
constexpr DesktopSeed kButtons[] = {
    {"CG", u"采购进货", "040101", "act_CGGL"},
    {"CG", u"物品库存", "0621", "act_CurKC"},
    {"CG", u"采购退货", "040201", "act_JHTH"},
    {"CG", u"采购付款", "070201", "act_CGFK"},
    {"XS", u"零售出库", "050101", "act_LSGL"},
    {"XS", u"物品库存", "0621", "act_CurKC"},
    {"XS", u"零售退货", "050201", "act_LSTH"},
    {"XS", u"销售收款", "070101", "act_XSSK"},
    {"XS", u"批发出库", "050301", "act_XSGL"},
    {"XS", u"批发退货", "050401", "act_XSTH"},
    {"KC", u"其他入库", "060401", "act_RKGL"},
    {"KC", u"物品库存", "0621", "act_CurKC"},
    {"KC", u"其他出库", "060501", "act_CKGL"},
    {"KC", u"库存调拨", "060601", "act_DBGL"},
    {"KC", u"盘点管理", "060701", "act_PDGL"},
    {"KC", u"库存调价", "060801", "act_KCTJ"},
    {"ZW", u"销售收款", "070101", "act_XSSK"},
    {"ZW", u"其他收入", "070301", "act_QTSR"},
    {"ZW", u"采购付款", "070201", "act_CGFK"},
    {"ZW", u"其他支出", "070401", "act_QTZC"},
    {"XT", u"用户信息", "0101", "act_User"},
    {"XT", u"数据备份", "0103", "act_Back"},
    {"XT", u"修改密码", "", "act_ChangePWD"},
    {"XT", u"数据恢复", "0104", "act_Restore"},
    {"XT", u"系统设置", "", "act_SysSet"},
};

// Links are listed after each page's buttons. One action can appear on several pages under
// different captions; act_SFKDJCX, for example, is on CG, XS and ZW.
constexpr DesktopSeed kLinks[] = {
    {"CG", u"采购单据查询", "0403", "act_CGDJCX"},
    {"CG", u"采购明细查询", "0404", "act_CGMXCX"},
    {"CG", u"采购汇总查询(按物品)", "0405", "act_CGHZ_Product"},
    {"CG", u"采购汇总查询(按供应商)", "0406", "act_CGHZ_Vendor"},
    {"CG", u"应付总帐查询", "0707", "act_YFZZ"},
    {"CG", u"应付明细查询", "0708", "act_YFMX"},
    {"CG", u"付款单据查询", "0709", "act_SFKDJCX"},
    {"CG", u"付款明细查询", "0710", "act_SFKMXCX"},
    {"XS", u"零售单据查询", "0505", "act_LSDJCX"},
    {"XS", u"零售明细查询", "0506", "act_LSMXCX"},
    {"XS", u"零售汇总查询(按物品)", "0507", "act_LSHZ_Product"},
    {"XS", u"零售汇总查询(按客户)", "0508", "act_LSHZ_Cus"},
    {"XS", u"应收总帐查询", "0705", "act_YSZZ"},
    {"XS", u"应收明细查询", "0706", "act_YSMX"},
    {"XS", u"收款单据查询", "0709", "act_SFKDJCX"},
    {"XS", u"收款明细查询", "0710", "act_SFKMXCX"},
    {"XS", u"批发单据查询", "0509", "act_PFDJCX"},
    {"XS", u"批发明细查询", "0510", "act_PFMXCX"},
    {"XS", u"批发汇总查询(按物品)", "0511", "act_PFHZ_Product"},
    {"XS", u"批发汇总查询(按客户)", "0512", "act_PFHZ_Cus"},
    {"XS", u"销售毛利统计表", "0513", "act_XSLR"},
    {"KC", u"其他出入库单据查询", "0613", "act_QTCRKDJCX"},
    {"KC", u"其他出入库明细查询", "0614", "act_QTCRKMXCX"},
    {"KC", u"库存调拨单据查询", "0615", "act_DBDJCX"},
    {"KC", u"库存调拨明细查询", "0616", "act_DBMXCX"},
    {"KC", u"库存盘点单据查询", "0617", "act_PDDJCX"},
    {"KC", u"库存盘点明细查询", "0618", "act_PDMXCX"},
    {"KC", u"库存调价单据查询", "0619", "act_TJDJCX"},
    {"KC", u"库存调价明细查询", "0620", "act_TJMXCX"},
    {"KC", u"当前库存表", "0621", "act_CurKC"},
    {"KC", u"库存分布表", "0622", "act_KCFB"},
    {"KC", u"进销存明细表", "0623", "act_JXCMXB"},
    {"KC", u"进销存汇总表", "0624", "act_JXCHZB"},
    {"ZW", u"收付款单据查询", "0709", "act_SFKDJCX"},
    {"ZW", u"收付款明细查询", "0710", "act_SFKMXCX"},
    {"ZW", u"其他收支单据查询", "0711", "act_QTSZDJCX"},
    {"ZW", u"其他收支明细查询", "0712", "act_QTSZMXCX"},
    {"ZW", u"应收总帐", "0705", "act_YSZZ"},
    {"ZW", u"应收明细", "0706", "act_YSMX"},
    {"ZW", u"应付总帐", "0707", "act_YFZZ"},
    {"ZW", u"应付明细", "0708", "act_YFMX"},
};

// Latin-1 conversion is enough for the ASCII names, rights and form fields.
QString latin(const char* s) { return QString::fromLatin1(s); }

}  // namespace

const std::vector<MainAction>& mainActions() {
    // Built once on the first call; initialising a function-local static is thread-safe since
    // C++11.
    static const std::vector<MainAction> list = [] {
        std::vector<MainAction> out;
        QString menu;
        for (const ActionSeed& s : kActions) {
            // A null menu keeps the last title seen, so act_JHTH lands under 【采购管理】 from act_CGGL.
            // The first row must therefore name its menu.
            if (s.menu) menu = QString::fromUtf16(s.menu);
            // A null submenu becomes an empty string, which puts the caption on the menu itself.
            // act_CGHZ_Product and act_CGHZ_Vendor share the submenu 采购汇总查询.
            out.push_back({latin(s.name), menu, s.submenu ? QString::fromUtf16(s.submenu) : QString(),
                           QString::fromUtf16(s.caption), s.separator, latin(s.right), s.kind, latin(s.formClass),
                           latin(s.formName)});
        }
        return out;
    }();
    return list;
}

// An exact match on the title. The hidden actions stay in mainActions and findMainAction still
// returns them; only their menu is left out of mainMenus.
bool isHiddenMenu(const QString& menu) { return menu == QStringLiteral("【维修管理】"); }

const QStringList& mainMenus() {
    // Menus in order of first appearance, each listed once: kActions has ten titles, so nine
    // remain after the hidden one is dropped.
    static const QStringList menus = [] {
        QStringList out;
        for (const MainAction& a : mainActions())
            if (!out.contains(a.menu) && !isHiddenMenu(a.menu)) out << a.menu;
        return out;
    }();
    return menus;
}

const MainAction* findMainAction(const QString& name) {
    // A linear search in which the first entry with the name wins, and nullptr means no such
    // action. The returned pointer stays valid for the program's life, since the static list is
    // never changed.
    for (const MainAction& a : mainActions())
        if (a.name == name) return &a;
    return nullptr;
}

const std::vector<DesktopPage>& desktopPages() {
    // Five pages in tab order. desktopEntries walks them in this order, and kButtons and kLinks
    // refer to them by these names.
    static const std::vector<DesktopPage> pages{
        {QStringLiteral("CG"), QStringLiteral("采购")}, {QStringLiteral("XS"), QStringLiteral("销售")},
        {QStringLiteral("KC"), QStringLiteral("库存")}, {QStringLiteral("ZW"), QStringLiteral("帐务")},
        {QStringLiteral("XT"), QStringLiteral("系统")},
    };
    return pages;
}

const std::vector<DesktopEntry>& desktopEntries() {
    static const std::vector<DesktopEntry> list = [] {
        std::vector<DesktopEntry> out;
        // For each page: the common buttons, then matching kButtons, then matching kLinks, with
        // the last field true only for links. CG thus gets 4 + 4 buttons and 8 links, 16 entries
        // in all, and XT gets 4 + 5 buttons and no links. Each page's entries stay together.
        for (const DesktopPage& p : desktopPages()) {
            for (const DesktopSeed& s : kCommonButtons)
                out.push_back({p.name, QString::fromUtf16(s.caption), latin(s.right), latin(s.action), false});
            for (const DesktopSeed& s : kButtons)
                if (latin(s.page) == p.name)
                    out.push_back({p.name, QString::fromUtf16(s.caption), latin(s.right), latin(s.action), false});
            for (const DesktopSeed& s : kLinks)
                if (latin(s.page) == p.name)
                    out.push_back({p.name, QString::fromUtf16(s.caption), latin(s.right), latin(s.action), true});
        }
        return out;
    }();
    return list;
}

}  // namespace lnjxc
