/*
 * Connects list printing to report templates. installListPrinting registers one TemplatePrinting
 * instance with ListPrinting. Its print, design and download actions each build a ReportHost from
 * the list's print accessors, hand it to ReportFlows, and then copy host.ReportCode back into the
 * list. Templates receive the list's rows as the "报表字段" data set, in the list's row order. The
 * list also supplies variables, in define or fill mode. Its visible columns form the grid of the
 * default template.
 */
#include "reports/ListReportPrinting.h"

#include "frameworks/ListPrinting.h"
#include "reports/ReportFlows.h"

namespace lnjxc::reports {

namespace {

ReportHost hostOf(PrintableList& list) {
    return ReportHost{&list.printContext(), list.printWindow(), list.printRightsPrefix(), list.printModuleCaption(), list.printReportKey(),
                      list.printReportCode()};
}

// The form's variables into the engine, typed and under their category.
EngineFiller variablesOf(PrintableList& list, bool design) {
    // The filler holds the list by reference, so the list must outlive it. In design mode it asks
    // for variable definitions; otherwise it asks for filled values. A variable with an empty
    // category goes under reportVariableCategory().
    return [&list, design](ReportEngine& e) {
        std::vector<lnjxc::ReportVariable> vars;
        if (design)
            list.printDefineVariables(vars);
        else
            list.printFillVariables(vars);
        for (const lnjxc::ReportVariable& v : vars)
            e.setVariable(v.name, v.value, v.category.isEmpty() ? reportVariableCategory() : v.category);
    };
}

// The list's rows in screen order as "报表字段", with every field the form
// declares (a column hidden in this workstation's grid still prints).
ReportDataSet listRows(PrintableList& list) {
    const RowSet& all = list.printRows();
    std::vector<Row> ordered;
    // Indexes from printRowOrder that fall outside the row set are skipped, so a stale order
    // yields fewer rows instead of an out-of-range read. The new RowSet keeps the full column list
    // but holds only the ordered rows.
    for (int i : list.printRowOrder())
        if (i >= 0 && i < all.size()) ordered.push_back(all.at(i));
    std::vector<ReportField> fields;
    for (const PrintColumn& c : list.printFields()) fields.push_back({c.field, c.caption, c.numeric, c.format});
    return ReportDataSet::fromRowSet(QStringLiteral("报表字段"), RowSet(all.columns(), std::move(ordered)), fields);
}

// The grid report of the visible columns, for a list without a template.
std::vector<ListColumn> gridColumns(PrintableList& list) {
    std::vector<ListColumn> columns;
    // Align -1 lets defaultListTemplate choose the alignment, which is right-aligned for number
    // formats.
    for (const PrintColumn& c : list.printColumns()) columns.push_back({c.field, c.caption, c.width, c.format, -1, c.sum});
    return columns;
}

class TemplatePrinting : public ListPrinting {
public:
    bool available() const override { return true; }

    void print(PrintableList& list) override {
        ReportHost host = hostOf(list);
        ReportFlows::printList(host, listRows(list), gridColumns(list), list.printTitle(), variablesOf(list, false));
        // The flow reports its report code through the host, and this write keeps the list's code
        // equal to what the flow left there. The same step follows design and download.
        list.printReportCode() = host.ReportCode;
    }

    void design(PrintableList& list) override {
        ReportHost host = hostOf(list);
        ReportFlows::DesignRequest request;
        const EngineFiller variables = variablesOf(list, true);
        // This lambda captures the local `variables` and the list by reference, so it is only
        // usable while design() is running.
        request.data = [&](ReportEngine& e) {
            e.addDataSet(listRows(list));
            variables(e);
        };
        // The default template uses the default alias "报表字段", the same alias listRows gives the
        // rows.
        request.fallback = [&list] { return defaultListTemplate(list.printTitle(), gridColumns(list)); };
        ReportFlows::design(host, request);
        list.printReportCode() = host.ReportCode;
    }

    void download(PrintableList& list) override {
        ReportHost host = hostOf(list);
        ReportFlows::download(host);
        list.printReportCode() = host.ReportCode;
    }
};

}  // namespace

void installListPrinting() {
    // A function-local static gives one instance for the whole program run. Calling this again
    // installs the same pointer.
    static TemplatePrinting printing;
    ListPrinting::install(&printing);
}

}  // namespace lnjxc::reports
