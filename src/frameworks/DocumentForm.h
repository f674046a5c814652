#pragma once
#include "data/Vocabulary.h"

namespace lnjxc {

// What an opener sets on a document form before showing it: the open mode and
// the record id (none for a new document). Document forms implement it; the
// form then loads or numbers the document by itself when shown, keeps itself
// on top and frees itself when closed.
class IDocumentForm {
public:
    virtual ~IDocumentForm() = default;
    virtual void setOpenMode(TOpenMode mode) = 0;
    virtual void setBillID(TRecordId billId) = 0;
};

}  // namespace lnjxc
