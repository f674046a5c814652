#pragma once
// The bare statements the ledger benchmarks set beside the program's reads:
// what each read needs, written by hand, read through the engine's own
// interface value by value (no names, no sorting: what any reader pays).
#include "data/Database.h"
#include "data/NativeFetch.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <stdexcept>

namespace lnjxc::bench {

// Runs a statement through the engine's own interface and reads every value
// of every row into typed cells; answers the number of rows.
inline qint64 readNative(Tfm_DM& dm, const QString& sql, const QVariantList& values) {
    const std::optional<RowSet> rows = NativeFetch::rows(dm.ado_Con(), dm.dialect(), sql, values);
    if (!rows) throw std::runtime_error("no native handle on the connection");
    benchmark::DoNotOptimize(rows->memoryBytes());
    return rows->size();
}

// One store's movement detail of a period (from `first` to the end of
// `last`), bare: its movements with their names (on the movement's own store
// column), the balances of the keys they moved, and the store's consumption
// lines of the period; with the page cache the ledger reads with. Answers
// the movements read.
inline qint64 readStoreDetail(Tfm_DM& dm, const QDate& first, const QDate& last, qint64 store) {
    const QString moves = QStringLiteral(
        "SELECT M.StoreID, M.SPID, M.Status, M.sl, M.je, A.AutoID, A.BillNo, A.BillType, A.dtDate, C.Code, C.Name, D.Code, D.Name, "
        "D.PY, D.prop, D.spdl, D.sppp, D.spxh, D.spdw, F.Name FROM tRKMaster A CROSS JOIN tStockMove M "
        "JOIN tBase C ON C.AutoID = M.StoreID JOIN tProduct D ON D.AutoID = M.SPID LEFT JOIN tProductClass F ON F.AutoID = D.TypeID "
        "WHERE M.BillID = A.AutoID AND A.dtDate >= ? AND A.dtDate < ? AND M.StoreID = ? "
        "ORDER BY M.StoreID, M.SPID, M.Status, A.dtDate, A.AutoID, M.Seq");
    const QString balances = QStringLiteral(
        "SELECT S.StoreID, S.SPID, S.Status, S.sl, S.je FROM (SELECT DISTINCT M.StoreID, M.SPID, M.Status FROM tRKMaster A "
        "CROSS JOIN tStockMove M WHERE M.BillID = A.AutoID AND A.dtDate >= ? AND A.dtDate < ? AND M.StoreID = ?) K "
        "JOIN tStoreBalance S ON S.StoreID = K.StoreID AND S.SPID = K.SPID AND S.Status = K.Status");
    const QString consumed = QStringLiteral(
        "SELECT A.StoreID, B.spid, B.status, A.AutoID, A.BillNo, A.dtDate FROM tRKMaster A JOIN tRKDetail B ON B.BillNo = A.BillNo "
        "WHERE A.BillType = 7 AND A.SHDate IS NOT NULL AND A.dtDate >= ? AND A.dtDate < ? AND A.StoreID = ?");
    const QVariantList values{first.startOfDay(), last.addDays(1).startOfDay(), store};
    const WidePageCache wide(dm);  // as the ledger reads
    const qint64 rows = readNative(dm, moves, values);
    readNative(dm, balances, values);
    readNative(dm, consumed, values);
    return rows;
}

// The receivable sums per partner: opening before the period, due and
// received in it, for the approved issues and returns and the receipts
// (values: begin x3, end x2).
inline QString receivableTotalsSql() {
    return QStringLiteral(
        "SELECT U.AutoID, U.code, U.name, SUM(CASE WHEN X.dtDate < ? THEN X.due - X.got ELSE 0 END) AS qcje, "
        "SUM(CASE WHEN X.dtDate < ? THEN 0 ELSE X.due END) AS bcys, SUM(CASE WHEN X.dtDate < ? THEN 0 ELSE X.got END) AS bcsk FROM ("
        "SELECT A.UnitID, A.dtDate, CASE WHEN A.BillType IN (12, 13) THEN COALESCE(A.yhe, 0) - COALESCE(A.zje, 0) "
        "ELSE COALESCE(A.zje, 0) - COALESCE(A.yhe, 0) END AS due, "
        "CASE WHEN A.BillType IN (12, 13) THEN -COALESCE(A.fkje, 0) ELSE COALESCE(A.fkje, 0) END AS got "
        "FROM tRKMaster A WHERE A.BillType IN (2, 3, 12, 13) AND A.SHDate IS NOT NULL AND A.dtDate < ? "
        "UNION ALL SELECT S.UnitID, S.dtDate, 0, COALESCE(S.fkje, 0) FROM tSFKMaster S WHERE S.BillType = 1 AND S.dtDate < ?"
        ") X JOIN tUnit U ON U.AutoID = X.UnitID GROUP BY U.AutoID, U.code, U.name ORDER BY U.code, U.AutoID");
}

// The receivable documents of the period in one statement, ordered by
// partner and date (values: begin, end, begin, end).
inline QString receivableDetailSql() {
    return QStringLiteral(
        "SELECT X.* FROM (SELECT A.UnitID, A.dtDate, A.AutoID AS BillID, A.BillNo, A.BillType, 0 AS src, "
        "CASE WHEN A.BillType IN (12, 13) THEN COALESCE(A.yhe, 0) - COALESCE(A.zje, 0) ELSE COALESCE(A.zje, 0) - COALESCE(A.yhe, 0) END AS due, "
        "CASE WHEN A.BillType IN (12, 13) THEN -COALESCE(A.fkje, 0) ELSE COALESCE(A.fkje, 0) END AS got "
        "FROM tRKMaster A WHERE A.BillType IN (2, 3, 12, 13) AND A.SHDate IS NOT NULL AND A.dtDate >= ? AND A.dtDate < ? "
        "UNION ALL SELECT S.UnitID, S.dtDate, S.AutoID, S.BillNo, S.BillType, 1, 0, COALESCE(S.fkje, 0) FROM tSFKMaster S "
        "WHERE S.BillType = 1 AND S.dtDate >= ? AND S.dtDate < ?) X ORDER BY X.UnitID, X.dtDate, X.src, X.BillID");
}

// The receivable detail's two statements over a period, as its form's read
// needs them: the sums and the period's documents.
inline qint64 readReceivableDetail(Tfm_DM& dm, const QDate& first, const QDate& last) {
    const QDateTime begin = first.startOfDay(), end = last.addDays(1).startOfDay();
    const RowSet a = dm.rows(receivableTotalsSql(), {begin, begin, begin, end, end});
    const RowSet b = dm.rows(receivableDetailSql(), {begin, end, begin, end}, Fetch::Batched);
    return a.size() + b.size();
}

}  // namespace lnjxc::bench
