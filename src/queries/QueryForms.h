#pragma once
// The query forms of the trade and stock documents: each its declaration
// (QueryCatalog) over the query base, registered by its class name.
#include "frameworks/QueryBase.h"
#include "queries/QueryCatalog.h"

namespace lnjxc {

// Registers the query forms with the shell and the stock documents with the
// query base (called once at the program's start).
void registerQueryForms();

using Tfm_CGJHCX = TDeclaredQuery<"Tfm_CGJHCX", &queries::query>;  // 采购单据查询
using Tfm_CGJHMXCX = TDeclaredQuery<"Tfm_CGJHMXCX", &queries::query>;  // 采购明细查询
using Tfm_CGHZCXProduct = TDeclaredQuery<"Tfm_CGHZCXProduct", &queries::query>;  // 采购汇总查询(按物品)
using Tfm_CGHZCXVendor = TDeclaredQuery<"Tfm_CGHZCXVendor", &queries::query>;  // 采购汇总查询(按供应商)
using Tfm_LSDJCX = TDeclaredQuery<"Tfm_LSDJCX", &queries::query>;  // 零售单据查询
using Tfm_LSMXCX = TDeclaredQuery<"Tfm_LSMXCX", &queries::query>;  // 零售明细查询
using Tfm_LSHZCXProduct = TDeclaredQuery<"Tfm_LSHZCXProduct", &queries::query>;  // 零售汇总查询(按物品)
using Tfm_LSHZCXCus = TDeclaredQuery<"Tfm_LSHZCXCus", &queries::query>;  // 零售汇总查询(按客户)
using Tfm_PFDJCX = TDeclaredQuery<"Tfm_PFDJCX", &queries::query>;  // 批发单据查询
using Tfm_PFMXCX = TDeclaredQuery<"Tfm_PFMXCX", &queries::query>;  // 批发明细查询
using Tfm_PFHZCXProduct = TDeclaredQuery<"Tfm_PFHZCXProduct", &queries::query>;  // 批发汇总查询(按物品)
using Tfm_PFHZCXCus = TDeclaredQuery<"Tfm_PFHZCXCus", &queries::query>;  // 批发汇总查询(按客户)
using Tfm_QTCRKDJCX = TDeclaredQuery<"Tfm_QTCRKDJCX", &queries::query>;  // 其他出入库单据查询
using Tfm_QTCRKMXCX = TDeclaredQuery<"Tfm_QTCRKMXCX", &queries::query>;  // 其他出入库明细查询
using Tfm_DBDJCX = TDeclaredQuery<"Tfm_DBDJCX", &queries::query>;  // 库存调拨单据查询
using Tfm_DBMXCX = TDeclaredQuery<"Tfm_DBMXCX", &queries::query>;  // 库存调拨明细查询
using Tfm_PDDJCX = TDeclaredQuery<"Tfm_PDDJCX", &queries::query>;  // 库存盘点单据查询
using Tfm_PDMXCX = TDeclaredQuery<"Tfm_PDMXCX", &queries::query>;  // 库存盘点明细查询
using Tfm_TJDJCX = TDeclaredQuery<"Tfm_TJDJCX", &queries::query>;  // 库存调价单据查询
using Tfm_TJMXCX = TDeclaredQuery<"Tfm_TJMXCX", &queries::query>;  // 库存调价明细查询

}  // namespace lnjxc
