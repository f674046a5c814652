#pragma once
#include "data/Database.h"

#include <QString>
#include <utility>

namespace lnjxc {

// The result of a service call: whether it went through and the notice the
// caller shows (may be empty). Services never open a window themselves.
struct Outcome {
    bool ok = false;
    QString message;

    static Outcome success(const QString& message = {}) { return {true, message}; }
    static Outcome failure(const QString& message) { return {false, message}; }
};

// An outcome that carries a value when it went through (a read, a list).
template <class T>
struct Result : Outcome {
    T value{};

    static Result success(T v, const QString& message = {}) {
        Result r;
        r.ok = true;
        r.message = message;
        r.value = std::move(v);
        return r;
    }
    static Result failure(const QString& message) {
        Result r;
        r.message = message;
        return r;
    }
};

// The outcome of a write (a save, a delete): after a save, the written header's key.
struct WriteOutcome : Outcome {
    qint64 id = 0;
};

// The notices shared by every service and form. Texts that belong to one form
// stay with it; these are the ones many places show.
enum class Text {
    ReadFailed,      // 对不起,读取数据表失败
    ReadFailedEx,    // 对不起,读取数据表失败!
    WriteFailed,     // 对不起,写数据表失败
    WriteFailedEx,   // 对不起,写数据表失败!
    DeleteFailed,    // 对不起,删除失败
    DeleteFailedEx,  // 对不起,删除失败!
    NoRight,         // 对不起,您无该项操作权限!
    ChangedByOther,  // the row was changed or deleted by another operator meanwhile
    NoData,          // 对不起,当前无数据!
    Done,            // 操作成功!
    ConfigWriteFailed,  // 对不起,写配置文件失败!
    ValueOutOfRange,    // a money or quantity value beyond what the columns hold
    Busy,               // the rows are being written by another operator (a deadlock or busy database, retried in vain)
};

QString text(Text t);

// A failure notice: the text, `breaks` carriage returns and the detail (the
// database's own message). The notice also goes to the log file.
QString failure(Text t, const QString& detail, int breaks = 2);
// The same for a failed statement; the statement goes to the log. A write that
// found its row gone gives the changed-by-another-operator text alone, a
// deadlock or busy database (transient, retried in vain) the busy text alone.
QString failure(Text t, const DbError& e, int breaks = 2);
// A form's own failure text followed by the database's message, likewise.
QString failure(const QString& head, const DbError& e, int breaks = 2);
// Writes a failure that is shown with a text of its own to the log.
void logFailure(const QString& notice, const DbError& e);

// A single-row UPDATE or DELETE that changed no row: the row was changed or
// deleted by another operator since it was read.
class RowChangedError : public DbError {
public:
    explicit RowChangedError(const QString& statement = {});
};

// A value outside what the money and quantity columns hold, whether Decimal's
// arithmetic or the server (numeric field overflow) found it. Its message is
// text(Text::ValueOutOfRange), and a failure notice shows that text alone.
class ValueOutOfRange : public DbError {
public:
    explicit ValueOutOfRange(const QString& statement = {});
};

// Checks the row count of a single-row UPDATE or DELETE; none throws RowChangedError.
int requireOneRow(int affected, const QString& statement = {});

}  // namespace lnjxc
