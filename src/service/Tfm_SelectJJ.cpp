/*
 * A picker dialog lists a customer's earlier tickets matched on one column and lets the operator
 * choose one. The constructor builds a single-select grid with fixed columns and status colours.
 * On its first showing only, FormShow restores the saved column layout, records the visible column
 * count and loads rows for LookupField and LookupValue, which the opener must set before showing.
 * Row activation and Enter both close through done, which saves the layout if it changed. After
 * exec returns, chosenId reads the current row's AutoID.
 */
#include "service/Tfm_SelectJJ.h"

#include "data/Messages.h"
#include "frameworks/AppContext.h"
#include "frameworks/AppStyle.h"
#include "frameworks/Grid.h"
#include "frameworks/GridStorage.h"
#include "service/TicketLookups.h"
#include "service/TicketTexts.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace lnjxc::service {

Tfm_SelectJJ::Tfm_SelectJJ(AppContext& ctx, QWidget* parent) : Tfm_BaseForm(ctx, parent) {
    setObjectName(QStringLiteral("fm_SelectJJ"));
    setWindowTitle(QStringLiteral("请双击相关的历史维修记录来选择用户信息"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(800, 600);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    gd_List = new TDataGrid(this, QStringLiteral("gd_List"));
    gd_List->setFooterVisible(false);
    gd_List->setMultiSelect(false);
    lay->addWidget(gd_List);
    // Builds a text column from a Latin-1 field name and a UTF-16 caption; the width defaults to
    // 90.
    const auto t = [](const char* f, const char16_t* c, int w = 90) { return GridColumn::text(QString::fromLatin1(f), QString::fromUtf16(c), w); };
    gd_List->setColumns({
        t("BillNo", u"接件单号", 120), t("wxtype", u"服务类型", 70), t("Status", u"工单状态", 80),
        GridColumn::check(QStringLiteral("HFFlag"), QStringLiteral("回访"), 40), GridColumn::check(QStringLiteral("fzflag"), QStringLiteral("封帐"), 40),
        t("CusName", u"用户单位", 120), t("Mobile", u"用户姓名", 70), t("Phone", u"联系电话", 100), t("Address", u"地址", 140),
        GridColumn::date(QStringLiteral("BuyDate"), QStringLiteral("购机日期")), t("BuyUnit", u"购机商场"), t("spdl", u"商品大类"),
        t("sppp", u"商品品牌"), t("spxh", u"规格型号"), t("bxgz", u"报修故障", 120),
        GridColumn::dateTime(QStringLiteral("jjDate"), QStringLiteral("接单时间"), 120), t("jjy", u"接单员"), t("jjdept", u"接单部门"),
        t("xxly", u"信息来源"), t("fwxz", u"服务性质"), t("fwfs", u"服务方式"),
        GridColumn::dateTime(QStringLiteral("pgdate"), QStringLiteral("派工时间"), 120), t("WXY", u"服务人员", 120),
        GridColumn::dateTime(QStringLiteral("wgdate"), QStringLiteral("完工时间"), 120), t("gzyy", u"故障原因", 120),
        t("wxcs", u"维修措施", 120), t("cqyy", u"超期原因"), t("wxxm", u"措施大类", 120), t("CL", u"使用材料", 120),
        GridColumn::date(QStringLiteral("fhdate"), QStringLiteral("发货日期")), t("memo", u"备注", 150),
    });
    // Colour comes only from the Status text: accepted rows get blue, dispatched rows get the
    // unapproved style, and any other status keeps the grid's default colour.
    gd_List->setRowColor([](const Row& r) -> std::optional<QColor> {
        const QString s = r.text(QStringLiteral("Status"));
        if (s == ticketText::accepted()) return styleBlue();
        if (s == ticketText::dispatched()) return AppStyle::styleUnapproved();
        return std::nullopt;
    });
    // A double click or activation closes with Ok and leaves that row current, so chosenId can
    // still read it after exec.
    connect(gd_List, &TGridBase::rowActivated, this, [this](int) { done(int(TModalResult::Ok)); });
    // A layout the operator changed is kept for the next time, as every list keeps its own.
    connect(gd_List, &TGridView::layoutEdited, this, [this] { layoutChanged_ = true; });
    // Enter picks here: it never moves the focus on.
    KeyNavigator::exclude(this);
}

qint64 Tfm_SelectJJ::chosenId() const {
    const std::optional<Row> r = gd_List->currentRecord();
    // With no current row the result is 0, which callers take as nothing chosen.
    return r ? r->id(QStringLiteral("AutoID")) : 0;
}

void Tfm_SelectJJ::LoadList() {
    // A blank field or value loads nothing and leaves the grid unchanged. Only the field is
    // trimmed before the query; the value is passed as typed.
    if (LookupField.trimmed().isEmpty() || LookupValue.trimmed().isEmpty()) return;
    try {
        gd_List->setRows(historyRows(ctx().dm, LookupField.trimmed(), LookupValue));
    } catch (const DbError& e) {
        // A read failure is shown to the operator and the grid keeps whatever rows it had.
        info(failure(Text::ReadFailed, e));
    }
}

void Tfm_SelectJJ::FormShow() {
    Tfm_BaseForm::FormShow();
    // Later showings neither reload the rows nor reset the layout baseline.
    if (shown_) return;
    shown_ = true;
    TGirdStorage::RestoreLayout(objectName(), gd_List);
    // Baseline for saveLayout. Hiding or showing columns is detected by comparing against this
    // count.
    columnCount_ = gd_List->visibleColumnCount();
    layoutChanged_ = false;
    LoadList();
}

void Tfm_SelectJJ::done(int r) {
    saveLayout();
    Tfm_BaseForm::done(r);
}

void Tfm_SelectJJ::saveLayout() {
    if (!shown_) return;
    // A change in the visible column count counts as an edit even without layoutEdited. For
    // example, 31 columns at first show and 2 hidden gives 29, so the layout is saved.
    if (gd_List->visibleColumnCount() != columnCount_) layoutChanged_ = true;
    if (!layoutChanged_) return;
    // The flag is cleared first so a repeated done does not save twice. A failed save is reported,
    // but the close still goes ahead.
    layoutChanged_ = false;
    QString error;
    if (!TGirdStorage::SaveLayout(objectName(), gd_List, &error)) info(error);
}

void Tfm_SelectJJ::keyPressEvent(QKeyEvent* e) {
    // Enter closes as Cancel when no row is current, so a chosen ticket always comes with Ok.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        done(int(gd_List->currentRecord() ? TModalResult::Ok : TModalResult::Cancel));
        return;
    }
    Tfm_BaseForm::keyPressEvent(e);
}

}  // namespace lnjxc::service
