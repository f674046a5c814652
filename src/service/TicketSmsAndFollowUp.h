#pragma once
// The ticket form's 回访 (act_HF, btn_HF) and 短信 (btn_SMS) buttons: placed in
// its toolbar before the print button, enabled with the ticket's mode
// (follow-up in view mode only, SMS in view and edit mode), and wired to the
// follow-up and SMS openers.
namespace lnjxc::service {

class Tfm_JJLR;

void addSmsAndFollowUp(Tfm_JJLR& form);

}  // namespace lnjxc::service
