/*
 * Serves the login dialog from the already open connection dm_. loadOperators fills the operator
 * choice. login checks the chosen operator and password, then reads the first company row and the
 * system settings into a Session. Database errors become notice text instead of escaping as
 * exceptions.
 */
#include "shell/LoginService.h"

#include "data/Cipher.h"
#include "data/Database.h"
#include "shell/SysParams.h"

namespace lnjxc {

LoginService::LoginService(Tfm_DM& dm) : dm_(dm) {}

OperatorList LoginService::loadOperators(qint64 lastUserId) {
    OperatorList list;
    try {
        const RowSet rows = dm_.rows(
            QStringLiteral("SELECT AutoID, OptName || '(' || OptCode || ')' AS OptName FROM tUser ORDER BY OptCode"));
        for (const Row& r : rows) {
            list.items.push_back({r.text(QStringLiteral("OptName")), r.id(QStringLiteral("AutoID"))});
            // A row matching lastUserId sets selected. With no match the first item is chosen
            // below, and an empty list keeps -1.
            if (r.id(QStringLiteral("AutoID")) == lastUserId) list.selected = int(list.items.size()) - 1;
        }
        if (list.selected < 0 && !list.items.empty()) list.selected = 0;
    } catch (const DbError& e) {
        // On a read error the list is emptied, so the dialog never shows a partial set.
        list.ok = false;
        list.items.clear();
        list.message = failure(Text::ReadFailedEx, e, 1);
    }
    return list;
}

LoginOutcome LoginService::login(const QString& comboText, qint64 userId, const QString& typedPassword,
                                 const QString& databaseName) {
    LoginOutcome out;
    // Checked before any query: an empty combo text means no operator was picked, whatever userId
    // holds.
    if (comboText.trimmed().isEmpty()) {
        out.message = QStringLiteral("请选择用户名");
        return out;
    }
    Session s;
    s.DatabaseName = databaseName.trimmed();
    try {
        // Stopped operators are excluded here, with a NULL Stop counting as active, so a stopped
        // operator can be listed but cannot log in. The department comes through the employee
        // whose code equals the operator code, so it may be empty.
        const RowSet user = dm_.rows(QStringLiteral(
            "SELECT C.Name AS DeptName, A.AutoID, A.OptCode, A.OptName, A.OptPY, A.OptPWD, A.bAdmin, A.Stop "
            "FROM tUser A LEFT JOIN tEmployee B ON A.OptCode=B.Code LEFT JOIN tDepartment C ON B.DeptID=C.AutoID "
            "WHERE coalesce(A.Stop,0)<>1 AND A.AutoID=?"),
            {userId});
        if (user.isEmpty()) {
            out.message = QStringLiteral("对不起,该用户不存在!");
            return out;
        }
        const Row& u = user.first();
        // The typed text goes through StoredPassword first, so it is compared with the column in
        // its stored form.
        if (StoredPassword(typedPassword) != u.text(QStringLiteral("OptPWD"))) {
            out.message = QStringLiteral("对不起,密码错误!");
            return out;
        }
        s.OperatorIsAdmin = u.flag(QStringLiteral("bAdmin"));
        s.OperatorAutoID = u.text(QStringLiteral("AutoID"));
        s.OperatorCode = u.text(QStringLiteral("OptCode"));
        s.OperatorName = u.text(QStringLiteral("OptName"));
        s.OperatorDept = u.text(QStringLiteral("DeptName"));
    } catch (const DbError& e) {
        out.message = failure(Text::ReadFailedEx, e, 1);
        return out;
    }
    out.values = s;  // the operator is known even when a later read fails
    try {
        // Only the first company row by AutoID is read. With none, the company fields stay empty.
        const RowSet company = dm_.rows(QStringLiteral("SELECT Name, jcname, Phone, Fax, Address, Contact FROM tCompany ORDER BY AutoID LIMIT 1"));
        if (!company.isEmpty()) {
            const Row& c = company.first();
            s.CompanyName = c.text(QStringLiteral("Name"));
            s.CompanyPhone = c.text(QStringLiteral("Phone"));
            s.CompanyFax = c.text(QStringLiteral("Fax"));
            s.CompanyAddress = c.text(QStringLiteral("Address"));
        }
        // Each setting row is passed to SysParam::apply under its numeric AutoID, in AutoID order.
        for (const Row& r : dm_.rows(QStringLiteral("SELECT AutoID, SetValue FROM tSysSet ORDER BY AutoID")))
            SysParam::apply(s, r.integer(QStringLiteral("AutoID")), r.text(QStringLiteral("SetValue")));
    } catch (const DbError& e) {
        out.message = failure(Text::ReadFailedEx, e, 1);
        return out;
    }
    out.values = s;
    out.ok = true;
    return out;
}

}  // namespace lnjxc
