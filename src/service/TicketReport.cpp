/*
 * Builds the data that ticket report templates read, plus the built-in layout used when no
 * template exists. `fill` registers three data sets: the stored tService row read by AutoID, the
 * staff rows served from a shared copy through a per-cell callback, and the material lines taken
 * from a row set. It then fills the variables from the session, or defines them for the designer.
 * `defaultTemplate` lays out a title band, a master band of ticket fields, one grid per detail set
 * and a page footer, with every width derived from the A4 usable width. `countPrint` raises the
 * stored print count by one.
 */
#include "service/TicketReport.h"

#include "data/Database.h"
#include "data/Session.h"
#include "documents/DocumentReport.h"
#include "reports/ReportDefaults.h"

#include <memory>

namespace lnjxc::service::ticketReport {

using namespace lnjxc::reports;

namespace {

// The third member is true only for `number` fields. Formats default to two decimal places for
// numbers and to minute precision for `when`, while text fields have none.
ReportField text(const char* column, const char16_t* caption) { return {QString::fromLatin1(column), QString::fromUtf16(caption), false, {}}; }
ReportField number(const char* column, const char16_t* caption, const char* format = "0.00") {
    return {QString::fromLatin1(column), QString::fromUtf16(caption), true, QString::fromLatin1(format)};
}
ReportField when(const char* column, const char16_t* caption, const char* format = "yyyy-MM-dd HH:mm") {
    return {QString::fromLatin1(column), QString::fromUtf16(caption), false, QString::fromLatin1(format)};
}

// An unset Amount becomes a null QVariant, so a missing coefficient or amount prints blank rather
// than zero.
QVariant amount(const Amount& a) { return a ? QVariant::fromValue(*a) : QVariant(); }

}  // namespace

const std::vector<ReportField>& masterFields() {
    // A function-local static: the list is built on first use and every caller shares the same
    // reference. The rate columns keep up to four decimals through the "0.####" format.
    static const std::vector<ReportField> fields{
        {QStringLiteral("AutoID"), {}, false, {}},
        text("BillNo", u"接件单号"),           text("CusName", u"用户单位"),        text("Address", u"用户地址"),
        text("Phone", u"联系电话"),            text("Mobile", u"用户姓名"),         when("BuyDate", u"购机日期", "yyyy-MM-dd"),
        text("BuyUnit", u"购机商场"),          text("BuyQuatity", u"购机数量"),     number("BuyPrice", u"购机价格"),
        text("BXCard", u"保修卡号"),           text("InvoiceNo", u"发票号"),        text("njm", u"机身码"),
        {QStringLiteral("wjm"), {}, false, {}},
        text("spdl", u"商品大类"),             text("sppp", u"商品品牌"),           text("spxh", u"规格型号"),
        text("wxtype", u"服务类型"),           text("BXGZ", u"报修故障"),           text("xxly", u"信息来源"),
        text("fwxz", u"服务性质"),             text("fwfs", u"服务方式"),           text("yhlx", u"用户类型"),
        text("gzyy", u"故障原因"),             text("wxcs", u"维修措施"),           text("cqyy", u"超期原因"),
        text("wxxm", u"措施大类"),             when("jjdate", u"接单时间"),         when("yybegin", u"预约起始时间"),
        when("yyend", u"预约结束时间"),        text("jjy", u"接单员"),              text("jjdept", u"接单部门"),
        text("shy", u"收货员"),                when("pgdate", u"派工时间"),         text("wgflag", u"是否完工"),
        when("wgdate", u"完工时间"),           text("fwy", u"服务人员"),            text("sycl", u"使用材料"),
        number("wxf", u"维修费"),              number("wxtcbl", u"维提比例", "0.####"), number("wxtcje", u"维修提成"),
        number("clf", u"材料费"),              number("cltcbl", u"材料比例", "0.####"), number("cltcje", u"材料提成"),
        number("qtf", u"其它收费"),            number("qttcje", u"其它提成"),       number("smf", u"上门费"),
        number("sfhj", u"收费合计"),           number("tchj", u"提成合计"),         text("fhy", u"发货员"),
        text("fhdh", u"发货单号"),             when("fhdate", u"发货日期", "yyyy-MM-dd"), number("fhyf", u"发货运费"),
        number("qtzc", u"其它支出"),           text("jszt", u"结算状态"),           number("jsje", u"结算金额"),
        text("memo", u"备注"),                 text("OptName", u"制单员"),          text("HF", u"服务评价"),
        text("FZFlag", u"是否封帐"),           text("PrtNum", u"打单次数"),
        {QStringLiteral("UpdateTime"), {}, false, {}},
    };
    return fields;
}

const std::vector<ReportField>& staffFields() {
    static const std::vector<ReportField> fields{number("tcxs", u"系数", "0.####"), number("tcje", u"提成金额"), text("EmpCode", u"编号"),
                                                 text("EmpName", u"服务人员")};
    return fields;
}

const std::vector<ReportField>& materialFields() {
    static const std::vector<ReportField> fields{
        number("sl", u"耗用数量", "0.##"), number("dj", u"单价"),       text("status", u"状态"),   text("memo", u"备注"),
        text("Code", u"物品编码"),         text("Name", u"物品名称"),   text("prop", u"物品属性"), text("spdl", u"物品大类"),
        text("sppp", u"物品品牌"),         text("spxh", u"规格型号"),   text("spdw", u"单位"),     number("je", u"金额")};
    return fields;
}

ReportDataSet master(Tfm_DM& dm, qint64 id) {
    // This is the only set here that queries the database, so a read failure throws from this
    // call.
    return ReportDataSet::fromRowSet(masterName(), dm.rows(QStringLiteral("SELECT * FROM tService WHERE AutoID = ?"), {id}), masterFields());
}

ReportDataSet staff(const std::vector<StaffRow>& rows) {
    // The rows are copied into a shared vector owned by the lambda, so the data set stays valid
    // after the caller's vector is gone, and copies of the set share that one vector.
    auto table = std::make_shared<std::vector<StaffRow>>(rows);
    return ReportDataSet(staffName(), staffFields(), int(rows.size()), [table](int row, int field) -> QVariant {
        const StaffRow& s = (*table)[size_t(row)];
        // Field indexes follow `staffFields` order: 0 tcxs, 1 tcje, 2 EmpCode, 3 EmpName. Any
        // other index yields a null value.
        switch (field) {
        case 0: return amount(s.tcxs);
        case 1: return amount(s.tcje);
        case 2: return s.EmpCode;
        case 3: return s.EmpName;
        default: return {};
        }
    });
}

ReportDataSet materials(const RowSet& lines) { return ReportDataSet::fromRowSet(materialsName(), lines, materialFields()); }

void fill(ReportEngine& engine, Tfm_DM& dm, const Session& session, qint64 ticketId, const std::vector<StaffRow>& staffRows,
          const RowSet& lines, bool design) {
    // `master` is added first and is the only step that reads the database, so a DbError leaves
    // this call having added nothing.
    engine.addDataSet(master(dm, ticketId));
    engine.addDataSet(staff(staffRows));
    engine.addDataSet(materials(lines));
    // Design mode only defines the variables with samples; a real run fills them from the session.
    if (design) documents::defineDocumentVariables(engine);
    else documents::fillDocumentVariables(engine, session);
}

// ---------------------------------------------------------------- the built-in report

namespace {

using documents::textObject;

// One grid column. `format` is non-empty for numbers, which also right-aligns the column, and
// `sum` adds a SUM cell in the footer.
struct Column {
    const char16_t* caption;
    int share;  // of the width, in per mille
    const char* format;
    bool sum;
};

// A titled grid of a detail data set under the master band: its caption, its
// column header and its rows; with sums, a footer row.
void addGrid(ReportTemplate& t, const QString& dataSet, const QString& bandName, const QString& title, const std::vector<Column>& columns,
             int usable) {
    // The header holds the title at the top (height 60) and the column captions below it at y 60
    // (height 70), which adds up to the band height of 130.
    ReportBand head;
    head.kind = BandKind::ColumnHeader;
    head.dataBand = bandName;
    head.height = 130;
    head.objects.push_back(textObject(0, 0, usable, 60, title, 10, true));
    ReportBand rows;
    rows.kind = BandKind::DetailData;
    rows.name = bandName;
    rows.dataSet = dataSet;
    // Each detail band hangs under the master band named Ticket, so that name must match the band
    // built in `defaultTemplate`.
    rows.master = QStringLiteral("Ticket");
    rows.height = 60;
    ReportBand foot;
    foot.kind = BandKind::GroupFooter;
    foot.dataBand = bandName;
    foot.height = 60;
    bool anySum = false;
    int x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        // The last column takes whatever width is left so rounding leaves no gap. With usable 1801
        // and shares 200/400/200/200, the first three get 360, 720 and 360, and the last gets
        // 1801−1440 = 361.
        const int w = i + 1 == columns.size() ? usable - x : usable * c.share / 1000;
        const QString caption = QString::fromUtf16(c.caption);
        const QString tag = fieldTag(dataSet, caption);
        // Any non-empty format gets alignment 2; columns without a format get 0.
        const int align = c.format[0] ? 2 : 0;
        head.objects.push_back(gridHeaderCell(x, w, 70, caption));
        head.objects.back().y = 60;
        ReportObject cell = gridCell(x, w, rows.height, tag, align);
        cell.format = QString::fromLatin1(c.format);
        cell.canGrow = true;
        rows.objects.push_back(cell);
        // The first footer cell shows a totals caption unless that column is itself summed. Other
        // columns without a sum stay blank.
        QString sumText = i == 0 ? QStringLiteral("合计") : QString();
        if (c.sum) {
            // Drops the tag's first and last character and wraps the rest in [SUM(...)], so a tag
            // of the form [x] becomes [SUM(x)].
            sumText = QStringLiteral("[SUM(") + tag.mid(1, tag.size() - 2) + QStringLiteral(")]");
            anySum = true;
        }
        // The totals caption uses alignment 1; every other footer cell keeps its column's
        // alignment.
        ReportObject s = gridCell(x, w, foot.height, sumText, i == 0 ? 1 : align);
        s.format = QString::fromLatin1(c.format);
        s.font.bold = true;
        foot.objects.push_back(s);
        x += w;
    }
    head.height = 130;
    t.bands.push_back(head);
    t.bands.push_back(rows);
    // A grid with no summed column gets no footer band.
    if (anySum) t.bands.push_back(foot);
}

}  // namespace

ReportTemplate defaultTemplate() {
    ReportTemplate t;
    t.title = QStringLiteral("维修单");
    t.page.paper = QStringLiteral("A4");
    // Every x and width below is laid out within this width left between the two margins.
    const int usable = t.page.paperWidth() - t.page.marginLeft - t.page.marginRight;

    ReportBand title;
    title.kind = BandKind::ReportTitle;
    title.height = 190;
    title.objects.push_back(textObject(0, 0, usable, 70, QStringLiteral("[单位名称]"), 12, true, 1));
    title.objects.push_back(textObject(0, 70, usable, 100, QStringLiteral("维修单"), 18, true, 1));
    t.bands.push_back(title);

    // The ticket's fields, three to a row; free texts take a row of their own.
    struct Field {
        const char16_t* caption;
        bool wide;
        const char* format;
    };
    const Field fields[] = {
        {u"接件单号", false, ""},   {u"接单时间", false, "yyyy-MM-dd HH:mm"}, {u"服务类型", false, ""},
        {u"用户单位", false, ""},   {u"用户姓名", false, ""},                 {u"联系电话", false, ""},
        {u"用户地址", true, ""},    {u"商品大类", false, ""},                 {u"商品品牌", false, ""},
        {u"规格型号", false, ""},   {u"机身码", false, ""},                   {u"购机日期", false, "yyyy-MM-dd"},
        {u"保修卡号", false, ""},   {u"报修故障", true, ""},                  {u"故障原因", false, ""},
        {u"维修措施", false, ""},   {u"措施大类", false, ""},                 {u"派工时间", false, "yyyy-MM-dd HH:mm"},
        {u"完工时间", false, "yyyy-MM-dd HH:mm"}, {u"服务人员", true, ""},    {u"维修费", false, "0.00"},
        {u"材料费", false, "0.00"}, {u"上门费", false, "0.00"},               {u"其它收费", false, "0.00"},
        {u"收费合计", false, "0.00"}, {u"接单员", false, ""},                 {u"制单员", false, ""},
        {u"备注", true, ""},
    };
    ReportBand ticket;
    ticket.kind = BandKind::MasterData;
    ticket.name = QStringLiteral("Ticket");
    ticket.dataSet = masterName();
    // `w` truncates: with usable 1801, w is 600 and three columns cover 1800.
    const int perRow = 3, rowHeight = 60, w = usable / perRow;
    int row = 0, col = 0;
    for (const Field& f : fields) {
        // A wide field always starts at column 0. A partly filled row is closed first, while a
        // fresh row is used as is.
        if (f.wide && col != 0) ++row, col = 0;
        const QString caption = QString::fromUtf16(f.caption);
        ReportObject o = textObject(col * w, row * rowHeight, f.wide ? usable : w, rowHeight,
                               caption + QStringLiteral("：") + fieldTag(masterName(), caption));
        o.format = QString::fromLatin1(f.format);
        // A free text takes the whole width and as many lines as it needs.
        o.wordWrap = o.canGrow = f.wide;
        ticket.objects.push_back(o);
        // After a wide field, or after the third narrow one, the next field starts a new row.
        if (f.wide || ++col == perRow) ++row, col = 0;
    }
    // A partly filled last row still counts, and 20 units pad the bottom. Tracing the field list
    // gives row 13 and col 0 at the end (the last field is wide), so the height is 13×60+20 = 800.
    ticket.height = (row + (col != 0 ? 1 : 0)) * rowHeight + 20;
    t.bands.push_back(ticket);

    // The shares of each grid add up to 1000. Only the staff commission is summed here.
    addGrid(t, staffName(), QStringLiteral("Staff"), QStringLiteral("服务人员"),
            {{u"编号", 200, "", false}, {u"服务人员", 400, "", false}, {u"系数", 200, "0.####", false}, {u"提成金额", 200, "0.00", true}},
            usable);
    // 130+210+140+60+70+110+130+150 = 1000. Quantity and amount get footer sums, but unit price
    // does not.
    addGrid(t, materialsName(), QStringLiteral("Materials"), QStringLiteral("使用材料"),
            {{u"物品编码", 130, "", false}, {u"物品名称", 210, "", false}, {u"规格型号", 140, "", false}, {u"单位", 60, "", false},
             {u"状态", 70, "", false}, {u"耗用数量", 110, "0.##", true}, {u"单价", 130, "0.00", false}, {u"金额", 150, "0.00", true}},
            usable);

    ReportBand footer;
    footer.kind = BandKind::PageFooter;
    footer.height = 60;
    footer.objects.push_back(textObject(0, 0, usable, 60, QStringLiteral("第[PAGE]页 共[PAGES]页"), 9, false, 1));
    t.bands.push_back(footer);
    return t;
}

// COALESCE treats a ticket never printed as 0, so its first print stores 1.
Outcome countPrint(Tfm_DM& dm, const QString& billNo) {
    Outcome o;
    try {
        const QString sql = QStringLiteral("UPDATE tService SET PrtNum = COALESCE(PrtNum,0) + 1 WHERE BillNo = ?");
        // The number is trimmed the same way as in the other lookups by BillNo.
        requireOneRow(dm.cached(sql).exec({billNo.trimmed()}), sql);
        o.ok = true;
    } catch (const RowChangedError&) {
        o.message = QStringLiteral("对不起,更新打印次数失败\r\r对不起,当前单据不存在!");
    } catch (const DbError& e) {
        o.message = failure(QStringLiteral("对不起,更新打印次数失败"), e);
    }
    // `ok` stays false unless the update went through, and `message` is empty on success.
    return o;
}

}  // namespace lnjxc::service::ticketReport
