/*
 * Builds the operator texts of the stock documents from a StockRefusal and a few fixed cases.
 * refusal() takes reason()'s text for the refusal's kind and, for the kinds fromProcedure marks,
 * puts a line saying the approval or un-approval procedure failed in front of it. Requisition
 * overdraw refusals go through pastBound, which names the line's present figure and the bound read
 * from DrawnBound. The other texts are fixed strings, or they fill in goods, store, condition, ids
 * and numbers from the refusal. Lines are separated by carriage returns, with a blank line before
 * any list of linked document numbers.
 */
#include "stock/StockMessages.h"

namespace lnjxc::stockText {

namespace {

// Two carriage returns leave a blank line between the head and the list, and the list has one
// document number per line. An empty bills list leaves the list part empty.
QString linked(const QString& head, const QStringList& bills) {
    return head + QStringLiteral("\r\r关联的单号有：\r") + bills.join(QLatin1Char('\r'));
}

QString goodsInStore(const StockRefusal& r) {
    return QStringLiteral("物品(%1,%2)在仓库(%3)的%4库存").arg(r.goodsCode, r.goodsName, r.store, r.status);
}

// A drawing that would take a requisition line's figure past one of its
// bounds, or further past it: what the line holds now, and the bound.
QString pastBound(const StockRefusal& r, StockOp op) {
    const DrawnBound& b = r.drawn;
    QString now, figure;
    // Each DrawnFigure gives the line's present figure with its numbers, and the name of the
    // figure that would cross the bound.
    switch (b.figure) {
    case DrawnFigure::Consumed:
        now = QStringLiteral("已耗用%1").arg(b.hys.toShortString());
        figure = QStringLiteral("耗用数");
        break;
    case DrawnFigure::Returned:
        now = QStringLiteral("已退回%1").arg(b.gfs.toShortString());
        figure = QStringLiteral("退回数");
        break;
    case DrawnFigure::Together:
        now = QStringLiteral("已耗用%1、已退回%2").arg(b.hys.toShortString(), b.gfs.toShortString());
        figure = QStringLiteral("耗用与退回合计");
        break;
    }
    // atLineQuantity picks between the line's quantity and 0. With sl 5, above names the line
    // quantity 5 and below names 0. With sl -3, above names 0.
    const QString bound = QStringLiteral("%1%2").arg(b.above ? QStringLiteral("大于") : QStringLiteral("小于"),
                                                     b.atLineQuantity() ? QStringLiteral("领用数") + b.sl.toShortString() : QStringLiteral("0"));
    const bool approving = op == StockOp::Approve;
    const QString doing = approving ? QStringLiteral("本单") : QStringLiteral("弃审本单");
    // A figure past the bound already: it may not go further.
    const QString further = b.above ? QStringLiteral("更大") : QStringLiteral("更小");
    // When the figure is already past the bound, the text says the operation would push it
    // further. Otherwise it says the operation would take the figure past the bound.
    const QString effect = b.already ? QStringLiteral("%1已%2,%3将使其%4").arg(figure, bound, doing, further)
                                     : QStringLiteral("%1将使%2%3").arg(doing, figure, bound);
    // bills.value(0) is the requisition's number, or an empty string when bills is empty.
    return QStringLiteral("对不起,物品(%1,%2)在领用单(%3)上%4,%5,不能%6!")
        .arg(r.goodsCode, r.goodsName, r.bills.value(0), now, effect, approving ? QStringLiteral("审核") : QStringLiteral("弃审"));
}

// The refusals the stock procedure itself gives: shown after the line that
// says the procedure failed. The others are the document's own state.
bool fromProcedure(StockRefusalKind k) {
    // Kinds listed here get their text alone. Every other kind, such as WrongKind and the store,
    // goods, condition, shortage and value refusals, gets the procedure-failure line in front of
    // it from refusal().
    switch (k) {
    case StockRefusalKind::Missing:
    case StockRefusalKind::AlreadyApproved:
    case StockRefusalKind::NotApproved:
    case StockRefusalKind::NoLines:
    case StockRefusalKind::RepricingOverStock:
    case StockRefusalKind::RequisitionUnapproved:
    case StockRefusalKind::RequisitionLineMissing:
    case StockRefusalKind::RequisitionInUse:
    case StockRefusalKind::SettledByMoney:
    case StockRefusalKind::RequisitionOverdrawn:
    case StockRefusalKind::RequisitionOverdrawnByUndo: return false;
    default: return true;
    }
}

}  // namespace

QString reason(const StockRefusal& r) {
    using K = StockRefusalKind;
    switch (r.kind) {
    case K::Missing: return missing();
    case K::WrongKind: return QStringLiteral("对不起,单据类型不符!");
    case K::AlreadyApproved: return QStringLiteral("对不起,该单据已审核,不能再审!");
    case K::NotApproved: return QStringLiteral("对不起,该单据未审核,不能弃审!");
    case K::NoLines: return QStringLiteral("对不起,当前单据没有物品明细,不能审核!");
    case K::NoStore: return QStringLiteral("对不起,仓库不能为空!");
    case K::NoTargetStore: return QStringLiteral("对不起,入库仓库不能为空!");
    case K::UnknownStore: return QStringLiteral("对不起,仓库(%1)不存在!").arg(r.id);
    case K::NoGoods: return noGoods();
    case K::UnknownGoods: return QStringLiteral("对不起,物品(%1)不存在!").arg(r.id);
    case K::UnknownCondition: return QStringLiteral("对不起,物品状态(%1)不存在!").arg(r.status);
    case K::Shortage:
        return QStringLiteral("对不起,") + goodsInStore(r) +
               QStringLiteral("数量只有%1,不足%2!").arg(r.quantity.toShortString(), r.amount.toShortString());
    case K::NegativeValue: {
        // A quantity of zero means the key would keep value with no quantity, so the text names
        // that value. Otherwise it names the negative value.
        const QString head =
            QStringLiteral("对不起,") + goodsInStore(r) +
            (r.quantity.isZero() ? QStringLiteral("数量将为0而金额为%1!").arg(r.amount.toShortString())
                                 : QStringLiteral("金额将为%1,库存金额不能小于0!").arg(r.amount.toShortString()));
        // With no later documents the head stands alone. With them, they follow one per line.
        if (r.bills.isEmpty()) return head;
        return head + QStringLiteral("\r\r已使用该库存的后续单据有：\r") + r.bills.join(QLatin1Char('\r'));
    }
    case K::RepricingNegative: return QStringLiteral("对不起,调价数量不能小于0!");
    case K::RepricingOverStock: return QStringLiteral("商品(%1,%2)调价数量不能大于当前库存数量!").arg(r.goodsCode, r.goodsName);
    case K::RequisitionUnapproved: return linked(QStringLiteral("对不起,当前单据关联有未审核的领用单,不能审核!"), r.bills);
    case K::RequisitionLineMissing:
        return QStringLiteral("对不起,当前单据关联的领用明细已不存在(领用单已被修改或删除),不能审核!\r\r请编辑当前单据,重新选择领用明细。");
    case K::RequisitionInUse: return linked(QStringLiteral("对不起,当前单据关联有已审核的耗用单或退回单,不能弃审!"), r.bills);
    case K::SettledByMoney: return settled(r.bills, SettledOp::Unapprove);
    case K::RequisitionOverdrawn:
        // Drawing more than is open says what is open; every other bound is named.
        if (r.drawn.figure == DrawnFigure::Together && r.drawn.atLineQuantity() && !r.drawn.already)
            return QStringLiteral("对不起,物品(%1,%2)在领用单(%3)上只剩%4未耗用或退回,不能审核!")
                .arg(r.goodsCode, r.goodsName, r.bills.value(0), r.quantity.toShortString());
        return pastBound(r, StockOp::Approve);
    case K::RequisitionOverdrawnByUndo: return pastBound(r, StockOp::Unapprove);
    }
    // Reached only for a value that names no enumerator, and gives an empty text.
    return QString();
}

// Example: a Shortage met while approving gives the failure line, a blank line and then the
// shortage text. AlreadyApproved gives its own text alone.
QString refusal(const StockRefusal& r, StockOp op) {
    if (!fromProcedure(r.kind)) return reason(r);
    return (op == StockOp::Approve ? QStringLiteral("对不起,执行审核过程失败!\r\r") : QStringLiteral("对不起,执行弃审过程失败!\r\r")) +
           reason(r);
}

QString busy() { return QStringLiteral("对不起,当前单据正被其他操作员处理,请稍后再试!"); }
QString missing() { return QStringLiteral("对不起,当前单据不存在!"); }
QString approvedNoEdit() { return QStringLiteral("对不起,该单据已审核,不能编辑!"); }
QString approvedNoDelete() { return QStringLiteral("对不起,该单据已审核,不能删除!"); }
QString modifiedByOther() {
    return QStringLiteral("对不起,本单据已被其他操作员修改过,不能保存!\r\r若要编辑,请单击\"取消\"按钮后重新\"编辑\"");
}
QString billNoTaken() { return QStringLiteral("对不起,该单号已存在!"); }
QString settled(const QStringList& bills, SettledOp op) {
    // Any op other than Unapprove or Edit is taken as Delete.
    const QString what = op == SettledOp::Unapprove ? QStringLiteral("弃审") : op == SettledOp::Edit ? QStringLiteral("编辑") : QStringLiteral("删除");
    return linked(QStringLiteral("对不起,当前单据关联有收付款单,不能%1!").arg(what), bills);
}

QString unknownStore(qint64 id, bool transfer, bool receiving) {
    const QString which = !transfer ? QStringLiteral("仓库") : receiving ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库");
    // The chained arg calls fill %1 with the store's role and %2 with its id.
    return QStringLiteral("对不起,%1(%2)不存在!").arg(which).arg(id);
}
QString noGoods() { return QStringLiteral("对不起,物品编码不能为空!"); }
QString unknownGoods(int line, qint64 id) { return QStringLiteral("对不起,第%1行的物品(%2)不存在!").arg(line).arg(id); }
QString unknownCondition(int line, const QString& status) {
    return QStringLiteral("对不起,第%1行的物品状态(%2)不存在!").arg(line).arg(status);
}

}  // namespace lnjxc::stockText
