// Schema steps of the stock documents: headers, lines, current stock and the
// movement record each approval leaves behind.

#include "stock/StockSchema.h"

#include "data/Database.h"
#include "data/Schema.h"

namespace lnjxc {

const std::vector<SecondaryIndex>& documentSecondaryIndexes() {
    static const std::vector<SecondaryIndex> indexes = {
        {QStringLiteral("ix_tRKMaster_type_date"), QStringLiteral("tRKMaster"), QStringLiteral("BillType, dtDate")},
        // By date, with the document's number (the lowest number dated from a day on, read from the index alone).
        {QStringLiteral("ix_tRKMaster_date"), QStringLiteral("tRKMaster"), QStringLiteral("dtDate, AutoID")},
        {QStringLiteral("ix_tRKMaster_store"), QStringLiteral("tRKMaster"), QStringLiteral("StoreID")},
        {QStringLiteral("ix_tRKMaster_store2"), QStringLiteral("tRKMaster"), QStringLiteral("StoreID2")},
        {QStringLiteral("ix_tRKMaster_unit"), QStringLiteral("tRKMaster"), QStringLiteral("UnitID")},
        {QStringLiteral("ix_tRKMaster_jjdh"), QStringLiteral("tRKMaster"), QStringLiteral("JJDH")},
        {QStringLiteral("ix_tRKDetail_spid"), QStringLiteral("tRKDetail"), QStringLiteral("spid")},
        {QStringLiteral("ix_tRKDetail_LYDetailID"), QStringLiteral("tRKDetail"), QStringLiteral("LYDetailID")},
        {QStringLiteral("ix_tStoreBalance_SPID"), QStringLiteral("tStoreBalance"), QStringLiteral("SPID")},
        {QStringLiteral("ix_tStockMove_BillID"), QStringLiteral("tStockMove"), QStringLiteral("BillID, Seq")},
        // The ledger of one store, goods and condition, from a document on.
        {QStringLiteral("ix_tStockMove_key"), QStringLiteral("tStockMove"), QStringLiteral("StoreID, SPID, Status, BillID")},
    };
    return indexes;
}

void createSecondaryIndex(Tfm_DM& dm, const SecondaryIndex& index) {
    dm.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(index.name, index.table, index.columns));
}

void dropSecondaryIndex(Tfm_DM& dm, const SecondaryIndex& index) { dm.exec(QStringLiteral("DROP INDEX %1").arg(index.name)); }

namespace {

void ddl(Tfm_DM& dm, const QString& source) { dm.exec(dm.dialect().ddl(source)); }

void createDocumentTables(Tfm_DM& dm) {
    // UpdateTime is the header's row version: a counter that a trigger raises
    // on every update of the row, whoever makes it.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tRKMaster ("
                "AutoID {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "dtDate {DATETIME}, "
                "OptName {TEXT:100}, "
                "BillType INTEGER, "
                "StoreID {BIGINT}, "
                "StoreID2 {BIGINT}, "
                "UnitID {BIGINT}, "
                "wply {TEXT:100}, "
                "Handler {TEXT:100}, "
                "yhe {NUM:18,4}, "
                "fkfs {TEXT:100}, "
                "fkje {NUM:18,4}, "
                "zje {NUM:18,4}, "
                "zsl {NUM:18,4}, "
                "wfje {NUM:18,4}, "
                "memo {TEXT:300}, "
                "InvoiceNo {TEXT:50}, "
                "SHXX {TEXT:300}, "
                "LYRID {BIGINT}, "
                "JJDH {TEXT:30}, "
                "UpdateTime {BIGINT} NOT NULL DEFAULT 1, "
                "SHName {TEXT:100}, "
                "SHDate {DATETIME}, "
                "PrintNum INTEGER)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tRKMaster_BillNo ON tRKMaster (BillNo)"));

    if (dm.dialect().isSQLite()) {
        dm.exec(QStringLiteral(
            "CREATE TRIGGER tr_tRKMaster_version AFTER UPDATE ON tRKMaster FOR EACH ROW "
            "WHEN NEW.UpdateTime IS OLD.UpdateTime "
            "BEGIN UPDATE tRKMaster SET UpdateTime = OLD.UpdateTime + 1 WHERE AutoID = NEW.AutoID; END"));
    } else {
        dm.exec(QStringLiteral(
            "CREATE FUNCTION f_tRKMaster_version() RETURNS trigger LANGUAGE plpgsql AS $$ "
            "BEGIN NEW.UpdateTime := OLD.UpdateTime + 1; RETURN NEW; END $$"));
        dm.exec(QStringLiteral(
            "CREATE TRIGGER tr_tRKMaster_version BEFORE UPDATE ON tRKMaster FOR EACH ROW "
            "EXECUTE FUNCTION f_tRKMaster_version()"));
    }

    // Lines are joined to their header by BillNo and rewritten as a whole at
    // every save, so they carry no key to the header.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tRKDetail ("
                "autoid {ID}, "
                "BillNo {TEXT:30} NOT NULL, "
                "spid {BIGINT}, "
                "sl {NUM:18,4}, "
                "dj {NUM:18,4}, "
                "je {NUM:18,4}, "
                "status {TEXT:10}, "
                "memo {TEXT:300}, "
                "cbj {NUM:18,4}, "
                "LYDetailID {BIGINT}, "
                "kcsl {NUM:18,4}, "
                "yksl {NUM:18,4}, "
                "kcdj {NUM:18,4}, "
                "hys {NUM:18,4}, "
                "gfs {NUM:18,4})"));
    ddl(dm, QStringLiteral("CREATE INDEX ix_tRKDetail_BillNo ON tRKDetail (BillNo)"));

    // Current stock per store, goods and condition; written only by the stock
    // procedures.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tStoreBalance ("
                "AutoID {ID}, "
                "StoreID {BIGINT} NOT NULL, "
                "SPID {BIGINT} NOT NULL, "
                "Status {TEXT:10} NOT NULL, "
                "sl {NUM:18,4} NOT NULL DEFAULT 0, "
                "dj {NUM:18,4} NOT NULL DEFAULT 0, "
                "je {NUM:18,4} NOT NULL DEFAULT 0)"));
    ddl(dm, QStringLiteral("CREATE UNIQUE INDEX ux_tStoreBalance_key ON tStoreBalance (StoreID, SPID, Status)"));

    // What each approval did, so that un-approval takes back exactly that:
    // a stock row (StoreID, SPID, Status with the quantity and value added),
    // or a requisition row (LYDetailID with the quantity added to its hys or gfs).
    ddl(dm, QStringLiteral(
                "CREATE TABLE tStockMove ("
                "AutoID {ID}, "
                "BillID {BIGINT} NOT NULL, "
                "Seq INTEGER NOT NULL, "
                "StoreID {BIGINT}, "
                "SPID {BIGINT}, "
                "Status {TEXT:10}, "
                "LYDetailID {BIGINT}, "
                "sl {NUM:18,4} NOT NULL DEFAULT 0, "
                "je {NUM:18,4} NOT NULL DEFAULT 0)"));
}

// The stock of each key at the end of each month it moved in: what every
// approved movement dated up to the month's end added, summed (Month is
// yyyymm; 0 holds the movements of documents without a date, which count
// before every month). The stock procedures keep it in the transaction that
// approves or un-approves, so an opening is the nearest month's end before
// it plus the movements since.
void createMonthTable(Tfm_DM& dm) {
    // On SQLite the rows live in the key's own tree (no row ids): a month end
    // is one step down it.
    ddl(dm, QStringLiteral(
                "CREATE TABLE tStockMonth ("
                "StoreID {BIGINT} NOT NULL, "
                "SPID {BIGINT} NOT NULL, "
                "Status {TEXT:10} NOT NULL, "
                "Month INTEGER NOT NULL, "
                "sl {NUM:18,4} NOT NULL DEFAULT 0, "
                "je {NUM:18,4} NOT NULL DEFAULT 0, "
                "PRIMARY KEY (StoreID, SPID, Status, Month))") +
                (dm.dialect().isSQLite() ? QStringLiteral(" WITHOUT ROWID") : QString()));
    // The first and the last month each key moved in, beside its stock: a key
    // that had not moved by a period's end, or has not moved since before
    // its start, needs no month end read.
    dm.exec(QStringLiteral("ALTER TABLE tStoreBalance ADD COLUMN FirstMonth INTEGER NOT NULL DEFAULT %1").arg(kNoMonthYet));
    dm.exec(QStringLiteral("ALTER TABLE tStoreBalance ADD COLUMN LastMonth INTEGER NOT NULL DEFAULT 0"));

    // The month ends of a database that already holds approved documents,
    // from their movement record.
    const QString month = dm.dialect().isSQLite()
                              ? QStringLiteral("COALESCE(CAST(substr(A.dtDate, 1, 4) || substr(A.dtDate, 6, 2) AS INTEGER), 0)")
                              : QStringLiteral("COALESCE(CAST(to_char(A.dtDate, 'YYYYMM') AS INTEGER), 0)");
    dm.exec(QStringLiteral(
                "INSERT INTO tStockMonth (StoreID, SPID, Status, Month, sl, je) "
                "SELECT X.StoreID, X.SPID, X.Status, X.Month, "
                "SUM(X.sl) OVER (PARTITION BY X.StoreID, X.SPID, X.Status ORDER BY X.Month), "
                "SUM(X.je) OVER (PARTITION BY X.StoreID, X.SPID, X.Status ORDER BY X.Month) "
                "FROM (SELECT M.StoreID, M.SPID, M.Status, %1 AS Month, SUM(M.sl) AS sl, SUM(M.je) AS je "
                "FROM tStockMove M JOIN tRKMaster A ON A.AutoID = M.BillID WHERE M.StoreID IS NOT NULL "
                "GROUP BY M.StoreID, M.SPID, M.Status, %1) X")
                .arg(month));
    const QString ofKey = QStringLiteral("FROM tStockMonth T WHERE T.StoreID = tStoreBalance.StoreID AND T.SPID = tStoreBalance.SPID "
                                         "AND T.Status = tStoreBalance.Status");
    dm.exec(QStringLiteral("UPDATE tStoreBalance SET FirstMonth = COALESCE((SELECT MIN(T.Month) %1), %2), "
                           "LastMonth = COALESCE((SELECT MAX(T.Month) %1), 0)")
                .arg(ofKey)
                .arg(kNoMonthYet));
}

}  // namespace

void appendStockMigrations(std::vector<Migration>& out) {
    out.push_back({QStringLiteral("04-001"), QStringLiteral("stock documents, current stock, stock movements"), [](Tfm_DM& dm) {
                       createDocumentTables(dm);
                       for (const SecondaryIndex& i : documentSecondaryIndexes()) createSecondaryIndex(dm, i);
                   }});
    // Databases made before the stock ledgers read the movement record by key.
    out.push_back({QStringLiteral("04-002"), QStringLiteral("movement record by store, goods and condition"), [](Tfm_DM& dm) {
                       dm.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_tStockMove_key ON tStockMove (StoreID, SPID, Status)"));
                   }});
    // The ledger of one key reads only its movements of the documents numbered
    // from the lowest number dated in its period on.
    out.push_back({QStringLiteral("04-003"), QStringLiteral("movement record by key and document, documents by date and number"),
                   [](Tfm_DM& dm) {
                       for (const SecondaryIndex& i : documentSecondaryIndexes()) {
                           if (i.name != QStringLiteral("ix_tStockMove_key") && i.name != QStringLiteral("ix_tRKMaster_date")) continue;
                           dm.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(i.name));
                           createSecondaryIndex(dm, i);
                       }
                   }});
    out.push_back({QStringLiteral("04-004"), QStringLiteral("stock of each key at the end of each month it moved in"),
                   [](Tfm_DM& dm) { createMonthTable(dm); }});
    // Approval writes the cost into lines just saved, and every approval
    // rewrites balances and month ends. On PostgreSQL a row rewritten on its
    // own page keeps its index entries; rewritten anywhere else, every index
    // of the table (the case-folded document numbers among them) gets a new
    // entry. Pages written from now on keep room for that.
    out.push_back({QStringLiteral("04-005"), QStringLiteral("room on each page for rows rewritten in place"), [](Tfm_DM& dm) {
                       if (!dm.dialect().isPostgres()) return;
                       for (const auto& [table, fill] : {std::pair{"tRKDetail", 85}, std::pair{"tRKMaster", 90},
                                                         std::pair{"tStoreBalance", 70}, std::pair{"tStockMonth", 80}})
                           dm.exec(QStringLiteral("ALTER TABLE %1 SET (fillfactor = %2)").arg(QLatin1String(table)).arg(fill));
                   }});
}

}  // namespace lnjxc
