// Picking from the real catalogue forms: the picker object opens the list in
// picker mode, the operator chooses a row, the caller reads its values.
#include "Business.h"

#include "frameworks/Grid.h"
#include "frameworks/Refer.h"
#include "masterdata/Catalogues.h"
#include "masterdata/Tfm_Dictionary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Plays the operator in the picker that opens next: records what it shows,
// then chooses the row with `code` (none: leaves with " 退 出 ").
struct Operator {
    // The objectName of the modal list the picker opened.
    QString formName;
    QStringList shown;
    // Defaults to true so a picker that never ran fails the tests' false check.
    bool showStopVisible = true;
    // Defaults to true for the same reason; only a Tfm_Dictionary picker sets it.
    bool selectorEnabled = true;
    QString selectorText;
    // Field names of the grid columns that are shown, in column order.
    QStringList columnsShown;
    void chooseNext(const QString& code) {
        // A zero-delay timer runs once the modal list's event loop has started. By then the picker
        // is the active modal widget. The lambda captures this, so the Operator must outlive the
        // pick.
        QTimer::singleShot(0, [this, code] {
            auto* list = qobject_cast<TListBase*>(QApplication::activeModalWidget());
            // No active modal list: nothing is recorded or chosen.
            if (!list) return;
            formName = list->objectName();
            showStopVisible = list->chk_ShowStop->isVisible();
            for (const Row& r : list->grid()->rows()) shown << r.text(QStringLiteral("code"));
            for (int c = 0; c < int(list->grid()->columns().size()); ++c)
                if (list->grid()->isColumnShown(c)) columnsShown << list->grid()->columns()[size_t(c)].field;
            if (auto* dict = qobject_cast<Tfm_Dictionary*>(list)) {
                selectorEnabled = dict->cmb_Kind->isEnabled();
                selectorText = dict->cmb_Kind->currentText();
            }
            // An empty code, or a code the list lacks, leaves the picker through exit, and the
            // caller gets Cancel.
            const int row = code.isEmpty() ? -1 : list->grid()->findRow(QStringLiteral("code"), code);
            if (row < 0) {
                list->act_ExitExecute();
                return;
            }
            list->grid()->setCurrentRow(row);
            // Selecting the current row closes the picker with Ok, and the caller reads the row's
            // values.
            list->act_SelectExecute();
        });
    }
};

class PickerTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        PickerOpener::install(nullptr);  // the program's own picker
    }
};

TEST_P(PickerTest, GoodsPartnersEmployeesAndStoresRoundTrip) {
    struct Case {
        const char* name;
        const char* form;
        PickFilter filter;
        const char* choose;
        QStringList offered;
        const char16_t* chosenName;
        // The rate is the chosen employee's rate, or the rate given for the chosen store.
        const char* rate;  // nullptr: not checked
        // Left empty for the cases that are not employees, whose Code stays empty.
        const char* code;  // Code read back (SelectRecord of employees)
    };
    // The type filters narrow the rows offered. For example, only E001, E002 and E004 are offered
    // as technicians; E009 is not.
    const Case cases[] = {
        {"goods", "fm_Product", {}, "P002", {"P001", "P002", "P003"}, u"海尔冰箱", nullptr, ""},
        {"goods of a kind", "fm_Product", PickFilter::ofTypes({QStringLiteral("配件")}), "P003", {"P003"}, u"遥控器", nullptr, ""},
        {"suppliers", "fm_Units", PickFilter::ofTypes(supplierTypes()), "U004", {"U001", "U004"}, u"未分类单位", nullptr, ""},
        {"customers", "fm_Units", PickFilter::ofTypes(customerTypes()), "U002", {"U002", "U003", "U004"}, u"银泰商场", nullptr, ""},
        {"employee of grade B", "fm_Employee", {}, "E001", {"E001", "E002", "E004", "E009"}, u"张三", "2.5", "E001"},
        {"employee of grade C", "fm_Employee", {}, "E004", {"E001", "E002", "E004", "E009"}, u"赵六", "2", "E004"},
        {"employee without grade", "fm_Employee", {}, "E009", {"E001", "E002", "E004", "E009"}, u"孙七", "1", "E009"},
        {"technicians", "fm_Employee", PickFilter::ofTypes({QStringLiteral("维修工")}), "E002", {"E001", "E002", "E004"}, u"李四", "3", "E002"},
        {"stores", "fm_Dictionary", PickFilter::ofKind(TDictKind::Store), "002", {"000", "001", "002", "003", "004"}, u"二号库", "0", ""},
        {"department", "fm_Dept", {}, "001001001", {"001", "001001", "001001001", "002"}, u"上门服务组", nullptr, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh Operator and TRefer, so nothing recorded carries over between
        // cases.
        Operator op;
        op.chooseNext(QString::fromLatin1(c.choose));
        TRefer r(ctx());
        ASSERT_EQ(r.SelectRecord(QString::fromLatin1(c.form), c.filter), TModalResult::Ok) << c.name;
        EXPECT_EQ(op.formName, QString::fromLatin1(c.form)) << "the picker's own instance name";
        EXPECT_FALSE(op.showStopVisible) << c.name;
        EXPECT_EQ(op.shown, c.offered) << c.name;
        EXPECT_EQ(r.Name, QString::fromUtf16(c.chosenName)) << c.name;
        EXPECT_FALSE(r.AutoID.isNone()) << c.name;
        if (c.rate) {
            EXPECT_EQ(r.Rate, Decimal::fromString(QString::fromLatin1(c.rate))) << c.name;
        }
        EXPECT_EQ(r.Code, QString::fromLatin1(c.code)) << c.name;
    }
    // No case raised any message.
    EXPECT_TRUE(notes.infos.isEmpty()) << notes.lastInfo().toStdString();
}

TEST_P(PickerTest, LeavingThePickerChoosesNothing) {
    Operator op;
    // An empty code makes the Operator exit the picker.
    op.chooseNext(QString());
    TRefer r(ctx());
    EXPECT_EQ(r.SelectRecord(QStringLiteral("fm_Employee")), TModalResult::Cancel);
    // The list did open and offered rows; leaving it is what gives Cancel.
    EXPECT_FALSE(op.shown.isEmpty());
    // A lookup that is not unique opens the picker; the choice comes back.
    Operator again;
    again.chooseNext(QStringLiteral("U003"));
    TRefer l(ctx());
    // "U00" matches several customers, so the picker opens on the three customers and U003 is
    // chosen there.
    EXPECT_EQ(l.LookupRecord(QStringLiteral("fm_Units"), QStringLiteral("U00"), PickFilter::ofTypes(customerTypes()), 1), TModalResult::Ok);
    EXPECT_EQ(again.shown, QStringList({"U002", "U003", "U004"}));
    EXPECT_EQ(l.Name, QStringLiteral("陈先生"));
    // A unique text opens nothing.
    TRefer u(ctx());
    EXPECT_EQ(u.LookupRecord(QStringLiteral("fm_Product"), QStringLiteral("tclcd")), TModalResult::Ok);
    EXPECT_EQ(u.AutoID, TRecordId(id("P001")));
    // A unique match fills the result without any picker form.
    EXPECT_TRUE(u.PickForm.isNull());
}

TEST_P(PickerTest, DictionaryPickerShowsItsKindOnly) {
    biz.entry(dm(), 2, "001", u"手机", "SJ");
    biz.entry(dm(), 2, "002", u"电脑", "DN");
    // The inserted item's sfbz value and sfzx text come back below as Rate and ChargeItem.
    dm().exec(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode, spdl, sfbz, sfzx) VALUES ('101', '换屏', 'HP', 0, 20, '手机', ?, '材料费')"),
              {Decimal::fromString(QStringLiteral("120.5")).toVariant()});
    {
        // Goods categories: a kind the selector does not offer.
        Operator op;
        op.chooseNext(QStringLiteral("002"));
        TRefer r(ctx());
        ASSERT_EQ(r.SelectRecord(QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::GoodsCategory)), TModalResult::Ok);
        EXPECT_EQ(op.shown, QStringList({"001", "002"}));
        EXPECT_FALSE(op.selectorEnabled);
        EXPECT_TRUE(op.selectorText.isEmpty());
        EXPECT_EQ(r.Name, QStringLiteral("电脑"));
        // The sfbz column stays hidden for this kind.
        EXPECT_FALSE(op.columnsShown.contains(QStringLiteral("sfbz")));
    }
    {
        // Repair items: with their categories and price; the built-in ones are offered too.
        Operator op;
        op.chooseNext(QStringLiteral("101"));
        TRefer r(ctx());
        ASSERT_EQ(r.SelectRecord(QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::RepairItem)), TModalResult::Ok);
        // Codes 001 to 003 were already present; 101 is the item inserted above.
        EXPECT_EQ(op.shown, QStringList({"001", "002", "003", "101"}));
        EXPECT_TRUE(op.columnsShown.contains(QStringLiteral("spdl")));
        EXPECT_TRUE(op.columnsShown.contains(QStringLiteral("sfbz")));
        EXPECT_EQ(r.Rate, Decimal::fromString(QStringLiteral("120.5")));
        EXPECT_EQ(r.ChargeItem, QStringLiteral("材料费"));
    }
    {
        // Stores: the selector stands on its kind, disabled.
        Operator op;
        op.chooseNext(QStringLiteral("001"));
        TRefer r(ctx());
        ASSERT_EQ(r.SelectRecord(QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::Store)), TModalResult::Ok);
        EXPECT_EQ(op.selectorText, QStringLiteral("仓库设置"));
        EXPECT_FALSE(op.selectorEnabled);
        // The Store filter offers stores only, so the chosen 001 is the store K1-001.
        EXPECT_EQ(r.AutoID, TRecordId(id("K1-001")));
    }
}

LNJXC_DB_SUITE(PickerTest);

}  // namespace
