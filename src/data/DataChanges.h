#pragma once
#include <QObject>
#include <QStringList>

namespace lnjxc {

// Committed changes, announced to the whole program: every connection's data
// module reports here which tables a transaction wrote, after its outermost
// commit (a statement outside a transaction: after the statement), never after
// a rollback. A list open on one connection thereby hears what another
// connection to the same database committed.
class DataChanges : public QObject {
    Q_OBJECT
public:
    static DataChanges& hub();

    // Tables in lower case; `database` names the database (Tfm_DM::databaseKey()).
    void announce(const QString& database, const QStringList& tables);

signals:
    void committed(const QString& database, const QStringList& tables);

private:
    DataChanges() = default;
};

// The table an INSERT, UPDATE or DELETE writes, in lower case; empty for any
// other statement.
QString writtenTable(const QString& sql);

}  // namespace lnjxc
