#pragma once
#include <QDate>
#include <QString>
#include <cstdint>

namespace lnjxc {
class Tfm_DM;
struct ConnectionTarget;
}

namespace lnjxc::gendata {

struct Options {
    qint64 lines = 2000000;   // document lines in all
    quint64 seed = 1;
    int stores = 5;           // besides the store every new database has
    int goods = 50000;
    int partners = 5000;
    int employees = 200;
    int days = 730;           // days of history
    QDate end;                // the last day (yesterday when not set)
    int batchDocuments = 200; // documents per transaction
    // The generator owns the database (it created it): the document tables'
    // secondary indexes are dropped for the load and built after it, SQLite
    // keeps a large page cache and checkpoints its log every few batches, and
    // commits do not wait for the disk. A crash leaves a database to throw away.
    bool bulk = false;
    bool quiet = false;
    // Text as shops type it beside the plain codes: every sixth goods item and
    // partner with a code or name in mixed letter case, full-width letters
    // ("ＰＲＯ-12") or accented ones ("Äbc Handel"), and every tenth document
    // at 00:00:00 or 23:59:59.
    bool edgeText = false;
    // Service job tickets over the same days (0: none): customers, appliances,
    // dispatch and completion, fees with the staff's commission shares,
    // follow-up ratings and items, and a recording now and then. They are
    // numbered as the ticket form numbers them, so the requisition, consumption
    // and return documents of the same day name them by JJDH.
    int tickets = 0;
};

struct Summary {
    qint64 documents = 0;
    qint64 lines = 0;
    qint64 refused = 0;       // approvals the stock procedures refused (0 when the model holds)
    qint64 settlements = 0;   // receipts and payments (settling, advances, refunds)
    qint64 otherMoney = 0;    // other income and expense documents
    qint64 moneyRefused = 0;  // finance documents the services refused (0 when the model holds)
    qint64 tickets = 0;       // service job tickets
    qint64 recordings = 0;    // call recordings
    double seconds = 0;
};

// Fills the open, empty database of `dm` (schema applied) deterministically
// from the seed. Documents go through the document service and the stock
// procedures, so balances are what the approved documents make them; then
// receipts and payments settle part of the trade documents (with advances and
// refunds) and other income and expense follow, through the finance services.
Summary generate(Tfm_DM& dm, const Options& options);

// A target as the command line gives it: an SQLite file path, or a PostgreSQL
// connection "host=... port=... user=... password=... dbname=...".
bool parseTarget(const QString& text, ConnectionTarget& target);

}  // namespace lnjxc::gendata
