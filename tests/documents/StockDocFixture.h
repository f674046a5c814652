#pragma once
// The document fixture for the stock documents: an operator holding every
// right of the five kinds, their kinds known to the program, a second store.
#include "DocFixture.h"
#include "documents/StockKinds.h"

namespace lnjxc::test {

class StockDocTest : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        QStringList rights;
        for (const char* prefix : {"0604", "0605", "0606", "0607", "0608"}) rights << receiptRights(QLatin1String(prefix));
        login(rights);
        stockdocs::addStockDocumentKinds();
        store2 = addStore(QStringLiteral("二号仓库"));
    }
    qint64 store2 = 0;
};

}  // namespace lnjxc::test
