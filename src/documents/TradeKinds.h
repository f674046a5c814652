#pragma once
// The trade documents beside the purchase receipt: the purchase return, the
// wholesale issue and return, the retail issue and return. Each is the
// purchase receipt's description with its own kind, number prefix, rights,
// automatic-approval row, price column, partner types, captions and save
// texts; the two issues add the customer's contact text and the customer's
// catalogue fields for printing.
#include "documents/DocumentKind.h"

namespace lnjxc {
class Tfm_DM;
}

namespace lnjxc::documents {

const DocumentKind& purchaseReturn();   // Tfm_CGTHEdit, 采购退货单
const DocumentKind& wholesaleIssue();   // Tfm_XSGLEdit, 批发出库单
const DocumentKind& wholesaleReturn();  // Tfm_XSTHEdit, 批发退货单
const DocumentKind& retailIssue();      // Tfm_LSGLEdit, 零售出库单
const DocumentKind& retailReturn();     // Tfm_LSTHEdit, 零售退货单

// A customer's catalogue row as the issues use it: address, contact person,
// telephone and mobile, each trimmed. Statement failures throw DbError.
struct CustomerContact {
    bool found = false;
    QString address, contact, phone, mobile;
    // "address,contact,phone,mobile": the text stored on the document.
    QString joined() const;
};
CustomerContact readCustomerContact(Tfm_DM& dm, qint64 unitId);

}  // namespace lnjxc::documents
