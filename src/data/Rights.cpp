/*
 * Checks an operator's rights against TRUAUTH and answers questions about the rights catalogue
 * through a code-to-position hash built once over rightsCatalog(). Right codes are two-digit
 * pieces joined together: module, item, operation.
 */
#include "data/Rights.h"

#include "data/Database.h"
#include "data/Messages.h"
#include "data/Session.h"

#include <QHash>

namespace lnjxc {

namespace {
// 3 gives "03"; a value past 99 keeps all its digits.
QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Code -> position in the catalogue, built once.
const QHash<QString, size_t>& catalogIndex() {
    // Built on first use; a code listed twice would keep only its later position, since insert
    // replaces.
    static const QHash<QString, size_t> index = [] {
        QHash<QString, size_t> h;
        const auto& all = rightsCatalog();
        h.reserve(qsizetype(all.size()));
        for (size_t i = 0; i < all.size(); ++i) h.insert(all[i].code, i);
        return h;
    }();
    return index;
}

const RightEntry* findEntry(const QString& code) {
    const auto& index = catalogIndex();
    const auto it = index.constFind(code.trimmed());
    return it == index.constEnd() ? nullptr : &rightsCatalog()[it.value()];
}
}  // namespace

QString moduleCode(TRightModule m) { return twoDigits(int(m)); }

QString moduleCaption(TRightModule m) {
    switch (m) {
    case TRightModule::rmSystem: return QStringLiteral("【系统管理】");
    case TRightModule::rmBase: return QStringLiteral("【基础设置】");
    case TRightModule::rmService: return QStringLiteral("【维修管理】");
    case TRightModule::rmPurchase: return QStringLiteral("【采购管理】");
    case TRightModule::rmSales: return QStringLiteral("【销售管理】");
    case TRightModule::rmStock: return QStringLiteral("【库存管理】");
    case TRightModule::rmFinance: return QStringLiteral("【帐务管理】");
    }
    // An enum value outside the cases gives an empty caption.
    return {};
}

QString rightCode(const QString& prefix, TRightOp op) { return prefix + twoDigits(int(op)); }

QString noRightMessage() { return text(Text::NoRight); }

bool HasRight(Tfm_DM& dm, const QString& operatorCode, bool isAdmin, const QString& code) {
    if (isAdmin) return true;
    // A closed connection refuses without running a query.
    if (!dm.isOpen()) return false;
    // Only DbError is caught; any other exception still leaves the call.
    try {
        return dm.exists(QStringLiteral("SELECT 1 FROM TRUAUTH WHERE FLAG=2 AND PID=? AND AUTHCODE=? "
                                        "AND STATEINDEX IN (2,3)"),
                         {operatorCode.trimmed(), code.trimmed()});
    } catch (const DbError&) {
        // Already logged by the data module; an unreadable right is a refused right.
        return false;
    }
}

bool HasRight(const QString& code) {
    const Session& s = Session::current();
    return HasRight(Tfm_DM::instance(), s.OperatorCode, s.OperatorIsAdmin, code);
}

QString rightPath(const QString& code) {
    const RightEntry* e = findEntry(code);
    if (!e) return {};
    QStringList captions;
    // Walks up from the parent and stops at a code the catalogue lacks, such as a module's "00".
    // So "010109" gives "0101" then "01", joined as "【系统管理】\用户信息", and the node's own caption is
    // left out.
    for (const RightEntry* p = findEntry(e->pcode); p; p = findEntry(p->pcode)) captions.prepend(p->name);
    return captions.join(QLatin1Char('\\'));
}

bool rightExists(const QString& code) { return findEntry(code) != nullptr; }

}  // namespace lnjxc
