#pragma once
// The rights tree of the operator dialog without its window: the nodes built
// from the rights catalogue, their check states and the rows they are saved as.
#include <QHash>
#include <QString>
#include <vector>

namespace lnjxc {

// A node's check state as TRUAUTH.STATEINDEX stores it (1 is never stored).
enum class TCheckState { Unchecked = 1, Checked = 2, Partial = 3 };
// A stored STATEINDEX: 2 and 3 as they are, anything else unchecked.
TCheckState checkStateOf(int stored);

// One row of TAUTHLIST.
struct AuthEntry {
    QString code;
    QString pcode;  // "00": under the root
    QString name;
    QString path;   // captions from the root down to the parent, separated by "\"
};

// One granted right of an operator (a TRUAUTH row of FLAG 2).
struct GrantedRight {
    QString code;
    TCheckState state = TCheckState::Checked;
    bool operator==(const GrantedRight&) const = default;
};

// The tree: node 0 is the root (code "00"). Checking a node checks or unchecks
// its whole subtree; every node above it is then checked when all its children
// are, unchecked when none is, and partly checked otherwise.
class TRightsTree {
public:
    static constexpr int kRoot = 0;
    static QString rootCode() { return QStringLiteral("00"); }
    static QString rootCaption() { return QStringLiteral("权限列表"); }

    TRightsTree() { clear(); }

    // Only the root, unchecked.
    void clear();
    // The root and one node per row, in the rows' order. A row whose parent is
    // "00" goes under the root; any other under the node its PATH names
    // (letter case ignored, a trailing "\" added when missing, the root's own
    // caption in front allowed). A PATH that names no node puts the row under
    // the node of its PCODE, or else under the root.
    void build(const std::vector<AuthEntry>& rows);

    int size() const { return int(nodes_.size()); }
    // True when the tree holds nodes besides the root.
    bool isBuilt() const { return nodes_.size() > 1; }
    const QString& code(int node) const { return nodes_[size_t(node)].code; }
    const QString& caption(int node) const { return nodes_[size_t(node)].caption; }
    void setCaption(int node, const QString& caption) { nodes_[size_t(node)].caption = caption; }
    int parent(int node) const { return nodes_[size_t(node)].parent; }
    const std::vector<int>& children(int node) const { return nodes_[size_t(node)].children; }
    TCheckState state(int node) const { return nodes_[size_t(node)].state; }
    // The node of that code (the first one built, should the catalogue repeat a code); -1 when none.
    int find(const QString& code) const;
    // Every node, parents before children, siblings in their order.
    std::vector<int> treeOrder() const;

    // Checks or unchecks the node and everything below it, then sets the
    // states of the nodes above it.
    void setChecked(int node, bool on);
    void uncheckAll() { setChecked(kRoot, false); }

    // Shows an operator's stored rights. Each row gives its state to the node
    // of its code; a node with children then shows what its children hold, so
    // that a code added to the catalogue after the rights were saved is not
    // granted because its parent was saved checked (the parent shows partly
    // checked). A row of a node without children (stored partly checked when
    // the node still had children) shows checked: the right is held. Rows of
    // codes the tree does not hold are ignored.
    void applyStored(const std::vector<GrantedRight>& rows);

    // What a save stores: the nodes checked or partly checked, in tree order
    // (the root "00" among them when it is).
    std::vector<GrantedRight> granted() const;

private:
    struct Node {
        QString code;
        QString caption;
        int parent = -1;
        std::vector<int> children;
        TCheckState state = TCheckState::Unchecked;
        QString pathKey;  // lower-case captions from below the root to this node, each followed by "\"
    };
    int add(const QString& code, const QString& caption, int parent);
    int parentFor(const AuthEntry& row) const;
    void setSubtree(int node, TCheckState s);
    void updateAncestors(int node);
    TCheckState fromChildren(int node) const;
    std::vector<Node> nodes_;
    QHash<QString, int> byPath_;  // first node of each path key
    QHash<QString, int> byCode_;  // first node of each code
};

}  // namespace lnjxc
