/*
 * Holds the dictionary (tBase) rules as plain data and free functions. A table maps each kind
 * number to its caption, and the selector, list and edit declarations are each built once as
 * function-local statics and handed out by reference. The kind predicates and refusal texts share
 * no state beyond those statics, so callers may use them in any order.
 */
#include "masterdata/Dictionary.h"

namespace lnjxc {

namespace {
// Turns a UTF-16 literal into a QString; the captions here are written as u"" literals and all
// pass through it.
QString s(const char16_t* t) { return QString::fromUtf16(t); }

struct KindName {
    int kind;
    const char16_t* name;
};
// Kind numbers 1 to 21, one entry each; dictionaryKindName searches it linearly.
constexpr KindName kKinds[] = {
    {1, u"仓库设置"},  {2, u"商品大类"},  {3, u"商品品牌"},  {4, u"商品等级"},  {5, u"计量单位"},  {6, u"物品来源"},
    {7, u"收支方式"},  {8, u"物品用途"},  {9, u"收入项目"},  {10, u"支出项目"}, {11, u"服务类型"}, {12, u"报修故障"},
    {13, u"信息来源"}, {14, u"服务性质"}, {15, u"服务方式"}, {16, u"用户类型"}, {17, u"故障原因"}, {18, u"维修措施"},
    {19, u"超期原因"}, {20, u"维修项目"}, {21, u"回访项目"},
};
}  // namespace

QString dictionaryKindName(int kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return s(k.name);
    // A number absent from kKinds, such as 0, a negative or 22, falls through to an empty QString.
    return {};
}

const std::vector<DictKindInfo>& dictionarySelectorKinds() {
    // Item uses (8) come before payment methods (7).
    static const std::vector<DictKindInfo> kinds = [] {
        std::vector<DictKindInfo> out;
        for (TDictKind k : {TDictKind::Store, TDictKind::Brand, TDictKind::Grade, TDictKind::Unit, TDictKind::ItemSource,
                            TDictKind::ItemUse, TDictKind::PaymentMethod, TDictKind::IncomeItem, TDictKind::ExpenseItem})
            out.push_back({k, dictionaryKindName(toInt(k))});
        return out;
    }();
    return kinds;
}

// Linear search over the cached selector. Kinds the table knows but the selector leaves out, such
// as the four repair kinds, give -1.
int dictionarySelectorIndex(int kind) {
    const auto& kinds = dictionarySelectorKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (toInt(kinds[i].kind) == kind) return int(i);
    return -1;
}

// Only these four repair and fault kinds use spdl. None of the nine selector kinds is among them,
// so every one of those returns false.
bool dictionaryKindHasCategories(int kind) {
    return kind == toInt(TDictKind::ReportedFault) || kind == toInt(TDictKind::FaultCause) ||
           kind == toInt(TDictKind::RepairMeasure) || kind == toInt(TDictKind::RepairItem);
}

// RepairItem is the only kind with an sfbz price, and it is also one of the four category kinds
// above.
bool dictionaryKindHasPrice(int kind) { return kind == toInt(TDictKind::RepairItem); }

const ListDefinition& dictionaryList() {
    using C = GridColumn;
    // Built once; members not named keep ListDefinition's defaults. The same columns serve every
    // kind, including spdl and sfbz.
    static const ListDefinition d{
        .title = s(u"系统字典"),
        .rightsPrefix = QStringLiteral("0204"),
        .reportKey = QStringLiteral("fm_Dictionary"),
        .table = QStringLiteral("tBase"),
        .search = {.code = QString(), .name = QStringLiteral("name"), .py = QString()},  // names only
        .stopRule = StopRule::NotStopped,  // built-in entries (stop 2) always show
        .columns = {C::text(QStringLiteral("code"), s(u"编码")).count(), C::text(QStringLiteral("name"), s(u"名称"), 180),
                    C::text(QStringLiteral("py"), s(u"助记码")), C::text(QStringLiteral("spdl"), s(u"商品大类"), 160),
                    C::number(QStringLiteral("sfbz"), s(u"收费标准")), C::check(QStringLiteral("stop"), s(u"是否停用")),
                    C::text(QStringLiteral("memo"), s(u"备注"), 200)},
    };
    return d;
}

const EditDefinition& dictionaryEdit() {
    using K = FieldKind;
    // One dialog serves every kind. The code is fixed once saved, and new rows default to stop 0.
    // The goods-category lookup has no column of its own: it picks from the fm_Dictionary
    // catalogue filtered to goods categories and puts the picked names into spdl.
    static const EditDefinition d{
        .table = QStringLiteral("tBase"),
        .fields = {{.column = QStringLiteral("code"), .label = s(u"编    码："), .required = s(u"对不起,编码不能为空!"), .readOnlyOnEdit = true},
                   {.column = QStringLiteral("name"), .label = s(u"名    称："), .required = s(u"对不起,名称不能为空!")},
                   {.column = QStringLiteral("py"), .label = s(u"助 记 码：")},
                   {.column = QString(), .label = s(u"物品大类："), .kind = K::Lookup, .catalogue = QStringLiteral("fm_Dictionary"),
                    .filter = PickFilter::ofKind(TDictKind::GoodsCategory), .mustPick = 0, .pickAppends = true,
                    .nameColumn = QStringLiteral("spdl")},
                   {.column = QStringLiteral("sfbz"), .label = s(u"收费标准："), .kind = K::Number, .format = QStringLiteral("0.00"), .scale = 2},
                   {.column = QStringLiteral("memo"), .label = s(u"备注信息："), .kind = K::Memo},
                   {.column = QStringLiteral("stop"), .label = s(u"是否停用："), .kind = K::Check}},
        .defaults = {{QStringLiteral("stop"), 0}},
        .code = CodeRule::next(),  // counted within the kind; codes are not unique
    };
    return d;
}

// Each check names a table, a column holding a store id and the refusal whose %2 slot takes the
// store. A store found in any of the three is refused.
const std::vector<UsageCheck>& storeUsage() {
    // The receiving store of a transfer (StoreID2) is a use as well as StoreID.
    static const std::vector<UsageCheck> checks = {
        {QStringLiteral("tRKMaster"), QStringLiteral("StoreID"), s(u"仓库:〖%2〗在〖进销存主表〗中已被使用,不能删除!")},
        {QStringLiteral("tRKMaster"), QStringLiteral("StoreID2"), s(u"仓库:〖%2〗在〖进销存主表〗中已被使用,不能删除!")},
        {QStringLiteral("tStoreBalance"), QStringLiteral("StoreID"), s(u"仓库:〖%2〗在〖库存表〗中已被使用,不能删除!")},
    };
    return checks;
}

QString dictionaryNoKind() { return s(u"对不起,请先选择信息分类"); }
QString dictionaryNoData() { return s(u"对不起,当前无数据"); }

// Joins the parts as (code)name before the fixed suffix, so code 01 and name X give 对不起,(01)X
// 是系统内置数据,不能编辑!. The delete refusal below differs only in its last words.
QString builtInEditRefusal(const QString& code, const QString& name) {
    return QStringLiteral("对不起,(") + code + QLatin1Char(')') + name + QStringLiteral(" 是系统内置数据,不能编辑!");
}

QString builtInDeleteRefusal(const QString& code, const QString& name) {
    return QStringLiteral("对不起,(") + code + QLatin1Char(')') + name + QStringLiteral(" 是系统内置数据,不能删除!");
}

QString stoppedDeleteRefusal() { return s(u"对不起,当前记录已停用,不能删除!"); }

// Doubles each single quote and then wraps the whole in quotes, so a'b becomes 'a''b' and stays
// one literal inside SQL text.
QString dictionaryKindVariable(const QString& kindName) {
    QString quoted = kindName;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace lnjxc
