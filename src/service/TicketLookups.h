#pragma once
// The catalogue lookups of the ticket's editors as one table of bindings: the
// catalogue, its filter, whether the goods category narrows it, what the
// ellipsis button does and what typed text does. Typed text reaches SQL only
// as bound values, LIKE patterns escaped.
#include "data/RowSet.h"
#include "frameworks/LookupService.h"

#include <QString>
#include <vector>

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::service {

enum class ButtonAction {
    None,         // no button
    Plain,        // the chosen row's name
    Customer,     // the name, then the customer's history or partner record
    AppendItem,   // repair items: appends the name and adds the price to its fee (neither when the name would be cut)
    AppendGoods,  // materials: appends the goods name
};

enum class TypedAction {
    Free,         // a unique match's name, else the text as typed
    MustPick,     // a unique match, else the picker decides; cancelling keeps the old value
    Customer,     // must pick, then the history or partner fill
    Phone,        // the history or partner fill by telephone
    ReplaceItem,  // repair items: replaces the text and sets the price (neither when the text would be cut)
    Keep,         // the text as typed
};

struct LookupBinding {
    const char* editor;    // "edt_BXGZ"
    const char* column;    // "BXGZ"
    const char* formName;  // the catalogue ("fm_Dictionary"); empty for the telephone
    int kind;              // dictionary kind (fm_Dictionary)
    QStringList types;     // partner types (fm_Units)
    bool byCategory;       // narrowed by the ticket's goods category
    ButtonAction button;
    TypedAction typed;
};

// The nineteen bindings, in the order of the form.
const std::vector<LookupBinding>& ticketLookups();
const LookupBinding* findLookup(const QString& editorOrColumn);

// Partner types of the customer unit and of the place of purchase.
QStringList customerTypes();
QStringList purchasePlaceTypes();

// Dictionary entries that name no goods category or whose category contains
// `category` (taken literally); no condition for an empty category.
SqlFilter categoryCondition(const QString& category);
// The filter a binding's picker and lookup use for a ticket of that category.
PickFilter lookupFilter(const LookupBinding& b, const QString& category);

// ---- the customer's history
// Whether earlier tickets carry exactly that customer unit / contain that telephone.
bool hasTicketsOfCustomer(Tfm_DM& dm, const QString& cusName);
bool hasTicketsOfPhone(Tfm_DM& dm, const QString& phone);
// The history picker's rows: tickets with `field` ("CusName": equal; "Phone":
// containing) the value, newest intake first; Status and HFFlag computed.
RowSet historyRows(Tfm_DM& dm, const QString& field, const QString& value);
// The earlier ticket's customer and appliance (empty when it is gone).
RowSet historyCopy(Tfm_DM& dm, qint64 ticketId);
// A partner by id; the partners whose telephone or mobile contains the text.
RowSet partnerById(Tfm_DM& dm, qint64 id);
RowSet partnersByPhone(Tfm_DM& dm, const QString& phone);

}  // namespace lnjxc::service
