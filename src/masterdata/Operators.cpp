/*
 * Declares the operator list and edit dialog as static definitions, maps the UserText enum to its
 * messages, and carries out the operator writes that span tUser and TRUAUTH. saveRights and
 * deleteOperators each run inside retryTransaction with a Transaction guard. Each locks the tUser
 * row with the dialect's locking clause before touching TRUAUTH and commits only at the end, so an
 * exception or early return leaves nothing written. Only FLAG 2 rows of TRUAUTH are read, replaced
 * or deleted here, and they are keyed by the operator's code (PID), not by its AutoID.
 */
#include "masterdata/Operators.h"

#include "data/Database.h"
#include "data/Cipher.h"

#include <QSet>
#include <algorithm>

namespace lnjxc {

namespace {
// Converts the u-prefixed UTF-16 literals directly into QString for the captions and messages
// below.
QString s(const char16_t* t) { return QString::fromUtf16(t); }
using C = GridColumn;
}  // namespace

const ListDefinition& userList() {
    // A function-local static built once on first call and returned by reference for the rest of
    // the program; the columns shown match the fields of userEdit.
    static const ListDefinition d{
        .title = s(u"用户信息"),
        .rightsPrefix = QStringLiteral("0101"),
        .moduleCaption = s(u"用户信息"),
        .reportKey = QStringLiteral("fm_User"),
        .table = QStringLiteral("tUser"),
        .search = {QStringLiteral("OptCode"), QStringLiteral("OptName"), QStringLiteral("OptPY")},
        .stopColumn = QStringLiteral("Stop"),
        .stopRule = StopRule::NotStopped,
        .orderBy = QStringLiteral("A.optcode"),
        .columns = {C::text(QStringLiteral("OptCode"), s(u"用户编码")).count(), C::text(QStringLiteral("OptName"), s(u"用户姓名"), 120),
                    C::text(QStringLiteral("OptPY"), s(u"助记码")), C::check(QStringLiteral("bAdmin"), s(u"是否管理员"), 80),
                    C::check(QStringLiteral("Stop"), s(u"是否停用"))},
        .deleteTable = QStringLiteral("tUser"),
    };
    return d;
}

const EditDefinition& userEdit() {
    using K = FieldKind;
    static const EditDefinition d{
        .table = QStringLiteral("tUser"),
        .pageCaption = s(u"用户信息"),
        .fields = {{.column = QStringLiteral("OptCode"), .label = s(u"用户编码："), .required = s(u"对不起,用户编码不能为空!")},
                   {.column = QStringLiteral("OptName"), .label = s(u"用户姓名："), .required = s(u"对不起,用户姓名不能为空!")},
                   {.column = QStringLiteral("OptPY"), .label = s(u"助记码：")},
                   {.column = QStringLiteral("bAdmin"), .label = s(u"是否管理员："), .kind = K::Check},
                   {.column = QStringLiteral("Stop"), .label = s(u"是否停用："), .kind = K::Check}},
        .defaults = {{QStringLiteral("bAdmin"), 0}, {QStringLiteral("Stop"), 0}},
        .unique = {QStringLiteral("OptCode"), s(u"对不起,该用户编码已存在!"), s(u"对不起,该用户编码和已有编码重复!")},
        .pinyinOf = QStringLiteral("OptName"),
        .pinyinTo = QStringLiteral("OptPY"),
    };
    return d;
}

QString userText(UserText t) {
    switch (t) {
    case UserText::BuiltInNoEdit: return s(u"对不起,Admin用户是系统内置用户,不能编辑!");
    case UserText::BuiltInNoDelete: return s(u"对不起,Admin用户是系统内置用户,不能删除!");
    case UserText::CatalogReadFailed: return s(u"对不起,读取权限列表失败!");
    case UserText::RightsReadFailed: return s(u"对不起,读取用户权限表失败!");
    case UserText::RightsSaved: return s(u"设置用户权限成功!");
    case UserText::RightsSaveFailed: return s(u"对不起,设置用户权限失败!");
    case UserText::FirstRecord: return s(u"当前已是第一条记录!");
    case UserText::LastRecord: return s(u"当前已是最后一条记录!");
    case UserText::RightsPage: return s(u"权限管理");
    case UserText::UserRoot: return s(u"用户权限〖%1〗");
    }
    // Reached only for a value outside the enum, such as one cast from an integer; the caller then
    // gets an empty string.
    return {};
}

// Example: " admin " trims to "admin", upper-cases to "ADMIN" and matches; "ADMIN2" does not.
bool isBuiltInOperator(const QString& optCode) { return optCode.trimmed().toUpper() == QLatin1String("ADMIN"); }

QString initialPasswordCipher() { return StoredPassword(QStringLiteral("374915")); }

std::vector<AuthEntry> OperatorService::readCatalog(Tfm_DM& dm) {
    std::vector<AuthEntry> out;
    // TRightsTree::build places each row under a node already built, so this CODE order decides
    // whether a row's parent exists by the time the row is added.
    for (const Row& r : dm.rows(QStringLiteral("SELECT CODE, PCODE, NAME, PATH FROM TAUTHLIST ORDER BY CODE")))
        out.push_back({r.text(QStringLiteral("CODE")), r.text(QStringLiteral("PCODE")), r.text(QStringLiteral("NAME")),
                       r.text(QStringLiteral("PATH"))});
    return out;
}

std::vector<GrantedRight> OperatorService::readGranted(Tfm_DM& dm, const QString& optCode) {
    std::vector<GrantedRight> out;
    // The code is trimmed just as saveRights trims it, so reads and writes use the same PID.
    for (const Row& r : dm.rows(QStringLiteral("SELECT AUTHCODE, STATEINDEX FROM TRUAUTH WHERE PID=? AND FLAG=2 ORDER BY AUTHCODE"),
                                {optCode.trimmed()}))
        out.push_back({r.text(QStringLiteral("AUTHCODE")), checkStateOf(r.integer(QStringLiteral("STATEINDEX")))});
    return out;
}

Outcome OperatorService::saveRights(Tfm_DM& dm, const QString& optCode, const std::vector<GrantedRight>& rows) {
    const QString code = optCode.trimmed();
    // Locking the operator's row makes two saves for one operator wait for each other, and makes a
    // save for an operator deleted meanwhile fail with RowChangedError.
    const QString lock = QStringLiteral("SELECT AutoID FROM tUser WHERE OptCode=?") + dm.dialect().forUpdate();
    try {
        // Prepared before the transaction, so that a failure is rolled back before the statement goes.
        PreparedStatement insert = dm.prepare(QStringLiteral("INSERT INTO TRUAUTH (PID, AUTHCODE, STATEINDEX, FLAG) VALUES (?, ?, ?, 2)"));
        retryTransaction(dm, [&] {
            Transaction tx(dm);
            if (!dm.exists(lock, {code})) throw RowChangedError(lock);
            dm.exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=? AND FLAG=2"), {code});
            // written lives inside the lambda, so each run of it starts empty; it keeps only the
            // first row of each trimmed code. Example: rows (A, Checked), (" A", Partial), (B,
            // Unchecked) insert only (A, 2), because B is unchecked and " A" repeats A.
            QSet<QString> written;
            for (const GrantedRight& r : rows) {
                if (r.state == TCheckState::Unchecked || written.contains(r.code.trimmed())) continue;
                written.insert(r.code.trimmed());
                // The state goes in as its enum value, 2 or 3, since Unchecked rows were skipped
                // above.
                insert.exec({code, r.code.trimmed(), int(r.state)});
            }
            tx.commit();
        });
    } catch (const DbError& e) {
        // A vanished operator or a busy database say so; anything else is the form's own failure.
        if (dynamic_cast<const RowChangedError*>(&e) || e.isTransient())
            return Outcome::failure(failure(userText(UserText::RightsSaveFailed), e));
        // Any other error is logged with its detail, and the caller sees only the generic notice.
        logFailure(userText(UserText::RightsSaveFailed), e);
        return Outcome::failure(userText(UserText::RightsSaveFailed));
    }
    return Outcome::success(userText(UserText::RightsSaved));
}

ListService::Outcome OperatorService::deleteOperators(Tfm_DM& dm, const QStringList& keys) {
    // Keys whose TRecordId tests false are dropped. Sorting and unique then leave each id once, in
    // ascending order, so rows are locked in one fixed order and none twice. Example: keys "7",
    // "3", "7" give ids 3, 7.
    std::vector<qint64> ids;
    for (const QString& k : keys)
        if (const TRecordId id = TRecordId::fromText(k)) ids.push_back(id.value());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QString lock = QStringLiteral("SELECT OptCode FROM tUser WHERE AutoID=?") + dm.dialect().forUpdate();
    const QString remove = QStringLiteral("DELETE FROM tUser WHERE AutoID=?");
    try {
        return retryTransaction(dm, [&] {
            ListService::Outcome out;
            Transaction tx(dm);
            // Operators in key order, each locked before its rights are touched.
            for (qint64 id : ids) {
                const RowSet row = dm.rows(lock, {id});
                // A missing row throws RowChangedError, which also undoes every operator deleted
                // earlier in this run.
                if (row.isEmpty()) throw RowChangedError(lock);
                const QString code = row.first().text(QStringLiteral("OptCode"));
                // ADMIN anywhere in the batch cancels the whole batch, including operators already
                // deleted before it in key order.
                if (isBuiltInOperator(code)) {
                    out.ok = false;
                    // deleted is reset because the ids counted earlier in this run are being
                    // rolled back.
                    out.deleted = 0;
                    out.error = userText(UserText::BuiltInNoDelete);
                    return out;  // the guard rolls back
                }
                // Its rights go with it: an operator created later under the same code starts with none.
                dm.exec(QStringLiteral("DELETE FROM TRUAUTH WHERE PID=? AND FLAG=2"), {code});
                requireOneRow(dm.exec(remove, {id}), remove);
                ++out.deleted;
            }
            tx.commit();
            return out;
        });
    } catch (const DbError& e) {
        // Every DbError, RowChangedError included, becomes the list's failure outcome through
        // ListService::deleteFailure.
        return ListService::deleteFailure(e);
    }
}

}  // namespace lnjxc
