#pragma once
#include "data/Messages.h"

#include <QString>
#include <vector>

namespace lnjxc {

// ---------------------------------------------------------------- company details

struct CompanyRecord {
    QString name, jcname, address, contact, phone, fax, post, kfh, zh;
    bool operator==(const CompanyRecord&) const = default;
};

// The SMS gateway account kept in the dictionary row of kind 9999.
struct SmsAccount {
    QString id, user, password;
};

struct CompanyData {
    bool loaded = false;      // false: the load failed and nothing may be saved
    QString message;          // the notice when the load failed
    SmsAccount sms;
    CompanyRecord company;
    qint64 companyId = 0;     // 0: the table has no row yet
};

class CompanyService {
public:
    explicit CompanyService(Tfm_DM& dm);
    CompanyData load();
    // Writes the account row, then the company row when it changed (or is new),
    // in one transaction: both or neither. Refused without the right 0201 and
    // when `loaded` did not load; a company row deleted meanwhile is reported.
    Outcome save(const CompanyData& loaded, const SmsAccount& sms, const CompanyRecord& company);

    // How the SMS password is stored: wrapped between a fixed prefix and suffix.
    static QString wrapSmsPassword(const QString& plain);
    static QString unwrapSmsPassword(const QString& stored);

private:
    Tfm_DM& dm_;
};

// ---------------------------------------------------------------- password change

class PasswordService {
public:
    explicit PasswordService(Tfm_DM& dm);
    // The checks before the question: confirmation, the operator's row, the old password.
    Outcome check(const QString& oldPassword, const QString& newPassword, const QString& confirm);
    // Stores the new password of the logged-in operator.
    Outcome apply(const QString& newPassword);

private:
    Tfm_DM& dm_;
};

// ---------------------------------------------------------------- system parameters

struct SysSetRow {
    int autoId = 0;
    QString code, name, value;
};

class SysSetService {
public:
    explicit SysSetService(Tfm_DM& dm);
    // Every row in the order the database returns them; false with the message on failure.
    bool load(std::vector<SysSetRow>& rows, QString* message);
    // Writes the changed values in one transaction: all of them or none.
    Outcome save(const std::vector<SysSetRow>& changed);

private:
    Tfm_DM& dm_;
};

}  // namespace lnjxc
