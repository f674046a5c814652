/*
 * Builds the test fixture for a purchase receipt. fillReceiptData loads a one-row header data set,
 * a line-items data set and two variables into a ReportEngine. buildReceipt lays out the receipt
 * through ReportDesign calls: page setup, bands, objects, dropped fields and a table. The designer
 * steps refer to fields by their captions, such as 供应商, rather than by column names, so the
 * captions given in fillReceiptData must match the ones buildReceipt drops. The totals and detail
 * links in buildReceipt also rely on the 明细字段 alias and its BillNo column.
 */
#pragma once
// A purchase receipt's data as the document form hands it to the designer,
// and the receipt laid out with the designer's own operations.
#include "LegacyFixture.h"
#include "reports/ReportDesign.h"

namespace lnjxc::test {

// The lines parameter sets how many detail rows are generated; with 0 the detail set has columns
// but no rows.
inline void fillReceiptData(reports::ReportEngine& e, int lines = 3) {
    using reports::ReportDataSet;
    // The header set has exactly one row. Each field entry gives the column name, the caption
    // shown in the designer and, where present, whether it is numeric and its display format.
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("报表字段"),
        makeRows({QStringLiteral("BillNo"), QStringLiteral("dtDate"), QStringLiteral("UnitName"), QStringLiteral("StoreName"),
                    QStringLiteral("Handler"), QStringLiteral("OptName"), QStringLiteral("zje"), QStringLiteral("yhe"),
                    QStringLiteral("InvoiceNo")},
                   {{QStringLiteral("CG20240301-0001"), QDate(2024, 3, 1), QStringLiteral("华东五金批发部"), QStringLiteral("一号仓库"),
                     QStringLiteral("王五"), QStringLiteral("李四"), QStringLiteral("1520.00"), QStringLiteral("0"),
                     QStringLiteral("FP-778")}}),
        {{QStringLiteral("BillNo"), QStringLiteral("采购单号")},
         {QStringLiteral("dtDate"), QStringLiteral("单据日期"), false, QStringLiteral("yyyy-MM-dd")},
         {QStringLiteral("UnitName"), QStringLiteral("供应商")},
         {QStringLiteral("StoreName"), QStringLiteral("入库仓库")},
         {QStringLiteral("Handler"), QStringLiteral("经手人")},
         {QStringLiteral("OptName"), QStringLiteral("制单员")},
         {QStringLiteral("zje"), QStringLiteral("总金额"), true, QStringLiteral("0.00")},
         {QStringLiteral("yhe"), QStringLiteral("优惠金额"), true, QStringLiteral("0.00")},
         {QStringLiteral("InvoiceNo"), QStringLiteral("发票号")}}));
    // Row i gives quantity i*10, price i*4.00 and amount i*i*40. With the default of 3 lines the
    // amounts are 40, 160 and 360, summing to 560.
    std::vector<QVariantList> rows;
    for (int i = 1; i <= lines; ++i)
        rows.push_back({QStringLiteral("CG20240301-0001"), QStringLiteral("WJ%1").arg(i, 3, 10, QLatin1Char('0')),
                        QStringLiteral("不锈钢合页%1号").arg(i), QStringLiteral("%1寸").arg(i + 2), QStringLiteral("个"),
                        QString::number(i * 10), QStringLiteral("%1.00").arg(i * 4), QStringLiteral("%1.00").arg(i * i * 40)});
    // BillNo gets an empty caption here. It serves only as the key that ties each line to the
    // header row.
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("明细字段"),
        makeRows({QStringLiteral("BillNo"), QStringLiteral("Code"), QStringLiteral("name"), QStringLiteral("spxh"),
                    QStringLiteral("spdw"), QStringLiteral("sl"), QStringLiteral("dj"), QStringLiteral("je")},
                   rows),
        {{QStringLiteral("BillNo"), QString()},
         {QStringLiteral("Code"), QStringLiteral("物品编码")},
         {QStringLiteral("name"), QStringLiteral("物品名称")},
         {QStringLiteral("spxh"), QStringLiteral("规格型号")},
         {QStringLiteral("spdw"), QStringLiteral("单位")},
         {QStringLiteral("sl"), QStringLiteral("数量"), true, QStringLiteral("0.##")},
         {QStringLiteral("dj"), QStringLiteral("单价"), true, QStringLiteral("0.00")},
         {QStringLiteral("je"), QStringLiteral("金额"), true, QStringLiteral("0.00")}}));
    // Variables are looked up by name in bracketed text, as in the title's [单位名称].
    e.setVariable(QStringLiteral("单位名称"), QStringLiteral("某某商贸有限公司"));
    e.setVariable(QStringLiteral("操作员"), QStringLiteral("张三"));
}

// A shorthand for a data-field drop. It fills the descriptor's fourth member with an empty string;
// numeric and format stay as given.
inline reports::DesignField field(const QString& ds, const QString& name, bool numeric = false, const QString& format = {}) {
    return {reports::DesignField::Kind::Field, ds, name, QString(), format, numeric};
}

// 241 x 140 mm continuous paper: title, the header fields, the lines as a
// table, a total with the amount in capitals, signatures and page numbers.
inline void buildReceipt(reports::ReportDesign& d) {
    using namespace lnjxc::reports;
    // Sizes are in tenths of a millimetre, so 2410 x 1400 is 241 x 140 mm. The margins leave 2410
    // - 2*100 = 2210 printable width, which the title and total objects use.
    ReportPage page;
    page.paper = QStringLiteral("Custom");
    page.width = 2410;
    page.height = 1400;
    page.marginLeft = page.marginRight = 100;
    page.marginTop = page.marginBottom = 50;
    d.setPage(page);
    const int title = d.addBand(BandKind::ReportTitle);
    ReportObject head;
    head.x = 0;
    head.y = 0;
    head.width = 2210;
    head.height = 100;
    head.text = QStringLiteral("[单位名称]采购进货单");
    head.hAlign = 1;
    head.font.pointSize = 16;
    head.font.bold = true;
    d.insertObject(title, head, QStringLiteral("插入"));
    const int master = d.addBand(BandKind::MasterData);
    d.setBandProperty(master, BandProp::DataSet, QStringLiteral("报表字段"));
    const QString ds = QStringLiteral("报表字段");
    d.dropField(master, {0, 0}, field(ds, QStringLiteral("供应商")));
    d.dropField(master, {800, 0}, field(ds, QStringLiteral("单据日期"), false, QStringLiteral("yyyy-MM-dd")));
    d.dropField(master, {1500, 0}, field(ds, QStringLiteral("采购单号")));
    d.dropField(master, {0, 60}, field(ds, QStringLiteral("入库仓库")));
    d.dropField(master, {800, 60}, field(ds, QStringLiteral("发票号")));
    d.selectBand(master);
    const QString lines = QStringLiteral("明细字段");
    // The table's columns are named by caption and keep the same numeric flags and formats as the
    // data set's fields.
    d.insertTable(-1, lines,
                  {field(lines, QStringLiteral("物品编码")), field(lines, QStringLiteral("物品名称")), field(lines, QStringLiteral("规格型号")),
                   field(lines, QStringLiteral("单位")), field(lines, QStringLiteral("数量"), true, QStringLiteral("0.##")),
                   field(lines, QStringLiteral("单价"), true, QStringLiteral("0.00")),
                   field(lines, QStringLiteral("金额"), true, QStringLiteral("0.00"))});
    // The loop keeps the index of the last DetailData band found, and the code below uses it as
    // the table's line band.
    int detail = -1;
    for (size_t i = 0; i < d.reportTemplate().bands.size(); ++i)
        if (d.reportTemplate().bands[i].kind == BandKind::DetailData) detail = int(i);
    // Both keys are BillNo, so each line is matched to the header row with the same bill number.
    d.setBandProperty(detail, BandProp::MasterKey, QStringLiteral("BillNo"));
    d.setBandProperty(detail, BandProp::DetailKey, QStringLiteral("BillNo"));
    d.selectBand(detail);
    const int total = d.addBand(BandKind::GroupFooter);
    // The group footer is tied to the line band by that band's name, which is read back from the
    // template after insertion.
    d.setBandProperty(total, BandProp::DataBand, d.reportTemplate().bands[size_t(detail)].name);
    ReportObject sum;
    sum.width = 2210;
    sum.height = 70;
    sum.frame = FrameAll;
    sum.frameWidth = 2;
    sum.padding = 8;
    // Reads the summed 明细字段.金额 through the CAPITAL format. With three lines this is 560.
    sum.text = QStringLiteral("合计金额（大写）：[SUM(明细字段.金额)]");
    sum.format = QStringLiteral("CAPITAL");
    d.insertObject(total, sum, QStringLiteral("插入"));
    const int footer = d.addBand(BandKind::PageFooter);
    d.dropField(footer, {0, 0}, field(ds, QStringLiteral("制单员")));
    d.dropField(footer, {700, 0}, field(ds, QStringLiteral("经手人")));
    // A System entry has no data set; its text combines the [PAGE] and [PAGES] placeholders.
    d.dropField(footer, {1500, 0}, {DesignField::Kind::System, QString(), QStringLiteral("页码/总页数"), QStringLiteral("第[PAGE]页 共[PAGES]页")});
}

}  // namespace lnjxc::test
