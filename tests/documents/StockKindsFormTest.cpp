// The five stock documents as forms: opened by their class names, with their
// captions and editors, the goods button refused before the store, and the
// stocktaking and transfer forms with lines as the operator sees them.
#include "StockDocFixture.h"

#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "documents/DocumentForms.h"
#include "documents/LineGrid.h"
#include "documents/StockDocumentForm.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Refer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

using namespace lnjxc;
using namespace lnjxc::test;
using namespace lnjxc::documents;

namespace {

// Counts the pickers opened; chooses nothing.
class NoPicker : public PickerOpener {
public:
    // Installs itself through install for as long as it lives; the destructor installs nullptr
    // again, so a picker going out of scope at the end of a test is not left installed.
    NoPicker() { install(this); }
    ~NoPicker() override { install(nullptr); }
    // Each request is recorded by the catalogue's form name, so a test can tell whether any picker
    // was asked for; the default-constructed Outcome is what is handed back.
    Outcome open(AppContext&, const CatalogueInfo& cat, const PickFilter&, QWidget*) override {
        opened << cat.formName;
        return {};
    }
    QStringList opened;
};

class StockKindsFormTest : public StockDocTest {
protected:
    // Registers the document forms on top of the stock fixture, so the Tfm_ class names checked
    // below are known to FormRegistry and openDocument can build the forms.
    void SetUp() override {
        StockDocTest::SetUp();
        registerDocumentForms();
    }
    // Deletes every form a test opened before the base fixture is torn down; a QPointer cleared by
    // the form's own destruction yields nullptr, and deleting nullptr does nothing.
    void TearDown() override {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
        StockDocTest::TearDown();
    }
    // qobject_cast gives nullptr when openDocument returns nothing or a widget of another class;
    // only real forms are tracked, and callers ASSERT on nullptr.
    TStockDocumentForm* open(TBillType kind, TOpenMode mode, TRecordId id = {}) {
        auto* f = qobject_cast<TStockDocumentForm*>(openDocument(ctx(), kind, mode, id, nullptr));
        if (f) forms_.emplace_back(f);
        return f;
    }
    // Reads the display text of the grid's QTableView rather than the Decimal in the line, so the
    // checks see the formatting, such as -7.00 for an amount.
    static QString cell(TStockDocumentForm* f, int row, const char* field) {
        auto* table = f->gd_list()->findChild<QTableView*>();
        const int c = f->gd_list()->model()->columnOf(lineFieldOf(QLatin1String(field)));
        return table->model()->index(row, c).data().toString();
    }
    // A negative column from columnOf means the grid has no column for the field, which counts as
    // not shown, as does a column the view hides.
    static bool columnShown(TStockDocumentForm* f, const char* field) {
        auto* table = f->gd_list()->findChild<QTableView*>();
        const int c = f->gd_list()->model()->columnOf(lineFieldOf(QLatin1String(field)));
        return c >= 0 && !table->isColumnHidden(c);
    }
    // Writes an image only when LNJXC_SCREENSHOTS names a directory and the engine is SQLite, so a
    // run over several engines saves one image per form; processEvents lets pending layout and
    // painting happen before the grab.
    void snapshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
        if (dir.isEmpty() || GetParam() != Engine::SQLite) return;
        QDir().mkpath(dir);
        QApplication::processEvents();
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    ScriptedNotifier notes;
    std::vector<QPointer<QWidget>> forms_;
};

TEST_P(StockKindsFormTest, EachKindOpensByItsClassNameWithItsEditors) {
    struct Case {
        TBillType kind;
        const char* className;
        const char16_t* title;
        const char16_t* billNoLabel;
        const char16_t* storeLabel;
        const char16_t* sourceLabel;  // nullptr: no source box
        bool secondStore;
        bool totals;
    } cases[] = {
        {TBillType::btRK, "Tfm_RKGLEdit", u"其他入库单", u"入库单号：", u"入库仓库：", u"物品来源：", false, true},
        {TBillType::btCK, "Tfm_CKGLEdit", u"其他出库单", u"出库单号：", u"出库仓库：", u"物品用途：", false, true},
        {TBillType::btDB, "Tfm_DBGLEdit", u"库存调拨单", u"调拨单号：", u"出库仓库：", nullptr, true, false},
        {TBillType::btPD, "Tfm_PDGLEdit", u"盘点管理", u"盘点单号：", u"盘点仓库：", nullptr, false, false},
        {TBillType::btTJ, "Tfm_KCTJEdit", u"库存调价单", u"调价单号：", u"调价仓库：", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_TRUE(FormRegistry::contains(QLatin1String(c.className)));
        TStockDocumentForm* f = open(c.kind, TOpenMode::Add);
        ASSERT_NE(f, nullptr);
        // The form is shown before the visibility checks, because isVisible is false for any
        // widget whose window has not been shown.
        f->show();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf16(c.title));
        EXPECT_EQ(f->labelOf(f->edt_BillNo)->text(), QString::fromUtf16(c.billNoLabel));
        EXPECT_EQ(f->labelOf(f->edt_StoreName)->text(), QString::fromUtf16(c.storeLabel));
        EXPECT_TRUE(f->edt_BillNo->text().startsWith(billPrefix(c.kind)));
        EXPECT_EQ(f->cmb_LY->isVisible(), c.sourceLabel != nullptr);
        if (c.sourceLabel) {
            EXPECT_EQ(f->labelOf(f->cmb_LY)->text(), QString::fromUtf16(c.sourceLabel));
        }
        // The second store editor may not exist at all; a missing one counts as hidden, so only
        // the transfer expects it.
        EXPECT_EQ(f->edt_StoreName2 != nullptr && f->edt_StoreName2->isVisible(), c.secondStore);
        EXPECT_FALSE(f->edt_Unit->isVisible());
        EXPECT_FALSE(f->edt_fkje->isVisible());
        EXPECT_EQ(f->edt_zje->isVisible(), c.totals);
    }
    // The re-pricing's stock column is shown while a document is entered only;
    // the stocktaking's recorded stock in every mode.
    TStockDocumentForm* tj = open(TBillType::btTJ, TOpenMode::View);
    TStockDocumentForm* pd = open(TBillType::btPD, TOpenMode::View);
    ASSERT_TRUE(tj && pd);
    EXPECT_FALSE(columnShown(tj, "kcsl"));
    EXPECT_TRUE(columnShown(pd, "kcsl"));
    ASSERT_TRUE(tj->model().add());
    EXPECT_TRUE(columnShown(tj, "kcsl"));
}

TEST_P(StockKindsFormTest, TheGoodsButtonBeforeTheStoreOpensNoPicker) {
    NoPicker picker;
    TStockDocumentForm* f = open(TBillType::btPD, TOpenMode::Add);
    ASSERT_NE(f, nullptr);
    // Clearing first leaves only the refusals: the goods button and the typed code G001 are each
    // refused with the stocktaking's store text, giving two infos, no picker opened and no line.
    notes.infos.clear();
    f->gd_listCodePropertiesButtonClick(-1);
    f->dst_DetailCodeSetText(-1, QStringLiteral("G001"));
    EXPECT_TRUE(picker.opened.isEmpty());
    EXPECT_EQ(f->model().lineCount(), 0);
    EXPECT_EQ(notes.infos, QStringList(2, QStringLiteral("请先选择盘点仓库!")));
}

TEST_P(StockKindsFormTest, StocktakingAndTransferWithLines) {
    // Stock to count against: g1 12 at 3.5, g2 5 at 30, g3 40 at 2.25, all in the first store.
    post(TBillType::btCG, store, {line(g1, "12", "3.5"), line(g2, "5", "30"), line(g3, "40", "2.25")});

    TStockDocumentForm* pd = open(TBillType::btPD, TOpenMode::Add);
    ASSERT_NE(pd, nullptr);
    pd->show();
    DocumentModel& m = pd->model();
    m.setStore(TRecordId(store), QStringLiteral("一号仓库"));
    m.setHandler(QStringLiteral("李四"));
    const std::pair<qint64, const char*> counts[] = {{g1, "10"}, {g2, "5"}, {g3, "42"}};
    // Each chosen goods starts a new line and its count is set while it is current; counts of 10,
    // 5 and 42 give differences of -2, 0 and 2.
    for (const auto& [goods, count] : counts) {
        ASSERT_TRUE(m.chooseGoods(-1, TRecordId(goods), GoodsFrom::Picker));
        ASSERT_TRUE(m.setLineValue(m.currentLine(), LineField::sl, QVariant::fromValue(D(count))));
    }
    ASSERT_TRUE(m.postLine());
    EXPECT_EQ(cell(pd, 0, "kcsl"), QStringLiteral("12"));
    EXPECT_EQ(cell(pd, 0, "yksl"), QStringLiteral("-2"));
    // The difference is priced at the recorded cost: -2 × 3.5 = -7.00 for g1, and 2 × 2.25 = 4.50
    // for g3 on row 2.
    EXPECT_EQ(cell(pd, 0, "je"), QStringLiteral("-7.00"));
    EXPECT_EQ(cell(pd, 2, "yksl"), QStringLiteral("2"));
    EXPECT_EQ(cell(pd, 2, "je"), QStringLiteral("4.50"));
    EXPECT_TRUE(columnShown(pd, "kcsl"));
    EXPECT_FALSE(columnShown(pd, "status"));
    snapshot(pd, QStringLiteral("fm_PDGLEdit"));
    // The recorded stock stays shown once saved.
    ASSERT_TRUE(m.save()) << notes.infos.join(u'|').toStdString();
    EXPECT_TRUE(columnShown(pd, "kcsl"));

    TStockDocumentForm* db = open(TBillType::btDB, TOpenMode::Add);
    ASSERT_NE(db, nullptr);
    db->show();
    DocumentModel& t = db->model();
    t.setStore(TRecordId(store), QStringLiteral("一号仓库"));
    t.setStore2(TRecordId(store2), QStringLiteral("二号仓库"));
    ASSERT_TRUE(t.chooseGoods(-1, TRecordId(g1), GoodsFrom::Picker));
    ASSERT_TRUE(t.setLineValue(t.currentLine(), LineField::sl, QVariant::fromValue(D("2"))));
    ASSERT_TRUE(t.chooseGoods(-1, TRecordId(g2), GoodsFrom::Picker));
    ASSERT_TRUE(t.setLineValue(t.currentLine(), LineField::sl, QVariant::fromValue(D("1"))));
    ASSERT_TRUE(t.postLine());
    EXPECT_EQ(db->edt_StoreName2->text(), QStringLiteral("二号仓库"));
    // The stocktaking was saved, not approved, so the issuing store still holds 12 of g1 at a cost
    // of 3.50, and g2's line of 1 at 30 comes to 30.00.
    EXPECT_EQ(cell(db, 0, "CurKC"), QStringLiteral("12"));
    EXPECT_EQ(cell(db, 0, "dj"), QStringLiteral("3.50"));
    EXPECT_EQ(cell(db, 1, "je"), QStringLiteral("30.00"));
    // The stock column's header is read through the view's model, as the operator sees it.
    auto* table = db->gd_list()->findChild<QTableView*>();
    EXPECT_EQ(table->model()->headerData(db->gd_list()->model()->columnOf(LineField::CurKC), Qt::Horizontal).toString(),
              QStringLiteral("出库库存"));
    snapshot(db, QStringLiteral("fm_DBGLEdit"));
}

LNJXC_DB_SUITE(StockKindsFormTest);

}  // namespace
