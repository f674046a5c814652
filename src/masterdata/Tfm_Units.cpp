/*
 * Builds the partner editor from its edit definition, and the partner list with SMS marks from the
 * list and SMS definitions.
 */
#include "masterdata/Tfm_Units.h"

#include "masterdata/Catalogues.h"

namespace lnjxc {

Tfm_UnitsEdit::Tfm_UnitsEdit(AppContext& ctx, QWidget* parent) : Tfm_BaseSingleEdit(ctx, unitsEdit(), parent) {
    setObjectName(QStringLiteral("fm_UnitsEdit"));
}

Tfm_Units::Tfm_Units(AppContext& ctx, QWidget* parent) : TSmsCatalogueList(ctx, unitsList(), unitsSms(), parent) {}

}  // namespace lnjxc
