/*
 * Implements date and number editors that keep a held value apart from their text: typed text goes
 * through takeText into the value and then a signal, while the setters write value and text
 * without emitting. Focus changes rewrite the text from the held value, so half-typed input does
 * not outlive the box's focus.
 */
#include "frameworks/FieldEditors.h"

#include "frameworks/DisplayFormat.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace lnjxc {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

// ---------------------------------------------------------------- date

TDateEdit::TDateEdit(QWidget* parent) : TButtonEdit(parent) {
    button()->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // Every prefix of yyyy-MM-dd is accepted, such as "12", "1234-" or "1234-5-6", so a date can
    // be typed character by character; takeText decides when it is whole.
    static const QRegularExpression partial(QStringLiteral(R"(\d{0,4}(-\d{0,2}(-\d{0,2})?)?)"));
    setValidator(new QRegularExpressionValidator(partial, this));
    setPlaceholderText(QString());
    connect(this, &QLineEdit::textEdited, this, &TDateEdit::takeText);
    connect(this, &TButtonEdit::buttonClicked, this, &TDateEdit::openCalendar);
}

void TDateEdit::setDate(const QDate& d) {
    date_ = d.isValid() ? d : QDate();
    setText(date_.isValid() ? date_.toString(kDateFormat) : QString());
}

void TDateEdit::takeText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        // Emptying a box that holds no date emits nothing, so dateEdited fires only on a change.
        if (!date_.isValid()) return;
        date_ = QDate();
        emit dateEdited(date_);
        return;
    }
    // Only text ten characters long is tried; "1234-5-6" has eight and waits, leaving date_
    // unchanged.
    if (t.size() != kDateFormat.size()) return;  // not a whole date yet
    const QDate d = QDate::fromString(t, kDateFormat);
    if (!d.isValid() || d == date_) return;
    date_ = d;
    emit dateEdited(date_);
}

void TDateEdit::keyPressEvent(QKeyEvent* e) {
    // Delete clears the box only when the whole text is selected or the box is already empty.
    // takeText is called directly because clear() does not raise textEdited.
    if (!isReadOnly() && e->key() == Qt::Key_Delete && (selectedText() == text() || text().isEmpty())) {
        clear();
        takeText(QString());
        return;
    }
    TButtonEdit::keyPressEvent(e);
}

void TDateEdit::focusOutEvent(QFocusEvent* e) {
    TButtonEdit::focusOutEvent(e);
    // Half-typed text goes back to the date taken.
    const QString shown = date_.isValid() ? date_.toString(kDateFormat) : QString();
    if (text() != shown) setText(shown);
}

void TDateEdit::openCalendar() {
    if (isReadOnly()) return;
    auto* cal = new QCalendarWidget(this);
    cal->setWindowFlags(Qt::Popup);
    cal->setAttribute(Qt::WA_DeleteOnClose);
    cal->setSelectedDate(date_.isValid() ? date_ : QDate::currentDate());
    // Both a click and an activation choose the day; setDate emits nothing, so dateEdited is
    // raised here.
    connect(cal, &QCalendarWidget::activated, this, [this, cal](const QDate& d) {
        setDate(d);
        emit dateEdited(date_);
        cal->close();
    });
    connect(cal, &QCalendarWidget::clicked, this, [this, cal](const QDate& d) {
        setDate(d);
        emit dateEdited(date_);
        cal->close();
    });
    cal->move(mapToGlobal(QPoint(0, height())));
    cal->show();
}

// ---------------------------------------------------------------- optional date

TOptionalDateEdit::TOptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    setDisplayFormat(kDateFormat);
    // QDateEdit shows specialValueText at its minimum date, so emptyDate() is displayed as a blank
    // space.
    setMinimumDate(emptyDate());
    setSpecialValueText(QStringLiteral(" "));
    setDate(emptyDate());
    setMinimumWidth(110);
    // The calendar is made now, so that it can be watched as it opens.
    if (QCalendarWidget* cal = calendarWidget()) cal->installEventFilter(this);
}

QDate TOptionalDateEdit::value() const { return date() == emptyDate() ? QDate() : date(); }

void TOptionalDateEdit::setValue(const QDate& d) { setDate(d.isValid() ? d : emptyDate()); }

void TOptionalDateEdit::keyPressEvent(QKeyEvent* e) {
    // Delete or Backspace without Ctrl or Alt empties the whole box, not one section of it.
    if (!isReadOnly() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        setValue(QDate());
        e->accept();
        return;
    }
    QDateEdit::keyPressEvent(e);
}

bool TOptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // The calendar of an empty box opens at today, not at the empty date. Only
    // the calendar is told: the box stays empty until a day is chosen.
    if (event->type() == QEvent::Show && watched == calendarWidget() && isEmpty()) {
        QCalendarWidget* cal = calendarWidget();
        const QSignalBlocker quiet(cal);
        cal->setSelectedDate(QDate::currentDate());
        cal->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    }
    return QDateEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------- decimal

TDecimalEdit::TDecimalEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setScale(Decimal::kScale);
    connect(this, &QLineEdit::textEdited, this, &TDecimalEdit::takeText);
}

void TDecimalEdit::setScale(int places) {
    // The scale is clamped to 0..kScale. With 2 the pattern accepts "-12.3" while typing and
    // refuses a third decimal place.
    scale_ = qBound(0, places, Decimal::kScale);
    const QString pattern = scale_ > 0 ? QStringLiteral(R"(-?\d{0,14}(\.\d{0,%1})?)").arg(scale_) : QStringLiteral(R"(-?\d{0,14})");
    // The old validator is deleted first, so repeated calls do not pile validators up under the
    // box.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void TDecimalEdit::setDisplayFormat(const QString& format) {
    format_ = format;
    show(hasFocus());
}

void TDecimalEdit::setValue(const std::optional<Decimal>& v) {
    value_ = v ? std::optional<Decimal>(v->rounded(scale_)) : std::nullopt;
    show(hasFocus());
}

void TDecimalEdit::takeText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value_.reset();
        emit valueEdited(value_);
        return;
    }
    Decimal d;
    if (Decimal::parse(t, &d, scale_) != Decimal::Parse::Ok) return;  // "-" or "." on the way to a number
    value_ = d;
    emit valueEdited(value_);
}

void TDecimalEdit::show(bool plain) {
    QString t;
    // Text is set only when it differs, so an unchanged value does not reset the cursor.
    if (value_) t = plain ? value_->toShortString() : DisplayFormat::number(*value_, format_);
    if (text() != t) setText(t);
}

void TDecimalEdit::focusInEvent(QFocusEvent* e) {
    // The plain number goes in before the base handler runs, so the operator edits digits rather
    // than formatted text.
    show(true);
    QLineEdit::focusInEvent(e);
}

void TDecimalEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Text that never parsed, such as a lone "-", is replaced here by the held value's formatted
    // text.
    show(false);
}

}  // namespace lnjxc
