/*
 * Holds one process-wide Session and a frozen flag as function-local statics; assign replaces the
 * values only until freeze, and resetForTests clears both.
 */
#include "data/Session.h"

#include <QtGlobal>

namespace lnjxc {

namespace {
Session& storage() {
    static Session s;
    return s;
}
bool& frozenFlag() {
    static bool f = false;
    return f;
}
}  // namespace

const Session& Session::current() { return storage(); }

void Session::assign(const Session& values) {
    Q_ASSERT_X(!frozenFlag(), "Session::assign", "login values are read-only after login");
    // Release builds drop the assert, so this return is what keeps frozen values unchanged.
    if (frozenFlag()) return;
    storage() = values;
}

void Session::freeze() { frozenFlag() = true; }
bool Session::frozen() { return frozenFlag(); }

void Session::resetForTests() {
    frozenFlag() = false;
    storage() = Session();
}

QString ReportAuthor() { return QStringLiteral("蓝岭进销存财务一体化管理软件 制表"); }

}  // namespace lnjxc
