/*
 * Helpers for the shell tests that add an operator row to tUser and log an operator in by code.
 * addClerk stores the password through StoredPassword with bAdmin and Stop set to 0. loginAs looks
 * the operator up, runs LoginService with the operator's display name and id, and on success puts
 * the returned values into Session. An operator must exist, for example through addClerk, before
 * loginAs can find it by code.
 */
#pragma once
// Logging an operator in for the shell tests.
#include "data/Database.h"
#include "shell/LoginService.h"
#include "data/Session.h"

#include <gtest/gtest.h>

namespace lnjxc::test {

// Returns the id of the inserted row. The password goes in through StoredPassword, the same form
// that the password tests compare OptPWD against.
inline qint64 addClerk(Tfm_DM& dm, const QString& code, const QString& name, const QString& password) {
    return dm.insert(QStringLiteral("INSERT INTO tUser (OptCode, OptName, OptPWD, bAdmin, Stop) VALUES (?,?,?,0,0)"),
                     {code, name, StoredPassword(password)});
}

// Logs the operator in and makes its values the current login values.
inline ::testing::AssertionResult loginAs(Tfm_DM& dm, const QString& code, const QString& password) {
    // The code must match OptCode exactly. When no row matches, the assertion fails before
    // LoginService is reached.
    const RowSet r = dm.rows(QStringLiteral("SELECT AutoID, OptName FROM tUser WHERE OptCode = ?"), {code});
    if (r.isEmpty()) return ::testing::AssertionFailure() << "no operator " << code.toStdString();
    // The login name is built as name followed by the code in brackets, for example 张三 with code
    // B01 gives "张三(B01)".
    const LoginOutcome out = LoginService(dm).login(r.first().text(QStringLiteral("OptName")) + QLatin1Char('(') + code +
                                                        QLatin1Char(')'),
                                                    r.first().id(QStringLiteral("AutoID")), password,
                                                    QStringLiteral("LNJXC"));
    // The failure carries LoginService's own message, so a failed ASSERT_TRUE(loginAs(...)) shows
    // why the login was refused.
    if (!out.ok) return ::testing::AssertionFailure() << out.message.toStdString();
    // Session is reset and only then assigned, so a second login in one test replaces the first
    // operator's values.
    Session::resetForTests();
    Session::assign(out.values);
    return ::testing::AssertionSuccess();
}

}  // namespace lnjxc::test
