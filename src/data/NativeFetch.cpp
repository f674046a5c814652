/*
 * Runs statements through the native SQLite and libpq handles that the Qt SQL driver holds,
 * filling a RowSetBuilder cell by cell instead of reading through QSqlQuery. NativeFetch::rows
 * picks the engine from the Dialect and gives nullopt when no native handle can be had. On
 * PostgreSQL it reads a plain query through a cursor when batches are asked for.
 * NativeSqliteStatement keeps one prepared SQLite statement; each call resets it, binds anew and
 * steps it. Every value passes through dialect.bindValue on the way in, and every engine error is
 * thrown through throwStatementError.
 */
#include "data/NativeFetch.h"

#include "data/Database.h"

#include <QSqlDriver>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace lnjxc {

namespace {

// The driver's handle, when it is of one of the names its type goes by.
template <class Handle>
Handle* nativeHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames) {
    // A missing or invalid connection gives nullptr, which the callers below turn into no native
    // path.
    if (!db.isValid() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid()) return nullptr;
    for (const char* name : typeNames)
        if (qstrcmp(v.typeName(), name) == 0) return *static_cast<Handle* const*>(v.constData());
    return nullptr;
}

// ---------------------------------------------------------------- SQLite

class SqliteStatement {
public:
    // A failed prepare throws from here, so the destructor never runs and nothing is finalized.
    // Passing the byte length spares SQLite from scanning for a terminator.
    SqliteStatement(sqlite3* db, const QString& sql) : db_(db), owned_(true) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st_, nullptr) != SQLITE_OK) fail(sql);
    }
    // A statement kept by its owner: left prepared.
    SqliteStatement(sqlite3* db, sqlite3_stmt* st) : db_(db), st_(st), owned_(false) {}
    ~SqliteStatement() {
        if (owned_) sqlite3_finalize(st_);
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    // Reads the message and extended code from the connection, so it must run before another call
    // on db_ replaces them.
    [[noreturn]] void fail(const QString& sql) const {
        throwStatementError(Engine::SQLite, QString::fromUtf8(sqlite3_errmsg(db_)).trimmed(),
                            QString::number(sqlite3_extended_errcode(db_)), sql);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    bool owned_;
};

void bindSqlite(const SqliteStatement& st, const Dialect& dialect, const QString& sql, const QVariantList& params) {
    sqlite3_stmt* s = st.get();
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = dialect.bindValue(params[i]);
        // SQLite numbers its parameters from 1; bindValue lets the dialect convert a value before
        // its type is looked at.
        const int at = i + 1;
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(s, at);
        } else if (isIntegerType(v.metaType().id()) || v.metaType().id() == QMetaType::Bool) {
            // A bool binds as 1 or 0, like any integer.
            rc = sqlite3_bind_int64(s, at, v.toLongLong());
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float: rc = sqlite3_bind_double(s, at, v.toDouble()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because b and t
                // are destroyed at the end of their case.
                rc = sqlite3_bind_blob64(s, at, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            // Strings, and any other type the dialect leaves, go in as their toString text in
            // UTF-8.
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text64(s, at, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) st.fail(sql);
    }
}

void checkParameterCount(sqlite3_stmt* s, const QVariantList& params, const QString& sql) {
    // Checked before binding: an unbound placeholder would silently stay NULL, and a value past
    // the last placeholder would fail with SQLITE_RANGE only at its bind.
    if (sqlite3_bind_parameter_count(s) != params.size())
        throwStatementError(Engine::SQLite, QStringLiteral("bind parameter count mismatch: %1 placeholders, %2 values")
                                .arg(sqlite3_bind_parameter_count(s))
                                .arg(params.size()),
                            QString(), sql);
}

// Steps through the rows of a bound statement into a row set.
RowSet readSqlite(const SqliteStatement& st, const Dialect& dialect, const QString& sql) {
    sqlite3_stmt* s = st.get();
    const int n = sqlite3_column_count(s);
    QStringList names;
    // Names are read before stepping. A statement with no result columns gives n = 0, and the loop
    // only steps it to the end.
    for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(s, i));
    RowSetBuilder b(names, dialect.decimalEncoding());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // The type comes from each stored value, not from the column's declaration, so one
            // column can give an integer in one row and text in the next.
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: b.addInteger(i, sqlite3_column_int64(s, i)); break;
            case SQLITE_FLOAT: b.addReal(i, sqlite3_column_double(s, i)); break;
            case SQLITE_TEXT:
                // sqlite3_column_text is called before sqlite3_column_bytes, so the count is that
                // of the UTF-8 text just fetched.
                b.addText(i, reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
                break;
            case SQLITE_BLOB: {
                const char* p = static_cast<const char*>(sqlite3_column_blob(s, i));
                b.addBlob(i, p, sqlite3_column_bytes(s, i));
                break;
            }
            default: b.addNull(i); break;
            }
        }
        b.endRow();
    }
    // Any end other than SQLITE_DONE, such as a busy database, throws, and the rows gathered so
    // far are dropped.
    if (rc != SQLITE_DONE) st.fail(sql);
    return b.finish();
}

RowSet fetchSqlite(sqlite3* db, const Dialect& dialect, const QString& sql, const QVariantList& params) {
    // The owned statement is finalized when st leaves scope, also when the count check or a bind
    // throws.
    SqliteStatement st(db, sql);
    checkParameterCount(st.get(), params, sql);
    bindSqlite(st, dialect, sql, params);
    return readSqlite(st, dialect, sql);
}

// ---------------------------------------------------------------- PostgreSQL

// Type oids of the built-in types the program reads (pg_type).
enum : Oid {
    // Any type not listed here, text and varchar among them, reaches the builder as text.
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kNumeric = 1700,
};

bool parseInt(const char* p, int len, qint64* out) {
    // from_chars takes an optional minus but no plus sign or spaces, and it fails on overflow. The
    // whole text must be consumed, so "12a" is refused.
    const auto r = std::from_chars(p, p + len, *out);
    return r.ec == std::errc() && r.ptr == p + len;
}

// NUMERIC text with at most four places (trailing zeros aside) into a Decimal;
// false for anything else (NaN, more places, beyond the range).
bool parseNumeric(const char* p, int len, qint64* raw, int* places) {
    int i = 0;
    bool negative = false;
    // A "+" is accepted; a lone sign fails at the next check.
    if (i < len && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
    if (i >= len) return false;
    qint64 whole = 0;
    int digits = 0;
    for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i) {
        // Fourteen whole digits match the fourteen before the point in the range the
        // ValueOutOfRange notice names.
        if (++digits > 14) return false;  // beyond Decimal's range
        whole = whole * 10 + (p[i] - '0');
    }
    qint64 frac = 0;
    int scale = 0;
    if (i < len && p[i] == '.') {
        for (++i; i < len && p[i] >= '0' && p[i] <= '9'; ++i) {
            // Only the first kScale places are kept, and any later digit must be a zero. With four
            // places, "1.23450" keeps 2345 and ignores the final 0, while "1.23451" fails.
            if (scale < Decimal::kScale) {
                frac = frac * 10 + (p[i] - '0');
                ++scale;
            } else if (p[i] != '0') {
                return false;  // a fifth place that matters
            }
        }
    }
    // Trailing text such as "NaN" or an exponent fails here, as does a lone "."; ".5" and "5."
    // pass because one side has digits.
    if (i != len || (digits == 0 && scale == 0)) return false;
    *places = scale;
    // Pads the fraction to kScale digits. With four places, "-12.5" gives frac 5000, raw -(12·kOne
    // + 5000) and places 1.
    for (int s = scale; s < Decimal::kScale; ++s) frac *= 10;
    const qint64 v = whole * Decimal::kOne + frac;
    *raw = negative ? -v : v;
    return true;
}

bool two(const char* p, int* out) {
    // Reads exactly two digits; the callers have checked the length first.
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return false;
    *out = (p[0] - '0') * 10 + (p[1] - '0');
    return true;
}

// "yyyy-MM-dd" at the start of the text.
bool parseDate(const char* p, int len, int* y, int* mo, int* d) {
    // The separators sit at fixed places after a four-character year, and month and day are not
    // range-checked here. Only the start is read, so the caller decides what may follow.
    if (len < 10 || p[4] != '-' || p[7] != '-') return false;
    qint64 year = 0;
    if (!parseInt(p, 4, &year)) return false;
    *y = int(year);
    return two(p + 5, mo) && two(p + 8, d);
}

// "yyyy-MM-dd HH:mm:ss" with optional fractions of a second (no time zone).
bool parseTimestamp(const char* p, int len, int* parts) {
    if (!parseDate(p, len, &parts[0], &parts[1], &parts[2])) return false;
    if (len < 19 || p[10] != ' ' || p[13] != ':' || p[16] != ':') return false;
    if (!two(p + 11, &parts[3]) || !two(p + 14, &parts[4]) || !two(p + 17, &parts[5])) return false;
    parts[6] = 0;
    int i = 19;
    if (i < len && p[i] == '.') {
        int ms = 0, n = 0;
        // Only the first three fraction digits count; the rest are read and dropped without
        // rounding. ".5" gives 500 ms after padding, and ".123456" gives 123.
        for (++i; i < len && p[i] >= '0' && p[i] <= '9'; ++i)
            if (n < 3) {
                ms = ms * 10 + (p[i] - '0');
                ++n;
            }
        for (; n < 3; ++n) ms *= 10;
        parts[6] = ms;
    }
    // Anything after the seconds or fraction, such as a time zone, fails, and the cell is then
    // kept as text.
    return i == len;
}

void addPgCell(RowSetBuilder& b, int column, Oid type, const char* p, int len) {
    // Values arrive in text format. A typed parse that fails breaks out to addText, so the
    // server's text is kept rather than lost.
    switch (type) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: {
        qint64 v = 0;
        if (parseInt(p, len, &v)) return b.addInteger(column, v);
        break;
    }
    case kFloat4:
    case kFloat8: {
        double v = 0;
        const auto r = std::from_chars(p, p + len, v);
        if (r.ec == std::errc() && r.ptr == p + len) return b.addReal(column, v);
        break;
    }
    case kNumeric: {
        qint64 raw = 0;
        int places = 0;
        if (parseNumeric(p, len, &raw, &places)) return b.addDecimal(column, Decimal::fromRaw(raw), places);
        break;  // kept as its text, as the driver hands NUMERIC over
    }
    // PostgreSQL writes booleans as "t" or "f".
    case kBool: return b.addBool(column, len > 0 && p[0] == 't');
    case kDate: {
        int y, mo, d;
        // len == 10 sends a date followed by anything at all to text.
        if (len == 10 && parseDate(p, len, &y, &mo, &d)) return b.addDate(column, y, mo, d);
        break;
    }
    case kTimestamp: {
        int t[7];
        if (parseTimestamp(p, len, t)) return b.addDateTime(column, t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
        break;
    }
    case kBytea: {
        size_t n = 0;
        // PQunescapeBytea decodes the text form into a buffer that is freed right after addBlob,
        // so the builder must copy the bytes. A failed decode leaves the escaped text.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
        if (bytes) {
            b.addBlob(column, reinterpret_cast<const char*>(bytes), qsizetype(n));
            PQfreemem(bytes);
            return;
        }
        break;
    }
    default: break;
    }
    b.addText(column, p, len);
}

// Clears the result on every return and every throw.
struct PgResult {
    PGresult* r;
    ~PgResult() { PQclear(r); }
};

// The values of a statement as libpq takes them (text, bytes in binary).
struct PgParams {
    // storage is sized before any pointer is taken and never resized, so values can point into its
    // byte arrays for the whole call.
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
    PgParams(const Dialect& dialect, const QVariantList& params) {
        const size_t n = size_t(params.size());
        storage.resize(n);
        values.assign(n, nullptr);
        lengths.assign(n, 0);
        // Format 0 is text, and type 0 lets the server infer the type. Only bytes go binary, typed
        // bytea, so they are sent unescaped.
        formats.assign(n, 0);
        types.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant v = dialect.bindValue(params[qsizetype(i)]);
            // A null value leaves a null pointer, which libpq sends as SQL NULL.
            if (!v.isValid() || v.isNull()) continue;
            QByteArray& s = storage[i];
            switch (v.metaType().id()) {
            case QMetaType::Bool: s = v.toBool() ? "1" : "0"; break;
            case QMetaType::Double:
            // Seventeen significant digits are enough for a double to read back unchanged.
            case QMetaType::Float: s = QByteArray::number(v.toDouble(), 'g', 17); break;
            case QMetaType::QByteArray:
                s = v.toByteArray();
                formats[i] = 1;
                types[i] = kBytea;
                break;
            default: s = v.toString().toUtf8(); break;
            }
            values[i] = s.constData();
            lengths[i] = int(s.size());
        }
    }
    int count() const { return int(values.size()); }
};

[[noreturn]] void failPg(PGconn* conn, const PGresult* r, const QString& sql) {
    // As the driver tells it: the server's message and its SQLSTATE.
    QString message = QString::fromUtf8(PQerrorMessage(conn));
    // A null result, which libpq returns when it could not build one, leaves the code empty.
    const QString code = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
    if (!code.isEmpty()) message += QStringLiteral("(%1)").arg(code);
    throwStatementError(Engine::PostgreSQL, message.trimmed(), code, sql);
}

// The columns of a result, as the builder names them.
std::unique_ptr<RowSetBuilder> builderFor(const PGresult* r, const Dialect& dialect, std::vector<Oid>& oids) {
    QStringList names;
    // Column types are collected once per result so addPgRows needn't call PQftype for each cell.
    // In a batched read the first batch's types serve every batch.
    const int columns = PQnfields(r);
    oids.clear();
    for (int c = 0; c < columns; ++c) {
        names << QString::fromUtf8(PQfname(r, c));
        oids.push_back(PQftype(r, c));
    }
    return std::make_unique<RowSetBuilder>(names, dialect.decimalEncoding());
}

void addPgRows(RowSetBuilder& b, const PGresult* r, const std::vector<Oid>& oids) {
    const int columns = PQnfields(r);
    const int rows = PQntuples(r);
    for (int i = 0; i < rows; ++i) {
        for (int c = 0; c < columns; ++c) {
            // Checked first because PQgetvalue gives an empty string for NULL, which would
            // otherwise become an empty text.
            if (PQgetisnull(r, i, c)) {
                b.addNull(c);
                continue;
            }
            addPgCell(b, c, oids[size_t(c)], PQgetvalue(r, i, c), PQgetlength(r, i, c));
        }
        b.endRow();
    }
}

RowSet fetchPostgres(PGconn* conn, const Dialect& dialect, const QString& sql, const QVariantList& params) {
    // Each '?' placeholder becomes $1, $2 and so on, as libpq expects.
    const QByteArray text = NativeFetch::numberedPlaceholders(sql).toUtf8();
    const PgParams p(dialect, params);
    // The final 0 asks for text results, which addPgCell parses.
    const PgResult res{PQexecParams(conn, text.constData(), p.count(), p.types.data(), p.values.data(), p.lengths.data(),
                                    p.formats.data(), 0)};
    const ExecStatusType status = PQresultStatus(res.r);
    // A statement that returns no rows, such as an UPDATE, gives an empty row set with no columns.
    if (status == PGRES_COMMAND_OK) return RowSetBuilder(QStringList()).finish();
    if (status != PGRES_TUPLES_OK) failPg(conn, res.r, sql);
    std::vector<Oid> oids;
    const std::unique_ptr<RowSetBuilder> b = builderFor(res.r, dialect, oids);
    addPgRows(*b, res.r, oids);
    return b->finish();
}

// Rows fetched per round trip of a batched read: the driver holds no more
// than these at a time.
constexpr int kBatchRows = 2000;

// A query read through a cursor, a batch at a time, so that the driver never
// holds the whole result beside the rows being built. Outside a transaction
// the cursor gets one of its own (the same snapshot a single statement sees).
RowSet fetchPostgresBatched(PGconn* conn, const Dialect& dialect, const QString& sql, const QVariantList& params) {
    static int serial = 0;
    // The counter makes each cursor name distinct on the connection (lnjxc_batch_1, lnjxc_batch_2
    // and so on), so two batched reads in one transaction don't collide.
    const QByteArray cursor = "lnjxc_batch_" + QByteArray::number(++serial);
    // A cursor declared without WITH HOLD lives only inside a transaction, so an idle connection
    // gets a transaction of its own.
    const bool own = PQtransactionStatus(conn) == PQTRANS_IDLE;
    auto command = [&](const QByteArray& c) {
        const PgResult r{PQexec(conn, c.constData())};
        if (PQresultStatus(r.r) != PGRES_COMMAND_OK) failPg(conn, r.r, QString::fromUtf8(c));
    };
    if (own) command("BEGIN");
    try {
        const QByteArray text = "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + NativeFetch::numberedPlaceholders(sql).toUtf8();
        const PgParams p(dialect, params);
        {
            const PgResult r{PQexecParams(conn, text.constData(), p.count(), p.types.data(), p.values.data(), p.lengths.data(),
                                          p.formats.data(), 0)};
            // The DECLARE result is cleared when its block ends, before the first FETCH.
            if (PQresultStatus(r.r) != PGRES_COMMAND_OK) failPg(conn, r.r, sql);
        }
        const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(kBatchRows) + " FROM " + cursor;
        std::unique_ptr<RowSetBuilder> b;
        std::vector<Oid> oids;
        for (;;) {
            const PgResult r{PQexec(conn, fetch.constData())};
            if (PQresultStatus(r.r) != PGRES_TUPLES_OK) failPg(conn, r.r, sql);
            // The builder comes from the first batch, which carries the column names and types
            // even when it has no rows.
            if (!b) b = builderFor(r.r, dialect, oids);
            addPgRows(*b, r.r, oids);
            // A short batch is the last one: 4000 rows take fetches of 2000, 2000 and then an
            // empty one.
            if (PQntuples(r.r) < kBatchRows) break;
        }
        // COMMIT ends the cursor with its transaction; inside the caller's transaction, CLOSE
        // frees the cursor and leaves the transaction open.
        command(own ? QByteArray("COMMIT") : QByteArray("CLOSE " + cursor));
        return b->finish();
    } catch (...) {
        // The cursor goes with the transaction that failed; one that is still
        // usable (a failure of ours, not the server's) lets it go.
        const QByteArray undo = own ? QByteArray("ROLLBACK") : QByteArray("CLOSE " + cursor);
        // The undo's own result is cleared unchecked, so the first error is the one rethrown.
        PQclear(PQexec(conn, undo.constData()));
        throw;
    }
}

// A statement a cursor can read: a plain query.
bool isPlainQuery(const QString& sql) {
    const QStringView s = QStringView(sql).trimmed();
    // Only text starting with SELECT and then whitespace counts: "SELECT\n id" does, while "WITH
    // …" or "SELECT(" does not. The size test keeps at(6) in range.
    return s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && s.size() > 6 && s.at(6).isSpace();
}

}  // namespace

// Rewrites each '?' outside single or double quotes as $n, in order: "a = ? AND b = '?'" gives "a
// = $1 AND b = '?'".
QString NativeFetch::numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote) quote = QChar();  // a doubled quote closes and reopens
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<NativeSqliteStatement> NativeSqliteStatement::prepare(const QSqlDatabase& db, const Dialect& dialect,
                                                                     const QString& sql) {
    // Gives nullptr, not an error, when the connection is not SQLite or its handle cannot be had.
    if (!dialect.isSQLite()) return nullptr;
    sqlite3* h = nativeHandle<sqlite3>(db, {"sqlite3*"});
    if (!h) return nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused. On failure, a
    // borrowing SqliteStatement with no statement serves only to throw the connection's error.
    if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        SqliteStatement(h, nullptr).fail(sql);
    return std::unique_ptr<NativeSqliteStatement>(new NativeSqliteStatement(h, st, dialect, sql));
}

NativeSqliteStatement::NativeSqliteStatement(sqlite3* db, sqlite3_stmt* st, const Dialect& dialect, const QString& sql)
    : db_(db), st_(st), dialect_(dialect), sql_(sql) {}

// The statement belongs to connection db_ and must be finalized before that connection closes.
NativeSqliteStatement::~NativeSqliteStatement() { sqlite3_finalize(st_); }

void NativeSqliteStatement::start(const QVariantList& params) {
    // The reset and the cleared bindings keep a previous run's position and values from carrying
    // over; every parameter is then bound anew.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    checkParameterCount(st_, params, sql_);
    // A borrowing wrapper lets bindSqlite throw with the connection's error without finalizing
    // st_.
    bindSqlite(SqliteStatement(db_, st_), dialect_, sql_, params);
}

int NativeSqliteStatement::exec(const QVariantList& params) {
    start(params);
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const SqliteStatement s(db_, st_);
        sqlite3_reset(st_);  // the statement's locks go; its error stays on the connection
        s.fail(sql_);
    }
    // Read after SQLITE_DONE: the count of rows changed by the last INSERT, UPDATE or DELETE on
    // the connection. For a statement that writes nothing, it is an earlier statement's count.
    const int changed = sqlite3_changes(db_);
    sqlite3_reset(st_);
    return changed;
}

RowSet NativeSqliteStatement::rows(const QVariantList& params) {
    start(params);
    const SqliteStatement s(db_, st_);
    // The statement is reset on both paths so it lets go of its locks and can run again.
    try {
        RowSet out = readSqlite(s, dialect_, sql_);
        sqlite3_reset(st_);
        return out;
    } catch (...) {
        sqlite3_reset(st_);
        throw;
    }
}

QVariant NativeSqliteStatement::scalar(const QVariantList& params) {
    start(params);
    QVariant v;
    const int rc = sqlite3_step(st_);
    // Only the first column of the first row counts; a NULL or no row gives an invalid QVariant.
    if (rc == SQLITE_ROW && sqlite3_column_count(st_) > 0) {
        switch (sqlite3_column_type(st_, 0)) {
        case SQLITE_INTEGER: v = QVariant(qlonglong(sqlite3_column_int64(st_, 0))); break;
        case SQLITE_FLOAT: v = QVariant(sqlite3_column_double(st_, 0)); break;
        case SQLITE_TEXT:
            v = QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, 0)), sqlite3_column_bytes(st_, 0)));
            break;
        case SQLITE_BLOB:
            v = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, 0)), sqlite3_column_bytes(st_, 0)));
            break;
        default: break;
        }
    }
    // The rest of the rows: a statement that writes (RETURNING) finishes its work.
    int last = rc;
    while (last == SQLITE_ROW) last = sqlite3_step(st_);
    // An error on the first step or a later one: the statement is reset, then the connection's
    // error is thrown.
    if (last != SQLITE_DONE) {
        const SqliteStatement s(db_, st_);
        sqlite3_reset(st_);
        s.fail(sql_);
    }
    sqlite3_reset(st_);
    return v;
}

std::optional<RowSet> NativeFetch::rows(const QSqlDatabase& db, const Dialect& dialect, const QString& sql,
                                        const QVariantList& params, Fetch fetch) {
    // On SQLite every read is whole, whatever fetch asks for; nullopt when no native handle is
    // found.
    if (dialect.isSQLite()) {
        if (sqlite3* h = nativeHandle<sqlite3>(db, {"sqlite3*"})) return fetchSqlite(h, dialect, sql, params);
        return std::nullopt;
    }
    if (PGconn* h = nativeHandle<PGconn>(db, {"PGconn*", "pg_conn*"})) {
        // Batched reads apply only to plain queries; other statements run in one PQexecParams
        // call.
        if (fetch == Fetch::Batched && isPlainQuery(sql)) return fetchPostgresBatched(h, dialect, sql, params);
        return fetchPostgres(h, dialect, sql, params);
    }
    return std::nullopt;
}

}  // namespace lnjxc
