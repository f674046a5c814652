// lnjxc-gen-data: fills a new database with a large, realistic business for
// benchmarks and manual tests.
#include "Generator.h"

#include "shell/Connection.h"
#include "data/Database.h"
#include "data/Process.h"
#include "data/Schema.h"
#include "shell/ProgramSchema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace lnjxc;

namespace {

// Makes sure an empty database exists at the target before anything opens it, and returns false
// with a message in *error otherwise. Without replace, an existing file or database is refused and
// left as it is.
bool prepareTarget(const ConnectionTarget& t, bool replace, QString* error) {
    if (t.engine == Engine::SQLite) {
        if (QFileInfo::exists(t.sqliteFile)) {
            if (!replace) {
                *error = QStringLiteral("%1 exists (use --replace to overwrite it)").arg(t.sqliteFile);
                return false;
            }
            // Removes the SQLite file together with its -wal and -shm companions, so no log or
            // shared-memory file of the old database stays beside the new one. A failed remove is
            // not checked here.
            for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(t.sqliteFile + suffix);
        }
        return ConnectionService::createEmbedded(t.sqliteFile, error);
    }
    // PostgreSQL cannot create a database from a connection to that database, and cannot drop the
    // database a session is connected to. So a copy of the target pointed at the server's postgres
    // database does this work.
    ConnectionTarget m = t;
    m.database = QStringLiteral("postgres");
    // This is a separate, named connection, apart from Tfm_DM::instance() used for the load. It
    // closes when the function returns.
    Tfm_DM maintenance(QStringLiteral("gen_data_maintenance"));
    if (!maintenance.open(m, error)) return false;
    if (ConnectionService::serverDatabaseExists(maintenance, t.database)) {
        if (!replace) {
            *error = QStringLiteral("database %1 exists (use --replace to drop it)").arg(t.database);
            return false;
        }
        // Doubling every double quote keeps the name a single quoted identifier: a"b is written as
        // "a""b".
        QString quoted = t.database;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        try {
            // WITH (FORCE) ends other sessions still connected to the database, which would
            // otherwise make the drop fail. A DbError here becomes the false return with the
            // provider's message.
            maintenance.exec(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(quoted));
        } catch (const DbError& e) {
            *error = e.providerMessage();
            return false;
        }
    }
    return ConnectionService::createServerDatabase(maintenance, t.database, error);
}

}  // namespace

// Exit codes are 2 for a bad command line or target text, and 1 when the database cannot be
// created or opened or a statement fails. They are 3 when generation finished but an approval or
// finance document was refused, and 0 otherwise.
int main(int argc, char** argv) {
    pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lnjxc-gen-data"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Creates a database and fills it with a generated business: stores, a goods class tree with goods, partners,\n"
        "departments and employees (with pinyin initials), and two years of approved documents of every trade and\n"
        "stock kind (and the requisition kinds), each approved through the stock procedures so that the current\n"
        "stock is what the documents make it. The same seed and options (--end included) give the same data.\n\n"
        "TARGET is an SQLite file path, or a PostgreSQL connection such as\n"
        "  \"host=127.0.0.1 port=5432 user=lnjxc password=secret dbname=lnjxc_big\"\n"
        "(the database is created through the server's postgres database).\n\n"
        "Example: lnjxc-gen-data --lines 20000 --seed 7 /tmp/small.db"));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("target"), QStringLiteral("SQLite file or PostgreSQL connection"));
    const QCommandLineOption lines({QStringLiteral("l"), QStringLiteral("lines")}, QStringLiteral("Document lines in all (default 2000000)."), QStringLiteral("N"), QStringLiteral("2000000"));
    const QCommandLineOption seed({QStringLiteral("s"), QStringLiteral("seed")}, QStringLiteral("Seed of the generator (default 1)."), QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption goods(QStringLiteral("goods"), QStringLiteral("Goods (default 50000)."), QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption partners(QStringLiteral("partners"), QStringLiteral("Trading partners (default 5000)."), QStringLiteral("N"), QStringLiteral("5000"));
    const QCommandLineOption employees(QStringLiteral("employees"), QStringLiteral("Employees (default 200)."), QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption stores(QStringLiteral("stores"), QStringLiteral("Stores added to the one every database has (default 5)."), QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("Days of history (default 730)."), QStringLiteral("N"), QStringLiteral("730"));
    const QCommandLineOption end(QStringLiteral("end"), QStringLiteral("Last day of the history, yyyy-MM-dd (default yesterday)."), QStringLiteral("date"));
    const QCommandLineOption batch(QStringLiteral("batch"), QStringLiteral("Documents per transaction (default 200)."), QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("Overwrite an existing file or drop an existing database."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, QStringLiteral("No progress line."));
    const QCommandLineOption edgeText(QStringLiteral("edge-text"),
                                      QStringLiteral("Also codes and names in mixed letter case, full-width and accented letters, and documents at 00:00:00 and 23:59:59."));
    const QCommandLineOption tickets(QStringLiteral("tickets"),
                                     QStringLiteral("Also a service history: N job tickets with staff, fees, commissions and follow-ups (default 0)."),
                                     QStringLiteral("N"), QStringLiteral("0"));
    p.addOptions({lines, seed, goods, partners, employees, stores, days, end, batch, replace, quiet, edgeText, tickets});
    p.process(app);
    // showHelp prints the help and ends the process with code 2 when there is not exactly one
    // target.
    if (p.positionalArguments().size() != 1) p.showHelp(2);

    // Parses an option as a 64-bit integer and exits with code 2 when it is not a number or is
    // below min. o.names().last() is the long name, so {"l","lines"} is reported as --lines.
    auto number = [&](const QCommandLineOption& o, qint64 min) {
        bool ok = false;
        const qint64 v = p.value(o).toLongLong(&ok);
        if (!ok || v < min) {
            std::fprintf(stderr, "invalid --%s: %s\n", qPrintable(o.names().last()), qPrintable(p.value(o)));
            std::exit(2);
        }
        return v;
    };
    gendata::Options o;
    o.lines = number(lines, 1);
    // A seed of 0 is accepted, and the value is never negative when it reaches the unsigned cast.
    o.seed = quint64(number(seed, 0));
    o.goods = int(number(goods, 1));
    o.partners = int(number(partners, 1));
    o.employees = int(number(employees, 1));
    o.stores = int(number(stores, 1));
    o.days = int(number(days, 1));
    o.batchDocuments = int(number(batch, 1));
    o.quiet = p.isSet(quiet);
    o.edgeText = p.isSet(edgeText);
    // The minimum is 0 because zero tickets means no service history at all.
    o.tickets = int(number(tickets, 0));
    // prepareTarget always creates a fresh database before generation, so the bulk mode that
    // Options reserves for a database the generator owns applies on every run.
    o.bulk = true;  // the database was created here
    // Without --end, o.end stays a null QDate, which generate treats as yesterday. Text that is
    // not a real yyyy-MM-dd date, such as 2023-02-30, gives an invalid QDate and exit code 2.
    if (p.isSet(end)) {
        o.end = QDate::fromString(p.value(end), QStringLiteral("yyyy-MM-dd"));
        if (!o.end.isValid()) {
            std::fprintf(stderr, "invalid --end: %s\n", qPrintable(p.value(end)));
            return 2;
        }
    }

    ConnectionTarget target;
    // The target is parsed before any file or server database is touched.
    if (!gendata::parseTarget(p.positionalArguments().first(), target)) {
        std::fprintf(stderr, "cannot read the target: %s\n", qPrintable(p.positionalArguments().first()));
        return 2;
    }
    QString error;
    if (!prepareTarget(target, p.isSet(replace), &error)) {
        std::fprintf(stderr, "cannot create the database: %s\n", qPrintable(error));
        return 1;
    }
    Tfm_DM& dm = Tfm_DM::instance();
    if (!dm.open(target, &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        return 1;
    }
    try {
        // The schema is applied first because generate expects an open database with the schema in
        // place.
        ProgramSchema::migrate(dm);
        const gendata::Summary s = gendata::generate(dm, o);
        // Refreshes the planner statistics once after the load, so later queries are planned for
        // the tables' real sizes.
        dm.exec(QStringLiteral("ANALYZE"));
        // The rate is printed as 0 when the run took no measurable time, which avoids a division
        // by zero.
        std::printf("%lld documents, %lld lines in %.1f s (%.0f lines/s); %lld approvals refused; "
                    "%lld receipts and payments, %lld other income and expense, %lld refused; %lld tickets, %lld recordings\n",
                    (long long)s.documents, (long long)s.lines, s.seconds, s.seconds > 0 ? double(s.lines) / s.seconds : 0.0,
                    (long long)s.refused, (long long)s.settlements, (long long)s.otherMoney, (long long)s.moneyRefused,
                    (long long)s.tickets, (long long)s.recordings);
        dm.close();
        // The data stay written even on exit 3. For example, s.refused = 2 with s.moneyRefused = 0
        // still returns 3.
        return s.refused == 0 && s.moneyRefused == 0 ? 0 : 3;
    } catch (const DbError& e) {
        // Reports both the provider's message and the statement that failed. The database is
        // closed on this path too before returning 1.
        std::fprintf(stderr, "\nfailed: %s\n%s\n", qPrintable(e.providerMessage()), qPrintable(e.statement()));
        dm.close();
        return 1;
    }
}
