/*
 * Gives each notice, refusal, question and caption of the service ticket as an inline function
 * returning a new QString, so every caller shows the same wording. The texts form groups: required
 * fields refused on save, the staff, dispatch and completion rules, refusals on a closed ticket,
 * the close and reopen guards and questions, and the captions of the closing, follow-up and
 * derived ticket state.
 */
#pragma once
// The notices and questions of the service ticket.
#include <QString>

namespace lnjxc::service::ticketText {

inline QString noBillNo() { return QStringLiteral("对不起,接件单号不能为空!"); }
inline QString noType() { return QStringLiteral("对不起,服务类型不能为空!"); }
inline QString noCategory() { return QStringLiteral("对不起,商品大类不能为空!"); }
inline QString noBrand() { return QStringLiteral("对不起,商品品牌不能为空!"); }
inline QString noIntake() { return QStringLiteral("对不起,接单时间不能为空!"); }
inline QString noStaffName() { return QStringLiteral("对不起,服务人员姓名不能为空!"); }
// Rules linking staff and times: staff require a dispatch time, and completion requires both staff
// and a completion time.
inline QString needDispatch() { return QStringLiteral("对不起,有服务人员时必须录入派工时间!"); }
inline QString needStaff() { return QStringLiteral("对不起,完工时必须录入服务人员!"); }
inline QString needCompletion() { return QStringLiteral("对不起,完工时必须录入完工时间!"); }
// Refusal of a ticket number that is already taken.
inline QString numberExists() { return QStringLiteral("对不起,该接件单号已存在!"); }
inline QString writeTicketFailed() { return QStringLiteral("对不起,写接件单表失败"); }
inline QString deleteFailed() { return QStringLiteral("对不起,删除失败!"); }
inline QString updateFailed() { return QStringLiteral("对不起,更新数据表失败"); }
// A repair item the 措施大类 box cannot hold whole.
inline QString repairItemsFull(const QString& item) { return QStringLiteral("对不起,措施大类已满,不能再追加\"%1\"!").arg(item); }
// The limit is inserted as %1, so repairItemTooLong(50) reads "对不起,措施大类不能超过50个字符!".
inline QString repairItemTooLong(int length) { return QStringLiteral("对不起,措施大类不能超过%1个字符!").arg(length); }

// One refusal per operation blocked on a closed ticket: edit, delete, follow-up, SMS, and any
// linked operation.
inline QString closedNoEdit() { return QStringLiteral("对不起,该单据已封帐,不能编辑!"); }
inline QString closedNoDelete() { return QStringLiteral("对不起,该单据已封帐,不能删除!"); }
inline QString closedNoFollowUp() { return QStringLiteral("对不起,该单据已封帐,不能回访!"); }
inline QString closedNoSms() { return QStringLiteral("对不起,该单据已封帐,不能发送短信!"); }
inline QString closedNoLinked() { return QStringLiteral("对不起,该单据已封帐,不能操作!"); }

// These match the close and reopen guards: closing needs a completed ticket that is still open,
// and reopening needs a closed one. The two questions ask for confirmation first.
inline QString notCompleted() { return QStringLiteral("对不起,该工单未完工,不能封帐!"); }
inline QString alreadyClosed() { return QStringLiteral("对不起,该工单已封帐!"); }
inline QString notClosed() { return QStringLiteral("对不起,该工单未封帐,不需解封!"); }
inline QString askClose() { return QStringLiteral("工单封帐后不能再进行操作,请确认是否封帐"); }
inline QString askReopen() { return QStringLiteral("请确认是否解封该工单"); }
inline QString done() { return QStringLiteral("操作成功!"); }

// Captions for the closing flag and for a ticket without a follow-up.
inline QString closedCaption() { return QStringLiteral("已封帐"); }
inline QString openCaption() { return QStringLiteral("未封帐"); }
inline QString notFollowedUp() { return QStringLiteral("未回访"); }

// The derived state of a ticket.
inline QString accepted() { return QStringLiteral("接单未派工"); }
// The derived states in order: accepted but not dispatched, dispatched but not completed, and
// completed.
inline QString dispatched() { return QStringLiteral("派工未完工"); }
inline QString completed() { return QStringLiteral("派工已完工"); }

}  // namespace lnjxc::service::ticketText
