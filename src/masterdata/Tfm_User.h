#pragma once
#include "frameworks/EditBase.h"
#include "frameworks/ListBase.h"
#include "masterdata/Operators.h"
#include "masterdata/RightsTree.h"

#include <QTreeWidget>
#include <optional>
#include <vector>

class QAction;

namespace lnjxc {

// The rights tree on screen: one check box per node of the model, showing the
// model's states; a click checks or unchecks the node's subtree.
class TRightsTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TRightsTreeView(QWidget* parent = nullptr);

    TRightsTree& model() { return model_; }
    const TRightsTree& model() const { return model_; }
    // Builds the items from the model (root expanded and current).
    void rebuild();
    // Shows the model's captions and states.
    void refresh();
    // View mode: nothing can be checked.
    void setCheckable(bool on);
    QTreeWidgetItem* item(int node) const { return node >= 0 && size_t(node) < items_.size() ? items_[size_t(node)] : nullptr; }
    // What a click on the node's box does.
    void toggle(int node);

private:
    void onItemChanged(QTreeWidgetItem* item, int column);
    TRightsTree model_;
    std::vector<QTreeWidgetItem*> items_;
    bool checkable_ = true;
};

// 用户信息: the operator (an employee chosen from the employee catalogue, with
// the administrator and stop flags) on the first page, its rights on the
// second. A new operator gets the initial password. The rights page loads the
// catalogue once and the operator's rights each time it is shown; its save
// replaces the operator's rights in one transaction and is refused while the
// rights could not be read (it would wipe them).
class Tfm_UserEdit : public Tfm_BaseSingleEdit {
    Q_OBJECT
public:
    explicit Tfm_UserEdit(AppContext& ctx, QWidget* parent = nullptr);

    // Opened by " 权 限 ": the rights page alone (set before showing).
    void showRightsPageOnly();
    bool rightsPageActive() const;

    // ---- handlers
    void FormShow() override;
    void btn_ContinueClick(bool continueAdding) override;
    void btn_CodeClick();  // the code box's button: the employee picker
    void PageChange(int index);
    // The record navigation of view mode (over the open operator list).
    void btn_FirstClick();
    void btn_PriClick();
    void btn_NextClick();
    void btn_EndClick();

    // Builds the tree from TAUTHLIST (only the root when it cannot be read).
    void LoadAuthTree();
    // Shows the operator's stored rights (all unchecked when they cannot be read).
    void loadRights();
    // The rights page's save.
    bool saveRights();

    // ---- components
    QAction* btn_Code = nullptr;
    QWidget* tab_Auth = nullptr;
    TRightsTreeView* trv_Auth = nullptr;

    // Whether the catalogue and the operator's rights were read for the tree shown.
    bool rightsReadOk() const { return catalogOk_ && grantedOk_; }

protected:
    bool BeforeSave() override;

private:
    void navigate(int step);
    void setIdentityReadOnly();
    bool rightsOnly_ = false;
    bool shown_ = false;
    bool catalogOk_ = false;
    bool grantedOk_ = false;
};

// The operator list. Editing and deleting refuse the built-in ADMIN; deleting
// takes the operators' rights with them; " 权 限 " opens the rights page.
class Tfm_User : public Tfm_BaseSingle {
    Q_OBJECT
public:
    explicit Tfm_User(AppContext& ctx, QWidget* parent = nullptr);

    QAction* act_Auth = nullptr;
    void act_AuthExecute();

    // Moves the list's current row for the dialog's record navigation. Answers
    // the key of the row now current; none at either end (`notice` then says
    // which) or when the list is empty.
    enum class Step { First, Prior, Next, Last };
    TRecordId step(Step s, QString* notice = nullptr);

protected:
    TEditBase* CreateEditor() override;
    bool BeforeEdit() override;
    bool BeforeDelete() override;
    bool RefuseDelete() override;
    ListService::Outcome DeleteRecords(const QStringList& keys) override;

private:
    // The right, a row to work on and not ADMIN; false with the notice.
    bool checkFocused(TRightOp op, std::optional<UserText> builtInRefusal);
    bool rightsOnly_ = false;
};

}  // namespace lnjxc
