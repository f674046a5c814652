// The rights catalogue (TAUTHLIST): every right code the program checks, as
// the operator dialog shows it in its rights tree.
#include "data/Rights.h"

#include <algorithm>
#include <initializer_list>

namespace lnjxc {

namespace {

// One operation of an item; its code is the item code plus the operation's two digits, and its
// caption is either the given text or usualName.
struct OpDef {
    TRightOp op;
    const char* caption = nullptr;  // nullptr: the operation's usual name
};

// An item under a module: code is its four-digit prefix. An empty ops list gives the item node
// with no operation nodes beneath it, as for "0102" or "0622".
struct ItemDef {
    const char* code;
    const char* name;
    std::vector<OpDef> ops;
};

// A module with its items in catalogue order; moduleCode and moduleCaption supply the module
// node's own code and caption.
struct ModuleDef {
    TRightModule module;
    std::vector<ItemDef> items;
};

// The caption used when an OpDef's caption is nullptr.
QString usualName(TRightOp op) {
    switch (op) {
    case TRightOp::roAdd: return QStringLiteral("新增");
    case TRightOp::roEdit: return QStringLiteral("修改");
    case TRightOp::roDelete: return QStringLiteral("删除");
    case TRightOp::roView: return QStringLiteral("查看");
    case TRightOp::roPrint: return QStringLiteral("报表打印");
    case TRightOp::roDesign: return QStringLiteral("报表设计");
    case TRightOp::roUpload: return QStringLiteral("报表上传");
    case TRightOp::roApprove: return QStringLiteral("审核");
    case TRightOp::roUnapprove: return QStringLiteral("弃审");
    case TRightOp::roClose: return QStringLiteral("封帐");
    case TRightOp::roReopen: return QStringLiteral("解封");
    }
    // Reached only for a value outside the cases, giving an empty caption.
    return {};
}

using Ops = std::vector<OpDef>;
using R = TRightOp;

// Catalogue lists: add, edit, delete, view, print and design (upload is
// disabled in the lists).
const Ops kList{{R::roAdd}, {R::roEdit}, {R::roDelete}, {R::roView}, {R::roPrint}, {R::roDesign}};
// Stock and trade documents; view is checked by the forms that open a document.
const Ops kDocument{{R::roAdd},   {R::roEdit},   {R::roDelete},  {R::roView},     {R::roPrint},
                    {R::roDesign}, {R::roUpload}, {R::roApprove}, {R::roUnapprove}};
// Finance documents: no edit and no approval.
const Ops kFinanceDocument{{R::roAdd}, {R::roDelete}, {R::roView}, {R::roPrint}, {R::roDesign}, {R::roUpload}};
// Queries and reports print and design their list templates.
const Ops kQuery{{R::roPrint}, {R::roDesign}};
// Detail queries are also opened from their summaries (view).
const Ops kDrillQuery{{R::roView}, {R::roPrint}, {R::roDesign}};

// Appends the extra operations and sorts by operation number, so a 09 added to kList lands after
// 06: with(kList, {{roApprove, "权限"}}) yields 01 to 06, then 09 captioned "权限". The stable sort
// keeps an added duplicate after the one already there instead of dropping it.
Ops with(Ops base, std::initializer_list<OpDef> extra) {
    base.insert(base.end(), extra.begin(), extra.end());
    std::stable_sort(base.begin(), base.end(), [](const OpDef& a, const OpDef& b) { return int(a.op) < int(b.op); });
    return base;
}

// Built anew on each call; rightsCatalog calls it once and keeps the result. The order of modules,
// items and operations here is the order of the catalogue.
std::vector<ModuleDef> definitions() {
    return {
        {TRightModule::rmSystem,
         {
             {"0101", "用户信息", with(kList, {{R::roApprove, "权限"}})},
             {"0102", "系统设置", {}},
             {"0103", "数据备份", {}},
             {"0104", "数据恢复", {}},
             // The SMS queue's operations (its menu entry is 0307).
             {"0105", "短信管理", {{R::roAdd}, {R::roEdit, "重发"}, {R::roDelete}, {R::roView}}},
         }},
        {TRightModule::rmBase,
         {
             {"0201", "企业信息", {}},
             {"0202", "部门信息", kList},
             {"0203", "员工信息", with(kList, {{R::roApprove, "群发短信"}})},
             {"0204", "系统字典", kList},
             {"0205", "物品分类", kList},
             {"0206", "物品信息", kList},
             {"0207", "往来单位分类", kList},
             {"0208", "往来单位信息", with(kList, {{R::roApprove, "群发短信"}})},
         }},
        {TRightModule::rmService,
         {
             // The service ticket: 09 sends SMS to its staff, 10 records the follow-up visit.
             {"0301", "接件单录入",
              {{R::roAdd},
               {R::roEdit},
               {R::roDelete},
               {R::roView},
               {R::roPrint},
               {R::roDesign},
               {R::roUpload},
               {R::roApprove, "发送短信"},
               {R::roUnapprove, "回访"},
               {R::roClose},
               {R::roReopen}}},
             {"0302", "接件单查询", kQuery},
             {"0303", "预约未派工查询", kQuery},
             {"0304", "维修提成明细表", kDrillQuery},
             {"0305", "维修提成汇总表", kQuery},
             {"0306", "维修毛利统计表", kQuery},
             {"0307", "短信管理", {}},
             {"0308", "来电录音查询", {{R::roDelete}, {R::roApprove, "播放录音"}}},
         }},
        {TRightModule::rmPurchase,
         {
             {"0401", "采购进货", kDocument},
             {"0402", "采购退货", kDocument},
             {"0403", "采购单据查询", kQuery},
             {"0404", "采购明细查询", kDrillQuery},
             {"0405", "采购汇总查询(按物品)", kQuery},
             {"0406", "采购汇总查询(按供应商)", kQuery},
         }},
        {TRightModule::rmSales,
         {
             {"0501", "零售出库", kDocument},
             {"0502", "零售退货", kDocument},
             {"0503", "批发出库", kDocument},
             {"0504", "批发退货", kDocument},
             {"0505", "零售单据查询", kQuery},
             {"0506", "零售明细查询", kDrillQuery},
             {"0507", "零售汇总查询(按物品)", kQuery},
             {"0508", "零售汇总查询(按客户)", kQuery},
             {"0509", "批发单据查询", kQuery},
             {"0510", "批发明细查询", kDrillQuery},
             {"0511", "批发汇总查询(按物品)", kQuery},
             {"0512", "批发汇总查询(按客户)", kQuery},
             {"0513", "销售毛利统计表", kQuery},
         }},
        {TRightModule::rmStock,
         {
             {"0601", "维修领用", kDocument},
             {"0602", "领用转耗用", kDocument},
             {"0603", "领用退回", kDocument},
             {"0604", "其他入库", kDocument},
             {"0605", "其他出库", kDocument},
             {"0606", "库存调拨", kDocument},
             {"0607", "库存盘点", kDocument},
             {"0608", "库存调价", kDocument},
             {"0609", "领用单据查询", kQuery},
             {"0610", "领用明细查询", kDrillQuery},
             {"0611", "领用汇总查询(按物品)", kQuery},
             {"0612", "领用汇总查询(按领用人)", kQuery},
             {"0613", "其他出入库单据查询", kQuery},
             {"0614", "其他出入库明细查询", kQuery},
             {"0615", "库存调拨单据查询", kQuery},
             {"0616", "库存调拨明细查询", kQuery},
             {"0617", "库存盘点单据查询", kQuery},
             {"0618", "库存盘点明细查询", kQuery},
             {"0619", "库存调价单据查询", kQuery},
             {"0620", "库存调价明细查询", kQuery},
             {"0621", "当前库存表", kQuery},
             // The stock distribution has no printing.
             {"0622", "库存分布表", {}},
             {"0623", "进销存明细表", kDrillQuery},
             {"0624", "进销存汇总表", kQuery},
             // Opened from the service ticket and the stock movement detail only.
             {"0625", "旧件入库", kDocument},
         }},
        {TRightModule::rmFinance,
         {
             {"0701", "销售收款", kFinanceDocument},
             {"0702", "采购付款", kFinanceDocument},
             {"0703", "其他收入", kFinanceDocument},
             {"0704", "其他支出", kFinanceDocument},
             {"0705", "应收总帐", kQuery},
             {"0706", "应收明细", kDrillQuery},
             {"0707", "应付总帐", kQuery},
             {"0708", "应付明细", kDrillQuery},
             {"0709", "收付款单据查询", kQuery},
             {"0710", "收付款明细查询", kQuery},
             {"0711", "其他收支单据查询", kQuery},
             {"0712", "其他收支明细查询", kQuery},
         }},
    };
}

}  // namespace

// Flattened once into a function-local static: each module node, then each item node followed at
// once by its operation nodes, so every parent comes before its children.
const std::vector<RightEntry>& rightsCatalog() {
    static const std::vector<RightEntry> catalog = [] {
        std::vector<RightEntry> out;
        // Module nodes name "00" as their parent; findEntry finds no such code, which ends
        // rightPath's walk.
        const QString root = QStringLiteral("00");
        // definitions() runs once here, inside the static's initializer.
        for (const ModuleDef& m : definitions()) {
            // TRightModule::rmStock gives "06", the parent code of items such as "0601".
            const QString mcode = moduleCode(m.module);
            out.push_back({mcode, root, moduleCaption(m.module)});
            for (const ItemDef& item : m.items) {
                // Item codes are ASCII digits read as Latin-1, while names and captions are UTF-8
                // literals.
                const QString icode = QString::fromLatin1(item.code);
                out.push_back({icode, mcode, QString::fromUtf8(item.name)});
                for (const OpDef& op : item.ops) {
                    // A caption of its own overrides the usual one: roUnapprove under "0301" reads
                    // "回访", not "弃审".
                    const QString caption = op.caption ? QString::fromUtf8(op.caption) : usualName(op.op);
                    // The operation's code hangs off the item: "0625" with roUpload gives
                    // "062507", whose parent is "0625".
                    out.push_back({rightCode(icode, op.op), icode, caption});
                }
            }
        }
        return out;
    }();
    return catalog;
}

}  // namespace lnjxc
