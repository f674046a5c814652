#pragma once
#include "data/Decimal.h"
#include "frameworks/ButtonEdit.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <optional>

class QCalendarWidget;

namespace lnjxc {

// A date that may stay empty (a NULL birthday shows nothing, not a made-up
// day). Typed as yyyy-MM-dd; the button opens a calendar. Emptying the box (or
// Delete with the whole text selected) gives no date. Text that is not a date
// when the box is left goes back to the last date taken.
class TDateEdit : public TButtonEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when the box is empty.
    QDate date() const { return date_; }
    bool isEmpty() const { return !date_.isValid(); }
    // An invalid date empties the box. Emits nothing.
    void setDate(const QDate& d);

signals:
    // The operator typed or picked a date, or emptied the box.
    void dateEdited(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void takeText(const QString& text);
    void openCalendar();
    QDate date_;
};

// A date box that may stay empty, for dates a record may lack (shown blank at
// its minimum date, 1900-01-01). Delete or Backspace empties it; the calendar
// of an empty box opens at today.
class TOptionalDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TOptionalDateEdit(QWidget* parent = nullptr);
    // The date, or an invalid date when empty.
    QDate value() const;
    void setValue(const QDate& d);
    bool isEmpty() const { return !value().isValid(); }
    // The date an empty box holds.
    static QDate emptyDate() { return QDate(1900, 1, 1); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A money or quantity box holding a Decimal at the column's scale. While the
// operator types it shows the plain number; otherwise the display format
// ("#.####" shows 12.5 as 12.5 and 0 as nothing, "0.00" as 12.50). Empty text
// is no value (NULL).
class TDecimalEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDecimalEdit(QWidget* parent = nullptr);

    // Decimal places accepted (0..4, the column's scale).
    void setScale(int places);
    int scale() const { return scale_; }
    void setDisplayFormat(const QString& format);
    const QString& displayFormat() const { return format_; }

    const std::optional<Decimal>& value() const { return value_; }
    // Rounded to the scale. Emits nothing.
    void setValue(const std::optional<Decimal>& v);

signals:
    // The operator's text reads as a number (or is empty).
    void valueEdited(const std::optional<lnjxc::Decimal>& value);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void takeText(const QString& text);
    void show(bool plain);
    int scale_ = Decimal::kScale;
    QString format_;
    std::optional<Decimal> value_;
};

}  // namespace lnjxc
