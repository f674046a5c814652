/*
 * Fills a report engine with three data sets and two variables, and turns a prepared document into
 * text with one line per page and one per item. A test can then prepare a stored template over
 * this data and compare the dump with a stored one line by line. legacyLayoutDump only reads the
 * document it is given.
 */
#pragma once
// Data and a layout dump for the templates stored in tests/reports/data: the
// files there were written, and their layouts dumped, by the program before
// bands could be linked by name, so loading them now must give the same pages.
#include "ReportTestKit.h"
#include "reports/ReportEngine.h"

#include <QStringList>

namespace lnjxc::test {

// Two bills with their lines, and a list of 45 goods in three classes.
inline void fillLegacyData(reports::ReportEngine& e) {
    using reports::ReportDataSet;
    // Each bill row gives BillNo, UnitName, zje and yhe in that order; the two money columns are
    // strings, and only the second bill has a nonzero yhe (3). In the field list that follows,
    // each name gets a caption, and the money fields carry a third member set to true.
    std::vector<QVariantList> bills = {{QStringLiteral("CG20240301-0001"), QStringLiteral("甲供应商"), QStringLiteral("1234.50"), 0},
                                       {QStringLiteral("CG20240301-0002"), QStringLiteral("乙供应商"), QStringLiteral("88.00"), 3}};
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("报表字段"),
        makeRows({QStringLiteral("BillNo"), QStringLiteral("UnitName"), QStringLiteral("zje"), QStringLiteral("yhe")}, bills),
        {{QStringLiteral("BillNo"), QStringLiteral("采购单号")},
         {QStringLiteral("UnitName"), QStringLiteral("供应商")},
         {QStringLiteral("zje"), QStringLiteral("总金额"), true},
         {QStringLiteral("yhe"), QStringLiteral("优惠金额"), true}}));
    std::vector<QVariantList> lines;
    for (int i = 1; i <= 14; ++i)
        lines.push_back({i <= 11 ? QStringLiteral("CG20240301-0001") : QStringLiteral("CG20240301-0002"),
                         QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')),
                         i == 5 ? QStringLiteral("名称很长很长的一个物品需要折成几行才能放得下的名字") : QStringLiteral("物品%1").arg(i),
                         QString::number(i), QStringLiteral("%1.50").arg(i * 3)});
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("明细字段"),
        makeRows({QStringLiteral("BillNo"), QStringLiteral("Code"), QStringLiteral("name"), QStringLiteral("sl"), QStringLiteral("je")}, lines),
        {{QStringLiteral("BillNo"), QString()},
         {QStringLiteral("Code"), QStringLiteral("物品编码")},
         {QStringLiteral("name"), QStringLiteral("物品名称")},
         {QStringLiteral("sl"), QStringLiteral("数量"), true},
         {QStringLiteral("je"), QStringLiteral("金额"), true}}));
    std::vector<QVariantList> goods;
    // The class index is (i - 1) / 15, so goods 1 to 15 get 类0, 16 to 30 get 类1 and 31 to 45 get
    // 类2. Codes run G01 to G45 and prices run 1.25 to 45.25.
    for (int i = 1; i <= 45; ++i)
        goods.push_back({QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("货品%1").arg(i),
                         QStringLiteral("类%1").arg((i - 1) / 15), QStringLiteral("%1.25").arg(i)});
    e.addDataSet(ReportDataSet::fromRowSet(
        QStringLiteral("货品"),
        makeRows({QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("cls"), QStringLiteral("price")}, goods),
        {{QStringLiteral("code"), QStringLiteral("编码")},
         {QStringLiteral("name"), QStringLiteral("名称")},
         {QStringLiteral("cls"), QStringLiteral("类别")},
         {QStringLiteral("price"), QStringLiteral("单价"), true}}));
    e.setVariable(QStringLiteral("单位名称"), QStringLiteral("测试商贸公司"));
    e.setVariable(QStringLiteral("操作员"), QStringLiteral("李四"));
}

// Every item of every page: kind, rectangle, frame and text.
inline QString legacyLayoutDump(const reports::ReportDocument& doc) {
    // The first line is the page count, then a "page n" line opens each page, counted from 1.
    QStringList out;
    out << QStringLiteral("pages %1").arg(doc.pageCount());
    for (int p = 0; p < doc.pageCount(); ++p) {
        out << QStringLiteral("page %1").arg(p + 1);
        for (const reports::PreparedItem& it : doc.pages[size_t(p)].items) {
            // Each item prints its kind as an int, x,y, width x height, f and its frame, then its
            // text between bars. Newlines in the text become a literal \n, so every item stays on
            // one line.
            out << QStringLiteral("%1 %2,%3 %4x%5 f%6 |%7|")
                       .arg(int(it.kind))
                       .arg(it.rect.x())
                       .arg(it.rect.y())
                       .arg(it.rect.width())
                       .arg(it.rect.height())
                       .arg(it.frame)
                       .arg(it.text().replace(u'\n', QStringLiteral("\\n")));
        }
    }
    // The trailing newline makes the dump end with a line break, like a text file read from disk.
    return out.join(u'\n') + u'\n';
}

}  // namespace lnjxc::test
