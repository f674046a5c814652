#pragma once
// A database that refuses one row: a trigger fails every insert into a table
// whose column holds a given value, so a batch can be made to fail midway.
#include "data/Database.h"

namespace lnjxc::test {

inline void refuseInserts(Tfm_DM& dm, const QString& table, const QString& column, const QString& value) {
    if (dm.engine() == Engine::SQLite) {
        dm.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN NEW.%2 = '%3' "
                               "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                    .arg(table, column, value));
        return;
    }
    dm.exec(QStringLiteral("CREATE FUNCTION refuse_%1() RETURNS trigger AS $$ BEGIN IF NEW.%2 = '%3' THEN "
                           "RAISE EXCEPTION 'refused by the test'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(table, column, value));
    dm.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION refuse_%1()").arg(table));
}

}  // namespace lnjxc::test
