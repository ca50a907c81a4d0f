#pragma once
// Administration of a PostgreSQL server: a catalog is a database holding the `tsql` schema, a login
// is a role that may log in, with rights on the catalogs it is given.
#include "platform/db/Backend.h"

#include <string>
#include <vector>

struct pg_conn;

namespace db::pg {

class PgServer
{
public:
    // Connects to the server's maintenance database as its administrator (a role that creates
    // databases and roles). Throws DbError as a session does.
    explicit PgServer(ConnectionSettings administrator);
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // A new database that only the logins given it may open, with the `tsql` schema installed.
    // Fails, leaving nothing behind, when the catalog exists or the schema does not install.
    void CreateCatalog(const std::string& catalog);
    std::vector<std::string> Catalogs();

    // Adds a login or sets its password (kept by the server as a salted hash, never sent in clear),
    // and lets it read and write the catalogs given, and no other: a catalog it held and is not
    // given any more is taken away (its connection and its rights there). Refuses to take away a
    // catalog the login owns. An administrator may create catalogs and logins; any other login only
    // reads the users, groups and named rights.
    void SetLogin(const std::string& login, const std::string& password, bool administrator,
                  const std::vector<std::string>& catalogs);
    // The upgrade of a catalog, on a connection of its own to it that holds the catalog's upgrade lock
    // until this object goes: a second upgrade of the same catalog waits here for the first.
    void BeginUpgrade(const std::string& catalog);
    // Before the upgrade writes: tables of `made` owned by another login go to the catalog's owner
    // where this administrator may give them (a superuser may), then a table of `changed` this
    // administrator cannot alter refuses the upgrade in Portuguese, naming its owner and who may run it.
    void CheckUpgrade(const std::vector<std::string>& changed, const std::vector<std::string>& made);
    // After it: the tables of `made` go to the catalog's owner as above, and on what this upgrade made
    // or so gave (and only that) each role gets what its own default privileges in the catalog give it, whoever
    // ran it: set-login writes them for every login it gives the catalog, so a role it did not make
    // gets nothing. A login that is no administrator still only reads the rights tables.
    void GrantAfterUpgrade(const std::vector<std::string>& made);
    // The roles that may open the catalog being upgraded and write any of its tables, though set-login
    // gave them no default privileges there (its owner and superusers aside): an administrator gave
    // them that right, or an earlier version's upgrade did.
    std::vector<std::string> WritersWithoutLogin();

    // Removes a login and its rights on every catalog; refuses an unknown login and the
    // administrator's own.
    void DropLogin(const std::string& login);
    std::vector<std::string> Logins();

    // The sessions open on the server, oldest first.
    struct Activity {
        int pid = 0;
        std::string login;
        std::string application;
        std::string machine; // from the system's application name, else the client's address
        std::string catalog;
        std::string state;
        std::string waitsOn;  // the kind of wait, and the sessions that hold a lock it waits for
    };
    std::vector<Activity> Connections();

private:
    using Rows = std::vector<std::vector<std::string>>;
    Rows Query(pg_conn* conn, const std::string& sql, const std::vector<std::string>& params = {});
    void Run(pg_conn* conn, const std::string& sql);
    std::string Identifier(const std::string& name);
    // Takes the catalog away from the login: its rights there, then its connection.
    void TakeCatalog(const std::string& catalog, const std::string& login);
    // A connection to one catalog as the administrator.
    pg_conn* Open(const std::string& catalog);
    // Gives the tables named (lower case) that another login owns to the catalog's owner, where this
    // administrator may.
    void GiveToOwner(const std::vector<std::string>& tables);

    ConnectionSettings admin_;
    pg_conn* conn_ = nullptr;
    pg_conn* upgrade_ = nullptr;
    std::string upgraded_;
    std::string before_; // the relations of `public` before the upgrade, as an oid[] literal
    std::string given_;  // the oids of the tables it gave to the catalog's owner, comma-separated
};

} // namespace db::pg
