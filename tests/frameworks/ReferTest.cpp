// Lookup rules, the picker object and the lookup box.
#include "TestCatalogues.h"
#include "FormHelpers.h"
#include "TestDb.h"

#include "frameworks/Shell.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/Refer.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTimer>

using namespace lnjxc;
using namespace lnjxc::test;

namespace {

// Each test starts with a non-admin operator and no rights. The data holds three employees (one
// stopped), three units (one with a blank type) and two repair items that differ in spdl.
class ReferTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        loginOperator(dm(), {});
        auto emp = [this](const char* code, const char16_t* name, const char* py, const char* wxdj, int stop, const char16_t* duty) {
            return dm().insert(QStringLiteral("INSERT INTO tEmployee (code, name, py, wxdj, stop, duty) VALUES (?, ?, ?, ?, ?, ?)"),
                               {QString::fromLatin1(code), QString::fromUtf16(name), QString::fromLatin1(py),
                                QString::fromLatin1(wxdj), stop, QString::fromUtf16(duty)});
        };
        zhang = emp("E001", u"张三", "ZS", "B", 0, u"维修工");
        // Grade "b" does not match the session's "B", so 李四's rate is the default 1 rather than
        // 2.5.
        li = emp("E002", u"李四", "LS", "b", 0, u"");
        // This row is stopped. Typing 张三 or ZS is unique only because 张三丰 is skipped.
        emp("E003", u"张三丰", "ZSF", "A", 1, u"");
        auto unit = [this](const char* code, const char16_t* name, const char16_t* prop) {
            return dm().insert(QStringLiteral("INSERT INTO tUnit (code, name, py, Prop, stop) VALUES (?, ?, ?, ?, 0)"),
                               {QString::fromLatin1(code), QString::fromUtf16(name), QString(), QString::fromUtf16(prop)});
        };
        unit("U001", u"甲供应商", u"供应商");
        unit("U002", u"乙客户", u"客户");
        // The type is a single space. A type filter still lets this unit through, so U00 under a
        // 供应商 filter finds two units and opens the picker.
        blankUnit = unit("U003", u"丙无类型", u" ");
        // R01 carries the values a dictionary match returns: spdl 手机 for the phones filter, sfbz
        // 120.5 as Rate, and sfzx 材料费 as ChargeItem.
        repair = dm().insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode, spdl, sfbz, sfzx) VALUES (?, ?, ?, 0, 20, ?, ?, ?)"),
                             {QStringLiteral("R01"), QStringLiteral("换屏"), QStringLiteral("HP"), QStringLiteral("手机"), Decimal::fromString(QStringLiteral("120.5")).toVariant(),
                              QStringLiteral("材料费")});
        // R02's spdl 电脑 fails the phones filter. 换 is then unique to R01, while without the filter
        // it matches both rows.
        dm().insert(QStringLiteral("INSERT INTO tBase (code, name, py, stop, ccode, spdl) VALUES (?, ?, ?, 0, 20, ?)"),
                    {QStringLiteral("R02"), QStringLiteral("换电池"), QStringLiteral("HDC"), QStringLiteral("电脑")});
    }
    qint64 zhang = 0, li = 0, blankUnit = 0, repair = 0;
    // Records each form and filter it is asked to open, and returns its scripted row and result.
    // Its untouched result gives Cancel in every picker case below.
    ScriptedPicker opener;
    ScriptedNotifier notes;
};

TEST_P(ReferTest, LookupCases) {
    struct Case {
        const char* name;
        const char* form;
        const char16_t* text;
        PickFilter filter;
        int mustPick;
        TModalResult expectResult;
        bool expectPicker;
        const char16_t* expectName;
        const char* expectRate;  // decimal text, nullptr: not checked
    };
    // Keeps rows whose spdl is empty or contains 手机.
    const SqlFilter phones(QStringLiteral("COALESCE(A.spdl,'')='' OR A.spdl LIKE ?"), {QStringLiteral("%手机%")});
    // Zero or several matches open the picker when mustPick is 1. With mustPick 0, no match
    // returns Ok with the trimmed text as Name. fm_Product opens the picker even with 0. Blank
    // text returns Ok without the picker, and an unknown form returns Cancel without it.
    const Case cases[] = {
        {"unique code", "fm_Employee", u"E001", {}, 1, TModalResult::Ok, false, u"张三", "2.5"},
        {"unique name, grade b is not B", "fm_Employee", u"李四", {}, 1, TModalResult::Ok, false, u"李四", "1"},
        {"pinyin initials", "fm_Employee", u"ls", {}, 1, TModalResult::Ok, false, u"李四", "1"},
        {"stopped rows never match", "fm_Employee", u"张三", {}, 1, TModalResult::Ok, false, u"张三", "2.5"},
        {"several: picker", "fm_Employee", u"E00", {}, 1, TModalResult::Cancel, true, u"", nullptr},
        {"no match, free text", "fm_Employee", u" 王五 ", {}, 0, TModalResult::Ok, false, u"王五", "1"},
        {"no match, must pick", "fm_Employee", u"王五", {}, 1, TModalResult::Cancel, true, u"", nullptr},
        {"goods never take free text", "fm_Product", u"无此物", {}, 0, TModalResult::Cancel, true, u"", nullptr},
        {"blank type passes the filter", "fm_Units", u"U00", PickFilter::ofTypes({QStringLiteral("供应商")}), 1, TModalResult::Cancel, true, u"", nullptr},
        {"filtered unique", "fm_Units", u"乙", PickFilter::ofTypes({QStringLiteral("客户")}), 1, TModalResult::Ok, false, u"乙客户", nullptr},
        {"filter excludes", "fm_Units", u"乙", PickFilter::ofTypes({QStringLiteral("供应商")}), 0, TModalResult::Ok, false, u"乙", nullptr},
        {"dictionary kind and extra filter", "fm_Dictionary", u"换", PickFilter::ofKind(TDictKind::RepairItem, phones), 1, TModalResult::Ok, false, u"换屏", "120.5"},
        {"dictionary several", "fm_Dictionary", u"换", PickFilter::ofKind(TDictKind::RepairItem), 1, TModalResult::Cancel, true, u"", nullptr},
        {"quote is a character", "fm_Dept", u"O'", {}, 1, TModalResult::Cancel, true, u"", nullptr},
        {"empty text", "fm_Employee", u"  ", {}, 1, TModalResult::Ok, false, u"", nullptr},
        {"unknown form", "fm_Nothing", u"E001", {}, 1, TModalResult::Cancel, false, u"", nullptr},
    };
    for (const Case& c : cases) {
        // The recordings are cleared per case, so expectPicker sees only this lookup. A fresh
        // TRefer keeps values from carrying over.
        opener.opened.clear();
        opener.filters.clear();
        TRefer r(ctx());
        const TModalResult result = r.LookupRecord(QString::fromLatin1(c.form), QString::fromUtf16(c.text), c.filter, c.mustPick);
        EXPECT_EQ(result, c.expectResult) << c.name;
        EXPECT_EQ(!opener.opened.isEmpty(), c.expectPicker) << c.name;
        // The filter is compared only when the picker recorded one.
        if (c.expectPicker && !opener.filters.empty()) {
            EXPECT_EQ(opener.filters.front(), c.filter) << c.name << ": the picker gets the caller's filter";
        }
        if (result == TModalResult::Ok) {
            EXPECT_EQ(r.Name, QString::fromUtf16(c.expectName)) << c.name;
            if (c.expectRate) {
                EXPECT_EQ(r.Rate, Decimal::fromString(QString::fromLatin1(c.expectRate))) << c.name;
            }
        }
        // No case, not even the unknown form or the quote, may show a message.
        EXPECT_TRUE(notes.infos.isEmpty()) << c.name;
    }
    // The values of a unique match.
    TRefer r(ctx());
    // The form name is matched regardless of case.
    ASSERT_EQ(r.LookupRecord(QStringLiteral("FM_EMPLOYEE"), QStringLiteral("E001")), TModalResult::Ok);
    EXPECT_EQ(r.AutoID, TRecordId(zhang));
    // Only a pick through SelectRecord fills Code, as the next test checks.
    EXPECT_TRUE(r.Code.isEmpty()) << "a lookup does not set Code";
    TRefer d(ctx());
    ASSERT_EQ(d.LookupRecord(QStringLiteral("fm_Dictionary"), QStringLiteral("HP"), PickFilter::ofKind(TDictKind::RepairItem)), TModalResult::Ok);
    EXPECT_EQ(d.AutoID, TRecordId(repair));
    EXPECT_EQ(d.ChargeItem, QStringLiteral("材料费"));
    TRefer free(ctx());
    // Free text in the dictionary gives no row id, the default charge item 维修费 and a zero rate.
    ASSERT_EQ(free.LookupRecord(QStringLiteral("fm_Dictionary"), QStringLiteral("别的"), PickFilter::ofKind(TDictKind::RepairItem), 0), TModalResult::Ok);
    EXPECT_TRUE(free.AutoID.isNone()) << "free text names no row";
    EXPECT_EQ(free.ChargeItem, QStringLiteral("维修费"));
    EXPECT_EQ(free.Rate, Decimal());
}

TEST_P(ReferTest, PickerResultAndValuesOfTheChosenRow) {
    const RowSet rows = dm().rows(QStringLiteral("SELECT * FROM tEmployee WHERE AutoID=?"), {zhang});
    // The picker returns 张三's row, so Rate follows grade B to 2.5.
    opener.row = rows.first();
    opener.result = TModalResult::Ok;
    TRefer r(ctx());
    EXPECT_EQ(r.SelectRecord(QStringLiteral("fm_Employee")), TModalResult::Ok);
    EXPECT_EQ(r.AutoID, TRecordId(zhang));
    EXPECT_EQ(r.Name, QStringLiteral("张三"));
    EXPECT_EQ(r.Code, QStringLiteral("E001"));
    EXPECT_EQ(r.Rate, Decimal::fromString(QStringLiteral("2.5")));

    // Left without a row: "0", the defaults, and the dialog's result.
    opener.row.reset();
    opener.result = TModalResult::Cancel;
    TRefer none(ctx());
    EXPECT_EQ(none.SelectRecord(QStringLiteral("fm_Dictionary"), PickFilter::ofKind(TDictKind::RepairItem)), TModalResult::Cancel);
    EXPECT_TRUE(none.AutoID.isNone());
    EXPECT_EQ(none.ChargeItem, QStringLiteral("维修费"));
    EXPECT_EQ(TRefer(ctx()).SelectRecord(QStringLiteral("fm_Nothing")), TModalResult::Cancel);
}

TEST_P(ReferTest, ProgramPickerOpensTheListInPickerMode) {
    PickerOpener::install(nullptr);  // the program's own opener
    FormRegistry::registerForm(QStringLiteral("Tfm_Dept"), [](AppContext& c, QWidget* p) -> QWidget* { return new TestDeptList(c, p); });
    const qint64 top = addDept(dm(), QStringLiteral("001"), QStringLiteral("总部"), 0);
    addDept(dm(), QStringLiteral("002"), QStringLiteral("停用部"), 0, 1);
    QString seenName;
    int seenRows = -1;
    bool showStopHidden = false;
    // The zero-delay timer fires inside the modal loop that SelectRecord starts. A failed ASSERT
    // returns only from this lambda.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<TListBase*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        seenName = list->objectName();
        // A single row is seen because the stopped department is not listed in picker mode.
        seenRows = list->grid()->rowCount();
        showStopHidden = !list->chk_ShowStop->isVisible();
        list->act_SelectExecute();
    });
    TRefer r(ctx());
    EXPECT_EQ(r.SelectRecord(QStringLiteral("fm_Dept")), TModalResult::Ok);
    EXPECT_EQ(seenName, QStringLiteral("fm_Dept"));
    EXPECT_EQ(seenRows, 1);
    EXPECT_TRUE(showStopHidden);
    EXPECT_EQ(r.AutoID, TRecordId(top));
    EXPECT_EQ(r.Name, QStringLiteral("总部"));
    // The picking form outlives the pick until CloseRefer destroys it, which the guarded pointer
    // shows by turning null.
    QPointer<QWidget> form = r.PickForm;
    EXPECT_FALSE(form.isNull());
    r.CloseRefer(QStringLiteral("fm_Dept"));
    EXPECT_TRUE(form.isNull());
    PickerOpener::install(&opener);
}

TEST_P(ReferTest, LookupBoxTakesTheMatchOrRevertsAndKeepsTheFocus) {
    TLookupEdit box(ctx());
    // The box looks up employees with mustPick 1, starting from stored text 原值.
    box.setCatalogue(QStringLiteral("fm_Employee"), {}, 1);
    box.setStored(TRecordId(), QStringLiteral("原值"));
    QSignalSpy spy(&box, &TLookupEdit::picked);
    // ZS is unique because ZSF belongs to the stopped row. The box takes the name and id and emits
    // picked once.
    box.setText(QStringLiteral("ZS"));
    EXPECT_EQ(box.lookup(), TModalResult::Ok);
    EXPECT_EQ(box.text(), QStringLiteral("张三"));
    EXPECT_EQ(box.storedId(), TRecordId(zhang));
    ASSERT_EQ(spy.count(), 1);

    // Cancelling the picker restores the last accepted text and emits nothing.
    box.setText(QStringLiteral("E00"));  // two rows, the picker is left
    opener.result = TModalResult::Cancel;
    EXPECT_EQ(box.lookup(), TModalResult::Cancel);
    EXPECT_EQ(box.text(), QStringLiteral("张三"));
    EXPECT_EQ(spy.count(), 1);

    // The button picks; a read-only box does nothing.
    opener.result = TModalResult::Ok;
    opener.row = dm().rows(QStringLiteral("SELECT * FROM tEmployee WHERE AutoID=?"), {li}).first();
    emit box.buttonClicked();
    EXPECT_EQ(box.text(), QStringLiteral("李四"));
    // A read-only box ignores its button, so the picker is not opened.
    box.setReadOnly(true);
    opener.opened.clear();
    emit box.buttonClicked();
    EXPECT_TRUE(opener.opened.isEmpty());
}

LNJXC_DB_SUITE(ReferTest);

}  // namespace
