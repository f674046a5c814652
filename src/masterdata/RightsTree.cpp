/*
 * Builds the rights tree from catalogue rows and keeps its check states consistent. Nodes live in
 * a vector indexed by int, with node 0 as the root. Each node stores its parent, its children in
 * insertion order and a lower-case path key, and two hashes map the first node of each path key
 * and of each code. build resets to the root and adds rows in order, so a row can only go under a
 * node added before it. setChecked and applyStored set states downward and then recompute parents
 * from their children; granted reads the states back in tree order.
 */
#include "masterdata/RightsTree.h"

#include <algorithm>

namespace lnjxc {

namespace {
const QChar kSep = QLatin1Char('\\');

// A PATH as the index holds it: lower case, ending with "\", without the
// root's caption in front.
QString pathKeyOf(const QString& path) {
    QString p = path.trimmed();
    const QString root = TRightsTree::rootCaption() + kSep;
    // Example: the root caption followed by "\Sales\Orders" becomes "sales\orders\"; "Sales" alone
    // becomes "sales\"; the root caption alone becomes empty, which parentFor does not look up.
    if (p.startsWith(root, Qt::CaseInsensitive)) p = p.mid(root.size());
    else if (p.compare(TRightsTree::rootCaption(), Qt::CaseInsensitive) == 0) p.clear();
    if (!p.isEmpty() && !p.endsWith(kSep)) p += kSep;
    return p.toLower();
}
}  // namespace

// Example: 2 gives Checked, 3 gives Partial, and 1, 0 or 7 give Unchecked.
TCheckState checkStateOf(int stored) {
    switch (stored) {
    case 2: return TCheckState::Checked;
    case 3: return TCheckState::Partial;
    default: return TCheckState::Unchecked;
    }
}

void TRightsTree::clear() {
    nodes_.clear();
    byPath_.clear();
    byCode_.clear();
    // The root's path key is empty, so a node directly under it gets a key made of its own caption
    // only.
    nodes_.push_back({rootCode(), rootCaption(), -1, {}, TCheckState::Unchecked, QString()});
    byCode_.insert(rootCode(), kRoot);
    byPath_.insert(QString(), kRoot);
}

int TRightsTree::add(const QString& code, const QString& caption, int parent) {
    const int n = int(nodes_.size());
    Node node;
    node.code = code;
    node.caption = caption;
    node.parent = parent;
    // The parent index must already exist. The key extends the parent's key by this caption, e.g.
    // "sales\" plus "Orders" gives "sales\orders\".
    node.pathKey = nodes_[size_t(parent)].pathKey + caption.toLower() + kSep;
    nodes_.push_back(std::move(node));
    nodes_[size_t(parent)].children.push_back(n);
    // A repeated path or code keeps the first node in the hash, so a later duplicate is reachable
    // only through its parent's children.
    if (!byPath_.contains(nodes_.back().pathKey)) byPath_.insert(nodes_.back().pathKey, n);
    if (!byCode_.contains(code)) byCode_.insert(code, n);
    return n;
}

int TRightsTree::parentFor(const AuthEntry& row) const {
    const QString pcode = row.pcode.trimmed();
    // A PCODE of "00" wins over whatever PATH says.
    if (pcode == rootCode()) return kRoot;
    const QString key = pathKeyOf(row.path);
    if (!key.isEmpty()) {
        const auto it = byPath_.constFind(key);
        if (it != byPath_.constEnd()) return it.value();
    }
    // The caption path names no node (a caption changed, a broken row): the
    // parent code still places it; failing that, the root.
    const auto byCode = byCode_.constFind(pcode);
    return byCode != byCode_.constEnd() ? byCode.value() : kRoot;
}

void TRightsTree::build(const std::vector<AuthEntry>& rows) {
    clear();
    // Codes and captions are trimmed before they become node fields. The parent is resolved before
    // the row's own node exists, so a row never lands under itself.
    for (const AuthEntry& r : rows) add(r.code.trimmed(), r.name.trimmed(), parentFor(r));
}

int TRightsTree::find(const QString& code) const {
    const auto it = byCode_.constFind(code.trimmed());
    return it == byCode_.constEnd() ? -1 : it.value();
}

// Iterative preorder: children are pushed in reverse so that the first child is popped first.
std::vector<int> TRightsTree::treeOrder() const {
    std::vector<int> out;
    out.reserve(nodes_.size());
    std::vector<int> stack{kRoot};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        out.push_back(n);
        const auto& ch = nodes_[size_t(n)].children;
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

void TRightsTree::setSubtree(int node, TCheckState s) {
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        nodes_[size_t(n)].state = s;
        for (int c : nodes_[size_t(n)].children) stack.push_back(c);
    }
}

// A node without children leaves all true and yields Checked. Example: children Checked and
// Partial give any without all, so Partial.
TCheckState TRightsTree::fromChildren(int node) const {
    bool any = false, all = true;
    for (int c : nodes_[size_t(node)].children) {
        const TCheckState s = nodes_[size_t(c)].state;
        if (s != TCheckState::Unchecked) any = true;
        if (s != TCheckState::Checked) all = false;
    }
    if (all) return TCheckState::Checked;
    return any ? TCheckState::Partial : TCheckState::Unchecked;
}

void TRightsTree::updateAncestors(int node) {
    // Walks up to the root, whose parent is -1, recomputing each ancestor from its children,
    // nearest first.
    for (int p = nodes_[size_t(node)].parent; p >= 0; p = nodes_[size_t(p)].parent) nodes_[size_t(p)].state = fromChildren(p);
}

void TRightsTree::setChecked(int node, bool on) {
    // An index outside the tree is ignored.
    if (node < 0 || node >= size()) return;
    setSubtree(node, on ? TCheckState::Checked : TCheckState::Unchecked);
    updateAncestors(node);
}

void TRightsTree::applyStored(const std::vector<GrantedRight>& rows) {
    for (const GrantedRight& r : rows) {
        const int n = find(r.code);
        // Only leaves take stored states, and a stored Partial on a leaf becomes Checked.
        if (n < 0 || !nodes_[size_t(n)].children.empty()) continue;
        nodes_[size_t(n)].state = r.state == TCheckState::Unchecked ? TCheckState::Unchecked : TCheckState::Checked;
    }
    // Nodes with children take their state from them, the deepest first.
    std::vector<int> order = treeOrder();
    // The reverse of preorder visits every child before its parent, so each parent sees final
    // child states.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (!nodes_[size_t(*it)].children.empty()) nodes_[size_t(*it)].state = fromChildren(*it);
}

std::vector<GrantedRight> TRightsTree::granted() const {
    std::vector<GrantedRight> out;
    for (int n : treeOrder()) {
        const Node& node = nodes_[size_t(n)];
        // Partial nodes are saved too, with state 3.
        if (node.state != TCheckState::Unchecked) out.push_back({node.code, node.state});
    }
    return out;
}

}  // namespace lnjxc
