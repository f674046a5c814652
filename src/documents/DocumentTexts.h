#pragma once
// The texts the document entry form shows, in one place. The kinds' own texts
// (empty number, missing partner, no lines, ...) are in their descriptions;
// the document service forms the refusals it finds inside its transactions;
// the texts every form shares come from the program's catalogue.
#include "data/Messages.h"

#include <QString>

namespace lnjxc::documents::docText {

// "对不起,读取数据表失败", two carriage returns and the database's message (also logged).
inline QString readFailed(const DbError& e) { return failure(Text::ReadFailed, e); }
inline QString noData() { return text(Text::NoData); }
inline QString outOfRange() { return text(Text::ValueOutOfRange); }
inline QString missing() { return QStringLiteral("对不起,当前单据不存在!"); }
inline QString approvedNoEdit() { return QStringLiteral("对不起,该单据已审核,不能编辑!"); }
inline QString approvedNoDelete() { return QStringLiteral("对不起,该单据已审核,不能删除!"); }
inline QString approvedAgain() { return QStringLiteral("对不起,该单据已审核,不能再审!"); }
inline QString notApproved() { return QStringLiteral("对不起,该单据未审核,不能弃审!"); }
inline QString noDate() { return QStringLiteral("对不起,单据日期不能为空!"); }
inline QString noOperator() { return QStringLiteral("对不起,操作员不能为空!"); }

inline QString askApprove() { return QStringLiteral("请确认是否审核当前单据"); }
inline QString askUnapprove() { return QStringLiteral("请确认是否弃审当前单据"); }
inline QString askDelete() { return QStringLiteral("请确认是否删除当前单据"); }
inline QString askDeleteLine() { return QStringLiteral("是否删除当前行"); }

inline QString saved() { return QStringLiteral("保存成功!"); }
inline QString approvedOk() { return QStringLiteral("审核成功!"); }
inline QString unapprovedOk() { return QStringLiteral("弃审成功!"); }
inline QString deleted() { return QStringLiteral("删除成功!"); }
// The refusal of a list's delete for a row the system made.
inline QString listSystemMade(const QString& billNo) {
    return QStringLiteral("单据(") + billNo + QStringLiteral(")为系统自动生成,不能删除!");
}

inline QString noGoods() { return QStringLiteral("对不起,物品编码不能为空!"); }
inline QString noQuantity() { return QStringLiteral("请录入数量!"); }

inline QString printOnlyApproved() { return QStringLiteral("单据审核后才能打印!"); }
inline QString printOnlySaved() { return QStringLiteral("单据保存后才能打印!"); }
inline QString stamp() { return QStringLiteral("已审核"); }

}  // namespace lnjxc::documents::docText
