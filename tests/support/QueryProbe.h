#pragma once
// Looking at a query form as the operator sees it: the text and colour of a
// cell, a column's shown texts, a footer item, a header caption; choosing a
// combo entry; a picture of a window; and query windows opened the way the
// main window opens them, freed with the fixture.
#include "frameworks/AppContext.h"
#include "frameworks/Grid.h"
#include "frameworks/GridModel.h"
#include "frameworks/QueryBase.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <vector>

namespace lnjxc::test::probe {

inline QString cell(Tfm_BaseOperate* f, int row, const QString& field, int role = Qt::DisplayRole) {
    TGridModel* m = f->flatGrid()->model();
    return m->data(m->index(m->viewRow(row), f->grid()->columnIndex(field)), role).toString();
}
inline QVariant colour(Tfm_BaseOperate* f, int row) {
    TGridModel* m = f->flatGrid()->model();
    return m->data(m->index(m->viewRow(row), 0), Qt::ForegroundRole);
}
inline QString footer(Tfm_BaseOperate* f, const QString& field) { return f->flatGrid()->footerText(f->grid()->columnIndex(field)); }
inline QString caption(Tfm_BaseOperate* f, const QString& field) {
    return f->flatGrid()->model()->headerData(f->grid()->columnIndex(field), Qt::Horizontal, Qt::DisplayRole).toString();
}
// The shown texts of a column, row by row.
inline QStringList column(Tfm_BaseOperate* f, const QString& field) {
    QStringList out;
    for (int r = 0; r < f->grid()->rowCount(); ++r) out << cell(f, r, field);
    return out;
}
// Chooses a combo entry as a click does: the kind combo through its handler, any other reloads.
inline void choose(Tfm_BaseOperate* f, const QString& combo, int position) {
    auto* c = f->filterEditor<QComboBox>(combo);
    c->setCurrentIndex(position);
    if (combo == QStringLiteral("cmb_BillType")) f->cmb_BillTypeClick(position);
    else f->act_QueryExecute();
}
// A picture of the window for a look, when LNJXC_SHOTS names a folder.
inline void shoot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("LNJXC_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(QLatin1String(name) + QStringLiteral(".png")));
}

// Query windows opened as the main window's menu opens them (a child window
// of the form's name + "child"), freed with their holder.
class OpenForms {
public:
    ~OpenForms() { clear(); }
    template <class Form>
    Form* open(AppContext& ctx) {
        auto* f = new Form(ctx);
        forms_.emplace_back(f);
        f->setObjectName(Form::definition().formName + QStringLiteral("child"));
        f->resize(1280, 720);
        f->show();
        QApplication::processEvents();
        return f;
    }
    // A window opened elsewhere, freed with the others.
    void keep(QWidget* w) { forms_.emplace_back(w); }
    void clear() {
        for (QPointer<QWidget>& f : forms_) delete f.data();
        forms_.clear();
    }

private:
    std::vector<QPointer<QWidget>> forms_;
};

}  // namespace lnjxc::test::probe
