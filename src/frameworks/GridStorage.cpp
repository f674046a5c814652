/*
 * Saves and restores a grid's column layout through GridLayoutFile, in a file named after the form
 * plus the grid's view name. SaveLayout fills a temporary TGirdStorage and calls SaveGridLayout.
 * SaveGridLayout and SaveTreeLayout do nothing and report success when their view pointer is null.
 * RestoreLayout reads the file under the kind that matches the grid and merges it over the
 * designed layout.
 */
#include "frameworks/GridStorage.h"

#include "frameworks/Grid.h"
#include "frameworks/GridLayout.h"

namespace lnjxc {

// A null grid adds an empty suffix, so the name is the form name alone; form "A" with view "V"
// gives "AV".
QString TGirdStorage::fileNameOf(const QString& formName, const TGridView* grid) {
    return formName + (grid ? grid->viewName() : QString());
}

bool TGirdStorage::SaveLayout(const QString& formName, TGridView* grid, QString* error) {
    TGirdStorage storage;
    storage.OwnerName = formName;
    storage.FileName = fileNameOf(formName, grid);
    storage.View = grid;
    return storage.SaveGridLayout(error);
}

bool TGirdStorage::SaveGridLayout(QString* error) const {
    // With no view there is nothing to write, so this counts as success rather than an error.
    if (!View) return true;
    return GridLayoutFile::save(FileName, GridLayoutFile::Kind::Grid, OwnerName, View->viewName(), View->layout(), error);
}

bool TGirdStorage::SaveTreeLayout(QString* error) const {
    if (!Tree) return true;
    return GridLayoutFile::save(FileName, GridLayoutFile::Kind::Tree, OwnerName, Tree->viewName(), Tree->layout(), error);
}

bool TGirdStorage::RestoreLayout(const QString& formName, TGridView* grid) {
    if (!grid) return false;
    // The file kind follows the grid's class, matching the kind that SaveTreeLayout or
    // SaveGridLayout writes.
    const bool tree = qobject_cast<TTreeGrid*>(grid) != nullptr;
    const std::vector<ColumnLayout> design = grid->layout();
    std::vector<QString> names;
    for (const ColumnLayout& c : design) names.push_back(c.name);
    const auto stored = GridLayoutFile::read(fileNameOf(formName, grid), tree ? GridLayoutFile::Kind::Tree : GridLayoutFile::Kind::Grid,
                                             formName, grid->viewName(), names);
    // An absent or empty stored layout leaves the designed layout in place and answers false.
    if (!stored || stored->empty()) return false;
    // The stored layout is merged over the design rather than applied on its own.
    grid->applyLayout(GridLayoutFile::merge(design, *stored));
    return true;
}

}  // namespace lnjxc
