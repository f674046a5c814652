#pragma once
#include "data/Vocabulary.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

namespace lnjxc {
class DbError;
class Tfm_DM;
}

namespace lnjxc::reports {

class ReportEngine;

// One row of tReport (without the template bytes).
struct TemplateRow {
    qint64 autoId = 0;
    QString frmName;
    QString code;
    QString name;
    int version = 0;
    QString upname;
    QDate dtdate;
    QString memo;
    bool stopped = false;    // flag 1
    bool isDefault = false;  // isDef 1
};

// What the upload dialog hands over.
struct TemplateUpload {
    TOpenMode openMode = TOpenMode::Add;  // Add: a new template; Edit: replace or edit the row `autoId`
    qint64 autoId = 0;
    QString reportKey;   // FrmName of a new template
    QString code;
    QString name;
    int version = 1;
    QString memo;
    bool isDefault = false;
    bool stopped = false;
    QString filePath;    // the template file chosen by the operator
};

// The template store: rows of tReport, the workstation's cache in the folder
// "report" (one <code>.rmf per template) and the cached versions in Config.ini
// [Report]. Every method answers with the notice the caller shows; none opens
// a window.
class ReportTemplates {
public:
    explicit ReportTemplates(Tfm_DM& dm);

    // Codes become file names and INI keys: letters, digits, '_' and '-' only,
    // at most 30 characters.
    static bool isValidCode(const QString& code);
    // report/<code>.rmf in the program folder (the folder is created).
    static QString cacheFile(const QString& code);

    static QString readFailedMessage(const DbError& e);
    static QString notUploadedMessage(const QString& code);
    static QString badCodeMessage(const QString& code);

    enum class Choice { Default, Choose, Failed };
    // The form's one default template that is not stopped: Default with its code;
    // none or several: Choose; a read failure: Failed with the notice.
    Choice defaultTemplate(const QString& reportKey, QString* code, QString* message);
    // Every template of the form, stopped ones included, in the order added.
    bool list(const QString& reportKey, std::vector<TemplateRow>* rows, QString* message);

    // Brings the cached file of `code` up to date: a missing file, or one whose
    // recorded version is below the stored one, is downloaded without asking.
    // True when a file is there afterwards. `message`, when not empty, is shown
    // either way (a refresh that failed still prints with the older file).
    bool ensureCached(const QString& code, QString* message);
    // Downloads the template: the file is written beside the old one and then
    // renamed into place, then its version recorded. A missing row or template
    // leaves the cache as it was.
    bool download(const QString& code, QString* message);
    // Checks that the code exists and has a template (before the download question).
    bool canDownload(const QString& code, QString* message);

    // Loads the cached file into the engine. A damaged or foreign file is
    // reported and its recorded version reset, so the next print downloads it again.
    bool loadCached(const QString& code, ReportEngine& engine, QString* message);

    // The manager's marks and delete; `message` is the success or failure notice.
    // A template deleted meanwhile by another operator is a failure.
    bool toggleDefault(qint64 autoId, QString* message);
    bool toggleStopped(qint64 autoId, QString* message);
    bool remove(qint64 autoId, QString* message);
    // The code proposed for a new template: the one after the last added.
    QString nextCode(QString* message = nullptr);
    // The upload dialog's "上传(&U)". True with "报表上传成功!".
    bool upload(const TemplateUpload& u, QString* message);
    // One row by code; false when absent or on a read failure (message set for the latter).
    bool find(const QString& code, TemplateRow* row, QString* message);

private:
    Tfm_DM& dm_;
};

}  // namespace lnjxc::reports
