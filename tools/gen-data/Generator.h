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
};

struct Summary {
    qint64 documents = 0;
    qint64 lines = 0;
    qint64 refused = 0;       // approvals the stock procedures refused (0 when the model holds)
    double seconds = 0;
};

// Fills the open, empty database of `dm` (schema applied) deterministically
// from the seed. Documents go through the document service and the stock
// procedures, so balances are what the approved documents make them.
Summary generate(Tfm_DM& dm, const Options& options);

// A target as the command line gives it: an SQLite file path, or a PostgreSQL
// connection "host=... port=... user=... password=... dbname=...".
bool parseTarget(const QString& text, ConnectionTarget& target);

}  // namespace lnjxc::gendata
