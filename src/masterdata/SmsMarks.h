#pragma once
#include "data/Database.h"
#include "frameworks/ListBase.h"
#include "masterdata/Catalogues.h"

#include <QObject>
#include <vector>

class QAction;
class QToolButton;

namespace lnjxc {

// A list whose ticked rows are the recipients of a group SMS. The group-SMS
// dialog is opened with the list as its parent and reads them from here.
class SmsRecipientSource {
public:
    virtual ~SmsRecipientSource() = default;
    virtual std::vector<Row> smsRecipients() const = 0;
};

// The SMS marks of a list (employees, partners): the grid's tickable SMS
// column and the toolbar drop-down "群 发" after the show button, holding
// "群 发", "全 选" and "全 消". The marks live in the loaded rows only: they are
// never written, and a reload drops them.
class TSmsMarks : public QObject {
    Q_OBJECT
public:
    TSmsMarks(TListBase* list, const SmsMarkSettings& settings);

    // Every loaded row ticked or cleared; the list then stands on its first row.
    void tickAll(bool on);
    // The ticked rows, in load order.
    std::vector<Row> recipients() const;
    // "群 发": the send right, at least one ticked row, then the dialog.
    void send();

    QToolButton* button() const { return button_; }
    QAction* act_SMS = nullptr;        // 群 发
    QAction* act_SelectAll = nullptr;  // 全 选
    QAction* act_ClearAll = nullptr;   // 全 消

    static const QString& field();  // "SMS"

private:
    TListBase* list_;
    SmsMarkSettings settings_;
    QToolButton* button_ = nullptr;
};

// A flat catalogue list with SMS marks (employees, partners).
class TSmsCatalogueList : public Tfm_BaseSingle, public SmsRecipientSource {
    Q_OBJECT
public:
    TSmsCatalogueList(AppContext& ctx, const ListDefinition& definition, const SmsMarkSettings& sms, QWidget* parent = nullptr);
    TSmsMarks* sms() const { return sms_; }
    std::vector<Row> smsRecipients() const override;

private:
    TSmsMarks* sms_;
};

}  // namespace lnjxc
