/*
 * Builds the fixed descriptions of the master-data catalogues: departments, goods classes and
 * partner classes as trees, and employees, goods and trading partners as lists with their edit
 * pages. Each accessor that returns a reference builds its definition in a function-local static
 * on its first call and hands out that same object for the rest of the run. The three trees share
 * one recipe: a TreeSettings record goes through makeTree, which adds the columns, fields and
 * delete checks they all have. Edit fields of the lists name their pickers by the report key of
 * another catalogue, such as "fm_Dept" for the department tree, so those keys must stay in step.
 * The SMS settings reuse each list's rights prefix.
 */
#include "masterdata/Catalogues.h"

namespace lnjxc {

namespace {

using C = GridColumn;
using K = FieldKind;

// Turns a null-terminated UTF-16 literal into a QString; every Chinese caption and message here
// goes through it, so a literal passed in must carry its terminator.
QString s(const char16_t* t) { return QString::fromUtf16(t); }

// The columns of a tree list; departments add phone and head.
std::vector<GridColumn> treeColumns(bool department) {
    // The caption text differs by kind, and so does the order: a department list leads with its
    // name and has seven columns, while a class list leads with its code and has five.
    const QString code = department ? s(u"部门编码") : s(u"类别编码");
    const QString name = department ? s(u"部门名称") : s(u"类别名称");
    if (department)
        return {C::text(QStringLiteral("name"), name, 180), C::text(QStringLiteral("code"), code, 110),
                C::text(QStringLiteral("py"), s(u"助记码")), C::text(QStringLiteral("phone"), s(u"部门电话"), 110),
                C::text(QStringLiteral("fzr"), s(u"部门主管")), C::check(QStringLiteral("stop"), s(u"是否停用")),
                C::text(QStringLiteral("memo"), s(u"备注"), 200)};
    return {C::text(QStringLiteral("code"), code, 110), C::text(QStringLiteral("name"), name, 180),
            C::text(QStringLiteral("py"), s(u"助记码")), C::check(QStringLiteral("stop"), s(u"是否停用")),
            C::text(QStringLiteral("memo"), s(u"备注"), 200)};
}

// Code, name and the mnemonic come first; the code is read-only once the row exists. A department
// adds its head and phone, then every tree ends with memo and the stop flag, giving seven fields
// for departments and five for classes.
std::vector<EditField> treeFields(bool department) {
    const QString code = department ? s(u"部门编码：") : s(u"类别编码：");
    const QString name = department ? s(u"部门名称：") : s(u"类别名称：");
    std::vector<EditField> f = {{.column = QStringLiteral("code"), .label = code, .readOnlyOnEdit = true},
                                {.column = QStringLiteral("name"), .label = name},
                                {.column = QStringLiteral("py"), .label = s(u"助记码：")}};
    if (department) {
        f.push_back({.column = QStringLiteral("fzr"), .label = s(u"负责人：")});
        f.push_back({.column = QStringLiteral("phone"), .label = s(u"部门电话：")});
    }
    f.push_back({.column = QStringLiteral("memo"), .label = s(u"备注信息："), .kind = K::Memo});
    f.push_back({.column = QStringLiteral("stop"), .label = s(u"是否停用："), .kind = K::Check});
    return f;
}

// The calls below fill this record positionally in a braced list, so the field order is part of
// their meaning; two neighbouring fields of the same type, such as className and editClassName,
// would swap without any compile error if reordered.
struct TreeSettings {
    const char* className;
    const char* editClassName;
    const char16_t* title;
    const char* rightsPrefix;
    const char* reportKey;
    const char* table;
    const char16_t* pageCaption;
    bool department;
    const char16_t* hasChildren;
    const char* usedByTable;  // the catalogue whose rows name a node
    const char* usedByColumn;
    const char16_t* usedBy;
};

// Each tree gets two delete checks: a row of its own table whose pid names the node (a child
// node), and a row of usedByTable whose usedByColumn names it. The ASCII names go through
// fromLatin1, the captions through s. New nodes start with stop 0 and take their code from
// CodeRule::child(), unlike the lists, which use CodeRule::next().
TreeCatalogue makeTree(const TreeSettings& t) {
    const QString table = QString::fromLatin1(t.table);
    return TreeCatalogue{
        .className = QString::fromLatin1(t.className),
        .editClassName = QString::fromLatin1(t.editClassName),
        .list = {.title = s(t.title),
                 .rightsPrefix = QString::fromLatin1(t.rightsPrefix),
                 .reportKey = QString::fromLatin1(t.reportKey),
                 .table = table,
                 .columns = treeColumns(t.department),
                 .parentField = QStringLiteral("pid"),
                 .inUse = {{table, QStringLiteral("pid"), s(t.hasChildren)},
                           {QString::fromLatin1(t.usedByTable), QString::fromLatin1(t.usedByColumn), s(t.usedBy)}}},
        .edit = {.table = table,
                 .pageCaption = s(t.pageCaption),
                 .fields = treeFields(t.department),
                 .defaults = {{QStringLiteral("stop"), 0}},
                 .code = CodeRule::child()},
    };
}

}  // namespace

// ---------------------------------------------------------------- trees

const TreeCatalogue& deptCatalogue() {
    // The report key "fm_Dept" is the catalogue name the employee edit page's department picker
    // uses; changing one without the other breaks that picker.
    static const TreeCatalogue c = makeTree({"Tfm_Dept", "Tfm_DeptEdit", u"部门信息", "0202", "fm_Dept", "tDepartment", u"部门信息",
                                             true, u"对不起,当前部门有下级部门,不能删除!", "tEmployee", "deptid",
                                             u"对不起,当前部门有员工信息,不能删除!"});
    return c;
}

const TreeCatalogue& productClassCatalogue() {
    // Its report key "fm_ProductClass" is what the goods edit page's class picker names, and rows
    // of tProduct point at a class through typeid.
    static const TreeCatalogue c =
        makeTree({"Tfm_ProductClass", "Tfm_ProductClassEdit", u"物品分类", "0205", "fm_ProductClass", "tProductClass", u"商品分类",
                  false, u"对不起,当前分类有下级分类,不能删除!", "tProduct", "typeid", u"对不起,当前分类有物品信息,不能删除!"});
    return c;
}

const TreeCatalogue& unitClassCatalogue() {
    // Its report key "fm_UnitClass" is what the partner edit page's class picker names; tUnit rows
    // point at a class through typeid.
    static const TreeCatalogue c =
        makeTree({"Tfm_UnitClass", "Tfm_UnitClassEdit", u"往来单位分类", "0207", "fm_UnitClass", "tUnitClass", u"往来单位分类",
                  false, u"对不起,当前分类有下级分类,不能删除!", "tUnit", "typeid", u"对不起,当前分类有单位信息,不能删除!"});
    return c;
}

// ---------------------------------------------------------------- employees

const ListDefinition& employeeList() {
    // The list joins the department table as B so each row carries DeptName for display, and the
    // class tree filters rows by deptid. The first column is a tick column for SMS marking that
    // also shows the totals caption, and the code column counts rows. The first delete check also
    // names the column "code"; the second does not.
    static const ListDefinition d{
        .title = s(u"员工信息"),
        .rightsPrefix = QStringLiteral("0203"),
        .reportKey = QStringLiteral("fm_Employee"),
        .table = QStringLiteral("tEmployee"),
        .select = QStringLiteral("A.*, B.name AS DeptName"),
        .joins = {{QStringLiteral("tDepartment"), QStringLiteral("B"), QStringLiteral("A.deptid=B.AutoID")}},
        .typeColumn = QStringLiteral("duty"),
        .classTree = {QStringLiteral("tDepartment"), QStringLiteral("deptid"), s(u"部门信息"), s(u"所在部门"), QStringLiteral("trv_Dept")},
        .columns = {C::tick(QStringLiteral("SMS"), s(u"短信")).label(s(u"合计：")),
                    C::text(QStringLiteral("code"), s(u"员工编号")).count(QStringLiteral("0")),
                    C::text(QStringLiteral("name"), s(u"员工姓名")), C::text(QStringLiteral("py"), s(u"助记码")),
                    C::text(QStringLiteral("DeptName"), s(u"所属部门"), 110), C::text(QStringLiteral("duty"), s(u"职务")),
                    C::text(QStringLiteral("cardno"), s(u"身份证号"), 150), C::text(QStringLiteral("sex"), s(u"性别"), 50),
                    C::date(QStringLiteral("birthday"), s(u"生日")), C::text(QStringLiteral("phone"), s(u"座机"), 110),
                    C::text(QStringLiteral("mobile"), s(u"手机"), 110), C::text(QStringLiteral("address"), s(u"住址"), 180),
                    C::text(QStringLiteral("wxdj"), s(u"维修工等级")).hidden(), C::check(QStringLiteral("stop"), s(u"是否停用")),
                    C::text(QStringLiteral("memo"), s(u"备注"), 160)},
        .inUse = {{QStringLiteral("TUSER"), QStringLiteral("OptCode"), s(u"员工编码:%1在〖用户〗表中已被使用,不能删除!"), QStringLiteral("code")},
                  {QStringLiteral("tService_TC"), QStringLiteral("EmpID"), s(u"员工编码:%1在〖派工服务人员〗表中已被使用,不能删除!")}},
    };
    // A reference to a function-local static: it stays valid for the whole run and is the same
    // object on every call.
    return d;
}

const EditDefinition& employeeEdit() {
    // The same join as the list, so the department picker can show DeptName at once. The sex
    // choice begins with an empty item, so a row can hold no value; the fields are laid out in two
    // columns. The code is required, read-only after creation, proposed by CodeRule::next() and
    // checked for uniqueness, with one message for each of the two unique checks.
    static const EditDefinition d{
        .table = QStringLiteral("tEmployee"),
        .select = QStringLiteral("A.*, B.name AS DeptName"),
        .joins = {{QStringLiteral("tDepartment"), QStringLiteral("B"), QStringLiteral("A.deptid=B.AutoID")}},
        .pageCaption = s(u"员工信息"),
        .fields = {{.column = QStringLiteral("code"), .label = s(u"员工编号："), .required = s(u"对不起,员工编码不能为空!"), .readOnlyOnEdit = true},
                   {.column = QStringLiteral("name"), .label = s(u"员工姓名："), .required = s(u"对不起,员工姓名不能为空!")},
                   {.column = QStringLiteral("py"), .label = s(u"助记码：")},
                   {.column = QStringLiteral("deptid"), .label = s(u"所在部门："), .kind = K::Lookup, .catalogue = QStringLiteral("fm_Dept"),
                    .nameColumn = QStringLiteral("DeptName")},
                   {.column = QStringLiteral("duty"), .label = s(u"职    务：")},
                   {.column = QStringLiteral("cardno"), .label = s(u"身份证：")},
                   {.column = QStringLiteral("sex"), .label = s(u"性  别："), .kind = K::Choice, .items = {QString(), s(u"男"), s(u"女")}},
                   {.column = QStringLiteral("birthday"), .label = s(u"出生日期："), .kind = K::Date},
                   {.column = QStringLiteral("phone"), .label = s(u"电  话：")},
                   {.column = QStringLiteral("mobile"), .label = s(u"手  机：")},
                   {.column = QStringLiteral("address"), .label = s(u"家庭住址：")},
                   {.column = QStringLiteral("stop"), .label = s(u"是否停用："), .kind = K::Check},
                   {.column = QStringLiteral("memo"), .label = s(u"备注信息："), .kind = K::Memo}},
        .layoutColumns = 2,
        .defaults = {{QStringLiteral("stop"), 0}},
        .code = CodeRule::next(),
        .unique = {QStringLiteral("code"), s(u"对不起,该员工编码已存在!"), s(u"对不起,该员工编码和已有编码重复!")},
    };
    return d;
}

bool cardNumberLengthOk(const QString& cardNo) {
    // Counts UTF-16 units after trimming, so spaces around the number are ignored: "
    // 123456789012345 " gives 15 and passes, an empty or blank box gives 0 and passes, and 16
    // characters fail.
    const qsizetype n = cardNo.trimmed().size();
    return n == 0 || n == 15 || n == 18;
}

// The notice that goes with a failed cardNumberLengthOk.
QString cardNumberNotice() { return s(u"对不起,身份证号码位数错误!"); }

// ---------------------------------------------------------------- goods

namespace {
// Quantities and prices: four places, shown without trailing zeros and zero as nothing.
const QString kAmount = QStringLiteral("#.####");

// A list column for a quantity or price, always in the shared four-place format.
C amount(const char* field, const char16_t* caption) { return C::number(QString::fromLatin1(field), s(caption), kAmount); }

EditField amountField(const char* column, const char16_t* label, bool hidden = false) {
    // The edit counterpart of amount: a number field in the same format, visible unless `hidden`
    // is set.
    return {.column = QString::fromLatin1(column), .label = s(label), .kind = K::Number, .format = kAmount, .hidden = hidden};
}

// A dictionary-backed name (brand, grade, unit, category): the entry's name is written.
EditField dictionaryName(const char* column, const char16_t* label, TDictKind kind, bool hidden = false) {
    // The column name goes into nameColumn while column is left empty, so the pick writes the
    // entry's name, not an id, into the goods row. The picker is limited to dictionary entries of
    // `kind`, and the editor's object name is "edt_" plus the column, e.g. "edt_sppp".
    return {.column = QString(), .label = s(label), .kind = K::Lookup, .catalogue = QStringLiteral("fm_Dictionary"),
            .filter = PickFilter::ofKind(kind), .mustPick = 0, .nameColumn = QString::fromLatin1(column), .hidden = hidden,
            .objectName = QStringLiteral("edt_") + QString::fromLatin1(column)};
}
}  // namespace

const ListDefinition& productList() {
    // The class tree filters goods by typeid and the type filter works on prop. Several columns
    // (prop, spdl, bxq, syjx, jjbl) are hidden in the grid yet still read. A goods row cannot be
    // deleted while the stock-movement detail or the stock balance table refers to it through
    // spid.
    static const ListDefinition d{
        .title = s(u"物品信息"),
        .rightsPrefix = QStringLiteral("0206"),
        .reportKey = QStringLiteral("fm_Product"),
        .table = QStringLiteral("tProduct"),
        // Every column but the picture, which the list never shows.
        .select = QStringLiteral("A.AutoID, A.code, A.name, A.py, A.sptm, A.typeid, A.prop, A.spdl, A.sppp, A.spxh, A.spdj, A.spdw, "
                                 "A.spcd, A.spcj, A.bxq, A.kcxx, A.kcsx, A.zxjj, A.pfj, A.pfxx, A.pfsx, A.lsj, A.lsxx, A.lssx, "
                                 "A.jjbl, A.syjx, A.stop, A.memo, B.name AS TypeName"),
        .joins = {{QStringLiteral("tProductClass"), QStringLiteral("B"), QStringLiteral("A.typeid=B.AutoID")}},
        .typeColumn = QStringLiteral("prop"),
        .classTree = {QStringLiteral("tProductClass"), QStringLiteral("typeid"), s(u"物品分类"), s(u"物品分类"), QStringLiteral("trv_Class")},
        .columns = {C::text(QStringLiteral("code"), s(u"物品编码")).count(), C::text(QStringLiteral("name"), s(u"物品名称"), 160),
                    C::text(QStringLiteral("py"), s(u"助记码")), C::text(QStringLiteral("sptm"), s(u"条形码"), 110),
                    C::text(QStringLiteral("TypeName"), s(u"物品分类")), C::text(QStringLiteral("prop"), s(u"物品属性")).hidden(),
                    C::text(QStringLiteral("spdl"), s(u"物品大类")).hidden(), C::text(QStringLiteral("sppp"), s(u"物品品牌")),
                    C::text(QStringLiteral("spxh"), s(u"规格型号"), 110), C::text(QStringLiteral("spdj"), s(u"物品等级")),
                    C::text(QStringLiteral("spdw"), s(u"单位"), 50), C::text(QStringLiteral("spcj"), s(u"生产厂家"), 140),
                    C::text(QStringLiteral("spcd"), s(u"产地")), C::text(QStringLiteral("bxq"), s(u"保修期")).hidden(),
                    C::text(QStringLiteral("syjx"), s(u"适用机型")).hidden(), amount("jjbl", u"加价比例").hidden(),
                    amount("kcxx", u"库存下限"), amount("kcsx", u"库存上限"), amount("zxjj", u"最新进价"),
                    amount("pfj", u"最新批发价"), amount("pfxx", u"最低批发价"), amount("pfsx", u"最高批发价"),
                    amount("lsj", u"最新零售价"), amount("lsxx", u"最低零售价"), amount("lssx", u"最高零售价"),
                    C::check(QStringLiteral("stop"), s(u"是否停用")), C::text(QStringLiteral("memo"), s(u"备注"), 160)},
        .inUse = {{QStringLiteral("tRKDetail"), QStringLiteral("spid"), s(u"物品:〖(%1)%2〗在〖进销存明细表〗中已被使用,不能删除!")},
                  {QStringLiteral("tStoreBalance"), QStringLiteral("spid"), s(u"物品:〖(%1)%2〗在〖库存表〗中已被使用,不能删除!")}},
    };
    return d;
}

const EditDefinition& productEdit() {
    // Unlike the list, the edit page reads every column with A.*. Brand, grade, unit and category
    // are picked from the dictionary by kind and stored as names. The hidden fields still belong
    // to the page, so values read for them stay with the row.
    static const EditDefinition d{
        .table = QStringLiteral("tProduct"),
        .select = QStringLiteral("A.*, B.name AS TypeName"),
        .joins = {{QStringLiteral("tProductClass"), QStringLiteral("B"), QStringLiteral("A.typeid=B.AutoID")}},
        .pageCaption = s(u"商品信息"),
        .fields = {{.column = QStringLiteral("code"), .label = s(u"物品编码："), .required = s(u"对不起,物品编码不能为空!"), .readOnlyOnEdit = true},
                   {.column = QStringLiteral("name"), .label = s(u"物品名称："), .required = s(u"对不起,物品名称不能为空!")},
                   {.column = QStringLiteral("py"), .label = s(u"助 记 码：")},
                   {.column = QStringLiteral("typeid"), .label = s(u"物品分类："), .kind = K::Lookup, .required = s(u"对不起,物品分类不能为空!"),
                    .catalogue = QStringLiteral("fm_ProductClass"), .nameColumn = QStringLiteral("TypeName")},
                   {.column = QStringLiteral("sptm"), .label = s(u"条 形 码：")},
                   dictionaryName("sppp", u"物品品牌：", TDictKind::Brand),
                   {.column = QStringLiteral("spxh"), .label = s(u"规格型号：")},
                   dictionaryName("spdj", u"物品等级：", TDictKind::Grade),
                   dictionaryName("spdw", u"计量单位：", TDictKind::Unit),
                   {.column = QStringLiteral("spcj"), .label = s(u"生产厂家：")},
                   {.column = QStringLiteral("spcd"), .label = s(u"产    地：")},
                   {.column = QStringLiteral("stop"), .label = s(u"是否停用："), .kind = K::Check},
                   amountField("kcxx", u"库存下限："),
                   amountField("kcsx", u"库存上限："),
                   amountField("zxjj", u"最新进价："),
                   amountField("pfj", u"最新批发价"),
                   amountField("pfxx", u"最低批发价"),
                   amountField("pfsx", u"最高批发价"),
                   amountField("lsj", u"最新零售价"),
                   amountField("lsxx", u"最低零售价"),
                   amountField("lssx", u"最高零售价"),
                   {.column = QStringLiteral("prop"), .label = s(u"物品属性："), .kind = K::Choice,
                    .items = {QString(), s(u"配件"), s(u"商品"), s(u"其它")}, .hidden = true},
                   dictionaryName("spdl", u"物品大类：", TDictKind::GoodsCategory, true),
                   {.column = QStringLiteral("bxq"), .label = s(u"保修期："), .hidden = true},
                   amountField("jjbl", u"加价比例：", true),
                   {.column = QStringLiteral("syjx"), .label = s(u"适用机型："), .hidden = true},
                   {.column = QStringLiteral("memo"), .label = s(u"备注信息："), .kind = K::Memo}},
        .layoutColumns = 3,  // the three wholesale and the three retail prices side by side
        .defaults = {{QStringLiteral("stop"), 0}},
        .code = CodeRule::next(),
        .unique = {QStringLiteral("code"), s(u"对不起,该物品编码已存在!"), s(u"对不起,该物品编码和已有编码重复!")},
    };
    return d;
}

// ---------------------------------------------------------------- partners

QStringList partnerTypes() { return {s(u"供应商"), s(u"经销商"), s(u"卖场"), s(u"客户"), s(u"我部下属部门")}; }
// Suppliers are the first partner type and customers the other four, so the two lists together
// hold every entry of partnerTypes once.
QStringList supplierTypes() { return {s(u"供应商")}; }
QStringList customerTypes() { return {s(u"经销商"), s(u"卖场"), s(u"客户"), s(u"我部下属部门")}; }

const ListDefinition& unitsList() {
    // Partners are filtered by the Prop column and by their class through typeid. The jcje column
    // shows the balance and sums it in the footer with two places. A partner cannot be deleted
    // while a stock document or a payment document refers to it through UnitID.
    static const ListDefinition d{
        .title = s(u"往来单位信息"),
        .rightsPrefix = QStringLiteral("0208"),
        .reportKey = QStringLiteral("fm_Units"),
        .table = QStringLiteral("tUnit"),
        .select = QStringLiteral("A.*, B.name AS TypeName"),
        .joins = {{QStringLiteral("tUnitClass"), QStringLiteral("B"), QStringLiteral("A.typeid=B.AutoID")}},
        .typeColumn = QStringLiteral("Prop"),
        .classTree = {QStringLiteral("tUnitClass"), QStringLiteral("typeid"), s(u"往来单位分类"), s(u"往来单位分类"), QStringLiteral("trv_Class")},
        .columns = {C::tick(QStringLiteral("SMS"), s(u"短信")).label(s(u"合计：")),
                    C::text(QStringLiteral("code"), s(u"单位编码")).count(QStringLiteral("0")),
                    C::text(QStringLiteral("name"), s(u"单位名称"), 180), C::text(QStringLiteral("py"), s(u"助记码")),
                    C::text(QStringLiteral("TypeName"), s(u"所属分类")), C::text(QStringLiteral("Prop"), s(u"单位属性")),
                    C::text(QStringLiteral("address"), s(u"单位地址"), 180), C::text(QStringLiteral("contact"), s(u"联系人")),
                    C::text(QStringLiteral("phone"), s(u"电话"), 110), C::text(QStringLiteral("mobile"), s(u"手机号码"), 110),
                    C::text(QStringLiteral("fax"), s(u"传真"), 110), C::text(QStringLiteral("post"), s(u"邮编"), 70),
                    C::text(QStringLiteral("kfh"), s(u"开户银行"), 140), C::text(QStringLiteral("zh"), s(u"银行帐号"), 150),
                    C::number(QStringLiteral("jcje"), s(u"结存款")).sum(QStringLiteral("0.00")),
                    C::check(QStringLiteral("stop"), s(u"是否停用")), C::text(QStringLiteral("memo"), s(u"备注"), 160)},
        .inUse = {{QStringLiteral("tRKMaster"), QStringLiteral("UnitID"), s(u"单位:〖(%1)%2〗在〖进销存主表〗中已被使用,不能删除!")},
                  {QStringLiteral("tSFKMaster"), QStringLiteral("UnitID"), s(u"单位:〖(%1)%2〗在〖收付款主表〗中已被使用,不能删除!")}},
    };
    return d;
}

const EditDefinition& unitsEdit() {
    // This list is built on every call, but the static below is initialised only once, so only the
    // list from the first call goes into the definition; the empty first item gives six choices,
    // the first one blank.
    QStringList types = partnerTypes();
    types.prepend(QString());
    // jcje is read with the row but never written here: only changed columns are saved.
    static const EditDefinition d{
        .table = QStringLiteral("tUnit"),
        .select = QStringLiteral("A.*, B.name AS TypeName"),
        .joins = {{QStringLiteral("tUnitClass"), QStringLiteral("B"), QStringLiteral("A.typeid=B.AutoID")}},
        .pageCaption = s(u"往来单位信息"),
        .fields = {{.column = QStringLiteral("code"), .label = s(u"单位编码："), .required = s(u"对不起,单位编码不能为空!"), .readOnlyOnEdit = true},
                   {.column = QStringLiteral("name"), .label = s(u"单位名称："), .required = s(u"对不起,单位名称不能为空!")},
                   {.column = QStringLiteral("py"), .label = s(u"助 记 码：")},
                   {.column = QStringLiteral("typeid"), .label = s(u"所属分类："), .kind = K::Lookup, .required = s(u"对不起,所属分类不能为空!"),
                    .catalogue = QStringLiteral("fm_UnitClass"), .nameColumn = QStringLiteral("TypeName")},
                   {.column = QStringLiteral("Prop"), .label = s(u"单位属性："), .kind = K::Choice, .required = s(u"对不起,单位属性不能为空!"),
                    .items = types},
                   {.column = QStringLiteral("address"), .label = s(u"单位地址：")},
                   {.column = QStringLiteral("contact"), .label = s(u"联 系 人：")},
                   {.column = QStringLiteral("phone"), .label = s(u"联系电话：")},
                   {.column = QStringLiteral("fax"), .label = s(u"传真号码：")},
                   {.column = QStringLiteral("post"), .label = s(u"邮政编码：")},
                   {.column = QStringLiteral("kfh"), .label = s(u"开户银行：")},
                   {.column = QStringLiteral("zh"), .label = s(u"银行帐号：")},
                   {.column = QStringLiteral("mobile"), .label = s(u"手机号码："), .hidden = true},
                   {.column = QStringLiteral("stop"), .label = s(u"是否停用："), .kind = K::Check},
                   {.column = QStringLiteral("memo"), .label = s(u"备注信息："), .kind = K::Memo}},
        .layoutColumns = 2,
        .defaults = {{QStringLiteral("stop"), 0}},
        .code = CodeRule::next(),
        .unique = {QStringLiteral("code"), s(u"对不起,该单位编码已存在!"), s(u"对不起,该单位编码和已有编码重复!")},
    };
    // Returns the one definition built on the first call.
    return d;
}

// ---------------------------------------------------------------- SMS marks

SmsMarkSettings employeeSms() {
    // The rights prefix is the same as employeeList's, so SMS marking is governed by the employee
    // list's rights.
    return {QStringLiteral("0203"), s(u"请选择职员信息中要发送的\"短信\"列"), QStringLiteral("Tfm_EmpSMS")};
}

SmsMarkSettings unitsSms() {
    // Uses unitsList's rights prefix, pairing partner SMS marking with the partner list's rights.
    return {QStringLiteral("0208"), s(u"请选择往来单位信息中要发送的\"短信\"列"), QStringLiteral("Tfm_UnitSMS")};
}

}  // namespace lnjxc
