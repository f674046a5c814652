#pragma once
#include "app/Decimal.h"

#include <QAbstractSpinBox>

namespace lnjxc {

// A spin box for money, quantities and rates: it holds a Decimal, rounded to
// its places, and never goes through double. Typed text is taken as soon as it
// reads as a number within the range; leaving the box shows the value again.
class TDecimalSpinBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TDecimalSpinBox(QWidget* parent = nullptr);

    Decimal value() const { return value_; }
    // Rounded to decimals() and kept within the range.
    void setValue(Decimal v);
    int decimals() const { return decimals_; }
    void setDecimals(int places);  // 0..4 (the column's scale); 2 at first
    Decimal minimum() const { return min_; }
    Decimal maximum() const { return max_; }
    void setRange(Decimal min, Decimal max);  // ±Decimal::max() at first
    void setSingleStep(Decimal step) { step_ = step; }

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void stepBy(int steps) override;

signals:
    void valueChanged(lnjxc::Decimal value);

protected:
    StepEnabled stepEnabled() const override;

private:
    void takeText(const QString& text);
    void showValue();
    Decimal bounded(Decimal v) const;
    Decimal value_, min_, max_, step_ = Decimal(1);
    int decimals_ = 2;
};

}  // namespace lnjxc
