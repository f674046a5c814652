#pragma once
#include <QString>

class QWidget;

namespace lnjxc {

class TDataGrid;
class TTreeGrid;
class TGridView;

// Saves grid layouts to GridStorage/<FileName> beside the program. The caller
// fills the fields before each call: OwnerName (the form's instance name),
// FileName (instance name + view name) and View or Tree.
class TGirdStorage {
public:
    QString OwnerName;
    QString FileName;
    TGridView* View = nullptr;
    TTreeGrid* Tree = nullptr;

    // Width, Index and Visible of every column of View. False with `error` when
    // the folder or the file cannot be written (the layout is then not saved).
    bool SaveGridLayout(QString* error = nullptr) const;
    // RealWidth, ColIndex and Visible of every column of Tree.
    bool SaveTreeLayout(QString* error = nullptr) const;

    // Restores a grid's layout from GridStorage/<form name><view name> when that
    // file exists; a missing, unreadable or damaged file leaves the design.
    // True when a stored layout was applied.
    static bool RestoreLayout(const QString& formName, TGridView* grid);
    // Saves `grid`'s layout as form `formName`'s (SaveGridLayout with the fields filled).
    static bool SaveLayout(const QString& formName, TGridView* grid, QString* error = nullptr);
    // The layout files of every grid of a form are named formName + view name.
    static QString fileNameOf(const QString& formName, const TGridView* grid);
};

}  // namespace lnjxc
