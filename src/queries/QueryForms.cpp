#include "queries/QueryForms.h"

#include "frameworks/Shell.h"
#include "queries/StockQueryDocuments.h"
#include "queries/StockReportForms.h"

namespace lnjxc {

void registerQueryForms() {
    StockQueryDocuments::install();
    static FormRegistrar<Tfm_CGJHCX> rTfm_CGJHCX("Tfm_CGJHCX");
    static FormRegistrar<Tfm_CGJHMXCX> rTfm_CGJHMXCX("Tfm_CGJHMXCX");
    static FormRegistrar<Tfm_CGHZCXProduct> rTfm_CGHZCXProduct("Tfm_CGHZCXProduct");
    static FormRegistrar<Tfm_CGHZCXVendor> rTfm_CGHZCXVendor("Tfm_CGHZCXVendor");
    static FormRegistrar<Tfm_LSDJCX> rTfm_LSDJCX("Tfm_LSDJCX");
    static FormRegistrar<Tfm_LSMXCX> rTfm_LSMXCX("Tfm_LSMXCX");
    static FormRegistrar<Tfm_LSHZCXProduct> rTfm_LSHZCXProduct("Tfm_LSHZCXProduct");
    static FormRegistrar<Tfm_LSHZCXCus> rTfm_LSHZCXCus("Tfm_LSHZCXCus");
    static FormRegistrar<Tfm_PFDJCX> rTfm_PFDJCX("Tfm_PFDJCX");
    static FormRegistrar<Tfm_PFMXCX> rTfm_PFMXCX("Tfm_PFMXCX");
    static FormRegistrar<Tfm_PFHZCXProduct> rTfm_PFHZCXProduct("Tfm_PFHZCXProduct");
    static FormRegistrar<Tfm_PFHZCXCus> rTfm_PFHZCXCus("Tfm_PFHZCXCus");
    static FormRegistrar<Tfm_QTCRKDJCX> rTfm_QTCRKDJCX("Tfm_QTCRKDJCX");
    static FormRegistrar<Tfm_QTCRKMXCX> rTfm_QTCRKMXCX("Tfm_QTCRKMXCX");
    static FormRegistrar<Tfm_DBDJCX> rTfm_DBDJCX("Tfm_DBDJCX");
    static FormRegistrar<Tfm_DBMXCX> rTfm_DBMXCX("Tfm_DBMXCX");
    static FormRegistrar<Tfm_PDDJCX> rTfm_PDDJCX("Tfm_PDDJCX");
    static FormRegistrar<Tfm_PDMXCX> rTfm_PDMXCX("Tfm_PDMXCX");
    static FormRegistrar<Tfm_TJDJCX> rTfm_TJDJCX("Tfm_TJDJCX");
    static FormRegistrar<Tfm_TJMXCX> rTfm_TJMXCX("Tfm_TJMXCX");
    registerStockReportForms();
}

}  // namespace lnjxc
