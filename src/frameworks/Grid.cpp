/*
 * Implements the forms' list grids. TGridView keeps the column state shared by a flat table
 * (TDataGrid over TGridModel) and a tree (TTreeGrid over TTreeModel), and TGridFooter paints the
 * model's summaries under a table's columns. Columns are set first: showColumns records widths and
 * marks columns that fit their contents. Then rows are set, and the flat grid sizes those fitting
 * columns. Hiding is kept in two layers, formHidden_ for the form and operatorHidden_ for the
 * operator's choice, and programmatic_ marks header changes made by code so that only the
 * operator's moves and resizes emit layoutEdited. Rows are reported as source rows, translated
 * through the model's view order.
 */
#include "frameworks/Grid.h"

#include "frameworks/GridModel.h"
#include "frameworks/Tfm_BaseForm.h"

#include <QAction>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace lnjxc {

// ---------------------------------------------------------------- footer

TGridFooter::TGridFooter(QTableView* table, Columns columns, Text text, QWidget* parent)
    : QWidget(parent), table_(table), columns_(std::move(columns)), text_(std::move(text)) {
    // The footer is one text line plus padding. It repaints whenever a section resizes or moves or
    // the table scrolls sideways, so the sums stay under their columns.
    setFixedHeight(fontMetrics().height() + 8);
    QHeaderView* h = table->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

void TGridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().windowText().color());
    QHeaderView* h = table_->horizontalHeader();
    // Section positions are in viewport coordinates; the vertical header's width, or only the
    // frame, shifts them into the footer's coordinates.
    const int offset = table_->verticalHeader()->isVisible() ? table_->verticalHeader()->width() + table_->frameWidth() : table_->frameWidth();
    const std::vector<GridColumn>& cols = columns_();
    for (int c = 0; c < int(cols.size()); ++c) {
        if (h->isSectionHidden(c)) continue;
        const QString text = text_(c);
        if (text.isEmpty()) continue;
        // The text gets 3 pixels of padding on each side; sectionViewportPosition already follows
        // horizontal scrolling.
        const QRect r(offset + h->sectionViewportPosition(c) + 3, 1, h->sectionSize(c) - 6, height() - 2);
        const ColumnKind k = cols[size_t(c)].kind;
        // Only a summed Number or Integer column is right-aligned like its figures; any other
        // summary text stays left.
        const bool right = (k == ColumnKind::Number || k == ColumnKind::Integer) && cols[size_t(c)].summary == SummaryKind::Sum;
        p.drawText(r, Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft), text);
    }
}

// ---------------------------------------------------------------- base

TGridView::TGridView(const QString& viewName, QWidget* parent) : QWidget(parent) { setObjectName(viewName); }

QString TGridView::columnName(int column) const {
    const auto& cols = columns();
    if (column < 0 || size_t(column) >= cols.size()) return {};
    const GridColumn& c = cols[size_t(column)];
    // A column without its own name is named after the view plus its field, so view "grdMain" and
    // field "code" give "grdMaincode". This name is what layout() stores and applyLayout looks up.
    return c.name.isEmpty() ? viewName() + c.field : c.name;
}

int TGridView::columnIndex(const QString& nameOrField) const {
    const auto& cols = columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (columnName(int(i)).compare(nameOrField, Qt::CaseInsensitive) == 0 ||
            cols[i].field.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TGridBase::close() {
    // The descendants' setRows mark the grid open, so open_ can only be cleared after the rows are
    // emptied.
    setRows(RowSet());
    open_ = false;
}

std::optional<Row> TGridBase::currentRecord() const {
    const int r = currentRow();
    // A row index of -1, or one past the end after the rows were replaced, gives no record.
    if (r < 0 || r >= rows().size()) return std::nullopt;
    return rows().at(r);
}

int TGridBase::findRow(const QString& field, const QString& value) const {
    const RowSet& rs = rows();
    // An unknown field, or a row set without a column list, finds nothing. The trimmed value must
    // equal the cell's text exactly, letter case included.
    const int idx = rs.columns() ? rs.columns()->indexOf(field) : -1;
    if (idx < 0) return -1;
    const QString v = value.trimmed();
    for (int i = 0; i < rs.size(); ++i)
        if (rs.text(i, idx) == v) return i;
    return -1;
}

bool TGridBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == itemView()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Enter without Ctrl or Alt is taken only when the view carries the enter-picks property.
        // The key is eaten even when no row is current.
        if (enter && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            watched->property(KeyNavigator::enterPicksProperty()).toBool()) {
            // A picker: Enter chooses the focused row as a double click does.
            if (const int r = currentRow(); r >= 0 && r < rows().size()) emit rowActivated(r);
            return true;
        }
        const QString t = ke->text();
        // Any other printable key without Ctrl or Alt is reported as charTyped, but the event is
        // not eaten, so the view still handles it.
        if (!t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            emit charTyped(t);
    }
    return QWidget::eventFilter(watched, event);
}

TGridFooter* TGridView::placeTable(QTableView* table, std::function<QString(int)> text) {
    table->setWordWrap(false);
    // Rows get a fixed height of one text line plus 6 pixels; the operator may move sections but
    // not stretch the last one.
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* h = table->horizontalHeader();
    h->setSectionsMovable(true);
    h->setStretchLastSection(false);
    h->setHighlightSections(false);
    // The footer reads the columns through a lambda, so it always sees the model's current column
    // list.
    auto* footer = new TGridFooter(table, [this]() -> const std::vector<GridColumn>& { return columns(); }, std::move(text), this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(table);
    lay->addWidget(footer);
    // Focus given to the grid passes to the table.
    setFocusProxy(table);
    installHeaderMenu(h);
    return footer;
}

void TGridView::installHeaderMenu(QHeaderView* header) {
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        QMenu menu(this);
        const auto& cols = columns();
        for (size_t i = 0; i < cols.size(); ++i) {
            if (i < formHidden_.size() && formHidden_[i]) continue;  // the form's to show, not the operator's
            QAction* a = menu.addAction(cols[i].caption.isEmpty() ? cols[i].field : cols[i].caption);
            a->setCheckable(true);
            a->setChecked(!header->isSectionHidden(int(i)));
            a->setData(int(i));
        }
        QAction* chosen = menu.exec(header->mapToGlobal(pos));
        if (!chosen) return;
        const int c = chosen->data().toInt();
        // Unticking the last visible column is refused, so the grid never ends up with no columns
        // shown.
        if (!chosen->isChecked() && visibleColumnCount() <= 1) return;  // keep one column
        header->setSectionHidden(c, !chosen->isChecked());
        emit layoutEdited();
    });
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        // Moves made by code, such as applyLayout, are not reported as the operator's layout.
        if (!programmatic_) emit layoutEdited();
    });
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int newSize) {
        // The last nonzero width of each section is remembered, even after resizes made by code,
        // so a column hidden later comes back at that width. A hidden section's size of zero is
        // not recorded.
        if (newSize > 0 && section >= 0 && size_t(section) < widths_.size()) widths_[size_t(section)] = newSize;
        if (programmatic_) return;
        if (section >= 0 && size_t(section) < fit_.size()) fit_[size_t(section)] = 0;  // the operator's width stays
        emit layoutEdited();
    });
}

int TGridView::widthOf(const QHeaderView* header, int column) const {
    // A hidden section's size is zero, so its remembered width is returned instead.
    if (!header->isSectionHidden(column)) return header->sectionSize(column);
    return column >= 0 && size_t(column) < widths_.size() ? widths_[size_t(column)] : 0;
}

void TGridView::rememberWidths(const std::vector<GridColumn>& columns) {
    // The declared widths are the starting point; zero or less means no width was given.
    widths_.clear();
    for (const GridColumn& c : columns) widths_.push_back(c.width);
}

// ---------------------------------------------------------------- flat grid

void TGridView::showColumns(const std::vector<GridColumn>& cols) {
    rememberWidths(cols);
    formHidden_.assign(cols.size(), 0);
    operatorHidden_.assign(cols.size(), 0);
    // fit_ holds 0 when the width stays, 1 when the column is sized from its caption and values,
    // and 2 when the given width may grow to fit the values.
    fit_.assign(cols.size(), 0);
    QHeaderView* h = header();
    const QFontMetrics fm(h->font());
    for (size_t i = 0; i < cols.size(); ++i) {
        int w = cols[i].width;
        if (w <= 0) {
            // Sized by its values once rows are loaded; its caption meanwhile.
            fit_[i] = 1;
            // A caption 60 pixels wide starts the column at 76 pixels.
            w = fm.horizontalAdvance(cols[i].caption) + 16;
            widths_[i] = w;
        } else if (holdsDocumentNumbers(cols[i].field) || cols[i].kind == ColumnKind::DateTime) {
            // A document number or a time is never cut: its given width grows to fit.
            fit_[i] = 2;
        }
        h->resizeSection(int(i), w);
        // Columns declared invisible start hidden but are not form-hidden, so the header menu
        // still offers them.
        h->setSectionHidden(int(i), !cols[i].visible);
    }
}

// Columns of document and ticket numbers, by their field names.
bool TGridView::holdsDocumentNumbers(const QString& field) {
    return field.endsWith(QLatin1String("BillNo"), Qt::CaseInsensitive) || field.compare(QLatin1String("JJDH"), Qt::CaseInsensitive) == 0;
}

void TGridView::fitColumns(const QAbstractItemModel* model) {
    // Nothing is done without a model or when no column is marked for fitting.
    if (!model || std::none_of(fit_.begin(), fit_.end(), [](char f) { return f != 0; })) return;
    QHeaderView* h = header();
    const QFontMetrics head(h->font());
    const QFontMetrics cells(itemView()->font());
    // Only the first 2000 rows in view order are measured.
    const int rows = std::min(model->rowCount(), 2000);  // enough to see what the column holds
    // The sectionResized handler sees this flag and neither clears fit_ nor emits layoutEdited for
    // these resizes.
    programmatic_ = true;
    for (size_t c = 0; c < fit_.size() && int(c) < model->columnCount(); ++c) {
        if (!fit_[c]) continue;
        // Mode 2 starts from the given width and mode 1 from the caption plus 16; the values can
        // only widen either.
        int w = fit_[c] == 2 ? widths_[c] : head.horizontalAdvance(model->headerData(int(c), Qt::Horizontal).toString()) + 16;
        // Measuring text is the costly part: only texts at least as long as
        // the longest so far are measured, and a few of each length.
        qsizetype longest = -1;
        int sameLength = 0;
        // Times are written in one format: a few of them show its width.
        const bool times = c < columns().size() && columns()[c].kind == ColumnKind::DateTime;
        for (int r = 0, n = times ? std::min(rows, 16) : rows; r < n; ++r) {
            const QString t = model->index(r, int(c)).data(Qt::DisplayRole).toString();
            // With lengths 5, 3 and 7, the 3 is skipped as shorter than the longest so far, while
            // the 7 is measured and resets the count. Once 17 texts of the longest length have
            // been seen, further texts of that length are skipped.
            if (t.size() < longest || (t.size() == longest && ++sameLength > 16)) continue;
            if (t.size() > longest) {
                longest = t.size();
                sameLength = 0;
            }
            w = std::max(w, cells.horizontalAdvance(t) + 12);
        }
        // The width is capped at 480 pixels so one long value cannot push the other columns out of
        // view.
        w = std::min(w, 480);
        // The width is stored even for a hidden column, so the column shows at its fitted width
        // when unhidden.
        widths_[c] = w;
        if (!h->isSectionHidden(int(c))) h->resizeSection(int(c), w);
    }
    programmatic_ = false;
}

std::vector<ColumnLayout> TGridView::layout() const {
    std::vector<ColumnLayout> out;
    QHeaderView* h = header();
    for (int c = 0; c < int(columns().size()); ++c) {
        const bool formHides = size_t(c) < formHidden_.size() && formHidden_[size_t(c)];
        // For a column the form hides, the entry records whether the operator had it shown, not
        // the form's hiding, so a saved layout keeps the operator's choice.
        const bool visible = formHides ? !operatorHidden_[size_t(c)] : !h->isSectionHidden(c);
        // Each entry holds the name, the width (the remembered one when hidden), the visual place
        // and whether the column is shown.
        out.push_back({columnName(c), widthOf(h, c), h->visualIndex(c), visible});
    }
    return out;
}

void TGridView::setColumnShown(const QString& field, bool shown) {
    const int c = columnIndex(field);
    // An unknown field, columns not yet set, or a call that changes nothing is ignored.
    if (c < 0 || size_t(c) >= formHidden_.size()) return;
    const bool hide = !shown;
    if (bool(formHidden_[size_t(c)]) == hide) return;
    QHeaderView* h = header();
    programmatic_ = true;
    if (hide) {
        // Before the form hides a column, the operator's own hiding and the current width are kept
        // so they can be restored when the form shows it again.
        operatorHidden_[size_t(c)] = h->isSectionHidden(c);
        if (!h->isSectionHidden(c)) widths_[size_t(c)] = h->sectionSize(c);
        h->setSectionHidden(c, true);
    } else {
        h->setSectionHidden(c, bool(operatorHidden_[size_t(c)]));
        // A column comes back as the operator left it: hidden if they had hidden it, otherwise at
        // its remembered width.
        if (!operatorHidden_[size_t(c)] && widths_[size_t(c)] > 0) h->resizeSection(c, widths_[size_t(c)]);
    }
    formHidden_[size_t(c)] = hide;
    programmatic_ = false;
}

bool TGridView::isColumnShown(int column) const { return column >= 0 && column < int(columns().size()) && !header()->isSectionHidden(column); }

void TGridView::applyLayout(const std::vector<ColumnLayout>& layout) {
    programmatic_ = true;
    QHeaderView* h = header();
    std::vector<const ColumnLayout*> byPlace;
    for (const ColumnLayout& l : layout) {
        const int c = columnIndex(l.name);
        if (c < 0) continue;
        // The section is unhidden so the stored width is applied to a shown section; it is hidden
        // again just below if the layout or the form says so.
        h->setSectionHidden(c, false);
        h->resizeSection(c, l.width);
        if (size_t(c) < fit_.size() && l.width > 0) fit_[size_t(c)] = 0;  // the stored width stays
        if (size_t(c) < widths_.size() && l.width > 0) widths_[size_t(c)] = l.width;
        const bool formHides = size_t(c) < formHidden_.size() && formHidden_[size_t(c)];
        // For a column the form hides, the stored visibility is kept as the operator's choice, but
        // the form's hiding still wins.
        if (formHides) operatorHidden_[size_t(c)] = !l.visible;
        h->setSectionHidden(c, formHides || !l.visible);
        byPlace.push_back(&l);
    }
    // Entries are placed in order of their stored index; stable_sort keeps the layout's own order
    // for equal indexes. Columns absent from the layout end up after the placed ones.
    std::stable_sort(byPlace.begin(), byPlace.end(), [](auto* a, auto* b) { return a->index < b->index; });
    int place = 0;
    for (const ColumnLayout* l : byPlace) {
        // Each column in turn is moved to the next place from the left. Earlier moves shift the
        // others, so the visual index is read again each time.
        const int from = h->visualIndex(columnIndex(l->name));
        if (from != place) h->moveSection(from, place);
        ++place;
    }
    // A layout that hides every column would leave an unusable grid.
    if (visibleColumnCount() == 0 && !columns().empty()) h->setSectionHidden(0, false);
    programmatic_ = false;
}

// The count comes from layout(), so a form-hidden column counts as visible when the operator has
// it shown.
int TGridView::visibleColumnCount() const {
    int n = 0;
    for (const ColumnLayout& l : layout())
        if (l.visible) ++n;
    return n;
}

TDataGrid::TDataGrid(QWidget* parent, const QString& viewName)
    : TGridBase(viewName, parent), model_(new TGridModel(this)), table_(new QTableView(this)) {
    table_->setObjectName(viewName + QStringLiteral("View"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table is a read-only list: no cell editing, and whole rows are selected.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Nothing is typed into a list's cells: Tab goes on to the next control.
    table_->setTabKeyNavigation(false);
    table_->setAlternatingRowColors(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    footer_ = placeTable(table_, [this](int column) { return model_->summaryText(column); });
    table_->installEventFilter(this);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TDataGrid::onHeaderClicked);
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // The view may be sorted, so the clicked view row is translated to its source row before
        // it is reported.
        if (i.isValid()) emit rowActivated(model_->sourceRow(i.row()));
    });
    // A new row set changes the sums, so the footer is repainted on every model reset.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { footer_->update(); });
    setMultiSelect(true);
    table_->selectionModel();
    // When the current index goes away, -1 is reported.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { emit currentRowChanged(cur.isValid() ? model_->sourceRow(cur.row()) : -1); });
}

void TDataGrid::setColumns(std::vector<GridColumn> columns) {
    // The header resizes made while columns are set up are not taken as the operator's layout.
    programmatic_ = true;
    model_->setColumns(std::move(columns));
    const auto& cols = model_->columns();
    showColumns(cols);
    programmatic_ = false;
}

const std::vector<GridColumn>& TDataGrid::columns() const { return model_->columns(); }

void TDataGrid::setRows(RowSet rows) {
    model_->setRows(std::move(rows));
    // The fitting columns are measured on the rows just set; then the first row in view order
    // becomes current.
    fitColumns(table_->model());
    setOpen(true);
    if (model_->rowCount() > 0) setCurrentRow(model_->sourceRow(0));
}

const RowSet& TDataGrid::rows() const { return model_->rows(); }

int TDataGrid::currentRow() const {
    const QModelIndex i = table_->currentIndex();
    return i.isValid() ? model_->sourceRow(i.row()) : -1;
}

bool TDataGrid::setCurrentRow(int sourceRow) {
    const int v = model_->viewRow(sourceRow);
    if (v < 0) return false;
    int col = 0;
    while (col < model_->columnCount() - 1 && table_->isColumnHidden(col)) ++col;
    const QModelIndex idx = model_->index(v, col);
    // The selection is replaced by this one row, and the row is scrolled into view.
    table_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(idx);
    return true;
}

std::vector<int> TDataGrid::selectedRows() const {
    std::vector<int> out;
    // Selected view rows are returned as source rows.
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) out.push_back(model_->sourceRow(i.row()));
    return out;
}

void TDataGrid::selectRow(int sourceRow) {
    const int v = model_->viewRow(sourceRow);
    if (v < 0) return;
    // The row is added to the selection without changing the current row; a row not in the view is
    // ignored.
    table_->selectionModel()->select(model_->index(v, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int TDataGrid::lastRow() const { return model_->sourceRow(model_->rowCount() - 1); }

void TDataGrid::setMultiSelect(bool on) {
    multi_ = on;
    table_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TDataGrid::onHeaderClicked(int section) {
    // A click on the column sorted ascending reverses it, and any other click sorts ascending. So
    // clicking one column three times gives ascending, then descending, then ascending.
    const Qt::SortOrder order = model_->sortColumn() == section && model_->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortBy(section, order);
}

void TDataGrid::sortBy(int column, Qt::SortOrder order) {
    // The current source row is kept so that it can be scrolled back into view after the rows are
    // reordered.
    const int cur = currentRow();
    model_->sortBy(column, order);
    QHeaderView* h = table_->horizontalHeader();
    // A column of -1 removes the sort and hides the indicator, as clearSort does.
    h->setSortIndicatorShown(column >= 0);
    if (column >= 0) h->setSortIndicator(column, order);
    if (cur >= 0) table_->scrollTo(model_->index(model_->viewRow(cur), 0));
}

void TDataGrid::clearSort() { sortBy(-1, Qt::AscendingOrder); }

void TDataGrid::setRowColor(RowColorFn fn) { model_->setRowColor(std::move(fn)); }

void TDataGrid::applyLayout(const std::vector<ColumnLayout>& layout) {
    TGridBase::applyLayout(layout);
    // The footer is repainted after the sections have moved and resized.
    footer_->update();
}

QHeaderView* TDataGrid::header() const { return table_->horizontalHeader(); }

QAbstractItemView* TDataGrid::itemView() const { return table_; }

void TDataGrid::setFooterVisible(bool on) { footer_->setVisible(on); }
QString TDataGrid::footerText(int column) const { return model_->summaryText(column); }
void TDataGrid::setColumnCaption(int column, const QString& caption) { model_->setColumnCaption(column, caption); }

void TDataGrid::setSummarySign(SummarySignFn fn) {
    model_->setSummarySign(std::move(fn));
    // Changed signs change the sums, so the footer is repainted.
    footer_->update();
}

// Ticks are addressed by field name; an unknown field reaches the model as column -1.
bool TDataGrid::isTicked(int sourceRow, const QString& field) const { return model_->ticked(sourceRow, columnIndex(field)); }
void TDataGrid::setTicked(int sourceRow, const QString& field, bool on) { model_->setTicked(sourceRow, columnIndex(field), on); }
void TDataGrid::tickAll(const QString& field, bool on) { model_->tickAll(columnIndex(field), on); }
std::vector<int> TDataGrid::tickedRows(const QString& field) const { return model_->tickedRows(columnIndex(field)); }

// ---------------------------------------------------------------- tree list

TTreeGrid::TTreeGrid(QWidget* parent, const QString& viewName)
    : TGridBase(viewName, parent), model_(new TTreeModel(this)), tree_(new QTreeView(this)) {
    tree_->setObjectName(viewName + QStringLiteral("View"));
    tree_->setModel(model_);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The tree allows one selected row at a time, which is why selectedRows returns at most the
    // current row.
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setUniformRowHeights(true);
    tree_->header()->setSectionsMovable(true);
    tree_->header()->setStretchLastSection(false);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(tree_);
    setFocusProxy(tree_);
    tree_->installEventFilter(this);
    installHeaderMenu(tree_->header());
    connect(tree_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) emit rowActivated(model_->sourceRow(i));
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { emit currentRowChanged(model_->sourceRow(cur)); });
}

void TTreeGrid::setKeys(const QString& keyField, const QString& parentField) { model_->setKeys(keyField, parentField); }

void TTreeGrid::setColumns(std::vector<GridColumn> columns) {
    programmatic_ = true;
    model_->setColumns(std::move(columns));
    const auto& cols = model_->columns();
    showColumns(cols);
    programmatic_ = false;
}

const std::vector<GridColumn>& TTreeGrid::columns() const { return model_->columns(); }

void TTreeGrid::setRows(RowSet rows) {
    model_->setRows(std::move(rows));
    setOpen(true);
    // The whole tree is expanded, and the first row in display order becomes current.
    tree_->expandAll();
    const auto order = model_->displayOrder();
    if (!order.empty()) setCurrentRow(order.front());
}

const RowSet& TTreeGrid::rows() const { return model_->rows(); }

int TTreeGrid::currentRow() const { return model_->sourceRow(tree_->currentIndex()); }

bool TTreeGrid::setCurrentRow(int sourceRow) {
    const QModelIndex i = model_->indexOfRow(sourceRow);
    if (!i.isValid()) return false;
    tree_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tree_->scrollTo(i);
    return true;
}

std::vector<int> TTreeGrid::selectedRows() const {
    // The selection is just the current row, or empty when there is none.
    const int r = currentRow();
    return r >= 0 ? std::vector<int>{r} : std::vector<int>{};
}

int TTreeGrid::lastRow() const {
    const auto order = model_->displayOrder();
    // -1 when the tree has no rows.
    return order.empty() ? -1 : order.back();
}

void TTreeGrid::setRowColor(RowColorFn fn) { model_->setRowColor(std::move(fn)); }

QHeaderView* TTreeGrid::header() const { return tree_->header(); }

QAbstractItemView* TTreeGrid::itemView() const { return tree_; }

}  // namespace lnjxc
