// Bands linked by name, the band switches of format 2, and templates written
// before them: they load and lay out exactly as they did.
#include "LegacyFixture.h"
#include "reports/ReportEngine.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lnjxc;
using namespace lnjxc::reports;

namespace {

// Reads a file from the test data folder, whose path macro is joined to the name at compile time.
// A file that cannot be opened gives an empty array, which callers assert against, so a missing
// fixture fails with its name and not as a layout mismatch.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(LNJXC_TEST_DATA_DIR "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using test::band;
using test::text;

// 100 x 60 mm, 5 mm margins: 50 mm of body.
ReportTemplate smallPage() { return test::smallPage(600); }

// The bill ("单据") and its lines ("明细", keyed by BillNo) under their own
// column header, linked by name.
void addBillWithLines(ReportTemplate& t) {
    // The column header is tied to the lines through dataBand and not through its place in the
    // band list, so it prints above each bill's lines and nowhere else.
    ReportBand head = band(BandKind::ColumnHeader, 50, {text(0, 900, QStringLiteral("表头"))});
    head.dataBand = QStringLiteral("明细");
    t.bands.push_back(head);
    // The lines read data set 明细字段 and are named 明细, the name that the header and group footers
    // link to. Each row prints 行 followed by the line's 物品编码.
    ReportBand lines = band(BandKind::DetailData, 50, {text(0, 900, QStringLiteral("行[明细字段.物品编码]"))}, QStringLiteral("明细字段"), QStringLiteral("明细"));
    // Master plus keys pick, for each 单据 row, only the lines whose BillNo equals the bill's; both
    // sides use the same field.
    lines.master = QStringLiteral("单据");
    lines.masterKey = lines.detailKey = QStringLiteral("BillNo");
    t.bands.push_back(lines);
}

// A fresh engine for each run, so a template changed between runs, such as one with its links
// cleared, is laid out from scratch over the same legacy data.
ReportDocument run(const ReportTemplate& t) {
    ReportEngine e;
    e.setTemplate(t);
    test::fillLegacyData(e);
    return e.prepare();
}

// Texts of every page in page order, so tests can check sequence wherever the pages break.
QStringList allTexts(const ReportDocument& doc) {
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) out << doc.pageTexts(p);
    return out;
}

TEST(ReportFormat, TemplatesOfFormatOneLoadAndLayOutAsBefore) {
    // Each fixture is a saved format 1 template with a .layout file beside it holding its expected
    // layout dump.
    for (const char* name : {"legacy-receipt", "legacy-list"}) {
        const QByteArray bytes = fixture(QLatin1String(name) + QStringLiteral(".rmf"));
        ASSERT_FALSE(bytes.isEmpty()) << name;
        // Guards the premise: a fixture resaved in format 2 would prove nothing about older
        // templates.
        ASSERT_TRUE(bytes.contains("\"formatVersion\": 1")) << name;
        ReportEngine e;
        QString error;
        ASSERT_TRUE(e.load(bytes, &error)) << name << error.toStdString();
        test::fillLegacyData(e);
        const QString expected = QString::fromUtf8(fixture(QLatin1String(name) + QStringLiteral(".layout")));
        // Compared as whole dumps, so any shift of position, size or text in either legacy
        // template fails here.
        EXPECT_EQ(test::legacyLayoutDump(e.prepare()), expected) << name;
        // Saved again it is still format 1, and reads back equal.
        EXPECT_EQ(e.reportTemplate().formatVersionNeeded(), 1) << name;
        // Written and read back it must equal the loaded template; with formatVersionNeeded still
        // 1, nothing loaded from the old file gained a format 2 setting.
        ReportTemplate again;
        ASSERT_TRUE(ReportTemplate::fromBytes(e.reportTemplate().toBytes(), &again, &error));
        EXPECT_EQ(again, e.reportTemplate()) << name;
    }
}

TEST(ReportFormat, FormatTwoOnlyWhenATemplateNeedsIt) {
    ReportTemplate t = smallPage();
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 100, QStringLiteral("[报表字段.采购单号]"))}, QStringLiteral("报表字段"), QStringLiteral("主数据1")));
    EXPECT_EQ(t.formatVersionNeeded(), 1) << "a band name alone changes nothing for older programs";
    struct Case {
        const char* what;
        std::function<void(ReportTemplate&)> change;
    };
    // Each case moves exactly one setting away from its default, and that one change alone must
    // raise the needed format to 2.
    const Case cases[] = {
        {"master link", [](ReportTemplate& x) { x.bands[0].master = QStringLiteral("甲"); }},
        {"data band link", [](ReportTemplate& x) { x.bands[0].dataBand = QStringLiteral("甲"); }},
        {"not on the last page", [](ReportTemplate& x) { x.bands[0].printOnLastPage = false; }},
        {"group reprint", [](ReportTemplate& x) { x.bands[0].reprintOnNewPage = true; }},
        {"fixed band", [](ReportTemplate& x) { x.bands[0].canGrow = false; }},
        {"blank zero", [](ReportTemplate& x) { x.bands[0].objects[0].blankWhenZero = true; }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so the changes never add up.
        ReportTemplate x = t;
        c.change(x);
        EXPECT_EQ(x.formatVersionNeeded(), 2) << c.what;
        const QByteArray bytes = x.toBytes();
        // Checked in the saved bytes too, with the writer's exact spacing, so the number written
        // matches the one computed.
        EXPECT_TRUE(bytes.contains("\"formatVersion\": 2")) << c.what;
        ReportTemplate back;
        ASSERT_TRUE(ReportTemplate::fromBytes(bytes, &back, nullptr)) << c.what;
        EXPECT_EQ(back, x) << c.what;
    }
}

// Two masters, then the lines: by position they would follow the goods list;
// linked by name they follow their bill, under their own column header.
TEST(ReportLinks, DetailAndItsColumnHeaderFollowTheNamedMaster) {
    ReportTemplate t = smallPage();
    // A page tall enough for the whole report, so no page break reprints the lines' header and the
    // count of 表头 at the end stays at two, one per bill.
    t.page.height = 5000;
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("单[报表字段.采购单号]"))}, QStringLiteral("报表字段"), QStringLiteral("单据")));
    // A second master between the bill and its lines: by position alone the lines would attach to
    // these goods rows.
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("货[货品.编码]"))}, QStringLiteral("货品"), QStringLiteral("货品")));
    addBillWithLines(t);
    // A group footer linked to the lines, so its SUM covers one bill's lines and prints right
    // after them.
    ReportBand total = band(BandKind::GroupFooter, 50, {text(0, 900, QStringLiteral("本单[SUM(明细字段.金额)]"))});
    total.dataBand = QStringLiteral("明细");
    t.bands.push_back(total);
    const QStringList texts = allTexts(run(t));
    ASSERT_GE(texts.size(), 4);
    // The first bill, then its header, then its first line: the header sits under its bill and not
    // at the top of the report.
    EXPECT_EQ(texts.mid(0, 3), (QStringList{QStringLiteral("单CG20240301-0001"), QStringLiteral("表头"), QStringLiteral("行P001")}));
    const int second = int(texts.indexOf(QStringLiteral("单CG20240301-0002")));
    ASSERT_GT(second, 0);
    // The two texts before the second bill close the first one: its last line P011, then its total
    // 203.5.
    EXPECT_EQ(texts.mid(second - 2, 2), (QStringList{QStringLiteral("行P011"), QStringLiteral("本单203.5")}));
    EXPECT_EQ(texts.mid(second + 1, 2), (QStringList{QStringLiteral("表头"), QStringLiteral("行P012")}));
    // second + 1 is the header and +2 to +5 hold the second bill's lines and total, so the goods
    // master prints only once the bill master has finished with all its rows.
    EXPECT_EQ(texts.indexOf(QStringLiteral("货G01")), second + 6) << "the goods come after both bills";
    EXPECT_EQ(texts.count(QStringLiteral("表头")), 2);

    // Without the links everything goes by position: the header heads the
    // report, and the lines fall under the goods rows, where no bill matches.
    for (ReportBand& b : t.bands) b.master.clear(), b.dataBand.clear();
    // With the links cleared, bands follow list order: the header no longer waits for a bill and
    // prints first.
    const QStringList byPosition = allTexts(run(t));
    EXPECT_EQ(byPosition.mid(0, 4), (QStringList{QStringLiteral("表头"), QStringLiteral("单CG20240301-0001"),
                                                 QStringLiteral("单CG20240301-0002"), QStringLiteral("货G01")}));
    // Joined into one string, so a line text on any page would be caught.
    EXPECT_FALSE(byPosition.join(QString()).contains(QStringLiteral("行P")));
}

// The lines' header comes again on every page the lines continue on, and so
// does a group header marked to; the page footer can stay off the last page.
TEST(ReportLinks, HeadersRepeatWhileTheirRowsContinue) {
    ReportTemplate t = smallPage();
    t.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("单[报表字段.采购单号]"))}, QStringLiteral("报表字段"), QStringLiteral("单据")));
    addBillWithLines(t);
    ReportBand footer = band(BandKind::PageFooter, 50, {text(0, 900, QStringLiteral("续下页"))});
    footer.printOnLastPage = false;
    t.bands.push_back(footer);
    const ReportDocument doc = run(t);
    // At least three pages, so some page is neither first nor last and both the repeat rule and
    // the footer rule are exercised in the middle.
    ASSERT_GE(doc.pageCount(), 3);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList texts = doc.pageTexts(p);
        const bool lastPage = p + 1 == doc.pageCount();
        // 续下页 appears on every page except the last, because printOnLastPage is off.
        EXPECT_EQ(texts.contains(QStringLiteral("续下页")), !lastPage) << p;
        // Index of the first line text on the page, or texts.size() when the page has none.
        const int firstLine = int(std::find_if(texts.begin(), texts.end(), [](const QString& s) { return s.startsWith(QStringLiteral("行")); }) - texts.begin());
        if (firstLine < texts.size()) {
            // Guards firstLine - 1; a line as the very first text would also mean the header was
            // not repeated.
            ASSERT_GT(firstLine, 0);
            EXPECT_EQ(texts.at(firstLine - 1), QStringLiteral("表头")) << "page " << p;
        }
        for (int i = 0; i < texts.size(); ++i) {  // never a header without its lines
            if (texts.at(i) == QStringLiteral("表头")) {
                // value() gives an empty string past the end, so a header left as a page's last
                // text also fails.
                EXPECT_TRUE(texts.value(i + 1).startsWith(QStringLiteral("行"))) << "page " << p;
            }
        }
    }

    // A group header marked to reprint: again above the rest of its group.
    ReportTemplate g = smallPage();
    // The header prints the category, whose values start with 类 themselves, so the texts read 类类0,
    // 类类1 and so on.
    ReportBand gh = band(BandKind::GroupHeader, 50, {text(0, 900, QStringLiteral("类[货品.类别]"))});
    gh.groupBy = QStringLiteral("货品.类别");
    gh.reprintOnNewPage = true;
    g.bands.push_back(gh);
    g.bands.push_back(band(BandKind::MasterData, 50, {text(0, 900, QStringLiteral("[货品.编码]"))}, QStringLiteral("货品")));
    const ReportDocument gdoc = run(g);
    ASSERT_GT(gdoc.pageCount(), 4);
    for (int p = 0; p < gdoc.pageCount(); ++p) {
        const QStringList texts = gdoc.pageTexts(p);
        // Every page opens with a category header, reprinted when a group carries on.
        EXPECT_TRUE(texts.first().startsWith(QStringLiteral("类"))) << "page " << p;
        QString group;
        for (const QString& s : texts) {
            if (s.startsWith(QStringLiteral("类"))) {
                // Drops the header's own 类, leaving the category value, such as 类0.
                group = s.mid(1);
                continue;
            }
            // Categories hold fifteen codes each. For G16, 16 - 1 = 15 and 15 / 15 = 1, so the
            // current header must read 类1; G15 gives 14 / 15 = 0, so 类0.
            EXPECT_EQ(group, QStringLiteral("类%1").arg((s.mid(1).toInt() - 1) / 15)) << s.toStdString() << " on page " << p;
        }
    }
    g.bands[0].reprintOnNewPage = false;
    // Without reprint, the first category's header appears once in the whole report.
    EXPECT_EQ(allTexts(run(g)).count(QStringLiteral("类类0")), 1);
}

TEST(ReportLinks, FixedBandKeepsItsHeightAndZerosCanPrintBlank) {
    ReportTemplate t = smallPage();
    ReportObject name = text(0, 150, QStringLiteral("[明细字段.物品名称]"));
    name.canGrow = true;
    ReportObject amount = text(200, 300, QStringLiteral("额[明细字段.数量]-[明细字段.金额]"));
    amount.format = QStringLiteral("0.00");
    t.bands.push_back(band(BandKind::MasterData, 50, {name, amount}, QStringLiteral("明细字段")));
    const ReportDocument grown = run(t);
    // Each row has two items, name then amount, so items[8] is the fifth row's name.
    EXPECT_GT(grown.pages[0].items[8].rect.height(), 50) << "row 5's long name grows";

    // The band's canGrow off overrides the name object's own canGrow.
    t.bands[0].canGrow = false;
    t.bands[0].objects[1].blankWhenZero = true;
    ReportEngine e;
    e.setTemplate(t);
    test::fillLegacyData(e);
    const ReportDocument fixed = e.prepare();
    for (const PreparedItem& it : fixed.pages[0].items) EXPECT_EQ(it.rect.height(), 50);
    // items[1] is the first row's amount, with each field formatted 0.00 on its own; neither is
    // zero, so blankWhenZero leaves them.
    EXPECT_EQ(fixed.pages[0].items[1].text(), QStringLiteral("额1.00-3.50"));

    // Zero values: blank with the switch, "0.00" without.
    ReportTemplate z = smallPage();
    ReportObject yh = text(0, 500, QStringLiteral("优惠[报表字段.优惠金额]"));
    yh.format = QStringLiteral("0.00");
    z.bands.push_back(band(BandKind::MasterData, 50, {yh}, QStringLiteral("报表字段")));
    // Two rows, the first with a zero 优惠金额: without the switch the zero prints as 0.00.
    EXPECT_EQ(allTexts(run(z)), (QStringList{QStringLiteral("优惠0.00"), QStringLiteral("优惠3.00")}));
    z.bands[0].objects[0].blankWhenZero = true;
    // Only the field goes blank; the literal 优惠 around it stays.
    EXPECT_EQ(allTexts(run(z)), (QStringList{QStringLiteral("优惠"), QStringLiteral("优惠3.00")}));
    z.bands[0].objects[0].format = QStringLiteral("CAPITAL");
    // The switch holds whatever the format is: CAPITAL renders the non-zero row, and the zero row
    // stays blank.
    EXPECT_EQ(allTexts(run(z)), (QStringList{QStringLiteral("优惠"), QStringLiteral("优惠叁元整")}));
}

}  // namespace
