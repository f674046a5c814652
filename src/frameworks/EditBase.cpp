#include "frameworks/EditBase.h"

#include "app/Notifier.h"
#include "frameworks/ButtonEdit.h"
#include "frameworks/DecimalSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lnjxc {

TEditBase::TEditBase(bool tree, QWidget* parent) : Tfm_BaseForm(parent), tree_(tree) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    pnl_Edit = new QWidget(PageControl1);
    pnl_Edit->setObjectName(QStringLiteral("pnl_Edit"));
    PageControl1->addTab(pnl_Edit, QString());
    root->addWidget(PageControl1, 1);

    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto* bottom = new QHBoxLayout(RzPanel1);
    pnl_Navigate = new QWidget(RzPanel1);
    pnl_Navigate->setObjectName(QStringLiteral("pnl_Navigate"));
    auto* nav = new QHBoxLayout(pnl_Navigate);
    nav->setContentsMargins(0, 0, 0, 0);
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
    connect(btn_Continue, &QPushButton::clicked, this, [this] { btn_ContinueClick(true); });
    connect(btn_Save, &QPushButton::clicked, this, [this] { btn_ContinueClick(false); });
    connect(btn_Exit, &QPushButton::clicked, this, &TEditBase::btn_ExitClick);
}

TEditBase::~TEditBase() = default;

void TEditBase::setPageCaption(const QString& caption) { PageControl1->setTabText(0, caption); }

void TEditBase::setRecordSource(const QString& table, const QString& selectSql, const QString& keyColumn) {
    buffer_ = std::make_unique<RecordBuffer>(table, selectSql, keyColumn);
}

void TEditBase::bindField(const QString& column, QWidget* editor) {
    editors_.insert(column.toLower(), editor);
    auto changed = [this, column] { writeBack(column); };
    if (auto* e = qobject_cast<QLineEdit*>(editor)) connect(e, &QLineEdit::textEdited, this, changed);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(editor)) connect(p, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* c = qobject_cast<QComboBox*>(editor)) connect(c, &QComboBox::currentTextChanged, this, changed);
    else if (auto* k = qobject_cast<QCheckBox*>(editor)) connect(k, &QCheckBox::toggled, this, changed);
    else if (auto* d = qobject_cast<QDateEdit*>(editor)) connect(d, &QDateEdit::dateChanged, this, changed);
    else if (auto* s = qobject_cast<TDecimalSpinBox*>(editor)) connect(s, &TDecimalSpinBox::valueChanged, this, changed);
    else if (auto* i = qobject_cast<QSpinBox*>(editor)) connect(i, &QSpinBox::valueChanged, this, changed);
}

void TEditBase::bindLookup(TLookupEdit* box, const QString& idColumn, const QString& nameColumn) {
    lookups_.push_back({box, idColumn, nameColumn});
    connect(box, &TLookupEdit::picked, this, [this, idColumn, nameColumn](const ReferValues& v) {
        if (!buffer_ || !buffer_->editing()) return;
        if (!idColumn.isEmpty()) setField(idColumn, v.AutoID.toLongLong());
        if (!nameColumn.isEmpty()) setField(nameColumn, v.Name);
    });
}

QVariant TEditBase::field(const QString& column) const { return buffer_ ? buffer_->value(column) : QVariant(); }

void TEditBase::setField(const QString& column, const QVariant& value) {
    if (!buffer_ || !buffer_->setValue(column, value)) return;
    refreshEditors();
    FieldChanged(column);
}

void TEditBase::setFieldReadOnly(const QString& column, bool ro) {
    QWidget* w = editorOf(column);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(ro);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setReadOnly(ro);
    else if (w) w->setEnabled(!ro);
}

void TEditBase::writeBack(const QString& column) {
    if (refreshing_ || !buffer_ || !buffer_->editing()) return;
    QWidget* w = editorOf(column);
    QVariant v;
    if (auto* e = qobject_cast<QLineEdit*>(w)) v = e->text();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) v = p->toPlainText();
    else if (auto* c = qobject_cast<QComboBox*>(w)) v = c->currentText();
    else if (auto* k = qobject_cast<QCheckBox*>(w)) v = k->isChecked() ? 1 : 0;
    else if (auto* d = qobject_cast<QDateEdit*>(w)) v = QDateTime(d->date(), QTime(0, 0));
    else if (auto* s = qobject_cast<TDecimalSpinBox*>(w)) v = s->value().toVariant();
    else if (auto* i = qobject_cast<QSpinBox*>(w)) v = i->value();
    // An empty text box over a NULL column leaves the column NULL.
    const QVariant old = buffer_->value(column);
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty() && old.isNull()) return;
    buffer_->setValue(column, v);
    FieldChanged(column);
}

void TEditBase::refreshEditors() {
    if (!buffer_) return;
    refreshing_ = true;
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) {
        const QVariant v = buffer_->value(it.key());
        QWidget* w = it.value();
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            const QString t = v.toString().trimmed();
            if (e->text() != t) e->setText(t);
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            if (p->toPlainText() != v.toString()) p->setPlainText(v.toString());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentText(v.toString().trimmed());
        } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
            k->setChecked(v.toString().trimmed() == QLatin1String("1"));
        } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
            d->setDate(v.toDate().isValid() ? v.toDate() : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd")));
        } else if (auto* s = qobject_cast<TDecimalSpinBox*>(w)) {
            Decimal n;  // the buffer holds money columns as Decimal; anything else that reads as a number
            if (v.metaType() == QMetaType::fromType<Decimal>()) n = v.value<Decimal>();
            else Decimal::parse(v.toString(), &n);
            s->setValue(n);
        } else if (auto* i = qobject_cast<QSpinBox*>(w)) {
            i->setValue(v.toInt());
        }
    }
    for (const LookupBinding& l : lookups_)
        l.box->setStored(l.idColumn.isEmpty() ? QString() : buffer_->text(l.idColumn),
                         l.nameColumn.isEmpty() ? QString() : buffer_->text(l.nameColumn));
    refreshing_ = false;
}

void TEditBase::applyReadOnly() {
    const bool ro = !buffer_ || buffer_->readOnly();
    for (auto it = editors_.cbegin(); it != editors_.cend(); ++it) setFieldReadOnly(it.key(), ro);
    for (const LookupBinding& l : lookups_) l.box->setReadOnly(ro);
}

bool TEditBase::LoadRecord() {
    loaded_ = false;
    if (!buffer_) return false;
    try {
        buffer_->open(Tfm_DM::instance(), RecordID.trimmed());
    } catch (const DbError&) {
        buffer_->close();
        Notifier::info(this, QStringLiteral("对不起,读取数据表失败!"));
        return false;
    }
    // A row to view or edit that is not there (deleted meanwhile) cannot be saved either.
    if (OpenMode != 1 && buffer_->isEmpty()) {
        buffer_->close();
        Notifier::info(this, QStringLiteral("对不起,读取数据表失败!"));
        return false;
    }
    loaded_ = true;
    return true;
}

void TEditBase::FormShow() {
    Tfm_BaseForm::FormShow();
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
    case 0:
        btn_Save->setEnabled(false);
        btn_Continue->setEnabled(false);
        buffer_->setReadOnly(true);
        break;
    case 1:
        if (tree_) setWindowTitle(AddKind == 1 ? QStringLiteral("添加同级") : QStringLiteral("添加下级"));
        buffer_->append();
        NewRecord();
        break;
    default:
        btn_Continue->setEnabled(false);
        buffer_->edit();
        break;
    }
    refreshEditors();
    applyReadOnly();
}

void TEditBase::btn_ContinueClick(bool continueAdding) {
    if (!loaded_ || !buffer_ || !buffer_->isOpen() || buffer_->readOnly()) return;
    if (buffer_->editing() && !BeforeSave()) return;
    try {
        buffer_->save(Tfm_DM::instance());
    } catch (const DbError& e) {
        Notifier::info(this, QStringLiteral("写数据表失败,\r") + e.providerMessage());
        done(2);
        return;
    }
    Notifier::info(this, QStringLiteral("操作成功!"));
    if (!continueAdding) {
        done(1);
        return;
    }
    SavedOnce = true;
    buffer_->append();
    NewRecord();
    refreshEditors();
}

void TEditBase::btn_ExitClick() { done(2); }

void TEditBase::done(int r) {
    if (r == QDialog::Rejected) r = 2;
    if (SavedOnce) r = 1;
    Tfm_BaseForm::done(r);
}

}  // namespace lnjxc
