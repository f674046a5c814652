#pragma once
#include "data/Database.h"

#include <QString>
#include <QVariant>
#include <vector>

class QWidget;

namespace lnjxc {

struct AppContext;

// A variable handed to the report templates.
struct ReportVariable {
    QString category;
    QString name;
    QVariant value;
};

// A visible grid column, in screen order, for the built-in list report.
struct PrintColumn {
    QString field;
    QString caption;
    QString format;  // "0.00", "0.##", "yyyy-MM-dd"; empty: as shown
    int width = 80;
    bool numeric = false;  // money or a quantity (a Number column)
    bool sum = false;  // the grid shows a footer sum under it
};

// What template printing needs of a form (the catalogue lists; the query base
// and the document forms implement it the same way).
class PrintableList {
public:
    virtual ~PrintableList() = default;
    virtual AppContext& printContext() = 0;           // the form's connection, login values and notifier
    virtual QWidget* printWindow() = 0;
    virtual QString printRightsPrefix() const = 0;    // RightsPrefix (the form has checked +05/+06)
    virtual QString printTitle() const = 0;           // the list's heading
    virtual QString printReportKey() const = 0;       // ReportKey: the form's plain name
    virtual QString printModuleCaption() const = 0;   // ModuleCaption
    virtual QString& printReportCode() = 0;           // ReportCode: the template last chosen
    virtual const RowSet& printRows() const = 0;      // the data set "报表字段"
    virtual std::vector<int> printRowOrder() const = 0;  // rows of printRows() in screen order
    virtual std::vector<PrintColumn> printColumns() const = 0;
    // Every field the form declares, hidden columns included, in declaration
    // order: what templates may print whatever the operator's grid shows.
    virtual std::vector<PrintColumn> printFields() const = 0;
    virtual void printDefineVariables(std::vector<ReportVariable>& vars) = 0;
    virtual void printFillVariables(std::vector<ReportVariable>& vars) = 0;
};

// Template printing of the list and query forms. The report subsystem installs
// its implementation; until then the null implementation reports itself
// unavailable and the forms disable their print actions. Rights and the
// "no data" check are made by the forms before these are called.
class ListPrinting {
public:
    virtual ~ListPrinting() = default;
    virtual bool available() const = 0;
    // The designer may be missing even when printing works.
    virtual bool designAvailable() const { return available(); }
    // 报表打印: choose the template, bring the cached file up to date, preview.
    virtual void print(PrintableList& list) = 0;
    // 报表设计: choose or create a template and open the designer.
    virtual void design(PrintableList& list) = 0;
    // 报表下载: fetch a chosen template into the local cache, asking first.
    virtual void download(PrintableList& list) = 0;

    static ListPrinting& current();
    // nullptr restores the null implementation.
    static void install(ListPrinting* p);
};

}  // namespace lnjxc
