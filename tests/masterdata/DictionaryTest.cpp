// The dictionary list and dialog: kinds, built-in and stopped entries, stores
// in use, the goods categories of repair items, the report variable.
#include "Business.h"
#include "FormHelpers.h"

#include "frameworks/ButtonEdit.h"
#include "frameworks/FieldEditors.h"
#include "frameworks/Grid.h"
#include "frameworks/ListPrinting.h"
#include "frameworks/Refer.h"
#include "masterdata/Dictionary.h"
#include "masterdata/Tfm_Dictionary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

class DictionaryTest : public CatalogueTest {
protected:
    // The list opens on the first selector kind, 仓库设置.
    std::unique_ptr<Tfm_Dictionary> openList() { return showList<Tfm_Dictionary>(ctx(), QStringLiteral("fm_Dictionarychild")); }
    // A failed ASSERT_GE returns only from standOn; the test goes on with whatever row was
    // current.
    void standOn(Tfm_Dictionary& list, const char* code) {
        const int r = list.grid()->findRow(QStringLiteral("code"), QString::fromLatin1(code));
        ASSERT_GE(r, 0) << code;
        list.grid()->setCurrentRow(r);
    }
    // The codes of the grid's rows, in grid order.
    static QStringList codes(TListBase& list) {
        QStringList out;
        for (const Row& r : list.grid()->rows()) out << r.text(QStringLiteral("code"));
        return out;
    }
};

TEST_P(DictionaryTest, AddingEntersTheChosenKindWithItsNextCode) {
    auto list = openList();
    EXPECT_EQ(list->cmb_Kind->currentText(), QStringLiteral("仓库设置"));
    EXPECT_FALSE(list->cmb_Query->isVisibleTo(list.get())) << "names only are searched";
    // Index 5 is kind 8, following the selector order 1, 3, 4, 5, 6, 8, and so on.
    list->cmb_Kind->setCurrentIndex(5);
    EXPECT_EQ(list->cmb_Kind->currentText(), QStringLiteral("物品用途"));
    EXPECT_EQ(codes(*list), QStringList({"001", "002", "003"}));
    QString caption, proposed;
    bool categoriesShown = true, priceShown = true;
    // act_AddExecute runs the edit dialog modally, so a zero-delay timer runs this lambda inside
    // the dialog's event loop. There it reads what the dialog shows, fills the name and saves.
    // With no modal dialog found the lambda returns, and the expectations below fail on the
    // initial values.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Tfm_DictionaryEdit*>(QApplication::activeModalWidget());
        if (!d) return;
        caption = d->PageControl1->tabText(0);
        proposed = d->editor<QLineEdit>(QStringLiteral("code"))->text();
        categoriesShown = d->editorOf(QStringLiteral("spdl"))->isVisibleTo(d);
        priceShown = d->editorOf(QStringLiteral("sfbz"))->isVisibleTo(d);
        const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
        // A screenshot is saved only when LNJXC_SCREENSHOTS names a directory, and only on the
        // SQLite run.
        if (!dir.isEmpty() && GetParam() == Engine::SQLite) d->grab().save(QDir(dir).filePath(QStringLiteral("fm_DictionaryEdit.png")));
        d->setField(QStringLiteral("name"), QStringLiteral("样品展示"));
        d->btn_Save->click();
    });
    list->act_AddExecute();
    EXPECT_EQ(caption, QStringLiteral("物品用途"));
    EXPECT_EQ(proposed, QStringLiteral("004")) << "after the newest code of kind 8 only";
    EXPECT_FALSE(categoriesShown);
    EXPECT_FALSE(priceShown);
    const Row r = dm().rows(QStringLiteral("SELECT * FROM tBase WHERE name='样品展示'")).first();
    EXPECT_EQ(r.integer(QStringLiteral("ccode")), 8);
    EXPECT_EQ(r.text(QStringLiteral("code")), QStringLiteral("004"));
    // py is derived from the name (YPZS for 样品展示); none was typed.
    EXPECT_EQ(r.text(QStringLiteral("py")), QStringLiteral("YPZS"));
    EXPECT_EQ(r.integer(QStringLiteral("stop")), 0);
    EXPECT_EQ(codes(*list), QStringList({"001", "002", "003", "004"}));
    // After saving, the list reloads with the new entry as the current row.
    EXPECT_EQ(list->grid()->currentRecord()->text(QStringLiteral("code")), QStringLiteral("004"));
}

TEST_P(DictionaryTest, BuiltInStoppedAndUsedEntries) {
    auto list = openList();
    // 000 (stop 2) is listed, 009 (stop 1) is not.
    EXPECT_EQ(codes(*list), QStringList({"000", "001", "002", "003", "004"})) << "built-in entries show, stopped ones do not";
    standOn(*list, "000");
    list->act_EditExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,(000)默认库 是系统内置数据,不能编辑!"));
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,(000)默认库 是系统内置数据,不能删除!"));
    standOn(*list, "001");
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("仓库:〖总仓库〗在〖进销存主表〗中已被使用,不能删除!"));
    // Several selected: the first refused one stops them all and is stood on.
    standOn(*list, "004");
    list->grid()->selectRow(list->grid()->findRow(QStringLiteral("code"), QStringLiteral("003")));
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("仓库:〖三号库〗在〖库存表〗中已被使用,不能删除!"));
    EXPECT_EQ(list->grid()->currentRecord()->text(QStringLiteral("code")), QStringLiteral("003"));
    // The usage check runs before any confirmation, so nothing was asked.
    EXPECT_TRUE(notes.questions.isEmpty());
    standOn(*list, "004");
    // The queued answer confirms the delete question.
    notes.answers.push_back(true);
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));
    EXPECT_EQ(codes(*list), QStringList({"000", "001", "002", "003"}));

    // A stopped entry: shown on request, editable, not deletable.
    list->chk_ShowStop->click();
    // chk_ShowStop brings the stopped 009 into the grid.
    standOn(*list, "009");
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前记录已停用,不能删除!"));
    bool opened = false;
    // The same zero-delay pattern: the dialog opens for a stopped entry, and an enabled Save shows
    // it can still be changed.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<Tfm_DictionaryEdit*>(QApplication::activeModalWidget())) {
            opened = d->btn_Save->isEnabled();
            d->btn_Exit->click();
        }
    });
    list->act_EditExecute();
    EXPECT_TRUE(opened);

    // A brand that goods still name goes: entries other than stores are named by their text.
    list->cmb_Kind->setCurrentIndex(1);
    EXPECT_EQ(list->cmb_Kind->currentText(), QStringLiteral("商品品牌"));
    // Every goods row now names brand 海尔, yet its entry 001 is deleted below.
    dm().exec(QStringLiteral("UPDATE tProduct SET sppp='海尔'"));
    standOn(*list, "001");
    notes.answers.push_back(true);
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("删除记录成功!"));

    // No kind chosen; a kind without entries.
    list->cmb_Kind->setCurrentIndex(2);  // 商品等级: none yet
    // 商品等级 has no entries, so edit and delete both report no data.
    list->act_EditExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前无数据"));
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,当前无数据"));
    // Index -1 leaves no kind chosen.
    list->cmb_Kind->setCurrentIndex(-1);
    list->act_EditExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,请先选择信息分类"));
    list->act_DelExecute();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,请先选择信息分类"));
    list->close();
}

TEST_P(DictionaryTest, RepairItemsNameTheirGoodsCategories) {
    // Kind 2 entries are goods categories; their names and py (SJ, DN) are what the lookup
    // resolves.
    const qint64 phone = biz.entry(dm(), 2, "001", u"手机", "SJ");
    const qint64 pc = biz.entry(dm(), 2, "002", u"电脑", "DN");
    auto categoryRow = [&](qint64 key) { return dm().rows(QStringLiteral("SELECT * FROM tBase WHERE AutoID=?"), {key}).first(); };
    ScriptedPicker picker;
    picker.result = TModalResult::Ok;
    // Kind 20 carries both goods categories and a price, so the spdl and sfbz editors show.
    auto d = showDialog<Tfm_DictionaryEdit>(ctx(), TOpenMode::Add, {}, 20, QStringLiteral("维修项目"));
    EXPECT_EQ(d->editor<QLineEdit>(QStringLiteral("code"))->text(), QStringLiteral("004")) << "after the built-in 003";
    EXPECT_TRUE(d->editorOf(QStringLiteral("spdl"))->isVisibleTo(d.get()));
    EXPECT_TRUE(d->editorOf(QStringLiteral("sfbz"))->isVisibleTo(d.get()));
    auto* spdl = d->editor<TLookupEdit>(QStringLiteral("spdl"));
    // ScriptedPicker hands back picker.row as the chosen row and records each filter it is called
    // with.
    picker.row = categoryRow(phone);
    emit spdl->buttonClicked();
    picker.row = categoryRow(pc);
    emit spdl->buttonClicked();
    ASSERT_EQ(picker.filters.size(), 2u);
    EXPECT_EQ(picker.filters[0].dictKind, 2) << "the goods-category picker";
    EXPECT_EQ(picker.filters[1].dictKind, 2);
    EXPECT_EQ(d->field(QStringLiteral("spdl")).toString(), QStringLiteral("手机,电脑")) << "chosen categories are appended";
    // 冰箱 matches no category, yet the lookup reports Ok and keeps the typed text. "sj" below
    // resolves to 手机, whose py is SJ.
    spdl->setText(QStringLiteral("冰箱"));
    EXPECT_EQ(spdl->lookup(), TModalResult::Ok);
    EXPECT_EQ(d->field(QStringLiteral("spdl")).toString(), QStringLiteral("冰箱")) << "a typed category replaces the value";
    spdl->setText(QStringLiteral("sj"));
    EXPECT_EQ(spdl->lookup(), TModalResult::Ok);
    EXPECT_EQ(d->field(QStringLiteral("spdl")).toString(), QStringLiteral("手机"));
    d->setField(QStringLiteral("name"), QStringLiteral("更换主板"));
    auto* price = d->editor<TDecimalEdit>(QStringLiteral("sfbz"));
    price->setText(QStringLiteral("150.5"));
    // setText does not count as a user edit, so textEdited is emitted by hand for the dialog to
    // take the price.
    emit price->textEdited(price->text());
    const QString dir = qEnvironmentVariable("LNJXC_SCREENSHOTS");
    if (!dir.isEmpty() && GetParam() == Engine::SQLite) d->grab().save(QDir(dir).filePath(QStringLiteral("fm_DictionaryEdit_repair.png")));
    d->btn_Save->click();
    // On failure the last message is printed to show why the save was refused.
    ASSERT_EQ(d->result(), toInt(TModalResult::Ok)) << notes.lastInfo().toStdString();
    const Row r = dm().rows(QStringLiteral("SELECT * FROM tBase WHERE ccode=20 AND code='004'")).first();
    // The stored categories are the last value set, 手机, not the earlier appended pair.
    EXPECT_EQ(r.text(QStringLiteral("spdl")), QStringLiteral("手机"));
    EXPECT_EQ(r.decimal(QStringLiteral("sfbz")), Decimal::fromString(QStringLiteral("150.5")));
    EXPECT_EQ(r.text(QStringLiteral("name")), QStringLiteral("更换主板"));

    // Other kinds hide both boxes.
    auto store = showDialog<Tfm_DictionaryEdit>(ctx(), TOpenMode::Add, {}, 1, QStringLiteral("仓库设置"));
    EXPECT_FALSE(store->editorOf(QStringLiteral("spdl"))->isVisibleTo(store.get()));
    EXPECT_FALSE(store->labelOf(QStringLiteral("spdl"))->isVisibleTo(store.get()));
    EXPECT_FALSE(store->editorOf(QStringLiteral("sfbz"))->isVisibleTo(store.get()));
    // Save checks the code before the name: the empty code is refused first, then the empty name
    // once a code is set.
    store->setField(QStringLiteral("code"), QString());
    store->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,编码不能为空!"));
    store->setField(QStringLiteral("code"), QStringLiteral("001"));
    store->btn_Save->click();
    EXPECT_EQ(notes.lastInfo(), QStringLiteral("对不起,名称不能为空!"));
    store->setField(QStringLiteral("name"), QStringLiteral("门店仓"));
    store->btn_Save->click();
    // Code 001 already belongs to 总仓库, yet the save succeeds.
    EXPECT_EQ(store->result(), toInt(TModalResult::Ok)) << "codes may repeat";
}

TEST_P(DictionaryTest, TheReportVariableNamesTheKind) {
    auto list = openList();
    std::vector<ReportVariable> vars;
    list->FillReportVariables(vars);
    auto value = [&](const QString& name) {
        for (const ReportVariable& v : vars)
            if (v.name == name) return v.value.toString();
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(value(QStringLiteral("字典类别")), QStringLiteral("'仓库设置'"));
    // The company and operator names come from the session loginCatalogueOperator assigned.
    EXPECT_EQ(value(QStringLiteral("单位名称")), QStringLiteral("蓝岭电器维修中心"));
    EXPECT_EQ(value(QStringLiteral("操作员")), QStringLiteral("测试员"));
    list->close();
}

LNJXC_DB_SUITE(DictionaryTest);

}  // namespace
