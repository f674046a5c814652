#pragma once
// The ticket form's panel of linked documents: the consumption documents in a
// drop-down with the chosen one's state, total and lines and its four buttons
// (add, edit, delete, view), and the old-parts intakes in a list with their
// add button. Thin over TicketLinks.
#include "service/TicketLinks.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace lnjxc {
class TDataGrid;
}

namespace lnjxc::service {

class TicketLinksPanel : public QWidget {
    Q_OBJECT
public:
    TicketLinksPanel(TicketLinks& links, QWidget* parent);

    // ---- components (named as the form names them)
    QComboBox* cmb_HYD = nullptr;   // the consumption numbers
    QComboBox* cmb_HYID = nullptr;  // hidden: their AutoID at the same positions
    QLabel* lbl_SH = nullptr;
    TDataGrid* gd_list = nullptr;
    QWidget* edt_HYD = nullptr;     // the four buttons "＋" "△" "－" "⊙"
    QToolButton* buttons[4] = {};
    QListWidget* lst_RJ = nullptr;
    QListWidget* lst_RJID = nullptr;  // hidden: the intakes' AutoID
    QToolButton* btn_RJ = nullptr;

    // The consumption buttons and the intake button: off while a new ticket is entered.
    void setButtonsEnabled(bool on);

    // ---- handlers
    void cmb_HYDPropertiesChange(int index);
    void edt_HYDPropertiesButtonClick(int button);
    void btn_RJClick();
    void lst_RJDblClick();

private:
    void showLinks();
    TicketLinks& links_;
    bool filling_ = false;
};

}  // namespace lnjxc::service
