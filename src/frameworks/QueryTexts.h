#pragma once
// The texts of the query forms, formed in this one place.
#include <QString>

namespace lnjxc::queryText {

inline QString approvedNoEdit(const QString& billNo) { return QStringLiteral("单据(%1)已审核,不能编辑!").arg(billNo); }
inline QString closedNoEdit(const QString& billNo) { return QStringLiteral("单据(%1)已封帐,不能编辑!").arg(billNo); }
inline QString approvedNoDelete(const QString& billNo) { return QStringLiteral("单据(%1)已审核,不能删除!").arg(billNo); }
inline QString approvedNoApprove(const QString& billNo) { return QStringLiteral("单据(%1)已审核,不能再审!").arg(billNo); }
inline QString systemMadeNoDelete(const QString& billNo) { return QStringLiteral("单据(%1)为系统自动生成,不能删除!").arg(billNo); }
inline QString confirmDelete(int rows) { return QStringLiteral("请确认是否删除当前选中的［%1］条记录所在的单据").arg(rows); }
inline QString confirmApprove(const QString& billNo) { return QStringLiteral("请确认是否审核当前单据(%1)").arg(billNo); }
inline QString deleted() { return QStringLiteral("删除记录成功!"); }
inline QString deleteFailed(const QString& why) { return QStringLiteral("删除记录失败,\r") + why; }
inline QString approved() { return QStringLiteral("审核成功!"); }
inline QString missing() { return QStringLiteral("对不起,当前单据不存在!"); }
// The document form of a kind this installation does not have yet.
inline QString noDocumentForm(const QString& kindCaption) { return QStringLiteral("对不起,%1的单据窗体尚未安装,不能打开!").arg(kindCaption); }

}  // namespace lnjxc::queryText
