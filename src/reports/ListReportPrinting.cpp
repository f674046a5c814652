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

class TemplatePrinting : public ListPrinting {
public:
    bool available() const override { return true; }
    bool designAvailable() const override { return ReportFlows::designAvailable(); }

    void print(PrintableList& list) override {
        ReportHost host = hostOf(list);
        // The rows as the operator sees them: screen order.
        const RowSet& all = list.printRows();
        std::vector<Row> ordered;
        for (int i : list.printRowOrder())
            if (i >= 0 && i < all.size()) ordered.push_back(all.at(i));
        std::vector<ReportField> fields;
        std::vector<ListColumn> columns;
        for (const PrintColumn& c : list.printColumns()) {
            fields.push_back({c.field, c.caption, c.numeric});
            columns.push_back({c.field, c.caption, c.width, c.format, -1, c.sum});
        }
        const ReportDataSet rows =
            ReportDataSet::fromRowSet(QStringLiteral("报表字段"), RowSet(all.columns(), std::move(ordered)), fields);
        ReportFlows::printList(host, rows, columns, list.printTitle(), variablesOf(list, false));
        list.printReportCode() = host.ReportCode;
    }

    void design(PrintableList& list) override {
        ReportHost host = hostOf(list);
        ReportFlows::design(host, variablesOf(list, true));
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
    static TemplatePrinting printing;
    ListPrinting::install(&printing);
}

}  // namespace lnjxc::reports
