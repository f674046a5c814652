/*
 * Builds a record edit form from an EditDefinition: a tab of label and editor pairs over a
 * RecordBuffer, plus navigation and save buttons. Editors write into the buffer through
 * writeBack(), and lookup boxes write through their picked signal. Values reach the editors
 * through refreshColumn() or refreshEditors(), under the refreshing_ flag so they do not write
 * back. FormShow() loads the row once and prepares it by open mode. btn_ContinueClick() trims,
 * checks and saves, and then either closes or starts another new row. NewRecord, FieldChanged and
 * BeforeSave are called at set points along this path.
 */
#include "frameworks/EditBase.h"

#include "data/CodeGen.h"
#include "data/Decimal.h"
#include "data/Messages.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DisplayFormat.h"
#include "frameworks/FieldEditors.h"
#include "frameworks/Pinyin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lnjxc {

namespace {
// A date column's value as a date (SQLite gives text, PostgreSQL a timestamp).
QDate dateOf(const QVariant& v) {
    // A null value gives an invalid date, which the date editor receives as its value. Text that
    // toDate cannot read is tried by its first ten characters as yyyy-MM-dd.
    if (v.isNull()) return {};
    QDate d = v.toDate();
    if (!d.isValid()) d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d;
}
}  // namespace

TEditBase::TEditBase(AppContext& ctx, const EditDefinition& definition, bool tree, QWidget* parent)
    : Tfm_BaseForm(ctx, parent), def_(definition), tree_(tree) {
    // The form deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    pnl_Edit = new QWidget(PageControl1);
    pnl_Edit->setObjectName(QStringLiteral("pnl_Edit"));
    PageControl1->addTab(pnl_Edit, def_.pageCaption);
    root->addWidget(PageControl1, 1);

    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* bottom = new QHBoxLayout(RzPanel1);
    pnl_Navigate = new QWidget(RzPanel1);
    pnl_Navigate->setObjectName(QStringLiteral("pnl_Navigate"));
    auto* nav = new QHBoxLayout(pnl_Navigate);
    nav->setContentsMargins(0, 0, 0, 0);
    // Four navigation buttons known only by object name. FormShow hides their panel once a row has
    // loaded.
    for (const auto& [name, hint] : {std::pair{"btn_First", "首页"}, {"btn_Pri", "上一页"}, {"btn_Next", "下一页"}, {"btn_End", "末页"}}) {
        auto* b = new QPushButton(QString::fromUtf8(hint), pnl_Navigate);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        nav->addWidget(b);
    }
    bottom->addWidget(pnl_Navigate);
    bottom->addStretch(1);
    btn_Continue = new QPushButton(QStringLiteral("保存并添加"), RzPanel1);
    btn_Continue->setObjectName(QStringLiteral("btn_Continue"));
    btn_Save = new QPushButton(QStringLiteral("保存(&S)"), RzPanel1);
    btn_Save->setObjectName(QStringLiteral("btn_Save"));
    btn_Exit = new QPushButton(QStringLiteral("退出(&X)"), RzPanel1);
    btn_Exit->setObjectName(QStringLiteral("btn_Exit"));
    bottom->addWidget(btn_Continue);
    bottom->addWidget(btn_Save);
    bottom->addWidget(btn_Exit);
    root->addWidget(RzPanel1);
    // Both save buttons share one handler. The flag decides whether a new row is started after
    // saving or the form closes.
    connect(btn_Continue, &QPushButton::clicked, this, [this] { btn_ContinueClick(true); });
    connect(btn_Save, &QPushButton::clicked, this, [this] { btn_ContinueClick(false); });
    connect(btn_Exit, &QPushButton::clicked, this, &TEditBase::btn_ExitClick);

    buffer_ = std::make_unique<RecordBuffer>(def_.table, def_.selectSql(), def_.key);
    buildFields();
}

TEditBase::~TEditBase() = default;

void TEditBase::setPageCaption(const QString& caption) { PageControl1->setTabText(0, caption); }

// The shared builder: label and editor pairs, `layoutColumns` pairs to a row;
// a memo takes a row of its own.
void TEditBase::buildFields() {
    fields_ = new QGridLayout(pnl_Edit);
    // A layoutColumns of zero or less still lays out one pair per row.
    const int perRow = qMax(1, def_.layoutColumns);
    int row = 0, pair = 0;
    for (const EditField& f : def_.fields) {
        QWidget* w = nullptr;
        switch (f.kind) {
        case FieldKind::Text: w = new QLineEdit(pnl_Edit); break;
        case FieldKind::Memo: w = new QPlainTextEdit(pnl_Edit); break;
        case FieldKind::Check: w = new QCheckBox(pnl_Edit); break;
        case FieldKind::Choice: {
            auto* c = new QComboBox(pnl_Edit);
            c->addItems(f.items);
            w = c;
            break;
        }
        case FieldKind::Date: w = new TDateEdit(pnl_Edit); break;
        case FieldKind::Number: {
            auto* e = new TDecimalEdit(pnl_Edit);
            e->setScale(f.scale);
            e->setDisplayFormat(f.format);
            w = e;
            break;
        }
        case FieldKind::Lookup: {
            auto* box = new TLookupEdit(ctx(), pnl_Edit);
            box->setCatalogue(f.catalogue, f.filter, f.mustPick);
            box->setPickAppends(f.pickAppends);
            w = box;
            break;
        }
        }
        // A field without an object name gets "edt_" followed by its shown column.
        w->setObjectName(f.objectName.isEmpty() ? QStringLiteral("edt_") + f.shown() : f.objectName);
        if (f.kind != FieldKind::Check && f.kind != FieldKind::Memo) w->setMinimumWidth(130);  // room for a code or a name
        auto* label = new QLabel(f.label, pnl_Edit);
        label->setBuddy(w);
        // Labels are keyed by the lowercased shown column, matching the editors_ keys, so both can
        // be found from one column name.
        labels_.insert(f.shown().toLower(), label);
        // Lookup boxes are written through their picked signal and shown through showLookup. Every
        // other editor goes through bindField and writeBack.
        if (f.kind == FieldKind::Lookup)
            bindLookup(static_cast<TLookupEdit*>(w), f.column, f.nameColumn);
        else
            bindField(f.column, w);
        // Hidden fields are still bound, so their values are loaded and written back, but they
        // take no cell in the grid.
        if (f.hidden) {
            w->hide();
            label->hide();
            continue;
        }
        // A memo starts a fresh row if the current row already holds a pair. Its editor spans the
        // rest of that row: with two pairs per row, the label sits in column 0 and the editor
        // covers columns 1 to 3.
        if (f.kind == FieldKind::Memo) {
            if (pair > 0) ++row;
            fields_->addWidget(label, row, 0, Qt::AlignTop);
            fields_->addWidget(w, row, 1, 1, perRow * 2 - 1);
            ++row;
            pair = 0;
            continue;
        }
        // Pair n takes columns 2n and 2n+1. The row advances once perRow pairs are placed.
        fields_->addWidget(label, row, pair * 2);
        fields_->addWidget(w, row, pair * 2 + 1);
        if (++pair == perRow) {
            pair = 0;
            ++row;
        }
    }
    // An empty stretching row below the last field keeps the fields packed at the top of the tab.
    fields_->setRowStretch(row + 1, 1);
}

void TEditBase::bindField(const QString& column, QWidget* editor) {
    // Keys are lowercase. A second editor for the same column replaces the first in the map.
    editors_.insert(column.toLower(), editor);
    auto changed = [this, column] { writeBack(column); };
    // The first matching cast wins, so the specific editor types are tried before QLineEdit. Some
    // of these signals also fire on programmatic changes, which the refreshing_ check in writeBack
    // filters out.
    if (auto* d = qobject_cast<TDateEdit*>(editor)) connect(d, &TDateEdit::dateEdited, this, changed);
    else if (auto* n = qobject_cast<TDecimalEdit*>(editor)) connect(n, &TDecimalEdit::valueEdited, this, changed);
    else if (auto* e = qobject_cast<QLineEdit*>(editor)) connect(e, &QLineEdit::textEdited, this, changed);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(editor)) connect(p, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* c = qobject_cast<QComboBox*>(editor)) connect(c, &QComboBox::currentTextChanged, this, changed);
    else if (auto* k = qobject_cast<QCheckBox*>(editor)) connect(k, &QCheckBox::toggled, this, changed);
}

void TEditBase::bindLookup(TLookupEdit* box, const QString& idColumn, const QString& nameColumn) {
    lookups_.push_back({box, idColumn, nameColumn});
    // Only the name column maps to the box, so editorOf finds it for focus, visibility and
    // read-only. The id column has no editor entry.
    if (!nameColumn.isEmpty()) editors_.insert(nameColumn.toLower(), box);
    connect(box, &TLookupEdit::picked, this, [this, idColumn, nameColumn](const ReferValues& v) {
        // A pick is ignored when the buffer is not editing, as in view mode.
        if (!buffer_->editing()) return;
        if (!idColumn.isEmpty()) setField(idColumn, v.AutoID.toVariant());
        if (!nameColumn.isEmpty()) setField(nameColumn, v.Name);
    });
}

QVariant TEditBase::field(const QString& column) const { return buffer_->value(column); }

void TEditBase::setField(const QString& column, const QVariant& value) {
    // When the buffer refuses the value, neither the editors nor the change hooks are touched.
    if (!buffer_->setValue(column, value)) return;
    // Only the editors of this column: the one the operator is typing in keeps its text.
    refreshColumn(column);
    columnChanged(column);
}

void TEditBase::setFieldVisible(const QString& column, bool visible) {
    if (QWidget* w = editorOf(column)) w->setVisible(visible);
    if (QLabel* l = labelOf(column)) l->setVisible(visible);
}

void TEditBase::setFieldReadOnly(const QString& column, bool ro) {
    QWidget* w = editorOf(column);
    if (auto* l = qobject_cast<TLookupEdit*>(w)) l->setReadOnly(ro);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(ro);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(ro);
    else if (w) w->setEnabled(!ro);
}

void TEditBase::writeBack(const QString& column) {
    // While the code is filling editors, their change signals must not write the same value back
    // or run the hooks again.
    if (refreshing_ || !buffer_->editing()) return;
    QWidget* w = editorOf(column);
    const EditField* f = def_.field(column);
    Q_UNUSED(f);
    QVariant v;
    if (auto* d = qobject_cast<TDateEdit*>(w)) {
        // A date is stored as a datetime at midnight. An empty date, like an empty decimal below,
        // leaves v invalid and so writes NULL.
        if (!d->isEmpty()) v = QDateTime(d->date(), QTime(0, 0));  // empty: NULL
    } else if (auto* n = qobject_cast<TDecimalEdit*>(w)) {
        if (n->value()) v = n->value()->toVariant();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        v = e->text();  // as typed: trimmed when saved
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        v = p->toPlainText();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        v = c->currentText();
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        // A check box is stored as 1 or 0, and showValue reads it back by comparing the trimmed
        // text with "1".
        v = k->isChecked() ? 1 : 0;
    }
    // An empty text box over a NULL column leaves the column NULL.
    const QVariant old = buffer_->value(column);
    // For example, typing one character into a box over a NULL column and deleting it again leaves
    // the column NULL instead of an empty string.
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty() && old.isNull()) return;
    buffer_->setValue(column, v);
    columnChanged(column);
}

void TEditBase::columnChanged(const QString& column) {
    // PY follows the name while the row is edited.
    if (!def_.pinyinTo.isEmpty() && column.compare(def_.pinyinOf, Qt::CaseInsensitive) == 0 && buffer_->editing() &&
        buffer_->hasColumn(def_.pinyinTo))
        setField(def_.pinyinTo, PinyinInitials(buffer_->text(def_.pinyinOf)));
    FieldChanged(column);
}

void TEditBase::showValue(const QString& column, QWidget* w) {
    const QVariant v = buffer_->value(column);
    if (auto* d = qobject_cast<TDateEdit*>(w)) {
        d->setDate(dateOf(v));
    } else if (auto* n = qobject_cast<TDecimalEdit*>(w)) {
        // A NULL column clears the decimal editor instead of showing zero.
        n->setValue(v.isNull() ? std::nullopt : std::optional<Decimal>(Decimal::fromVariant(v)));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString t = v.toString();
        // The text is set only when it differs, so an unchanged editor keeps its cursor.
        if (e->text() != t) e->setText(t);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (p->toPlainText() != v.toString()) p->setPlainText(v.toString());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentText(v.toString().trimmed());
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        k->setChecked(v.toString().trimmed() == QLatin1String("1"));
    }
}

void TEditBase::showLookup(const LookupBinding& l) {
    // An empty id column gives an empty TRecordId, and an empty name column gives empty text.
    l.box->setStored(l.idColumn.isEmpty() ? TRecordId() : TRecordId::fromVariant(buffer_->value(l.idColumn)),
                     l.nameColumn.isEmpty() ? QString() : buffer_->text(l.nameColumn));
}

void TEditBase::refreshColumn(const QString& column) {
    refreshing_ = true;
    QWidget* w = editorOf(column);
    // Lookup boxes are skipped here and refreshed by every binding whose id or name column
    // matches, in either letter case.
    if (w && !qobject_cast<TLookupEdit*>(w)) showValue(column, w);
    for (const LookupBinding& l : lookups_)
        if (l.idColumn.compare(column, Qt::CaseInsensitive) == 0 || l.nameColumn.compare(column, Qt::CaseInsensitive) == 0)
            showLookup(l);
    refreshing_ = false;
}

void TEditBase::refreshEditors() {
    refreshing_ = true;
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it)
        if (!qobject_cast<TLookupEdit*>(it.value())) showValue(it.key(), it.value());
    for (const LookupBinding& l : lookups_) showLookup(l);
    refreshing_ = false;
}

void TEditBase::trimTexts() {
    // Only modified string columns are trimmed. The editors are then refreshed so they show the
    // trimmed text.
    for (const QString& c : buffer_->modifiedColumns()) {
        const QVariant v = buffer_->value(c);
        if (v.metaType().id() != QMetaType::QString) continue;
        const QString t = v.toString().trimmed();
        if (t != v.toString()) buffer_->setValue(c, t);
    }
    refreshEditors();
}

void TEditBase::focusStart() {
    // The name box once the code box holds text, else the code box.
    const QString first = def_.fields.empty() ? QString() : def_.fields.front().shown();
    QWidget* code = editorOf(first);
    QWidget* name = editorOf(def_.pinyinOf);
    auto* codeBox = qobject_cast<QLineEdit*>(code);
    // Focus goes to the name box only if the code box is a line edit with non-blank text and a
    // name editor exists. A disabled target gets no focus.
    QWidget* target = codeBox && !codeBox->text().trimmed().isEmpty() && name ? name : code;
    if (target && target->isEnabled()) target->setFocus();
}

void TEditBase::applyReadOnly() {
    // Every editor follows the buffer's read-only state, which also makes them editable again when
    // it is off. In edit mode, the fields marked readOnlyOnEdit are then made read-only.
    const bool ro = buffer_->readOnly();
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) setFieldReadOnly(it.key(), ro);
    if (ro || OpenMode != TOpenMode::Edit) return;
    for (const EditField& f : def_.fields)
        if (f.readOnlyOnEdit) setFieldReadOnly(f.shown(), true);
}

bool TEditBase::LoadRecord() {
    // Saving is refused until a load succeeds.
    loaded_ = false;
    try {
        buffer_->open(ctx().dm, RecordID);
    } catch (const DbError& e) {
        buffer_->close();
        logFailure(text(Text::ReadFailedEx), e);
        info(text(Text::ReadFailedEx));
        return false;
    }
    // A row to view or edit that is not there (deleted meanwhile) cannot be saved either.
    if (OpenMode != TOpenMode::Add && buffer_->isEmpty()) {
        buffer_->close();
        info(text(Text::ReadFailedEx));
        return false;
    }
    loaded_ = true;
    return true;
}

// A new row: the declared defaults, the generated code, a tree node's parent,
// then the descendant's own values.
void TEditBase::startNewRecord() {
    buffer_->append();
    // Defaults go in first, so the code rule below and NewRecord can overwrite them.
    for (const auto& [column, value] : def_.defaults) buffer_->setValue(column, value);
    const CodeRule& rule = def_.code;
    codeRefusal_.clear();
    if (rule.kind != CodeRule::Kind::None) {
        const CodeResult code = proposeCode(ctx().dm, def_, CodeScope(), ParentID);
        if (!code.ok) info(code.message);
        // A tree node without its id cannot be saved: its place in the tree would be lost or repeated.
        if (!code.ok && rule.kind == CodeRule::Kind::Child) codeRefusal_ = code.message;
        // An empty proposed code is stored as NULL. The copyTo column gets the trimmed code, which
        // may be empty text.
        buffer_->setValue(rule.column, code.code.isEmpty() ? QVariant() : QVariant(code.code));
        if (!rule.copyTo.isEmpty()) buffer_->setValue(rule.copyTo, code.code.trimmed());
        if (rule.kind == CodeRule::Kind::Child) buffer_->setValue(rule.parentColumn, ParentID.value());
    }
    // NewRecord runs after the defaults and the code are set, and the editors are refreshed after
    // it.
    NewRecord();
    refreshEditors();
}

void TEditBase::FormShow() {
    Tfm_BaseForm::FormShow();
    // The form loads and prepares its row only on the first show.
    if (shown_) return;
    shown_ = true;
    SavedOnce = false;
    if (!LoadRecord()) {
        // Nothing was read: nothing can be saved.
        btn_Save->setEnabled(false);
        btn_Continue->setEnabled(false);
        return;
    }
    pnl_Navigate->hide();
    switch (OpenMode) {
    case TOpenMode::View:
        btn_Save->setEnabled(false);
        btn_Continue->setEnabled(false);
        buffer_->setReadOnly(true);
        break;
    case TOpenMode::Add:
        // In a tree form, the title tells whether a sibling or a child is being added.
        if (tree_) setWindowTitle(AddKind == TAddKind::Sibling ? QStringLiteral("添加同级") : QStringLiteral("添加下级"));
        startNewRecord();
        break;
    case TOpenMode::Edit:
        btn_Continue->setEnabled(false);
        buffer_->edit();
        break;
    }
    // Editors are filled before read-only is applied and focus is set, so focusStart sees the
    // loaded code text.
    refreshEditors();
    applyReadOnly();
    focusStart();
}

bool TEditBase::checkRequired() {
    for (const EditField& f : def_.fields) {
        if (f.required.isEmpty()) continue;
        // A lookup field is checked by its shown name column, any other field by its own column.
        // Only the first missing field is reported and focused.
        const QString shown = f.kind == FieldKind::Lookup ? buffer_->text(f.shown()) : buffer_->text(f.column);
        if (!shown.isEmpty()) continue;
        info(f.required);
        if (QWidget* w = editorOf(f.shown())) w->setFocus();
        return false;
    }
    return true;
}

bool TEditBase::checkUnique() {
    if (def_.unique.column.isEmpty()) return true;
    QString failure;
    // The buffer's key is passed along with a flag for whether this is an insert.
    const UniqueVerdict v = lnjxc::checkUnique(ctx().dm, def_, buffer_->text(def_.unique.column),
                                               buffer_->state() == RecordBuffer::State::Insert, TRecordId::fromText(buffer_->key()), &failure);
    if (v == UniqueVerdict::Free) return true;
    info(uniqueRefusal(def_, v, failure));
    return false;
}

void TEditBase::btn_ContinueClick(bool continueAdding) {
    // Nothing is saved before a successful load, after the buffer is closed, or in read-only mode.
    if (!loaded_ || !buffer_->isOpen() || buffer_->readOnly()) return;
    // A refused tree-node code blocks inserts only. Edits go on normally.
    if (buffer_->state() == RecordBuffer::State::Insert && !codeRefusal_.isEmpty()) {
        info(codeRefusal_);
        return;
    }
    if (buffer_->editing()) {
        // Trimming and the checks run only while editing. The first failing check stops the save,
        // and BeforeSave runs last.
        trimTexts();  // what was typed is kept as typed until it is saved
        if (!checkRequired() || !checkUnique() || !BeforeSave()) return;
    }
    try {
        buffer_->save(ctx().dm);
    } catch (const DbError& e) {
        info(failure(QStringLiteral("写数据表失败,"), e, 1));
        // A failed save closes the form as Cancel. done() turns that into Ok if an earlier
        // save-and-add succeeded.
        done(toInt(TModalResult::Cancel));
        return;
    }
    info(text(Text::Done));
    if (!continueAdding) {
        done(toInt(TModalResult::Ok));
        return;
    }
    // After a save-and-add, every later close reports Ok. A fresh row is then started, and focus
    // goes to the name box.
    SavedOnce = true;
    startNewRecord();
    if (QWidget* name = editorOf(def_.pinyinOf)) name->setFocus();
}

bool TEditBase::viewRecord(TRecordId id) {
    // Only a view-mode form can switch to another row in place. The row is reloaded, locked and
    // shown.
    if (OpenMode != TOpenMode::View) return false;
    RecordID = id;
    if (!LoadRecord()) return false;
    buffer_->setReadOnly(true);
    refreshEditors();
    applyReadOnly();
    return true;
}

void TEditBase::btn_ExitClick() { done(toInt(TModalResult::Cancel)); }

void TEditBase::done(int r) {
    // A plain reject, such as closing the window, becomes Cancel. SavedOnce then overrides any
    // code with Ok.
    if (r == QDialog::Rejected) r = toInt(TModalResult::Cancel);
    if (SavedOnce) r = toInt(TModalResult::Ok);
    Tfm_BaseForm::done(r);
}

}  // namespace lnjxc
