#pragma once
#include <QString>
#include <vector>

namespace lnjxc {

class Tfm_DM;

// The two-digit module part of a right code.
enum class TRightModule {
    rmSystem = 1,    // 【系统管理】
    rmBase = 2,      // 【基础设置】
    rmService = 3,   // 【维修管理】
    rmPurchase = 4,  // 【采购管理】
    rmSales = 5,     // 【销售管理】
    rmStock = 6,     // 【库存管理】
    rmFinance = 7,   // 【帐务管理】
};

// The two-digit operation appended to a four-digit item code. There is no 08.
enum class TRightOp {
    roAdd = 1,
    roEdit = 2,
    roDelete = 3,
    roView = 4,
    roPrint = 5,
    roDesign = 6,
    roUpload = 7,
    roApprove = 9,
    roUnapprove = 10,
    roClose = 11,
    roReopen = 12,
};

QString moduleCode(TRightModule m);
QString moduleCaption(TRightModule m);
// Item prefix (four digits) + operation: "0401" + roApprove = "040109".
QString rightCode(const QString& prefix, TRightOp op);

// True when the logged-in operator holds the code: administrators hold every
// code; others need a TRUAUTH row (FLAG 2, state 2 or 3). Asks the database on
// every call; a failing lookup answers false. Shows no message.
bool HasRight(const QString& code);
bool HasRight(Tfm_DM& dm, const QString& operatorCode, bool isAdmin, const QString& code);

// The refusal text the callers show.
QString noRightMessage();  // the catalogue's Text::NoRight

// One node of the rights catalogue (TAUTHLIST): every code the program checks,
// with its parent ("00" for a module) and caption.
struct RightEntry {
    QString code;
    QString pcode;
    QString name;
};
// The whole catalogue, parents before children, in code order within a parent.
const std::vector<RightEntry>& rightsCatalog();
// The caption path of a node's parent ("【系统管理】\\用户信息"), as TAUTHLIST.PATH holds it.
QString rightPath(const QString& code);
bool rightExists(const QString& code);

}  // namespace lnjxc
