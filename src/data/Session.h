#pragma once
#include "data/Decimal.h"

#include <QString>
#include <array>

namespace lnjxc {

// The values loaded by the login: who is working, the company and the system
// parameters. Written once by the login, read everywhere; they do not change
// until the program ends.
struct Session {
    bool OperatorIsAdmin = false;
    QString OperatorAutoID;
    QString OperatorCode;
    QString OperatorName;
    QString OperatorDept;
    QString CompanyName;
    QString CompanyPhone;
    QString CompanyFax;
    QString CompanyAddress;
    QString DatabaseName;
    std::array<bool, 15> AutoApproveFlags{};  // index 1..14 used
    int DefaultQueryMonths = 0;
    Decimal GradeRateA;
    Decimal GradeRateB;
    Decimal GradeRateC;

    // AutoApprove[1..14]; any other index is false.
    bool AutoApprove(int index) const { return index >= 1 && index <= 14 && AutoApproveFlags[size_t(index)]; }

    // The current values (read-only for everyone but the login).
    static const Session& current();
    // Used by the login only: replaces the values. After `freeze()` nothing may change them.
    static void assign(const Session& values);
    static void freeze();
    static bool frozen();
    // Tests start each case from empty values.
    static void resetForTests();
};

// The text handed to document templates as the variable Author.
QString ReportAuthor();

}  // namespace lnjxc
