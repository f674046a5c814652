#include "documents/DocumentForms.h"

#include "frameworks/AppContext.h"
#include "frameworks/Notifier.h"
#include "frameworks/Shell.h"
#include "documents/StockDocumentForm.h"

namespace lnjxc::documents {

void registerDocumentForms() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const DocumentKind* kind : documentKinds())
        FormRegistry::registerForm(kind->className,
                                   [kind](AppContext& ctx, QWidget* parent) -> QWidget* { return new TStockDocumentForm(ctx, *kind, parent); });
}

QWidget* openDocument(AppContext& ctx, TBillType kind, TOpenMode mode, TRecordId id, QWidget* owner) {
    registerDocumentForms();
    const DocumentKind* k = findKind(kind);
    if (!k) return nullptr;
    const TRightOp op = mode == TOpenMode::Add ? TRightOp::roAdd : mode == TOpenMode::Edit ? TRightOp::roEdit : TRightOp::roView;
    if (!ctx.hasRight(k->rightsPrefix, op)) {
        ctx.notifier.showInfo(owner, noRightMessage());
        return nullptr;
    }
    return ctx.shell.OpenDocument(ctx, k->className, mode, mode == TOpenMode::Add ? TRecordId() : id, owner);
}

}  // namespace lnjxc::documents
