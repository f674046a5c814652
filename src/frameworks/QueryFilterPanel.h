#pragma once
#include "frameworks/FieldEditors.h"
#include "frameworks/QueryDefinition.h"

#include <QDateEdit>
#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace lnjxc {

struct AppContext;
class Tfm_DM;

// The filter editors of a query (Panel1), built from its declaration under the
// declared component names. Enter in a box, a pick, a clear and a choice in a
// combo ask for a reload; changing a date does not.
class TQueryFilterPanel : public QWidget {
    Q_OBJECT
public:
    TQueryFilterPanel(AppContext& ctx, const QueryDefinition& def, QWidget* parent);

    QueryFilterValues values() const;
    QWidget* editor(const QString& name) const { return editors_.value(name); }
    template <class W>
    W* editor(const QString& name) const { return qobject_cast<W*>(editor(name)); }

    // The goods class chosen in the class box (tProductClass.id); empty: none.
    const QString& classCode() const { return classCode_; }
    int kindPosition() const;
    // Sets the kind combo without its reaction (a drill window takes the opener's kind).
    void setKindPosition(int position);
    // The kind combo's text, trimmed (the report variable 单据类型).
    QString kindText() const;
    // Fills the combos of names from their statements; false with the read
    // failure's notice (the combos then hold only their empty entry).
    bool fillNameCombos(Tfm_DM& dm, QString* notice);

signals:
    void queryRequested();
    void kindChosen(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* build(const QueryFilter& f, QWidget* parent);
    // The filter's picker, narrowed by the box it names (QueryFilter::narrowBy).
    PickFilter pickFilterOf(const QueryFilter& f) const;
    void pick(const QueryFilter& f, QLineEdit* box);
    AppContext& ctx_;
    const QueryDefinition& def_;
    QHash<QString, QWidget*> editors_;
    QString classCode_;
};

}  // namespace lnjxc
