#pragma once
// How the program reaches the document forms: every kind's form class is
// registered under its name (Tfm_CGGLEdit, ...), and one entry opens a
// document of a kind for the main window, the queries, finance and service.
#include "data/Vocabulary.h"
#include "stock/BillKinds.h"

class QWidget;

namespace lnjxc {
struct AppContext;
}

namespace lnjxc::documents {

// Registers the form class of every document kind (once; later calls do nothing).
void registerDocumentForms();

// Opens the form of `kind` owned by `owner`: a new document (Add), or the
// document `id` to view or edit. The opener's right is checked first (the
// kind's prefix with 01 add, 02 edit, 04 view; refused: "对不起,您无该项操作
// 权限!"). The form is shown modeless and on top and frees itself when closed;
// each call opens another window. nullptr when refused or the kind has no form.
QWidget* openDocument(AppContext& ctx, TBillType kind, TOpenMode mode, TRecordId id, QWidget* owner);

}  // namespace lnjxc::documents
