#pragma once
#include "data/Cipher.h"
#include "data/Messages.h"
#include "data/Session.h"

#include <QString>
#include <vector>

namespace lnjxc {

class Tfm_DM;

struct OperatorItem {
    QString text;  // "name(code)"; empty when either is NULL
    qint64 id = 0;
};

struct OperatorList {
    bool ok = true;
    QString message;
    std::vector<OperatorItem> items;
    int selected = -1;  // index of the preselected item, -1 for an empty list
};

// The notice is shown when !ok; the login values are complete only when ok.
struct LoginOutcome : Outcome {
    Session values;
};

// Reading the operators and checking a login; the dialog only shows the results.
class LoginService {
public:
    explicit LoginService(Tfm_DM& dm);

    // All operators (stopped ones too) ordered by code; `lastUserId` is preselected
    // when present, else the first.
    OperatorList loadOperators(qint64 lastUserId);

    // Checks the chosen operator and the typed password and loads the login
    // values. The connection must be open on the operator's database.
    // `databaseName` becomes DatabaseName.
    LoginOutcome login(const QString& comboText, qint64 userId, const QString& typedPassword,
                       const QString& databaseName);


private:
    Tfm_DM& dm_;
};

}  // namespace lnjxc
