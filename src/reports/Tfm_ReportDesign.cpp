/*
 * A report designer dialog in which a field tree, a drawing canvas and a property sheet all work
 * on one shared ReportDesign model. buildActions creates every action and buildMenus places them
 * in menus and toolbars, so it must run after buildActions and after the canvas exists, because it
 * reads the canvas grid settings. updateActions follows the design's selection and change signals
 * to set which actions are enabled and to set the title. setReport loads data sets, variables and
 * a template and rebuilds the tree; preview runs a separate engine on a copy. Saving goes through
 * writeTo, and closing asks to save first.
 */
#include "reports/Tfm_ReportDesign.h"

#include "frameworks/AppContext.h"
#include "data/Log.h"
#include "frameworks/Notifier.h"
#include "reports/ReportDesignCanvas.h"
#include "reports/ReportDesignDialogs.h"
#include "reports/ReportDesignProps.h"
#include "reports/ReportFlows.h"
#include "reports/ReportPreview.h"
#include "reports/ReportTemplates.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace lnjxc::reports {

namespace {

// Clipboard format for copied objects: copy stores design_->copySelection() under it, and paste
// accepts only clipboard content that carries it, so plain text on the clipboard is never pasted.
const char* const kObjectsMime = "application/x-lnjxc-report-objects";
// Item data role that holds an index into fields_; group headers never get it, so fieldOf returns
// null for them.
constexpr int kFieldRole = Qt::UserRole + 1;
// Starting text of the status label; showStatus, the insert actions and a successful save later
// replace it.
const QString kHint = QStringLiteral("把左边的字段拖到带区上；单击选中，Shift+单击多选；方向键移动 1 mm，Ctrl+方向键 0.1 mm，"
                                     "加 Shift 改变大小；单击带区标题设置带区");

// Builds the notice shown and logged by writeTo when writing fails, with the writer's error detail
// after two carriage returns.
QString savedFailedMessage(const QString& detail) {
    return QStringLiteral("对不起,报表文件保存失败!\r\r") + detail;
}

}  // namespace

// ---------------------------------------------------------------- data tree

DesignDataTree::DesignDataTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tv_Data"));
    setHeaderLabel(QStringLiteral("数据（拖到报表上）"));
    setDragEnabled(true);
    // Fields can be dragged out to the canvas, but nothing can be dropped onto the tree.
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Rebuilds the tree from scratch. fields_ is cleared together with the items, so each stored index
// matches a position in fields_, and pointers from fieldOf are valid only until the next call.
void DesignDataTree::setSources(const ReportDesign& design) {
    clear();
    fields_.clear();
    auto group = [this](const QString& title, const QString& tip) {
        auto* g = new QTreeWidgetItem(this, {title});
        QFont f = g->font(0);
        f.setBold(true);
        g->setFont(0, f);
        g->setToolTip(0, tip);
        // Group headers are only enabled, not selectable or draggable; only the entries below them
        // can be dragged.
        g->setFlags(Qt::ItemIsEnabled);
        g->setExpanded(true);
        return g;
    };
    auto entry = [this](QTreeWidgetItem* g, const DesignField& f, const QString& tip) {
        // The field is pushed before its index is stored, so size minus one is its own position;
        // for example, the third entry pushed stores index 2.
        fields_.push_back(f);
        auto* it = new QTreeWidgetItem(g, {f.name});
        it->setToolTip(0, tip);
        it->setData(0, kFieldRole, int(fields_.size()) - 1);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    };
    for (const ReportDataSet& d : design.dataSets()) {
        QTreeWidgetItem* g = group(d.alias(), QStringLiteral("数据集 %1：%2 行").arg(d.alias()).arg(d.rowCount()));
        for (const ReportField& f : d.fields()) {
            // Only fields that design::isOffered accepts are listed; the others stay out of the
            // tree.
            if (!design::isOffered(d, f)) continue;
            // The caption is shown when it has one; an empty caption falls back to the column
            // name.
            const QString name = f.caption.isEmpty() ? f.column : f.caption;
            entry(g, {DesignField::Kind::Field, d.alias(), name, QString(), f.format, f.numeric},
                  design::tagOf({DesignField::Kind::Field, d.alias(), name}) + QStringLiteral("  字段 ") + f.column);
        }
    }
    QTreeWidgetItem* vars = group(reportVariableCategory(), QStringLiteral("打印时由程序填入的值"));
    // The tooltip shows the variable's current value as an example of what printing fills in.
    for (const ReportEngine::Variable& v : design.variables())
        entry(vars, {DesignField::Kind::Variable, QString(), v.name}, QStringLiteral("[%1]  例：%2").arg(v.name, v.value.toString()));
    QTreeWidgetItem* sys = group(QStringLiteral("系统变量"), QStringLiteral("页码、日期等"));
    for (const DesignField& f : ReportDesign::systemFields()) entry(sys, f, f.text);
}

// Returns null for a null item, for an item without the role (such as a group header), and for an
// index outside fields_.
const DesignField* DesignDataTree::fieldOf(const QTreeWidgetItem* item) const {
    if (!item) return nullptr;
    const QVariant v = item->data(0, kFieldRole);
    return v.isValid() && v.toInt() >= 0 && size_t(v.toInt()) < fields_.size() ? &fields_[size_t(v.toInt())] : nullptr;
}

// Looks only two levels deep and returns the first child whose text matches under the first group
// with that title; it returns null when nothing matches.
QTreeWidgetItem* DesignDataTree::find(const QString& group, const QString& name) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = topLevelItem(i);
        if (g->text(0) != group) continue;
        for (int j = 0; j < g->childCount(); ++j)
            if (g->child(j)->text(0) == name) return g->child(j);
    }
    return nullptr;
}

QStringList DesignDataTree::mimeTypes() const { return {QStringLiteral("application/x-lnjxc-design-field")}; }

// Only the first dragged item is used. The payload comes from ReportDesignCanvas::fieldMime, so
// the canvas decodes what it itself encoded.
QMimeData* DesignDataTree::mimeData(const QList<QTreeWidgetItem*>& items) const {
    const DesignField* f = items.isEmpty() ? nullptr : fieldOf(items.first());
    return f ? ReportDesignCanvas::fieldMime(*f) : nullptr;
}

// ---------------------------------------------------------------- window

Tfm_ReportDesign::Tfm_ReportDesign(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx), design_(new ReportDesign(this)) {
    setObjectName(QStringLiteral("fm_ReportDesign"));
    setWindowTitle(QStringLiteral("报表设计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1280, 800);
    // The canvas, the sheet and the tree must exist before buildActions and buildMenus, which
    // connect to the canvas and read its grid, snap and step settings.
    canvas = new ReportDesignCanvas(design_, this);
    props = new ReportPropertySheet(design_, this);
    tv_Data = new DesignDataTree(this);
    buildActions();
    buildMenus();

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->setMenuBar(menu);
    v->addWidget(tb_Main);
    v->addWidget(tb_Arrange);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(tv_Data);
    split->addWidget(canvas);
    split->addWidget(props);
    // Only the canvas grows when the window resizes; the tree and the sheet keep their widths,
    // which start at 190 and 300 pixels.
    split->setStretchFactor(1, 1);
    split->setSizes({190, 870, 300});
    v->addWidget(split, 1);
    lbl_Status = new QLabel(kHint, this);
    lbl_Status->setContentsMargins(6, 2, 6, 2);
    v->addWidget(lbl_Status);

    // Both signals refresh the enabled states and the title, so the title's " *" follows edits as
    // well as selection changes.
    connect(design_, &ReportDesign::selectionChanged, this, &Tfm_ReportDesign::updateActions);
    connect(design_, &ReportDesign::changed, this, &Tfm_ReportDesign::updateActions);
    connect(canvas, &ReportDesignCanvas::cursorMoved, this, &Tfm_ReportDesign::showStatus);
    connect(canvas, &ReportDesignCanvas::editTextRequested, this, &Tfm_ReportDesign::editText);
    // Only a newly inserted Picture object prompts for a file; if the dialog is cancelled, the
    // object stays without an image.
    connect(canvas, &ReportDesignCanvas::objectInserted, this, [this](ObjectRef r) {
        if (design_->object(r)->kind != ObjectKind::Picture) return;
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("载入图片"), QString(), QStringLiteral("图片 (*.jpg *.jpeg *.png)"));
        if (!path.isEmpty()) loadPicture(path);
    });
    // Selected objects take precedence: they get the edit and stacking actions. A selected band
    // gets the band actions plus paste. An empty selection offers adding a band and page setup.
    connect(canvas, &ReportDesignCanvas::contextMenuWanted, this, [this](QPoint global) {
        QMenu m(this);
        if (!design_->selection().objects.empty()) {
            m.addActions({act_Cut, act_Copy, act_Paste, act_Delete});
            m.addSeparator();
            m.addActions({act_Front, act_Back});
        } else if (design_->selection().band >= 0) {
            m.addMenu(mnu_AddBand);
            m.addActions({act_BandRemove, act_BandUp, act_BandDown, act_Paste});
        } else {
            m.addMenu(mnu_AddBand);
            m.addAction(act_PageSetup);
        }
        m.exec(global);
    });
    // Edits the first selected object; editText ignores the request when that object is missing or
    // is not text.
    connect(props, &ReportPropertySheet::editTextRequested, this, [this] { editText(design_->firstSelected()); });
    connect(props, &ReportPropertySheet::pageSetupRequested, this, &Tfm_ReportDesign::pageSetup);
    connect(props, &ReportPropertySheet::pictureRequested, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("载入图片"), QString(), QStringLiteral("图片 (*.jpg *.jpeg *.png)"));
        if (!path.isEmpty()) loadPicture(path);
    });
    // Enter in a box of the sheet confirms the box; it never presses a button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    updateActions();
}

Tfm_ReportDesign::~Tfm_ReportDesign() = default;

// Fits the page to the window only on the first show (shown_), so a later show keeps the zoom the
// user chose. For example, fit 0.8 gives zoom 0.8 and the combo box shows its last item, 页宽; with
// a fit of 1.0 or more the page stays at 100%.
void Tfm_ReportDesign::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (shown_) return;
    shown_ = true;
    // A page wider than the window is shown whole across.
    const double fit = canvas->fitWidthZoom();
    if (fit < 1.0) {
        canvas->setZoom(fit);
        cmb_Zoom->setCurrentIndex(cmb_Zoom->count() - 1);
    }
}

void Tfm_ReportDesign::buildActions() {
    // Helper that creates a named action, gives it an optional shortcut and connects triggered to
    // a member function or lambda. Adding it to the dialog makes its shortcut work even when no
    // menu or toolbar shows it.
    auto act = [this](const QString& text, const char* name, auto slot, QKeySequence key = {}) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    ReportDesign* d = design_;
    act_New = act(QStringLiteral("新建"), "act_New", [this] {
        // NewReport, when set, supplies the new template; otherwise an empty report is used.
        design_->replaceTemplate(NewReport ? NewReport() : ReportTemplate::emptyReport(), QStringLiteral("新建报表"));
    });
    // The lambdas discard the bool results; saveAs is called without a path, so it opens the file
    // dialog.
    act_Save = act(QStringLiteral("保存"), "act_Save", [this] { save(); }, QKeySequence::Save);
    act_SaveAs = act(QStringLiteral("另存为..."), "act_SaveAs", [this] { saveAs(); });
    act_PageSetup = act(QStringLiteral("页面设置..."), "act_PageSetup", &Tfm_ReportDesign::pageSetup);
    act_Preview = act(QStringLiteral("预览"), "act_Preview", &Tfm_ReportDesign::preview, QKeySequence(Qt::CTRL | Qt::Key_P));
    act_Exit = act(QStringLiteral("退出"), "act_Exit", &QDialog::close);
    // Undo and redo come from the design's undo stack, which keeps their text and enabled state up
    // to date itself, so they bypass act and are added to the dialog separately to keep their
    // shortcuts active.
    act_Undo = design_->undoStack()->createUndoAction(this, QStringLiteral("撤销"));
    act_Undo->setObjectName(QStringLiteral("act_Undo"));
    act_Undo->setShortcut(QKeySequence::Undo);
    act_Redo = design_->undoStack()->createRedoAction(this, QStringLiteral("重做"));
    act_Redo->setObjectName(QStringLiteral("act_Redo"));
    act_Redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({act_Undo, act_Redo});
    act_Cut = act(QStringLiteral("剪切"), "act_Cut", &Tfm_ReportDesign::cut, QKeySequence::Cut);
    act_Copy = act(QStringLiteral("复制"), "act_Copy", &Tfm_ReportDesign::copy, QKeySequence::Copy);
    act_Paste = act(QStringLiteral("粘贴"), "act_Paste", &Tfm_ReportDesign::paste, QKeySequence::Paste);
    // The slots capture the design pointer directly; the design and the actions are both children
    // of this dialog.
    act_Delete = act(QStringLiteral("删除"), "act_Delete", [d] { d->deleteSelection(); });
    act_SelectAll = act(QStringLiteral("全选"), "act_SelectAll", [d] { d->selectAll(); }, QKeySequence::SelectAll);
    // Makes one slot per object kind. The slot arms the canvas's insert mode, focuses the canvas
    // so it receives Esc, and shows the placement hint.
    auto insert = [this](ObjectKind k) {
        return [this, k] {
            canvas->setInsertKind(k);
            canvas->setFocus();
            lbl_Status->setText(QStringLiteral("在带区上单击放置，或按住鼠标拖出大小；Esc 取消"));
        };
    };
    act_Text = act(QStringLiteral("文本"), "act_Text", insert(ObjectKind::Text));
    act_Line = act(QStringLiteral("线条"), "act_Line", insert(ObjectKind::Line));
    act_Rect = act(QStringLiteral("矩形"), "act_Rect", insert(ObjectKind::Rect));
    act_Picture = act(QStringLiteral("图片"), "act_Picture", insert(ObjectKind::Picture));
    act_Table = act(QStringLiteral("表格..."), "act_Table", &Tfm_ReportDesign::insertTable);
    act_AlignLeft = act(QStringLiteral("左对齐"), "act_AlignLeft", [d] { d->align(AlignKind::Left); });
    act_AlignRight = act(QStringLiteral("右对齐"), "act_AlignRight", [d] { d->align(AlignKind::Right); });
    act_AlignTop = act(QStringLiteral("顶端对齐"), "act_AlignTop", [d] { d->align(AlignKind::Top); });
    act_AlignBottom = act(QStringLiteral("底端对齐"), "act_AlignBottom", [d] { d->align(AlignKind::Bottom); });
    act_AlignHCenter = act(QStringLiteral("水平居中"), "act_AlignHCenter", [d] { d->align(AlignKind::HCenter); });
    act_AlignVCenter = act(QStringLiteral("垂直居中"), "act_AlignVCenter", [d] { d->align(AlignKind::VCenter); });
    act_SameWidth = act(QStringLiteral("等宽"), "act_SameWidth", [d] { d->sameWidth(); });
    act_SameHeight = act(QStringLiteral("等高"), "act_SameHeight", [d] { d->sameHeight(); });
    act_SpreadH = act(QStringLiteral("横向等距"), "act_SpreadH", [d] { d->distributeHorizontally(); });
    act_SpreadV = act(QStringLiteral("纵向等距"), "act_SpreadV", [d] { d->distributeVertically(); });
    act_Front = act(QStringLiteral("置于顶层"), "act_Front", [d] { d->bringToFront(); });
    act_Back = act(QStringLiteral("置于底层"), "act_Back", [d] { d->sendToBack(); });
    // These act on selection().band; updateActions disables them while no band is selected (band
    // below 0).
    act_BandRemove = act(QStringLiteral("删除带区"), "act_BandRemove", [d] { d->removeBand(d->selection().band); });
    act_BandUp = act(QStringLiteral("带区上移"), "act_BandUp", [d] { d->moveBand(d->selection().band, -1); });
    act_BandDown = act(QStringLiteral("带区下移"), "act_BandDown", [d] { d->moveBand(d->selection().band, 1); });
    mnu_AddBand = new QMenu(QStringLiteral("添加带区"), this);
    mnu_AddBand->setObjectName(QStringLiteral("mnu_AddBand"));
    // One entry per band kind, in this order. The same menu is reused by the band menu, the
    // toolbar button and the context menus.
    for (BandKind k : {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::MasterData, BandKind::DetailData,
                       BandKind::GroupHeader, BandKind::GroupFooter, BandKind::Summary, BandKind::PageFooter})
        connect(mnu_AddBand->addAction(ReportDesign::bandKindCaption(k)), &QAction::triggered, this, [d, k] { d->addBand(k); });
}

void Tfm_ReportDesign::buildMenus() {
    menu = new QMenuBar(this);
    QMenu* file = menu->addMenu(QStringLiteral("文件(&F)"));
    file->addActions({act_New, act_Save, act_SaveAs});
    file->addSeparator();
    file->addActions({act_PageSetup, act_Preview});
    file->addSeparator();
    file->addAction(act_Exit);
    QMenu* edit = menu->addMenu(QStringLiteral("编辑(&E)"));
    edit->addActions({act_Undo, act_Redo});
    edit->addSeparator();
    edit->addActions({act_Cut, act_Copy, act_Paste, act_Delete, act_SelectAll});
    QMenu* ins = menu->addMenu(QStringLiteral("插入(&I)"));
    ins->addActions({act_Text, act_Line, act_Rect, act_Picture, act_Table});
    QMenu* arrange = menu->addMenu(QStringLiteral("排列(&A)"));
    arrange->addActions({act_AlignLeft, act_AlignRight, act_AlignTop, act_AlignBottom, act_AlignHCenter, act_AlignVCenter});
    arrange->addSeparator();
    arrange->addActions({act_SameWidth, act_SameHeight, act_SpreadH, act_SpreadV});
    arrange->addSeparator();
    arrange->addActions({act_Front, act_Back});
    QMenu* bands = menu->addMenu(QStringLiteral("带区(&B)"));
    bands->addMenu(mnu_AddBand);
    bands->addActions({act_BandRemove, act_BandUp, act_BandDown});

    tb_Main = new QToolBar(this);
    tb_Main->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb_Main->addActions({act_Save, act_Preview, act_PageSetup});
    tb_Main->addSeparator();
    tb_Main->addActions({act_Undo, act_Redo});
    tb_Main->addSeparator();
    tb_Main->addActions({act_Cut, act_Copy, act_Paste, act_Delete});
    tb_Main->addSeparator();
    tb_Main->addActions({act_Text, act_Line, act_Rect, act_Picture, act_Table});
    tb_Main->addSeparator();
    tb_Main->addWidget(new QLabel(QStringLiteral(" 缩放 "), tb_Main));
    cmb_Zoom = new QComboBox(tb_Main);
    cmb_Zoom->setObjectName(QStringLiteral("cmb_Zoom"));
    // Each item's data is its zoom factor, for example 125% carries 1.25; index 2 is 100%, the
    // starting choice.
    for (int z : {50, 75, 100, 125, 150, 200, 300}) cmb_Zoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // The page-width item carries 0.0 as its marker and is resolved to fitWidthZoom when it is
    // chosen, so it follows the current window width.
    cmb_Zoom->addItem(QStringLiteral("页宽"), 0.0);
    cmb_Zoom->setCurrentIndex(2);
    // activated fires only on a user choice, so setCurrentIndex in showEvent changes the shown
    // item without zooming again.
    connect(cmb_Zoom, &QComboBox::activated, this, [this](int i) {
        const double z = cmb_Zoom->itemData(i).toDouble();
        canvas->setZoom(z > 0 ? z : canvas->fitWidthZoom());
    });
    tb_Main->addWidget(cmb_Zoom);
    chk_Grid = new QCheckBox(QStringLiteral("网格"), tb_Main);
    chk_Grid->setChecked(canvas->gridVisible());
    connect(chk_Grid, &QCheckBox::toggled, canvas, &ReportDesignCanvas::setGridVisible);
    chk_Snap = new QCheckBox(QStringLiteral("对齐网格"), tb_Main);
    chk_Snap->setChecked(canvas->snap());
    connect(chk_Snap, &QCheckBox::toggled, canvas, &ReportDesignCanvas::setSnap);
    // The canvas keeps its grid step in tenths of a millimetre, while the box shows millimetres;
    // the range 0.5 to 20 mm is steps of 5 to 200.
    edt_Grid = new QDoubleSpinBox(tb_Main);
    edt_Grid->setRange(0.5, 20);
    edt_Grid->setDecimals(1);
    edt_Grid->setSuffix(QStringLiteral(" mm"));
    edt_Grid->setValue(canvas->gridStep() / 10.0);
    // Rounds to the nearest tenth: 2.5 mm gives int(25.5) = 25, and 2.54 mm gives int(25.9) = 25.
    connect(edt_Grid, &QDoubleSpinBox::valueChanged, this, [this](double mm) { canvas->setGridStep(int(mm * 10 + 0.5)); });
    tb_Main->addSeparator();
    tb_Main->addWidget(chk_Grid);
    tb_Main->addWidget(chk_Snap);
    tb_Main->addWidget(edt_Grid);

    tb_Arrange = new QToolBar(this);
    tb_Arrange->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb_Arrange->addActions({act_AlignLeft, act_AlignRight, act_AlignTop, act_AlignBottom, act_AlignHCenter, act_AlignVCenter});
    tb_Arrange->addSeparator();
    tb_Arrange->addActions({act_SameWidth, act_SameHeight, act_SpreadH, act_SpreadV});
    tb_Arrange->addSeparator();
    tb_Arrange->addActions({act_Front, act_Back});
    tb_Arrange->addSeparator();
    // The toolbar action has no slot of its own, only the shared band menu; InstantPopup opens
    // that menu on a single click.
    auto* addBand = new QAction(QStringLiteral("添加带区"), this);
    addBand->setMenu(mnu_AddBand);
    tb_Arrange->addAction(addBand);
    if (auto* w = qobject_cast<QToolButton*>(tb_Arrange->widgetForAction(addBand))) w->setPopupMode(QToolButton::InstantPopup);
    tb_Arrange->addActions({act_BandRemove, act_BandUp, act_BandDown});
}

// Cut, copy, delete and the stacking actions need one selected object; align and same size need
// two; distribute needs three. Paste stays enabled regardless of the clipboard.
void Tfm_ReportDesign::updateActions() {
    const DesignSelection& s = design_->selection();
    const bool any = !s.objects.empty();
    for (QAction* a : {act_Cut, act_Copy, act_Delete, act_Front, act_Back}) a->setEnabled(any);
    for (QAction* a : {act_AlignLeft, act_AlignRight, act_AlignTop, act_AlignBottom, act_AlignHCenter, act_AlignVCenter,
                       act_SameWidth, act_SameHeight})
        a->setEnabled(s.objects.size() >= 2);
    for (QAction* a : {act_SpreadH, act_SpreadV}) a->setEnabled(s.objects.size() >= 3);
    for (QAction* a : {act_BandRemove, act_BandUp, act_BandDown}) a->setEnabled(s.band >= 0);
    // The title reads, for example, "报表设计 - 月报 〔月报.rmf〕 *": the template title, the file name
    // without folders, and a star while the design is modified.
    const QString title = design_->reportTemplate().title;
    setWindowTitle(QStringLiteral("报表设计") + (title.isEmpty() ? QString() : QStringLiteral(" - ") + title) +
                   (FileName.isEmpty() ? QString() : QStringLiteral(" 〔") + QFileInfo(FileName).fileName() + QStringLiteral("〕")) +
                   (design_->isModified() ? QStringLiteral(" *") : QString()));
}

// c is in design units of 0.1 mm. For example, x 350 with a left margin of 200 shows 15.0 mm. The
// vertical position appears only over a band body, not its caption, and is measured from that
// band's top.
void Tfm_ReportDesign::showStatus(QPoint c) {
    const ReportTemplate& t = design_->reportTemplate();
    bool onCaption = false;
    const int band = design_->bandAt(c.y(), &onCaption);
    QString where = QStringLiteral("横 %1 mm").arg((c.x() - t.page.marginLeft) / 10.0, 0, 'f', 1);
    if (band >= 0 && !onCaption)
        where += QStringLiteral("　竖 %1 mm（%2）").arg((c.y() - design_->bandTop(band)) / 10.0, 0, 'f', 1).arg(ReportDesign::bandKindCaption(t.bands[size_t(band)].kind));
    if (const ReportObject* o = design_->object(design_->firstSelected()))
        where += QStringLiteral("　　选中：左 %1 上 %2 宽 %3 高 %4 mm")
                     .arg(o->x / 10.0, 0, 'f', 1).arg(o->y / 10.0, 0, 'f', 1).arg(o->width / 10.0, 0, 'f', 1).arg(o->height / 10.0, 0, 'f', 1);
    lbl_Status->setText(where);
}

// The tree reads the design's data sets and variables, so it is rebuilt only after setData and
// setTemplate.
void Tfm_ReportDesign::setReport(const ReportTemplate& t, const ReportEngine& formData) {
    design_->setData(formData.dataSets(), formData.variables());
    design_->setTemplate(t);
    tv_Data->setSources(*design_);
    tv_Data->expandAll();
    updateActions();
}

// ---------------------------------------------------------------- clipboard

void Tfm_ReportDesign::copy() {
    // An empty copy leaves the clipboard as it was. The objects' texts, joined by newlines, are
    // also placed as plain text for other programs.
    const QByteArray bytes = design_->copySelection();
    if (bytes.isEmpty()) return;
    auto* m = new QMimeData;
    m->setData(QLatin1String(kObjectsMime), bytes);
    QStringList texts;
    for (const ObjectRef& r : design_->selection().objects) texts << design_->object(r)->text;
    m->setText(texts.join(u'\n'));
    QGuiApplication::clipboard()->setMimeData(m);
}

void Tfm_ReportDesign::cut() {
    // When nothing is selected, copy returns early and deleteSelection runs on the empty
    // selection.
    copy();
    design_->deleteSelection();
}

void Tfm_ReportDesign::paste() {
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    if (m && m->hasFormat(QLatin1String(kObjectsMime))) design_->paste(m->data(QLatin1String(kObjectsMime)));
}

// ---------------------------------------------------------------- dialogs

void Tfm_ReportDesign::pageSetup() {
    Tfm_PageSetup dlg(ctx_.notifier, this);
    dlg.setPage(design_->reportTemplate().page);
    if (dlg.exec() != QDialog::Accepted) return;
    ReportPage p;
    // The page is applied only when the dialog is accepted and page() can fill p; otherwise
    // nothing changes.
    if (dlg.page(&p)) design_->setPage(p);
}

void Tfm_ReportDesign::insertTable() {
    // A table needs at least one data set and at least one checked field; it goes into the
    // design's current band.
    if (design_->dataSets().empty()) {
        ctx_.notifier.showInfo(this, QStringLiteral("对不起,本表单没有可用的数据集!"));
        return;
    }
    Tfm_InsertTable dlg(*design_, this);
    if (dlg.exec() != QDialog::Accepted) return;
    const std::vector<DesignField> fields = dlg.fields();
    if (fields.empty()) {
        ctx_.notifier.showInfo(this, QStringLiteral("请勾选作为表格列的字段!"));
        return;
    }
    design_->insertTable(design_->currentBand(), dlg.dataSet(), fields);
}

void Tfm_ReportDesign::editText(ObjectRef ref) {
    const ReportObject* o = design_->object(ref);
    if (!o || o->kind != ObjectKind::Text) return;
    Tfm_EditText dlg(*design_, o->text, this);
    if (dlg.exec() != QDialog::Accepted) return;
    // The object is selected before setObjectProperty, so the new text lands on it even when the
    // edit came from the property sheet.
    design_->selectObjects({ref});
    design_->setObjectProperty(ObjectProp::Text, dlg.text());
}

// The format is detected from the file's content, not its extension. An unreadable or empty file
// and any format other than JPEG or PNG are refused with a notice; the raw file bytes are stored
// as they are.
bool Tfm_ReportDesign::loadPicture(const QString& path) {
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    QBuffer buf(&bytes);
    QImageReader reader(&buf);
    const QByteArray format = reader.format();
    if (bytes.isEmpty() || (format != "jpeg" && format != "png") || !reader.canRead()) {
        ctx_.notifier.showInfo(this, QStringLiteral("对不起,只能载入JPEG或PNG格式的图片!"));
        return false;
    }
    design_->setObjectProperty(ObjectProp::Picture, bytes);
    return true;
}

// ---------------------------------------------------------------- preview and save

void Tfm_ReportDesign::preview() {
    // Works on a copy of the template. Data sets without rows are replaced by
    // ReportDesign::sampleData and their aliases are noted for the key clearing below.
    ReportEngine engine;
    ReportTemplate t = design_->reportTemplate();
    QStringList sampled;
    for (const ReportDataSet& d : design_->dataSets()) {
        if (d.rowCount() == 0) sampled << d.alias();
        engine.addDataSet(d.rowCount() > 0 ? d : ReportDesign::sampleData(d));
    }
    // Made-up lines match no made-up key: they show under every row of their master.
    for (ReportBand& b : t.bands)
        if (sampled.contains(b.dataSet, Qt::CaseInsensitive)) b.masterKey.clear(), b.detailKey.clear();
    engine.setTemplate(t);
    // Variables keep their category, so the engine sees the same variables as in printing.
    for (const ReportEngine::Variable& v : design_->variables()) engine.setVariable(v.name, v.value, v.category);
    ReportPreview p(engine.prepare(), this);
    ReportFlows::showPreview(p);
}

// When the user declines to save despite unknown references, nothing is written. A write failure
// is logged with the native path and shown, and FileName stays as it was.
bool Tfm_ReportDesign::writeTo(const QString& path) {
    const QStringList unknown = design_->unknownReferences();
    if (!unknown.isEmpty() &&
        !ctx_.notifier.askYesNo(this, QStringLiteral("报表中以下字段或变量在本表单中不存在,打印时为空白：\r") + unknown.join(QStringLiteral("、")) +
                                            QStringLiteral("\r\r是否仍然保存?"), true))
        return false;
    QString error;
    if (!ReportDesign::writeFile(path, design_->reportTemplate(), &error)) {
        const QString notice = savedFailedMessage(error);
        Log::write(QStringLiteral("notice"), notice + QStringLiteral("\r") + QDir::toNativeSeparators(path));
        ctx_.notifier.showInfo(this, notice);
        return false;
    }
    FileName = path;
    // Clearing the modified state lets the refreshed title drop its " *"; FileName becomes the
    // file for later saves.
    design_->markSaved();
    updateActions();
    lbl_Status->setText(QStringLiteral("报表已保存：") + QDir::toNativeSeparators(path));
    return true;
}

// Without a file name yet, saving goes through the save-as dialog.
bool Tfm_ReportDesign::save() { return FileName.isEmpty() ? saveAs() : writeTo(FileName); }

// An explicit path skips the dialog and the suffix check. The dialog proposes the current file,
// then ProposedFile, then a cache file; a name without a suffix, such as 月报, becomes 月报.rmf.
// Cancelling returns false.
bool Tfm_ReportDesign::saveAs(const QString& path) {
    QString target = path;
    if (target.isEmpty()) {
        const QString proposed = !FileName.isEmpty() ? FileName : !ProposedFile.isEmpty() ? ProposedFile : ReportTemplates::cacheFile(QStringLiteral("new"));
        target = QFileDialog::getSaveFileName(this, QStringLiteral("报表另存为"), proposed, QStringLiteral("报表文件 (*.rmf)"));
        if (target.isEmpty()) return false;
        if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".rmf");
    }
    return writeTo(target);
}

// Returns true (allow closing) when nothing changed or the user declines saving; returns false
// only when the save fails or is cancelled.
bool Tfm_ReportDesign::maySave() {
    if (!design_->isModified()) return true;
    if (!ctx_.notifier.askYesNo(this, QStringLiteral("报表已修改,是否保存?"), true)) return true;
    return save();
}

// QDialog::closeEvent itself calls reject(), so closing_ set here keeps reject from asking a
// second time; Esc reaches reject directly.
void Tfm_ReportDesign::closeEvent(QCloseEvent* e) {
    if (!closing_ && !maySave()) {
        e->ignore();
        return;
    }
    closing_ = true;
    QDialog::closeEvent(e);
}

void Tfm_ReportDesign::reject() {
    if (!closing_ && !maySave()) return;
    closing_ = true;
    QDialog::reject();
}

}  // namespace lnjxc::reports
