#pragma once
#include <QString>

namespace lnjxc {

// What an opener sets on a document form before showing it: the open mode
// (0 view, 1 add, 2 edit) and the record id ("-1" for a new document). Document
// forms implement it; the form then loads or numbers the document by itself
// when shown, keeps itself on top and frees itself when closed.
class IDocumentForm {
public:
    virtual ~IDocumentForm() = default;
    virtual void setOpenMode(int mode) = 0;
    virtual void setBillID(const QString& billId) = 0;
};

enum DocumentOpenMode { omView = 0, omAdd = 1, omEdit = 2 };

}  // namespace lnjxc
