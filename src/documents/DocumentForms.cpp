/*
 * Registers a stock document form for each document kind and opens documents by kind. openDocument
 * first registers any new kinds, then finds the kind and maps the open mode to a right. It then
 * asks the shell to open the kind's form.
 */
#include "documents/DocumentForms.h"

#include "frameworks/AppContext.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "documents/StockDocumentForm.h"

#include <QSet>

namespace lnjxc::documents {

void registerDocumentForms() {
    // Kinds added since the last call are registered; the others stay as they are.
    static QSet<const DocumentKind*> done;
    for (const DocumentKind* kind : documentKinds()) {
        if (done.contains(kind)) continue;
        done.insert(kind);
        FormRegistry::registerForm(kind->className,
                                   [kind](AppContext& ctx, QWidget* parent) -> QWidget* { return new TStockDocumentForm(ctx, *kind, parent); });
    }
}

QWidget* openDocument(AppContext& ctx, TBillType kind, TOpenMode mode, TRecordId id, QWidget* owner) {
    registerDocumentForms();
    const DocumentKind* k = findKind(kind);
    if (!k) return nullptr;
    // Add needs the add right and Edit the edit right; any other mode needs the view right. Add
    // also passes an empty id.
    const TRightOp op = mode == TOpenMode::Add ? TRightOp::roAdd : mode == TOpenMode::Edit ? TRightOp::roEdit : TRightOp::roView;
    return ctx.shell.OpenRowDocument(ctx, k->className, rightCode(k->rightsPrefix, op), k->caption, mode,
                                     mode == TOpenMode::Add ? TRecordId() : id, owner);
}

}  // namespace lnjxc::documents
