// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/ServerSchema.h"

#include "platform/Error.h"
#include "platform/db/PgConnection.h"
#include "platform/db/PgStatement.h"

QString ServerSchemaSql() {
    // Names are quoted so that they keep their capitals, as the program writes them. A table
    // without a key of its own gets a hidden row key, rowid, as SQLite gives every table.
    //
    // Names compare without case the way the local file compares them (ASCII letters only), so
    // that a room is the same room on both; the folding function is immutable and can index.
    //
    // The exclusion constraint is the guarantee: whatever program writes, two periods of one room
    // whose days, first and last included, meet are refused by the server itself.
    return QStringLiteral(
               "CREATE EXTENSION IF NOT EXISTS btree_gist;"
               "CREATE FUNCTION quimbels_nocase(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL "
               "SAFE "
               "AS $$SELECT pg_catalog.translate($1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
               "'abcdefghijklmnopqrstuvwxyz')$$;"
               "CREATE TABLE \"TClient\" (\"NOM\" varchar(50), \"PRENOM\" varchar(50), \"TELEPHONE\" "
               "varchar(30), "
               "\"ADRESSE\" varchar(255), \"CP\" varchar(10), \"VILLE\" varchar(50), \"NOTE\" text, "
               "rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY);"
               "CREATE TABLE \"TRoom\" (\"CHAMBRE\" varchar(50), \"DESIGNATION\" varchar(255), "
               "rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY);"
               "CREATE TABLE \"TPeriod\" (\"IDPERIODE\" integer, \"NOM\" varchar(50), \"CHAMBRE\" "
               "varchar(50), "
               "\"DATEDEBUT\" timestamp(0), \"DATEFIN\" timestamp(0), \"ACCOMPTE\" numeric(19,4), \"TARIF\" "
               "numeric(19,4), "
               "\"NOTE\" varchar(255), rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, "
               "CONSTRAINT \"TPeriodIdPeriode\" UNIQUE (\"IDPERIODE\"), "
               "CONSTRAINT \"TPeriodDatesOrdered\" CHECK (\"DATEDEBUT\" <= \"DATEFIN\"), "
               "CONSTRAINT \"TPeriodNoOverlap\" EXCLUDE USING gist (quimbels_nocase(\"CHAMBRE\") WITH =, "
               "daterange(\"DATEDEBUT\"::date, \"DATEFIN\"::date, '[]') WITH &&) "
               "WHERE (\"DATEDEBUT\" IS NOT NULL AND \"DATEFIN\" IS NOT NULL));"
               "CREATE INDEX \"TPeriodChambreDebut\" ON \"TPeriod\" (quimbels_nocase(\"CHAMBRE\"), "
               "\"DATEDEBUT\");"
               "CREATE INDEX \"TPeriodNom\" ON \"TPeriod\" (quimbels_nocase(\"NOM\"));"
               "CREATE INDEX \"TClientNom\" ON \"TClient\" (quimbels_nocase(\"NOM\"));"
               "CREATE INDEX \"TRoomChambre\" ON \"TRoom\" (quimbels_nocase(\"CHAMBRE\"));"
               // One notice per statement, not per row: a desk re-reads a table, whatever changed in it.
               "CREATE FUNCTION quimbels_notify_change() RETURNS trigger LANGUAGE plpgsql AS "
               "$$BEGIN PERFORM pg_catalog.pg_notify('%1', TG_TABLE_NAME); RETURN NULL; END$$;"
               "CREATE TRIGGER \"TClientChanged\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "
               "\"TClient\" "
               "FOR EACH STATEMENT EXECUTE FUNCTION quimbels_notify_change();"
               "CREATE TRIGGER \"TRoomChanged\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON \"TRoom\" "
               "FOR EACH STATEMENT EXECUTE FUNCTION quimbels_notify_change();"
               "CREATE TRIGGER \"TPeriodChanged\" AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON "
               "\"TPeriod\" "
               "FOR EACH STATEMENT EXECUTE FUNCTION quimbels_notify_change();")
        .arg(ServerChangeChannel);
}

bool ServerDatabaseIsEmpty(TPgConnection& connection) {
    TPgStatement& tables = connection.CachedStatement(
        QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
                       "c.relnamespace WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT IN "
                       "('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'"));
    tables.Step();
    return tables.ColumnInteger(0) == 0;
}

void CreateServerSchema(TPgConnection& connection) {
    connection.Begin();
    try {
        if (!ServerDatabaseIsEmpty(connection))
            throw EDatabaseError(
                QStringLiteral("La base « %1 » du serveur contient déjà des tables : le schéma de "
                               "Quimbels ne s'installe que dans une base vide.")
                    .arg(connection.DatabaseName()));
        connection.Execute(ServerSchemaSql());
        connection.Commit();
    } catch (...) {
        connection.Rollback();
        throw;
    }
}
