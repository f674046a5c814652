#pragma once
#include "frameworks/ListDefinition.h"
#include "frameworks/SqlFilter.h"

#include <QWidget>

class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace lnjxc {

struct AppContext;

// The class tree beside a catalogue grid and, later, beside the queries: the
// non-stopped nodes of a tree table (AutoID, id, code, name, pid) under one root
// node (AutoID 0, empty id). Nothing is chosen until the operator clicks; the
// choice then restricts the list to that node and every node below it. The
// tree reloads by itself after a committed change to its table and keeps the
// chosen node while it still exists.
class TClassTree : public QWidget {
    Q_OBJECT
public:
    TClassTree(AppContext& ctx, const ClassTreeSpec& spec, QWidget* parent = nullptr);

    // Reads the nodes; a failure shows the read-failure notice and leaves the root alone.
    bool reload();
    // Nothing chosen (the whole list shows).
    void clearChoice();
    // Chooses a node by its AutoID (0: the root), as the operator's click does.
    bool choose(qint64 autoId);

    // The chosen node: its AutoID (0 for the root or nothing) and hierarchical id (empty likewise).
    qint64 chosenKey() const;
    QString chosenId() const;
    // The condition on `column` (alias-qualified) for the chosen node; empty for the root or nothing.
    SqlFilter filter(const QString& column) const;

    QTreeView* view() const { return view_; }
    int nodeCount() const;  // the root not counted

signals:
    // The operator chose a node (the root included).
    void chosen();

private:
    void onCommitted(const QString& database, const QStringList& tables);
    QStandardItem* itemOf(qint64 autoId) const;
    AppContext& ctx_;
    ClassTreeSpec spec_;
    QLabel* caption_;
    QTreeView* view_;
    QStandardItemModel* model_;
    bool quiet_ = false;  // programmatic changes of the current node are no choice
};

}  // namespace lnjxc
