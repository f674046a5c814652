#pragma once
// The query forms of the trade and stock documents: each a thin class over the
// query base with its declaration (QueryCatalog).
#include "frameworks/QueryBase.h"
#include "queries/QueryCatalog.h"

namespace lnjxc {

// Registers the query forms with the shell and the stock documents with the
// query base (called once at the program's start).
void registerQueryForms();

// 采购单据查询
class Tfm_CGJHCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_CGJHCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_CGJHCX"); }
};

// 采购明细查询
class Tfm_CGJHMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_CGJHMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_CGJHMXCX"); }
};

// 采购汇总查询(按物品)
class Tfm_CGHZCXProduct : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_CGHZCXProduct(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_CGHZCXProduct"); }
};

// 采购汇总查询(按供应商)
class Tfm_CGHZCXVendor : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_CGHZCXVendor(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_CGHZCXVendor"); }
};

// 零售单据查询
class Tfm_LSDJCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_LSDJCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_LSDJCX"); }
};

// 零售明细查询
class Tfm_LSMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_LSMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_LSMXCX"); }
};

// 零售汇总查询(按物品)
class Tfm_LSHZCXProduct : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_LSHZCXProduct(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_LSHZCXProduct"); }
};

// 零售汇总查询(按客户)
class Tfm_LSHZCXCus : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_LSHZCXCus(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_LSHZCXCus"); }
};

// 批发单据查询
class Tfm_PFDJCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_PFDJCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_PFDJCX"); }
};

// 批发明细查询
class Tfm_PFMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_PFMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_PFMXCX"); }
};

// 批发汇总查询(按物品)
class Tfm_PFHZCXProduct : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_PFHZCXProduct(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_PFHZCXProduct"); }
};

// 批发汇总查询(按客户)
class Tfm_PFHZCXCus : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_PFHZCXCus(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_PFHZCXCus"); }
};

// 其他出入库单据查询
class Tfm_QTCRKDJCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_QTCRKDJCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_QTCRKDJCX"); }
};

// 其他出入库明细查询
class Tfm_QTCRKMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_QTCRKMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_QTCRKMXCX"); }
};

// 库存调拨单据查询
class Tfm_DBDJCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_DBDJCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_DBDJCX"); }
};

// 库存调拨明细查询
class Tfm_DBMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_DBMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_DBMXCX"); }
};

// 库存盘点单据查询
class Tfm_PDDJCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_PDDJCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_PDDJCX"); }
};

// 库存盘点明细查询
class Tfm_PDMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_PDMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_PDMXCX"); }
};

// 库存调价单据查询
class Tfm_TJDJCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_TJDJCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_TJDJCX"); }
};

// 库存调价明细查询
class Tfm_TJMXCX : public Tfm_BaseOperate {
    Q_OBJECT
public:
    explicit Tfm_TJMXCX(AppContext& ctx, QWidget* parent = nullptr) : Tfm_BaseOperate(ctx, definition(), parent) {}
    static const QueryDefinition& definition() { return queries::query("Tfm_TJMXCX"); }
};

}  // namespace lnjxc
