#pragma once
// The operators (tUser) and their rights (TRUAUTH): the list and dialog as
// declarations, the texts of their forms, and the writes that must hold
// together (rights saved whole, an operator deleted with its rights).
#include "data/Messages.h"
#include "frameworks/EditDefinition.h"
#include "frameworks/ListDefinition.h"
#include "frameworks/ListService.h"
#include "masterdata/RightsTree.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lnjxc {

class Tfm_DM;

const ListDefinition& userList();
const EditDefinition& userEdit();

// The texts of the operator list and dialog.
enum class UserText {
    BuiltInNoEdit,        // 对不起,Admin用户是系统内置用户,不能编辑!
    BuiltInNoDelete,      // 对不起,Admin用户是系统内置用户,不能删除!
    CatalogReadFailed,    // 对不起,读取权限列表失败!
    RightsReadFailed,     // 对不起,读取用户权限表失败!
    RightsSaved,          // 设置用户权限成功!
    RightsSaveFailed,     // 对不起,设置用户权限失败!
    FirstRecord,          // 当前已是第一条记录!
    LastRecord,           // 当前已是最后一条记录!
    RightsPage,           // 权限管理
    UserRoot,             // 用户权限〖%1〗
};
QString userText(UserText t);

// The built-in administrator "ADMIN", in any letter case, blanks around ignored.
bool isBuiltInOperator(const QString& optCode);
// What a new operator's password is stored as: the initial password
// upper-cased and enciphered (the login upper-cases what is typed, so any
// letter case logs in).
QString initialPasswordCipher();

// The operators' writes and the reads of the rights page, without any window.
class OperatorService {
public:
    // TAUTHLIST in CODE order. Throws DbError.
    static std::vector<AuthEntry> readCatalog(Tfm_DM& dm);
    // The operator's granted rights (FLAG 2). Throws DbError.
    static std::vector<GrantedRight> readGranted(Tfm_DM& dm, const QString& optCode);

    // Replaces the operator's rights by `rows` in one transaction: the
    // operator's row is locked first (two saves for one operator wait for each
    // other; an operator deleted meanwhile gets no rights and the save fails),
    // then its FLAG 2 rows are deleted and the rows inserted. On failure
    // nothing changed; the notice is the form's, the detail goes to the log.
    static Outcome saveRights(Tfm_DM& dm, const QString& optCode, const std::vector<GrantedRight>& rows);

    // Deletes the operators with these keys together with their rights, in one
    // transaction, operators in key order. ADMIN is never deleted; an operator
    // already gone fails the whole delete.
    static ListService::Outcome deleteOperators(Tfm_DM& dm, const QStringList& keys);
};

}  // namespace lnjxc
