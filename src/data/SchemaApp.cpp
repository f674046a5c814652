// Schema steps of the shell and the master data: system parameters, operators
// and rights, company details, report templates, the catalogues, the dictionary
// and the SMS outbox, with the rows a new database starts with.

#include "data/Cipher.h"
#include "data/Database.h"
#include "data/Rights.h"
#include "data/Schema.h"

#include <QHash>
#include <optional>

namespace lnjxc {

namespace {

void ddl(Tfm_DM& dm, const QString& source) { dm.exec(dm.dialect().ddl(source)); }

// ---------------------------------------------------------------- 01-001
// System parameters, operators, granted rights, the rights catalogue and the
// company details.

struct SysSetSeed {
    int id;
    const char* code;
    const char16_t* name;
    const char* value;
};

// Rows 1-14 switch automatic approval after saving per document kind (1 = on),
// 15 is the length in months of the period a query opens with, 16-18 are the
// technicians' commission rates by grade.
constexpr SysSetSeed kSysSet[] = {
    {1, "AutoApprove01", u"采购进货单保存后自动审核", "0"},
    {2, "AutoApprove02", u"采购退货单保存后自动审核", "0"},
    {3, "AutoApprove03", u"零售出库单保存后自动审核", "0"},
    {4, "AutoApprove04", u"零售退货单保存后自动审核", "0"},
    {5, "AutoApprove05", u"批发出库单保存后自动审核", "0"},
    {6, "AutoApprove06", u"批发退货单保存后自动审核", "0"},
    {7, "AutoApprove07", u"维修领用单保存后自动审核", "0"},
    {8, "AutoApprove08", u"领用转耗用单保存后自动审核", "0"},
    {9, "AutoApprove09", u"领用退回单保存后自动审核", "0"},
    {10, "AutoApprove10", u"其他入库单保存后自动审核", "0"},
    {11, "AutoApprove11", u"其他出库单保存后自动审核", "0"},
    {12, "AutoApprove12", u"库存调拨单保存后自动审核", "0"},
    {13, "AutoApprove13", u"库存盘点单保存后自动审核", "0"},
    {14, "AutoApprove14", u"库存调价单保存后自动审核", "0"},
    {15, "DefaultQueryMonths", u"查询窗口默认查询期间(月数)", "1"},
    {16, "GradeRateA", u"A级维修工提成系数", "1"},
    {17, "GradeRateB", u"B级维修工提成系数", "1"},
    {18, "GradeRateC", u"C级维修工提成系数", "1"},
};

void createShellTables(Tfm_DM& dm) {
    // The parameter's number is its fixed key, never generated.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tSysSet ("
                "AutoID INTEGER NOT NULL PRIMARY KEY, "
                "Code {TEXT:30}, "
                "Name {TEXT:300}, "
                "SetValue {TEXT:100})"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tSysSet_Code ON tSysSet (Code)"));

    ddl(dm, QStringLiteral(
                "CREATE TABLE tUser ("
                "AutoID {ID}, "
                "OptCode {TEXT:30} NOT NULL, "
                "OptName {TEXT:100}, "
                "OptPY {TEXT:100}, "
                "OptPWD {TEXT:100}, "
                "bAdmin {BIT} DEFAULT 0, "
                "Stop {BIT} DEFAULT 0)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tUser_OptCode ON tUser (OptCode)"));

    // Granted rights: one row per operator code and right code; FLAG 2 marks an
    // operator's right, STATEINDEX the node's check state (2 checked, 3 partly).
    ddl(dm, QStringLiteral(
                "CREATE TABLE TRUAUTH ("
                "AutoID {ID}, "
                "PID {TEXT:30} NOT NULL, "
                "AUTHCODE {TEXT:30} NOT NULL, "
                "STATEINDEX INTEGER, "
                "FLAG SMALLINT)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_TRUAUTH_PID ON TRUAUTH (PID, FLAG, AUTHCODE)"));

    // Every right code the program checks, as a tree: PCODE "00" for a module,
    // PATH the caption path of the parent node.
    ddl(dm, QStringLiteral(
                "CREATE TABLE TAUTHLIST ("
                "AutoID {ID}, "
                "CODE {TEXT:30} NOT NULL, "
                "PCODE {TEXT:30}, "
                "NAME {TEXT:100}, "
                "PATH {TEXT:500})"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_TAUTHLIST_CODE ON TAUTHLIST (CODE)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_TAUTHLIST_PCODE ON TAUTHLIST (PCODE)"));

    ddl(dm, QStringLiteral(
                "CREATE TABLE tCompany ("
                "AutoID {ID}, "
                "Name {TEXT:100}, "
                "jcname {TEXT:100}, "
                "address {TEXT:100}, "
                "contact {TEXT:50}, "
                "Phone {TEXT:50}, "
                "fax {TEXT:50}, "
                "post {TEXT:50}, "
                "kfh {TEXT:100}, "
                "zh {TEXT:50})"));
}

void seedShellRows(Tfm_DM& dm) {
    PreparedStatement sysSet =
        dm.prepare(QStringLiteral("INSERT INTO tSysSet (AutoID, Code, Name, SetValue) VALUES (?, ?, ?, ?)"));
    for (const SysSetSeed& s : kSysSet)
        sysSet.exec({s.id, QString::fromLatin1(s.code), QString::fromUtf16(s.name), QString::fromLatin1(s.value)});

    // The built-in administrator; its password is the one the login box proposes.
    dm.exec(QStringLiteral("INSERT INTO tUser (OptCode, OptName, OptPY, OptPWD, bAdmin, Stop) VALUES (?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("ADMIN"), QStringLiteral("系统管理员"), QStringLiteral("XTGLY"),
             EncodePassword(QStringLiteral("516273")), 1, 0});

    // One company row for the operator to fill in.
    const QString empty = QStringLiteral("");
    dm.exec(QStringLiteral("INSERT INTO tCompany (Name, jcname, address, contact, Phone, fax, post, kfh, zh) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("本单位"), empty, empty, empty, empty, empty, empty, empty, empty});
}

// ---------------------------------------------------------------- 01-002
// The rights catalogue: see syncRightsCatalog below, which also runs on every
// connection.

// ---------------------------------------------------------------- 01-003
// The catalogues: three trees (departments, goods classes, partner classes),
// employees, goods, trading partners and the dictionary.

void createTree(Tfm_DM& dm, const QString& table, const QString& extraColumns) {
    // id: the parent's id followed by three digits; pid: the parent's AutoID, 0 at the top.
    ddl(dm, QStringLiteral("CREATE TABLE %1 ("
                           "AutoID {ID}, "
                           "id {TEXT:30}, "
                           "code {TEXT:30}, "
                           "name {TEXT:100}, "
                           "py {TEXT:100}, "
                           "pid {BIGINT} DEFAULT 0, "
                           "%2"
                           "stop {BIT} DEFAULT 0, "
                           "memo {TEXT:300})")
                .arg(table, extraColumns));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_%1_id ON %1 (id)").arg(table));
    ddl(dm, QStringLiteral("CREATE INDEX ix_%1_code ON %1 (code)").arg(table));
    ddl(dm, QStringLiteral("CREATE INDEX ix_%1_pid ON %1 (pid)").arg(table));
}

void createCatalogueTables(Tfm_DM& dm) {
    createTree(dm, QStringLiteral("tDepartment"), QStringLiteral("phone {TEXT:100}, fzr {TEXT:100}, "));
    createTree(dm, QStringLiteral("tProductClass"), QString());
    createTree(dm, QStringLiteral("tUnitClass"), QString());

    // SMS is a mark used inside the list window only; it is never written.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tEmployee ("
                "AutoID {ID}, "
                "code {TEXT:30} NOT NULL, "
                "name {TEXT:100}, "
                "py {TEXT:100}, "
                "sex {TEXT:4}, "
                "birthday {DATETIME}, "
                "deptid {BIGINT}, "
                "duty {TEXT:50}, "
                "cardno {TEXT:50}, "
                "address {TEXT:100}, "
                "phone {TEXT:50}, "
                "mobile {TEXT:50}, "
                "stop {BIT} DEFAULT 0, "
                "memo {TEXT:300}, "
                "wxdj {TEXT:10}, "
                "SMS {BIT} DEFAULT 0)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tEmployee_code ON tEmployee (code)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tEmployee_deptid ON tEmployee (deptid)"));

    // Prices, limits and the mark-up ratio carry four decimal places; spdl,
    // sppp, spdj and spdw hold the name of a dictionary entry.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tProduct ("
                "AutoID {ID}, "
                "code {TEXT:30} NOT NULL, "
                "name {TEXT:100}, "
                "py {TEXT:100}, "
                "sptm {TEXT:50}, "
                "typeid {BIGINT}, "
                "prop {TEXT:10}, "
                "spdl {TEXT:50}, "
                "sppp {TEXT:50}, "
                "spxh {TEXT:50}, "
                "spdj {TEXT:50}, "
                "spdw {TEXT:10}, "
                "spcd {TEXT:100}, "
                "spcj {TEXT:100}, "
                "bxq {TEXT:50}, "
                "kcxx {NUM:18,4}, "
                "kcsx {NUM:18,4}, "
                "zxjj {NUM:18,4}, "
                "pfj {NUM:18,4}, "
                "pfxx {NUM:18,4}, "
                "pfsx {NUM:18,4}, "
                "lsj {NUM:18,4}, "
                "lsxx {NUM:18,4}, "
                "lssx {NUM:18,4}, "
                "jjbl {NUM:18,4}, "
                "syjx {TEXT:100}, "
                "stop {BIT} DEFAULT 0, "
                "memo {TEXT:300}, "
                "pic {BLOB})"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tProduct_code ON tProduct (code)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tProduct_typeid ON tProduct (typeid)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tProduct_sptm ON tProduct (sptm)"));

    // jcje, the partner's running balance, is written only by receipts and
    // payments; a new partner starts without one.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tUnit ("
                "AutoID {ID}, "
                "code {TEXT:30} NOT NULL, "
                "name {TEXT:100}, "
                "py {TEXT:100}, "
                "Prop {TEXT:50}, "
                "typeid {BIGINT}, "
                "address {TEXT:100}, "
                "contact {TEXT:50}, "
                "phone {TEXT:50}, "
                "fax {TEXT:50}, "
                "post {TEXT:50}, "
                "kfh {TEXT:100}, "
                "zh {TEXT:50}, "
                "mobile {TEXT:50}, "
                "stop {BIT} DEFAULT 0, "
                "memo {TEXT:300}, "
                "jcje {NUM:18,2}, "
                "SMS {BIT} DEFAULT 0)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tUnit_code ON tUnit (code)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tUnit_typeid ON tUnit (typeid)"));

    // The dictionary: ccode is the kind; stop 0 active, 1 stopped, 2 built in.
    // Codes are proposed per kind and not unique.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tBase ("
                "AutoID {ID}, "
                "code {TEXT:30}, "
                "name {TEXT:100}, "
                "py {TEXT:100}, "
                "stop {BIT} DEFAULT 0, "
                "memo {TEXT:300}, "
                "ccode INTEGER, "
                "spdl {TEXT:100}, "
                "sfbz {NUM:18,2}, "
                "sfzx {TEXT:10})"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tBase_ccode ON tBase (ccode, code)"));
}

// Dictionary rows of a new database. Entries of the kinds that the dictionary
// list offers are ordinary starting entries the operator may change or delete;
// entries of the kinds reached only through pickers are built in (stop 2). The
// repair items carry the charge kind, which no form edits.
struct DictSeed {
    int kind;
    const char* code;
    const char16_t* name;
    const char* py;
    int stop;
    const char16_t* chargeKind;  // kind 20 only
};

constexpr int kOrdinary = 0;
constexpr int kBuiltIn = 2;

constexpr DictSeed kDictionary[] = {
    // 1 stores
    {1, "001", u"总仓库", "ZCK", kOrdinary, nullptr},
    // 5 units of measure
    {5, "001", u"个", "G", kOrdinary, nullptr},
    {5, "002", u"台", "T", kOrdinary, nullptr},
    {5, "003", u"件", "J", kOrdinary, nullptr},
    {5, "004", u"套", "T", kOrdinary, nullptr},
    {5, "005", u"只", "Z", kOrdinary, nullptr},
    {5, "006", u"箱", "X", kOrdinary, nullptr},
    // 6 item sources (other receipts)
    {6, "001", u"赠送", "ZS", kOrdinary, nullptr},
    {6, "002", u"其他", "QT", kOrdinary, nullptr},
    // 7 payment methods
    {7, "001", u"现金", "XJ", kOrdinary, nullptr},
    {7, "002", u"转账", "ZZ", kOrdinary, nullptr},
    {7, "003", u"支票", "ZP", kOrdinary, nullptr},
    // 8 item uses (other issues)
    {8, "001", u"内部领用", "NBLY", kOrdinary, nullptr},
    {8, "002", u"报损", "BS", kOrdinary, nullptr},
    {8, "003", u"赠送", "ZS", kOrdinary, nullptr},
    // 9 income items
    {9, "001", u"其他收入", "QTSR", kOrdinary, nullptr},
    // 10 expense items
    {10, "001", u"办公费", "BGF", kOrdinary, nullptr},
    {10, "002", u"运输费", "YSF", kOrdinary, nullptr},
    {10, "003", u"水电费", "SDF", kOrdinary, nullptr},
    {10, "004", u"其他支出", "QTZC", kOrdinary, nullptr},
    // 11 service types
    {11, "001", u"上门维修", "SMWX", kBuiltIn, nullptr},
    {11, "002", u"送修", "SX", kBuiltIn, nullptr},
    {11, "003", u"安装", "AZ", kBuiltIn, nullptr},
    // 13 information sources
    {13, "001", u"电话", "DH", kBuiltIn, nullptr},
    {13, "002", u"来店", "LD", kBuiltIn, nullptr},
    {13, "003", u"网络", "WL", kBuiltIn, nullptr},
    // 14 service natures
    {14, "001", u"保内", "BN", kBuiltIn, nullptr},
    {14, "002", u"保外", "BW", kBuiltIn, nullptr},
    // 15 service modes
    {15, "001", u"上门", "SM", kBuiltIn, nullptr},
    {15, "002", u"到店", "DD", kBuiltIn, nullptr},
    // 16 customer types
    {16, "001", u"个人", "GR", kBuiltIn, nullptr},
    {16, "002", u"单位", "DW", kBuiltIn, nullptr},
    // 19 overdue reasons
    {19, "001", u"等待配件", "DDPJ", kBuiltIn, nullptr},
    {19, "002", u"用户原因", "YHYY", kBuiltIn, nullptr},
    // 20 repair items, one per charge kind
    {20, "001", u"维修费", "WXF", kBuiltIn, u"维修费"},
    {20, "002", u"材料费", "CLF", kBuiltIn, u"材料费"},
    {20, "003", u"其它收费", "QTSF", kBuiltIn, u"其它收费"},
    // 21 follow-up items
    {21, "001", u"服务态度", "FWTD", kBuiltIn, nullptr},
    {21, "002", u"维修质量", "WXZL", kBuiltIn, nullptr},
    {21, "003", u"收费情况", "SFQK", kBuiltIn, nullptr},
};

// The kind of the one row that holds the SMS gateway account.
constexpr int kSmsAccountKind = 9999;

void seedDictionary(Tfm_DM& dm) {
    PreparedStatement add = dm.prepare(
        QStringLiteral("INSERT INTO tBase (code, name, py, stop, memo, ccode, spdl, sfbz, sfzx) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString empty = QStringLiteral("");
    for (const DictSeed& s : kDictionary) {
        const bool repairItem = s.chargeKind != nullptr;
        add.exec({QString::fromLatin1(s.code), QString::fromUtf16(s.name), QString::fromLatin1(s.py), s.stop, empty,
                  s.kind, empty, repairItem ? Decimal(0).toVariant() : QVariant(),
                  repairItem ? QVariant(QString::fromUtf16(s.chargeKind)) : QVariant()});
    }
    // The SMS account row, empty until the company dialog saves an account.
    dm.exec(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, ?, ?, ?)"),
            {empty, empty, empty, 0, kSmsAccountKind});
}

// ---------------------------------------------------------------- 01-004
// Report templates: one row per template, the template file in REPORT.

void createReportTable(Tfm_DM& dm) {
    ddl(dm, QStringLiteral(
                "CREATE TABLE tReport ("
                "AutoID {ID}, "
                "FrmName {TEXT:100}, "
                "code {TEXT:30} NOT NULL, "
                "name {TEXT:100}, "
                "ver {TEXT:30}, "
                "upname {TEXT:100}, "
                "dtdate {DATETIME}, "
                "cmemo {TEXT:300}, "
                "flag {BIT} DEFAULT 0, "
                "isDef {BIT} DEFAULT 0, "
                "REPORT {BLOB})"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tReport_code ON tReport (code)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tReport_FrmName ON tReport (FrmName)"));
}

// ---------------------------------------------------------------- 01-005
// The SMS outbox. The program inserts pending rows (SENDFLAG 0, SENDCOUNT 0)
// and resets rows to pending; an outside sender sends them and records the
// outcome (SENDFLAG 1 sent, 2 failed; SENDCOUNT, SENDDATE, MEMO).

void createSmsTable(Tfm_DM& dm) {
    ddl(dm, QStringLiteral(
                "CREATE TABLE TSMSTASK ("
                "AutoID {ID}, "
                "PHONE {TEXT:100}, "
                "MSG {TEXT:5000}, "
                "DTDATE {DATETIME}, "
                "OPTNAME {TEXT:100}, "
                "SENDFLAG SMALLINT DEFAULT 0, "
                "SENDCOUNT SMALLINT DEFAULT 0, "
                "SENDDATE {DATETIME}, "
                "MEMO {TEXT:500})"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_TSMSTASK_DTDATE ON TSMSTASK (DTDATE)"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_TSMSTASK_SENDFLAG ON TSMSTASK (SENDFLAG)"));
}

}  // namespace

// Adds the codes the program checks and the table lacks and brings the parent,
// caption and path of the others up to date; rows already right are not
// written. Run on every connection, so codes added by a later version of the
// program reach databases made by an earlier one. Codes no longer checked stay:
// operators' granted rows may still name them. Two workstations starting at
// once may add the same code: the second insert is skipped.
void syncRightsCatalog(Tfm_DM& dm) {
    struct Stored {
        QString pcode, name, path;
    };
    QHash<QString, Stored> present;
    for (const Row& r : dm.rows(QStringLiteral("SELECT CODE, PCODE, NAME, PATH FROM TAUTHLIST")))
        present.insert(r.text(QStringLiteral("CODE")),
                       {r.text(QStringLiteral("PCODE")), r.text(QStringLiteral("NAME")), r.text(QStringLiteral("PATH"))});
    std::optional<PreparedStatement> add, update;
    for (const RightEntry& e : rightsCatalog()) {
        const QString path = rightPath(e.code);
        const auto it = present.constFind(e.code);
        if (it == present.constEnd()) {
            if (!add)
                add.emplace(dm.prepare(QStringLiteral("INSERT INTO TAUTHLIST (CODE, PCODE, NAME, PATH) VALUES (?, ?, ?, ?) "
                                                      "ON CONFLICT (CODE) DO NOTHING")));
            add->exec({e.code, e.pcode, e.name, path});
        } else if (it->pcode != e.pcode || it->name != e.name || it->path != path) {
            if (!update)
                update.emplace(dm.prepare(QStringLiteral("UPDATE TAUTHLIST SET PCODE = ?, NAME = ?, PATH = ? WHERE CODE = ?")));
            update->exec({e.pcode, e.name, path, e.code});
        }
    }
}

void appendAppMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("01-001"), QStringLiteral("system parameters, operators, rights, company"),
                   [](Tfm_DM& dm) {
                       createShellTables(dm);
                       seedShellRows(dm);
                   }});
    out.push_back({QStringLiteral("01-002"), QStringLiteral("rights catalogue"), &syncRightsCatalog});
    out.push_back({QStringLiteral("01-003"), QStringLiteral("catalogues and dictionary"),
                   [](Tfm_DM& dm) {
                       createCatalogueTables(dm);
                       seedDictionary(dm);
                   }});
    out.push_back({QStringLiteral("01-004"), QStringLiteral("report templates"), &createReportTable});
    out.push_back({QStringLiteral("01-005"), QStringLiteral("SMS outbox"), &createSmsTable});
}

}  // namespace lnjxc
