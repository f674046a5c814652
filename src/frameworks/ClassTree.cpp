/*
 * Shows the live nodes of a tree table as a one-column tree under a single root item, and reports
 * which node the operator chose. reload() rebuilds the whole model from the database, and each
 * item carries its AutoID and hierarchical id in two custom data roles. chosenKey, chosenId and
 * filter read those roles from the view's current index. The quiet_ flag is set around
 * programmatic changes of the current index, so that only real choices emit chosen(). A commit
 * that touches this table on the current database triggers reload() again.
 */
#include "frameworks/ClassTree.h"

#include "frameworks/AppContext.h"
#include "data/CodeGen.h"
#include "data/DataChanges.h"
#include "data/Database.h"
#include "frameworks/Notifier.h"
#include "frameworks/ListService.h"

#include <QHash>
#include <functional>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace lnjxc {

namespace {
// Item data roles: kKeyRole holds the row's AutoID (0 on the root), and kIdRole holds its
// hierarchical id (empty on the root).
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIdRole = Qt::UserRole + 2;
}  // namespace

TClassTree::TClassTree(AppContext& ctx, const ClassTreeSpec& spec, QWidget* parent)
    : QWidget(parent), ctx_(ctx), spec_(spec), caption_(new QLabel(spec.caption, this)), view_(new QTreeView(this)),
      model_(new QStandardItemModel(this)) {
    // The table name is spliced straight into the SELECT in reload(), so it has to be a bare SQL
    // identifier.
    Q_ASSERT(isSqlIdentifier(spec_.table));
    // Without an object name in the spec, the widget is named trv_Class, and the view takes the
    // widget's name plus "View".
    setObjectName(spec_.objectName.isEmpty() ? QStringLiteral("trv_Class") : spec_.objectName);
    view_->setObjectName(objectName() + QStringLiteral("View"));
    view_->setModel(model_);
    view_->setHeaderHidden(true);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    caption_->setBuddy(view_);
    caption_->setVisible(!spec_.caption.isEmpty());
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(caption_);
    lay->addWidget(view_, 1);
    setMinimumWidth(140);
    // A collapsed node shows image 0 (a closed folder), an expanded one image 1.
    auto icon = [this](const QModelIndex& i, bool open) {
        if (QStandardItem* it = model_->itemFromIndex(i))
            it->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    };
    // Each lambda holds its own copy of the icon helper and swaps the folder icon of the node that
    // was opened or closed.
    connect(view_, &QTreeView::expanded, this, [icon](const QModelIndex& i) { icon(i, true); });
    connect(view_, &QTreeView::collapsed, this, [icon](const QModelIndex& i) { icon(i, false); });
    // currentChanged also fires for setCurrentIndex calls made by the code. reload() and
    // clearChoice() set quiet_ so their changes emit nothing, while choose() leaves quiet_ false
    // and so emits chosen().
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!quiet_) emit chosen();
    });
    connect(&DataChanges::hub(), &DataChanges::committed, this, &TClassTree::onCommitted);
    reload();
}

bool TClassTree::reload() {
    // The chosen key is read before model_->clear(), because clearing the model drops the current
    // index.
    const qint64 keep = chosenKey();
    const bool hadChoice = view_->currentIndex().isValid();
    quiet_ = true;
    model_->clear();
    auto* root = new QStandardItem(spec_.rootName);
    root->setData(qint64(0), kKeyRole);
    root->setData(QString(), kIdRole);
    model_->appendRow(root);
    bool ok = true;
    try {
        // The AutoID, id, code, name and pid columns are read by these names in the loop below,
        // and stopped rows are left out.
        const RowSet rows = ctx_.dm.rows(QStringLiteral("SELECT AutoID, id, code, name, pid FROM ") + spec_.table +
                                         QStringLiteral(" WHERE COALESCE(stop,0)=0 ORDER BY id"));
        QHash<qint64, QStandardItem*> byKey;
        for (const Row& r : rows) {
            auto* it = new QStandardItem(r.text(QStringLiteral("name")));
            it->setData(r.id(QStringLiteral("AutoID")), kKeyRole);
            it->setData(r.text(QStringLiteral("id")), kIdRole);
            it->setToolTip(r.text(QStringLiteral("code")));
            // Ordered by id, a parent comes before its children; a node whose
            // parent is stopped hangs under the root.
            QStandardItem* parent = byKey.value(r.id(QStringLiteral("pid")), root);
            parent->appendRow(it);
            byKey.insert(r.id(QStringLiteral("AutoID")), it);
        }
    } catch (const DbError& e) {
        ok = false;
        // The error is shown and reload() returns false. The model keeps the root and any rows
        // appended before the error.
        ctx_.notifier.showInfo(window(), ListService::readFailure(e));
    }
    // Shown expanded: nodes with children open, leaves closed.
    std::function<void(QStandardItem*)> icons = [&](QStandardItem* it) {
        // Every node is expanded just below, so nodes with children get the open folder and leaves
        // get the closed one.
        it->setIcon(style()->standardIcon(it->rowCount() > 0 ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
        for (int r = 0; r < it->rowCount(); ++r) icons(it->child(r));
    };
    icons(root);
    view_->expandAll();
    // The earlier choice comes back only if there was one and its AutoID is still in the tree. A
    // key of 0 finds the root again; otherwise nothing stays chosen.
    if (hadChoice) {
        if (QStandardItem* it = itemOf(keep)) view_->setCurrentIndex(it->index());
    }
    quiet_ = false;
    return ok;
}

QStandardItem* TClassTree::itemOf(qint64 autoId) const {
    std::function<QStandardItem*(QStandardItem*)> find = [&](QStandardItem* it) -> QStandardItem* {
        // A depth-first search by AutoID from the root. The root matches 0, and the first match
        // found is returned.
        if (it->data(kKeyRole).toLongLong() == autoId) return it;
        for (int r = 0; r < it->rowCount(); ++r)
            if (QStandardItem* f = find(it->child(r))) return f;
        return nullptr;
    };
    QStandardItem* root = model_->item(0);
    return root ? find(root) : nullptr;
}

void TClassTree::clearChoice() {
    quiet_ = true;
    view_->selectionModel()->clear();
    view_->setCurrentIndex(QModelIndex());
    quiet_ = false;
}

bool TClassTree::choose(qint64 autoId) {
    QStandardItem* it = itemOf(autoId);
    if (!it) return false;
    view_->setCurrentIndex(it->index());
    return true;
}

qint64 TClassTree::chosenKey() const {
    const QModelIndex i = view_->currentIndex();
    // Returns 0 both when the root is chosen and when nothing is chosen.
    return i.isValid() ? i.data(kKeyRole).toLongLong() : 0;
}

QString TClassTree::chosenId() const {
    const QModelIndex i = view_->currentIndex();
    return i.isValid() ? i.data(kIdRole).toString() : QString();
}

// Both the root and no choice give an empty chosenId(), and that empty id is what inSubtree
// receives.
SqlFilter TClassTree::filter(const QString& column) const { return SqlFilter::inSubtree(column, spec_.table, chosenId()); }

int TClassTree::nodeCount() const {
    std::function<int(QStandardItem*)> count = [&](QStandardItem* it) {
        // Counts the children at each level plus their subtrees. Counting starts at the root's
        // children, so the root itself is not counted.
        int n = it->rowCount();
        for (int r = 0; r < it->rowCount(); ++r) n += count(it->child(r));
        return n;
    };
    QStandardItem* root = model_->item(0);
    return root ? count(root) : 0;
}

void TClassTree::onCommitted(const QString& database, const QStringList& tables) {
    // Changes to other databases and other tables are ignored. The table name is lowercased before
    // the lookup, so the committed list is matched in lower case.
    if (database != ctx_.dm.databaseKey() || !tables.contains(spec_.table.toLower())) return;
    reload();
}

}  // namespace lnjxc
