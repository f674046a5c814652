/*
 * Holds the data logic behind the shell dialogs. CompanyService reads and writes the first
 * tCompany row together with the SMS account row of tBase, PasswordService checks and changes the
 * current operator's password in tUser, and SysSetService reads and updates tSysSet. Each method
 * catches DbError and turns it into the notice text the dialog shows. The writes of CompanyService
 * and SysSetService first check a right, then run in one Transaction that is committed only after
 * the last statement.
 */
#include "shell/ShellServices.h"

#include "data/Database.h"
#include "shell/LoginService.h"
#include "data/Rights.h"
#include "data/Session.h"

namespace lnjxc {

namespace {
// The CCODE value that marks the SMS account row in tBase: load reads the row with this CCODE, and
// save writes it.
constexpr int kSmsAccountKind = 9999;
// The stored SMS password is the plain text placed between this prefix and this suffix.
const QString kSmsPrefix = QStringLiteral("LN");
const QString kSmsSuffix = QStringLiteral("927");

Outcome ok(const QString& m) { return Outcome::success(m); }
Outcome fail(const QString& m) { return Outcome::failure(m); }
}  // namespace

// ---------------------------------------------------------------- company details

CompanyService::CompanyService(Tfm_DM& dm) : dm_(dm) {}

// Trims, then wraps: " abc " becomes "LNabc927".
QString CompanyService::wrapSmsPassword(const QString& plain) { return kSmsPrefix + plain.trimmed() + kSmsSuffix; }

// Trims the value, then drops its first two and last three characters without checking what they
// are. "LNabc927" has 8 characters, so mid(2, 3) gives "abc"; a stored value of 5 characters or
// fewer, such as "LN927", gives an empty password.
QString CompanyService::unwrapSmsPassword(const QString& stored) {
    const QString s = stored.trimmed();
    return s.size() <= kSmsPrefix.size() + kSmsSuffix.size() ? QString()
                                                              : s.mid(kSmsPrefix.size(), s.size() - kSmsPrefix.size() - kSmsSuffix.size());
}

// Reads the SMS row first. If that read fails, it returns at once with loaded false and the SMS
// notice, and the company read is skipped. Only the first row of each result is used, which for
// tCompany is the row with the lowest AutoID. An empty table is not an error: the matching fields
// of d keep their defaults, and loaded still becomes true.
CompanyData CompanyService::load() {
    CompanyData d;
    try {
        const RowSet acc = dm_.rows(QStringLiteral("SELECT CODE, NAME, PY FROM tBase WHERE CCODE = ?"), {kSmsAccountKind});
        if (!acc.isEmpty()) {
            const Row& r = acc.first();
            d.sms = {r.text(QStringLiteral("CODE")), r.text(QStringLiteral("NAME")),
                     unwrapSmsPassword(r.text(QStringLiteral("PY")))};
        }
    } catch (const DbError& e) {
        d.message = failure(QStringLiteral("对不起,读取短信用户失败!"), e);
        return d;
    }
    try {
        const RowSet rows = dm_.rows(QStringLiteral(
            "SELECT AutoID, name, jcname, address, contact, phone, fax, post, kfh, zh FROM tCompany ORDER BY AutoID"));
        if (!rows.isEmpty()) {
            const Row& r = rows.first();
            d.companyId = r.id(QStringLiteral("AutoID"));
            d.company = {r.text(QStringLiteral("name")),    r.text(QStringLiteral("jcname")),
                         r.text(QStringLiteral("address")), r.text(QStringLiteral("contact")),
                         r.text(QStringLiteral("phone")),   r.text(QStringLiteral("fax")),
                         r.text(QStringLiteral("post")),    r.text(QStringLiteral("kfh")),
                         r.text(QStringLiteral("zh"))};
        }
    } catch (const DbError& e) {
        d.message = failure(Text::ReadFailed, e);
        return d;
    }
    d.loaded = true;
    return d;
}

// Refuses without the right 0201, or when the dialog's read failed. Otherwise, inside one
// transaction, it always rewrites the SMS row: an update if one exists, else an insert with STOP
// 0. The company row is inserted when loaded.companyId is 0, updated by AutoID when its fields
// differ from what was read, and left alone when they match.
Outcome CompanyService::save(const CompanyData& loaded, const SmsAccount& sms, const CompanyRecord& company) {
    if (!HasRight(QStringLiteral("0201"))) return fail(noRightMessage());
    // Nothing was read: saving the empty editors would wipe the stored values.
    if (!loaded.loaded) return fail(loaded.message.isEmpty() ? QStringLiteral("对不起,读取短信用户失败!") : loaded.message);

    // The account row and the company row are written together or not at all.
    // Each step's failure keeps its own notice.
    enum class Step { ReadAccount, WriteAccount, WriteCompany } step = Step::ReadAccount;
    try {
        Transaction tx(dm_);
        const bool hasAccount = dm_.exists(QStringLiteral("SELECT NAME FROM tBase WHERE CCODE = ?"), {kSmsAccountKind});
        // step advances before each stage, so the catch reports the stage that threw: a failed
        // exists() gives the read notice, a failed tBase write the update notice, and a failed
        // tCompany write 保存失败.
        step = Step::WriteAccount;
        const QVariantList values{sms.id.trimmed(), sms.user.trimmed(), wrapSmsPassword(sms.password),
                                  kSmsAccountKind};
        if (hasAccount) {
            const QString sql = QStringLiteral("UPDATE tBase SET CODE = ?, NAME = ?, PY = ? WHERE CCODE = ?");
            requireOneRow(dm_.exec(sql, values), sql);
        } else {
            dm_.exec(QStringLiteral("INSERT INTO tBase (CODE, NAME, PY, CCODE, STOP) VALUES (?, ?, ?, ?, 0)"), values);
        }
        step = Step::WriteCompany;
        // CompanyRecord's operator== decides whether anything changed. Editing only the phone
        // makes the records differ, and the whole row is rewritten.
        if (loaded.companyId == 0 || !(company == loaded.company)) {
            const QVariantList v{company.name, company.jcname, company.address, company.contact, company.phone,
                                 company.fax,  company.post,   company.kfh,     company.zh};
            if (loaded.companyId == 0) {
                dm_.exec(QStringLiteral("INSERT INTO tCompany (name, jcname, address, contact, phone, fax, post, kfh, zh) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         v);
            } else {
                const QString sql = QStringLiteral("UPDATE tCompany SET name = ?, jcname = ?, address = ?, contact = ?, "
                                                   "phone = ?, fax = ?, post = ?, kfh = ?, zh = ? WHERE AutoID = ?");
                // The AutoID binds to the WHERE placeholder, appended after the nine field values.
                requireOneRow(dm_.exec(sql, v + QVariantList{loaded.companyId}), sql);
            }
        }
        tx.commit();
    } catch (const DbError& e) {
        switch (step) {
        case Step::ReadAccount: return fail(failure(QStringLiteral("对不起,读取短信用户失败"), e));
        case Step::WriteAccount: return fail(failure(QStringLiteral("对不起,更新短信用户失败!"), e));
        case Step::WriteCompany: return fail(failure(QStringLiteral("保存失败"), e));
        }
    }
    return ok(QStringLiteral("保存成功!"));
}

// ---------------------------------------------------------------- password change

PasswordService::PasswordService(Tfm_DM& dm) : dm_(dm) {}

Outcome PasswordService::check(const QString& oldPassword, const QString& newPassword, const QString& confirm) {
    // The new password and its confirmation are compared trimmed, before any database read, so a
    // mismatch fails without a query.
    if (newPassword.trimmed() != confirm.trimmed()) return fail(QStringLiteral("对不起,密码确认错误!"));
    RowSet rows;
    try {
        rows = dm_.rows(QStringLiteral("SELECT OptPWD FROM tUser WHERE AutoID = ?"),
                        {Session::current().OperatorAutoID.toLongLong()});
    } catch (const DbError& e) {
        logFailure(QStringLiteral("对不起,读取用户表失败!"), e);
        return fail(QStringLiteral("对不起,读取用户表失败!"));
    }
    // When no row matches the session's OperatorAutoID, the user is reported missing rather than
    // the password wrong.
    if (rows.isEmpty()) return fail(QStringLiteral("对不起,该用户不存在!"));
    // The typed old password goes through StoredPassword and is trimmed, then compared with OptPWD
    // exactly as stored.
    if (StoredPassword(oldPassword).trimmed() != rows.first().text(QStringLiteral("OptPWD")))
        return fail(QStringLiteral("对不起,旧密码错误!"));
    // Success carries an empty message, so the dialog shows nothing and moves on to its
    // confirmation.
    return ok({});
}

Outcome PasswordService::apply(const QString& newPassword) {
    try {
        const QString sql = QStringLiteral("UPDATE tUser SET OptPWD = ? WHERE AutoID = ?");
        requireOneRow(dm_.exec(sql, {StoredPassword(newPassword), Session::current().OperatorAutoID.toLongLong()}), sql);
    } catch (const DbError& e) {
        // The operator's row gone meanwhile is named; other failures keep the plain text.
        if (dynamic_cast<const RowChangedError*>(&e)) return fail(failure(Text::ChangedByOther, e));
        logFailure(QStringLiteral("对不起,修改密码失败!"), e);
        return fail(QStringLiteral("对不起,修改密码失败!"));
    }
    return ok(QStringLiteral("修改密码成功!"));
}

// ---------------------------------------------------------------- system parameters

SysSetService::SysSetService(Tfm_DM& dm) : dm_(dm) {}

bool SysSetService::load(std::vector<SysSetRow>& rows, QString* message) {
    // Clears first, so the caller's vector never keeps rows from an earlier load, even when this
    // read fails.
    rows.clear();
    try {
        for (const Row& r : dm_.rows(QStringLiteral("SELECT AutoID, Code, Name, SetValue FROM tSysSet ORDER BY AutoID")))
            rows.push_back({r.integer(QStringLiteral("AutoID")), r.text(QStringLiteral("Code")),
                            r.text(QStringLiteral("Name")), r.value(QStringLiteral("SetValue")).toString()});
    } catch (const DbError& e) {
        if (message) *message = failure(Text::ReadFailed, e);
        return false;
    }
    return true;
}

// Checks the right 0102 again, then updates every row of changed by AutoID in one transaction, so
// any failure leaves all of them unwritten. An empty list runs no statements and still reports
// 设置参数成功!.
Outcome SysSetService::save(const std::vector<SysSetRow>& changed) {
    if (!HasRight(QStringLiteral("0102"))) return fail(noRightMessage());
    try {
        Transaction tx(dm_);
        const QString sql = QStringLiteral("UPDATE tSysSet SET SetValue = ? WHERE AutoID = ?");
        for (const SysSetRow& r : changed) requireOneRow(dm_.exec(sql, {r.value, r.autoId}), sql);
        tx.commit();
    } catch (const DbError& e) {
        // The read-failure text is this dialog's own save-failure text.
        return fail(failure(Text::ReadFailed, e));
    }
    return ok(QStringLiteral("设置参数成功!"));
}

}  // namespace lnjxc
