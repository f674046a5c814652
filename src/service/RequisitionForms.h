#pragma once
// The forms of the parts documents: the requisition, consumption, return and
// old-parts intake as the one document form with what they add (the
// requisition box and its picker, the service ticket mode), and the
// requisition-line picker Tfm_SelectLY.
#include "data/Vocabulary.h"
#include "documents/StockDocumentForm.h"
#include "frameworks/Tfm_BaseForm.h"
#include "stock/BillKinds.h"

#include <array>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lnjxc {
class TButtonEdit;
class TDataGrid;
}  // namespace lnjxc

namespace lnjxc::service {

// Tfm_SelectLY "领用单选择": approved requisitions with open lines above,
// the open lines of the one under the cursor below; returns up to 100 chosen
// line ids. Modal result 1 with lines chosen, 2 on "退 出".
class Tfm_SelectLY : public Tfm_BaseForm {
    Q_OBJECT
public:
    explicit Tfm_SelectLY(AppContext& ctx, QWidget* parent = nullptr);

    QLineEdit *edt_LYDH = nullptr, *edt_LYR = nullptr, *edt_JJDH = nullptr, *edt_SPCode = nullptr, *edt_LYS = nullptr;
    QDateEdit *dt_Begin = nullptr, *dt_End = nullptr;
    QPushButton *btn_Query = nullptr, *btn_Save = nullptr, *btn_Cancel = nullptr;
    TDataGrid* gd_Master = nullptr;
    TDataGrid* gd_Detail = nullptr;

    // The chosen lines' autoid from the first slot on; 0 after the last.
    std::array<qint64, 100> PickedLineIDs{};
    // The ids up to the first 0.
    std::vector<qint64> pickedIds() const;

    void FormShow() override;
    // Builds the filter from the boxes and reloads the requisitions.
    void LoadRequisitions();
    void btn_SaveClick();
    void btn_CancelClick() { done(toInt(TModalResult::Cancel)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadLines();
    bool shown_ = false;
};

// The document form of the parts kinds (6, 7, 8, 16). The consumption and the
// return take their lines through the requisition box; the consumption and
// the intake can be opened from a service ticket ("ticket mode": the ticket
// box disabled, the ticket's number given, result 1 after a save and 2 after
// 取消).
class TPartsDocumentForm : public documents::TStockDocumentForm {
    Q_OBJECT
public:
    TPartsDocumentForm(AppContext& ctx, const documents::DocumentKind& kind, QWidget* parent = nullptr);

    // A service ticket's number for a new document (set by the ticket).
    QString TicketNo;
    // The requisition box of the consumption and the return: how its text
    // presets the picker (0 number, 1 requisitioner, 2 ticket) and the text.
    QComboBox* cmb_Mode = nullptr;
    TButtonEdit* edt_LY = nullptr;

    // Opened from a ticket: the ticket box is disabled (consumption and intake only).
    bool ticketMode() const;
    // The requisition box's button: picks lines from approved requisitions.
    void edt_LYPropertiesButtonClick();
    // The lines picked (requisition line ids) onto the document, with the requisition's header.
    void takePicked(const std::vector<qint64>& ids);
    // The Config.ini key of cmb_Mode.
    QString modeKey() const;

    void FormShow() override;

protected:
    void act_AddExecute() override;
    void act_EditExecute() override;
    void act_SaveExecute() override;
    void act_CancelExecute() override;
    void applyViewMode(bool viewOnly) override;
    void closeEvent(QCloseEvent* e) override;
    // Enter in the requisition box.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool drawn() const;
};

// Adds the kinds and registers their forms and the picker by class name.
void registerRequisitionForms();

// Opens the consumption (kind 7) or old-parts intake (16) from a service
// ticket, modally: a new one for `ticketNo`, or document `id` to edit or view
// (`toolbar` false hides the tool panel). The modal result: 1 after a save,
// 2 after 取消, 0 when closed otherwise; -1 when the kind has no ticket mode.
int openFromTicket(AppContext& ctx, TBillType kind, TOpenMode mode, TRecordId id, const QString& ticketNo, bool toolbar,
                   QWidget* owner);

}  // namespace lnjxc::service
