/*
 * Seeds a small, fixed catalogue data set for database tests and logs in an operator who may work
 * on it. Each insert helper in Business writes one row through Tfm_DM and files the new key in the
 * id map, so later rows and the tests can refer to parents, classes and used rows by code. build
 * lays the rows down in dependency order inside one transaction. It ends with the documents,
 * balances, receipt, operator and service staff that keep particular rows in use.
 * CatalogueTest::SetUp runs the base database setup, registers the master-data forms, logs in and
 * then builds, so each test starts on the same rows and reads keys through id().
 */
#pragma once
// A small business for the catalogue suites: departments, employees, goods
// classes and goods, partner classes and partners, stores, and the documents,
// balances, receipts, operators and service staff that keep some of them in use.
#include "TestDb.h"

#include "frameworks/Notifier.h"
#include "data/Rights.h"
#include "data/Session.h"
#include "masterdata/MasterdataForms.h"

#include <QMap>

namespace lnjxc::test {

struct Business {
    // Tree nodes are keyed "D", "G" or "C" plus their node id (e.g. "D001001"); employees, goods
    // and partners by their plain code ("E001"); dictionary entries as "K<kind>-<code>"
    // ("K1-002"). A later insert under the same key overwrites the earlier one.
    QMap<QString, qint64> id;  // by code (departments and classes by their tree id, prefixed "D", "G", "C")

    // Inserts one tree node whose id and code are both nodeId; callers give a child its parent's
    // code plus three digits ("001001" under "001"). pid is the parent's key from an earlier call,
    // 0 for a top node, and py is left empty.
    qint64 tree(Tfm_DM& dm, const char* table, const char* prefix, const char* nodeId, const char16_t* name, qint64 pid,
                int stop = 0) {
        const QString n = QString::fromUtf16(name);
        const qint64 k = dm.insert(QStringLiteral("INSERT INTO %1 (id, code, name, py, pid, stop) VALUES (?, ?, ?, ?, ?, ?)")
                                       .arg(QString::fromLatin1(table)),
                                   {QString::fromLatin1(nodeId), QString::fromLatin1(nodeId), n, QString(), pid, stop});
        id.insert(QString::fromLatin1(prefix) + QString::fromLatin1(nodeId), k);
        return k;
    }
    // stop is a QVariant so a caller can pass QVariant() and leave it NULL. The mobile uses
    // id.size() before this insert, zero-padded to four digits: E001, after five departments, gets
    // 13905710005, and each key filed since makes the next one differ.
    qint64 employee(Tfm_DM& dm, const char* code, const char16_t* name, const char* py, qint64 dept, const char16_t* duty,
                    const char* wxdj, QVariant stop = 0) {
        const qint64 k = dm.insert(
            QStringLiteral("INSERT INTO tEmployee (code, name, py, deptid, duty, wxdj, sex, mobile, stop) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(code), QString::fromUtf16(name), QString::fromLatin1(py), dept, QString::fromUtf16(duty),
             QString::fromLatin1(wxdj), QStringLiteral("男"), QStringLiteral("1390571%1").arg(id.size(), 4, 10, QLatin1Char('0')), stop});
        id.insert(QString::fromLatin1(code), k);
        return k;
    }
    // price fills both zxjj and lsj through Decimal::fromString, and kcxx is zero. Brand "TCL",
    // the model and unit "台" are the same for every item. prop defaults to 商品; P003 passes 配件.
    qint64 goods(Tfm_DM& dm, const char* code, const char16_t* name, const char* py, qint64 cls, const char* price, int stop = 0,
                 const char16_t* prop = u"商品") {
        const qint64 k = dm.insert(
            QStringLiteral("INSERT INTO tProduct (code, name, py, typeid, prop, sppp, spxh, spdw, zxjj, lsj, kcxx, stop) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(code), QString::fromUtf16(name), QString::fromLatin1(py), cls, QString::fromUtf16(prop),
             QStringLiteral("TCL"), QStringLiteral("L32F3301B"), QStringLiteral("台"),
             Decimal::fromString(QString::fromLatin1(price)).toVariant(),
             Decimal::fromString(QString::fromLatin1(price)).toVariant(), Decimal(0).toVariant(), stop});
        id.insert(QString::fromLatin1(code), k);
        return k;
    }
    // balance goes to jcje as a Decimal, so "-300" gives U002 a negative opening amount. The phone
    // ends in id.size() % 10 and the mobile in id.size() padded to four digits, so both vary with
    // how many keys were filed before.
    qint64 partner(Tfm_DM& dm, const char* code, const char16_t* name, const char* py, qint64 cls, const char16_t* prop,
                   const char* balance, int stop = 0) {
        const qint64 k = dm.insert(
            QStringLiteral("INSERT INTO tUnit (code, name, py, typeid, Prop, contact, phone, mobile, jcje, stop) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(code), QString::fromUtf16(name), QString::fromLatin1(py), cls, QString::fromUtf16(prop),
             QStringLiteral("王经理"), QStringLiteral("0571-8765432%1").arg(id.size() % 10),
             QStringLiteral("1385710%1").arg(id.size(), 4, 10, QLatin1Char('0')),
             Decimal::fromString(QString::fromLatin1(balance)).toVariant(), stop});
        id.insert(QString::fromLatin1(code), k);
        return k;
    }
    // kind is stored as ccode, and stop 2 marks a built-in entry (默认库 below). The key carries the
    // kind, so code 001 can be filed once per kind, as K1-001 for a store and K3-001 for a brand.
    qint64 entry(Tfm_DM& dm, int kind, const char* code, const char16_t* name, const char* py, int stop = 0) {
        const qint64 k = dm.insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode) VALUES (?, ?, ?, ?, ?)"),
                                   {QString::fromLatin1(code), QString::fromUtf16(name), QString::fromLatin1(py), stop, kind});
        id.insert(QStringLiteral("K%1-").arg(kind) + QString::fromLatin1(code), k);
        return k;
    }

    // The finance tables come with the finance schema; a database without
    // them gets a minimal receipts header so the partner check can be exercised.
    static void ensureReceipts(Tfm_DM& dm) {
        // An existing table, such as one from the finance schema, is left as it is.
        if (dm.tableExists(QStringLiteral("tSFKMaster"))) return;
        // {ID}, {TEXT:30} and {BIGINT} are placeholders resolved by dm.dialect().ddl for the
        // current engine, so one statement serves every engine.
        dm.exec(dm.dialect().ddl(QStringLiteral("CREATE TABLE tSFKMaster (AutoID {ID}, BillNo {TEXT:30} NOT NULL, UnitID {BIGINT})")));
    }

    void build(Tfm_DM& dm) {
        // The table is made sure of before the transaction opens, so the DDL is not part of it.
        ensureReceipts(dm);
        // Every insert below is committed together at the end of build.
        Transaction tx(dm);
        // Departments 001 > 001001 > 001001001 and 002 are active; 003 is stopped. Each key is
        // kept for the employees' deptid.
        const qint64 hq = tree(dm, "tDepartment", "D", "001", u"总部", 0);
        const qint64 repair = tree(dm, "tDepartment", "D", "001001", u"维修部", hq);
        const qint64 field = tree(dm, "tDepartment", "D", "001001001", u"上门服务组", repair);
        const qint64 sales = tree(dm, "tDepartment", "D", "002", u"销售部", 0);
        tree(dm, "tDepartment", "D", "003", u"已撤销部门", 0, 1);

        employee(dm, "E001", u"张三", "ZS", repair, u"维修工", "B");
        employee(dm, "E002", u"李四", "LS", field, u"维修工", "A");
        employee(dm, "E003", u"王五", "WW", sales, u"业务员", "", 1);
        employee(dm, "E004", u"赵六", "ZL", hq, u"", "C");
        employee(dm, "E009", u"孙七", "SQ", sales, u"业务员", "");
        // The list tests expect this NULL-stop employee hidden, like a stopped one.
        employee(dm, "E010", u"周八", "ZB", sales, u"业务员", "", QVariant());  // stop never set

        // Goods classes follow the same shape: 001 with child 001001, then 002 and a stopped 003.
        // P002 is filed directly under 001, so class 001 has both a sub-class and goods.
        const qint64 whole = tree(dm, "tProductClass", "G", "001", u"整机", 0);
        const qint64 tv = tree(dm, "tProductClass", "G", "001001", u"彩电", whole);
        const qint64 parts = tree(dm, "tProductClass", "G", "002", u"配件", 0);
        tree(dm, "tProductClass", "G", "003", u"停用分类", 0, 1);
        goods(dm, "P001", u"TCL彩电32寸", "TCLCD32C", tv, "1899.5");
        goods(dm, "P002", u"海尔冰箱", "HEBX", whole, "2999");
        goods(dm, "P003", u"遥控器", "YKQ", parts, "35.125", 0, u"配件");
        goods(dm, "P004", u"旧款彩电", "JKCD", tv, "0", 1);

        const qint64 suppliers = tree(dm, "tUnitClass", "C", "001", u"供应商", 0);
        const qint64 customers = tree(dm, "tUnitClass", "C", "002", u"客户", 0);
        const qint64 retail = tree(dm, "tUnitClass", "C", "002001", u"零售客户", customers);
        partner(dm, "U001", u"杭州家电批发公司", "HZJDPFGS", suppliers, u"供应商", "1200.50");
        partner(dm, "U002", u"银泰商场", "YTSC", customers, u"卖场", "-300");
        partner(dm, "U003", u"陈先生", "CXS", retail, u"客户", "0");
        // The prop is a single blank; the picker tests let U004 through both the supplier and the
        // customer filters.
        partner(dm, "U004", u"未分类单位", "WFLDW", customers, u" ", "0");
        partner(dm, "U005", u"停业单位", "TYDW", customers, u"客户", "0", 1);

        // Stores: 总仓库 (001, seeded) is on a document, 二号库 receives a transfer, 三号库 holds stock.
        id.insert(QStringLiteral("K1-001"),
                  dm.scalar(QStringLiteral("SELECT AutoID FROM tBase WHERE ccode=1 AND code='001'")).toLongLong());
        // Store 001 comes with the schema, so its key was read from tBase above rather than
        // inserted, and filed under K1-001 like the others.
        entry(dm, 1, "002", u"二号库", "EHK");
        entry(dm, 1, "003", u"三号库", "SHK");
        entry(dm, 1, "004", u"四号库", "SHK");
        // stop 2 makes 000 a built-in entry, while stop 1 only stops 009.
        entry(dm, 1, "000", u"默认库", "MRK", 2);
        entry(dm, 1, "009", u"停用库", "TYK", 1);
        // Kind 3 entries reuse codes 001 and 002, which the stores also have.
        entry(dm, 3, "001", u"海尔", "HE");
        entry(dm, 3, "002", u"TCL", "TCL");

        // What keeps rows in use.
        dm.exec(QStringLiteral("INSERT INTO tUser (OptCode, OptName, bAdmin, Stop) VALUES ('E001', '张三', 0, 0)"));
        dm.exec(QStringLiteral("INSERT INTO tService (BillNo) VALUES ('WX20240301-0001')"));
        // E002 is kept in use only as service staff, through tService_TC.EmpID.
        dm.exec(QStringLiteral("INSERT INTO tService_TC (BillNo, EmpID) VALUES ('WX20240301-0001', ?)"), {id[QStringLiteral("E002")]});
        // Store 001 and U001 are on a BillType 1 document, which has a detail line for P001. The
        // BillType 12 document names store 002 only through StoreID2.
        dm.exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, StoreID, UnitID) VALUES ('CG20240301-0001', 1, ?, ?)"),
                {id[QStringLiteral("K1-001")], id[QStringLiteral("U001")]});
        dm.exec(QStringLiteral("INSERT INTO tRKMaster (BillNo, BillType, StoreID, StoreID2) VALUES ('DB20240301-0001', 12, ?, ?)"),
                {id[QStringLiteral("K1-001")], id[QStringLiteral("K1-002")]});
        dm.exec(QStringLiteral("INSERT INTO tRKDetail (BillNo, spid) VALUES ('CG20240301-0001', ?)"), {id[QStringLiteral("P001")]});
        // This balance on store 003 is the only thing keeping P002 in use.
        dm.exec(QStringLiteral("INSERT INTO tStoreBalance (StoreID, SPID, Status) VALUES (?, ?, '正常')"),
                {id[QStringLiteral("K1-003")], id[QStringLiteral("P002")]});
        // U002 appears only on this receipt and never on a stock document.
        dm.exec(QStringLiteral("INSERT INTO tSFKMaster (BillNo, UnitID) VALUES ('SK20240301-0001', ?)"), {id[QStringLiteral("U002")]});
        // The id[] lookups above use QMap::operator[], which would insert 0 for a missing key;
        // every key they use was filed earlier in build.
        tx.commit();
    }
};

// An operator who holds the catalogue rights (and the SMS rights when asked).
inline void loginCatalogueOperator(Tfm_DM& dm, bool withSms = true) {
    // Clears whatever session an earlier test left before the new one is assigned.
    Session::resetForTests();
    Session s;
    s.OperatorCode = QStringLiteral("T01");
    s.OperatorName = QStringLiteral("测试员");
    s.CompanyName = QStringLiteral("蓝岭电器维修中心");
    // Grade rates A, B and C are fixed at 3, 2.5 and 2 for the tests.
    s.GradeRateA = Decimal(3);
    s.GradeRateB = Decimal::fromString(QStringLiteral("2.5"));
    s.GradeRateC = Decimal(2);
    Session::assign(s);
    // Deleting the operator's rights first keeps a second login from adding the same TRUAUTH rows
    // twice.
    dm.exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=?"), {s.OperatorCode});
    // Seven prefixes times six operations give 42 grants; withSms adds roApprove for 49. Each row
    // stores rightCode(prefix, op) with STATEINDEX and FLAG both 2.
    for (const char* prefix : {"0202", "0203", "0204", "0205", "0206", "0207", "0208"}) {
        QList<TRightOp> ops{TRightOp::roAdd, TRightOp::roEdit, TRightOp::roDelete, TRightOp::roView, TRightOp::roPrint, TRightOp::roDesign};
        if (withSms) ops << TRightOp::roApprove;
        for (TRightOp op : ops)
            dm.exec(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, 2, 2)"),
                    {s.OperatorCode, rightCode(QString::fromLatin1(prefix), op)});
    }
}

// Fixture for the catalogue suites: each test gets the seeded rows in biz, a logged-in operator
// and a scripted notifier.
class CatalogueTest : public DbTest {
protected:
    // DbTest::SetUp must come first, because the login and build write through dm().
    void SetUp() override {
        DbTest::SetUp();
        registerMasterdataForms();
        loginCatalogueOperator(dm());
        biz.build(dm());
    }
    // Reads a key filed by build, or by Business helpers a test calls itself. value() returns 0
    // for an unknown key instead of inserting one.
    qint64 id(const char* key) const { return biz.id.value(QString::fromUtf8(key)); }
    Business biz;
    // Tests read lastInfo() and questions from it, and queue answers; true confirms a delete.
    ScriptedNotifier notes;
};

}  // namespace lnjxc::test
