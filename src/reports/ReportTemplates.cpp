/*
 * Keeps report templates in tReport rows and mirrors each one into a cache file on the
 * workstation, with the cached version recorded in Config. The read methods query tReport and turn
 * each result row into a TemplateRow through rowFrom and kColumns. Printing goes ensureCached,
 * then download when the file is missing or the table's ver is higher than the recorded one, then
 * loadCached, which clears the recorded version when the file will not load. The manager's
 * toggles, delete, code proposal and upload change rows; upload first checks that the file parses
 * as a template. Database errors are caught and turned into the notice written to `message`.
 */
#include "reports/ReportTemplates.h"

#include "data/CodeGen.h"
#include "data/Config.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "data/Session.h"
#include "reports/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lnjxc::reports {

namespace {

// ver is stored as text and goes through toInt, so a non-numeric ver reads as 0. flag and isDef
// count as set only when they equal 1 exactly.
TemplateRow rowFrom(const Row& r) {
    TemplateRow t;
    t.autoId = r.id(QStringLiteral("AutoID"));
    t.frmName = r.text(QStringLiteral("FrmName"));
    t.code = r.text(QStringLiteral("code"));
    t.name = r.text(QStringLiteral("name"));
    t.version = r.text(QStringLiteral("ver")).toInt();
    t.upname = r.text(QStringLiteral("upname"));
    t.dtdate = r.dateTime(QStringLiteral("dtdate")).date();
    t.memo = r.text(QStringLiteral("cmemo"));
    t.stopped = r.integer(QStringLiteral("flag")) == 1;
    t.isDefault = r.integer(QStringLiteral("isDef")) == 1;
    return t;
}

// The column list shared by list and find; it must name every column that rowFrom reads.
const QString kColumns = QStringLiteral("AutoID,FrmName,code,name,ver,upname,dtdate,cmemo,flag,isDef");

}  // namespace

ReportTemplates::ReportTemplates(Tfm_DM& dm) : dm_(dm) {}

// Size is counted in UTF-16 units, and isLetterOrNumber accepts non-ASCII letters, so "月报-01"
// passes while "a b" fails on the space and a 31-character code fails on length.
bool ReportTemplates::isValidCode(const QString& code) {
    if (code.isEmpty() || code.size() > 30) return false;
    for (QChar c : code)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-')) return false;
    return true;
}

// The code becomes part of the path, so every caller in this file runs isValidCode on it first.
QString ReportTemplates::cacheFile(const QString& code) {
    return Paths::dir(QStringLiteral("report"), true) + u'/' + code + QStringLiteral(".rmf");
}

QString ReportTemplates::readFailedMessage(const DbError& e) { return failure(Text::ReadFailed, e); }

QString ReportTemplates::notUploadedMessage(const QString& code) {
    return QStringLiteral("对不起,报表文件〔") + code + QStringLiteral(".rmf〕未上传!");
}

QString ReportTemplates::badCodeMessage(const QString& code) {
    return QStringLiteral("对不起,报表编码〔") + code + QStringLiteral("〕只能由字母、数字、下划线和减号组成(最多30个字符)!");
}

// Stopped rows are excluded, and a NULL flag or isDef counts as 0. Only exactly one match gives
// Default. No default, or two rows both marked default (toggleDefault does not clear the others),
// gives Choose. `code` is written only on Default, and `message` may be null.
ReportTemplates::Choice ReportTemplates::defaultTemplate(const QString& reportKey, QString* code, QString* message) {
    try {
        const RowSet rows = dm_.rows(QStringLiteral("SELECT code FROM tReport WHERE FrmName=? AND COALESCE(flag,0)<>1 AND COALESCE(isDef,0)=1"),
                                     {reportKey.trimmed()});
        if (rows.size() == 1) {
            *code = rows.first().text(QStringLiteral("code"));
            return Choice::Default;
        }
        return Choice::Choose;
    } catch (const DbError& e) {
        if (message) *message = readFailedMessage(e);
        return Choice::Failed;
    }
}

// A blank key answers true with an empty list and runs no query. `out` must not be null, but
// `message` may be.
bool ReportTemplates::list(const QString& reportKey, std::vector<TemplateRow>* out, QString* message) {
    out->clear();
    if (reportKey.trimmed().isEmpty()) return true;
    try {
        const RowSet rows = dm_.rows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM tReport WHERE FrmName=? ORDER BY AutoID"),
                                     {reportKey.trimmed()});
        for (const Row& r : rows) out->push_back(rowFrom(r));
        return true;
    } catch (const DbError& e) {
        if (message) *message = readFailedMessage(e);
        return false;
    }
}

// Absence and a read failure both return false. Only the failure sets `message`, so callers tell
// the two apart by it.
bool ReportTemplates::find(const QString& code, TemplateRow* row, QString* message) {
    try {
        const RowSet rows = dm_.rows(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM tReport WHERE code=?"), {code.trimmed()});
        if (rows.isEmpty()) return false;
        *row = rowFrom(rows.first());
        return true;
    } catch (const DbError& e) {
        if (message) *message = readFailedMessage(e);
        return false;
    }
}

// `message` must not be null because it is cleared first. A missing file goes straight to download
// and skips the version check.
bool ReportTemplates::ensureCached(const QString& rawCode, QString* message) {
    const QString code = rawCode.trimmed();
    message->clear();
    if (!isValidCode(code)) {
        *message = code.isEmpty() ? QStringLiteral("对不起,报表编码不能为空!") : badCodeMessage(code);
        return false;
    }
    const QString path = cacheFile(code);
    if (!QFile::exists(path)) return download(code, message);
    try {
        const QVariant ver = dm_.scalar(QStringLiteral("SELECT ver FROM tReport WHERE code=?"), {code});
        // An invalid scalar is taken to mean there is no row, so a cached file whose row is gone
        // is reported as not uploaded.
        if (!ver.isValid()) {
            *message = notUploadedMessage(code);
            return false;
        }
        // For example, a recorded version of 2 against a ver of 3 triggers a download. If the
        // download fails, the result is true as long as the old file is still there, and `message`
        // keeps the failure notice.
        if (Config::reportVersion(code) < ver.toString().trimmed().toInt()) {
            // A failed refresh is reported and keeps the older file, which still prints.
            if (!download(code, message)) return QFile::exists(path);
        }
        return true;
    } catch (const DbError& e) {
        *message = readFailedMessage(e);
        return false;
    }
}

// The test for a non-null REPORT means a row without a stored file counts as not uploaded, the
// same as a missing row.
bool ReportTemplates::canDownload(const QString& rawCode, QString* message) {
    const QString code = rawCode.trimmed();
    if (code.isEmpty()) {
        *message = QStringLiteral("对不起,报表编码不能为空!");
        return false;
    }
    if (!isValidCode(code)) {
        *message = badCodeMessage(code);
        return false;
    }
    try {
        if (!dm_.exists(QStringLiteral("SELECT 1 FROM tReport WHERE code=? AND REPORT IS NOT NULL"), {code})) {
            *message = notUploadedMessage(code);
            return false;
        }
        return true;
    } catch (const DbError& e) {
        *message = readFailedMessage(e);
        return false;
    }
}

bool ReportTemplates::download(const QString& rawCode, QString* message) {
    const QString code = rawCode.trimmed();
    message->clear();
    if (!canDownload(code, message)) return false;
    QByteArray bytes;
    int version = 0;
    try {
        const RowSet rows = dm_.rows(QStringLiteral("SELECT ver, REPORT FROM tReport WHERE code=?"), {code});
        // This repeats canDownload's checks, because the row can change or lose its file between
        // the two queries.
        if (rows.isEmpty() || rows.first().isNull(QStringLiteral("REPORT"))) {
            *message = notUploadedMessage(code);
            return false;
        }
        bytes = rows.first().value(QStringLiteral("REPORT")).toByteArray();
        version = rows.first().text(QStringLiteral("ver")).toInt();
    } catch (const DbError& e) {
        *message = readFailedMessage(e);
        return false;
    }
    // Written beside the old file and renamed into place: a failure leaves the old file.
    QSaveFile f(cacheFile(code));
    // A short write counts as a failure just like a failed open or commit. Without commit()
    // nothing replaces the old file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        *message = QStringLiteral("对不起,报表文件〔") + code + QStringLiteral(".rmf〕写入失败!\r\r") + f.errorString();
        return false;
    }
    QString error;
    // The version is recorded only after the new file is in place. If recording fails, the new
    // file stays but the old version remains, so the next ensureCached downloads it again.
    if (!Config::setReportVersion(code, version, &error)) {
        *message = QStringLiteral("对不起,保存报表版本失败!\r\r") + error;
        return false;
    }
    return true;
}

bool ReportTemplates::loadCached(const QString& rawCode, ReportEngine& engine, QString* message) {
    const QString code = rawCode.trimmed();
    if (!isValidCode(code)) {
        *message = badCodeMessage(code);
        return false;
    }
    // upload stores ver as at least 1, so resetting the recorded version to 0 makes the next
    // ensureCached see it as out of date and download a fresh copy.
    if (engine.loadFile(cacheFile(code), message)) return true;
    // Forget the version, so that the next print fetches a good copy.
    Config::setReportVersion(code, 0);
    return false;
}

namespace {

// The column name is pasted into the SQL, and it is only ever given the literals "isDef" or
// "flag". A value of 1 becomes 0, and anything else (NULL, 0, 2) becomes 1.
bool toggle(Tfm_DM& dm, const char* column, qint64 autoId, QString* message) {
    const QString sql = QStringLiteral("UPDATE tReport SET %1=CASE WHEN COALESCE(%1,0)=1 THEN 0 ELSE 1 END WHERE AutoID=?")
                            .arg(QLatin1String(column));
    try {
        // requireOneRow makes an update that touched no row (for example a row deleted by another
        // operator) end in the failure branch.
        requireOneRow(dm.exec(sql, {autoId}), sql);
        *message = QStringLiteral("设置成功!");
        return true;
    } catch (const DbError& e) {
        *message = failure(QStringLiteral("对不起,设置失败!"), e);
        return false;
    }
}

}  // namespace

bool ReportTemplates::toggleDefault(qint64 autoId, QString* message) { return toggle(dm_, "isDef", autoId, message); }
bool ReportTemplates::toggleStopped(qint64 autoId, QString* message) { return toggle(dm_, "flag", autoId, message); }

bool ReportTemplates::remove(qint64 autoId, QString* message) {
    const QString sql = QStringLiteral("DELETE FROM tReport WHERE AutoID=?");
    try {
        requireOneRow(dm_.exec(sql, {autoId}), sql);
        *message = QStringLiteral("删除成功!");
        return true;
    } catch (const DbError& e) {
        *message = failure(Text::DeleteFailedEx, e);
        return false;
    }
}

// Returns an empty string on failure. `message` is optional and is set only then.
QString ReportTemplates::nextCode(QString* message) {
    const CodeResult r = GetNextCode(dm_, QStringLiteral("tReport"), QStringLiteral("code"), QStringLiteral("AutoID"));
    if (!r.ok && message) *message = r.message;
    return r.ok ? r.code : QString();
}

bool ReportTemplates::upload(const TemplateUpload& u, QString* message) {
    const QString code = u.code.trimmed();
    // The checks run in this order: blank code, blank name, blank file path, then the code's
    // characters. The first failure found is the one reported.
    if (code.isEmpty()) {
        *message = QStringLiteral("对不起,报表编码不能为空!");
        return false;
    }
    if (u.name.trimmed().isEmpty()) {
        *message = QStringLiteral("对不起,报表名称不能为空!");
        return false;
    }
    if (u.filePath.trimmed().isEmpty()) {
        *message = QStringLiteral("对不起,报表文件不能为空!");
        return false;
    }
    if (!isValidCode(code)) {
        *message = badCodeMessage(code);
        return false;
    }
    QFile f(u.filePath);
    if (!f.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("对不起,报表上传失败!");
        return false;
    }
    const QByteArray bytes = f.readAll();
    // A file that is not one of our templates would fail on every workstation.
    ReportTemplate probe;
    // The error text from the parse is not used. The operator sees the generic foreign-file notice
    // with the file name.
    if (!ReportTemplate::fromBytes(bytes, &probe, nullptr)) {
        *message = foreignTemplateMessage(QFileInfo(u.filePath).fileName());
        return false;
    }
    // A read failure here is logged with its details, but the operator sees only the plain notice.
    RowSet same;
    try {
        same = dm_.rows(QStringLiteral("SELECT AutoID, code FROM tReport WHERE code=?"), {code});
    } catch (const DbError& e) {
        logFailure(text(Text::ReadFailedEx), e);
        *message = text(Text::ReadFailedEx);
        return false;
    }
    // A version of 0 or below is stored as 1. This keeps every stored ver above the 0 that
    // loadCached records after a failed load.
    const QString version = QString::number(qMax(1, u.version));
    // Only the date is kept; the time is set to midnight.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    try {
        if (u.openMode == TOpenMode::Add) {
            // In Add mode, any existing row with this code blocks the insert, whatever form it
            // belongs to.
            if (!same.isEmpty()) {
                *message = QStringLiteral("对不起,读报表编码已存在!");
                return false;
            }
            dm_.insert(QStringLiteral("INSERT INTO tReport (FrmName,code,name,ver,upname,dtdate,cmemo,REPORT,flag,isDef) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?)"),
                       {u.reportKey.trimmed(), code, u.name.trimmed(), version, Session::current().OperatorName, today,
                        u.memo.trimmed(), bytes, u.stopped ? 1 : 0, u.isDefault ? 1 : 0});
        } else {
            // In Edit mode, the row may keep its own code, but a code held by a different AutoID
            // is rejected. FrmName is not changed by an edit.
            if (!same.isEmpty() && same.first().id(QStringLiteral("AutoID")) != u.autoId) {
                *message = QStringLiteral("对不起,报表编码和已有编码重复!");
                return false;
            }
            const QString sql = QStringLiteral(
                "UPDATE tReport SET code=?,name=?,ver=?,upname=?,dtdate=?,cmemo=?,REPORT=?,flag=?,isDef=? WHERE AutoID=?");
            requireOneRow(dm_.exec(sql, {code, u.name.trimmed(), version, Session::current().OperatorName, today,
                                         u.memo.trimmed(), bytes, u.stopped ? 1 : 0, u.isDefault ? 1 : 0, u.autoId}),
                          sql);
        }
    } catch (const RowChangedError& e) {
        *message = failure(Text::ChangedByOther, e);
        return false;
    } catch (const DbError& e) {
        logFailure(QStringLiteral("对不起,报表上传失败!"), e);
        *message = QStringLiteral("对不起,报表上传失败!");
        return false;
    }
    *message = QStringLiteral("报表上传成功!");
    return true;
}

}  // namespace lnjxc::reports
