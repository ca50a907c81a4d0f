#pragma once
// A throwaway PostgreSQL server for the tests of one program: a cluster made by initdb (UTF-8, ICU)
// in a new temporary folder on the first call, listening on its own unix socket in that folder and
// on a free port of 127.0.0.1, run by an unprivileged user when the tests run as root, stopped and
// removed when the program ends (also when it is killed: a watcher process cleans up after it).
// Each test takes a fresh database copied from a template.
//
// A run of many test programs shares one cluster instead: `pg_test_cluster start FILE` (a ctest
// fixture) starts it, kept until the program that ran the tool ends, and writes where it is to
// FILE; a program finds FILE through $LUMENO_TEST_PG_CLUSTER and attaches to it.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

struct pg_conn;

namespace dbschema {

class PgCluster
{
public:
    // The program's cluster, started on the first call. nullptr when the server programs are not
    // installed (MissingReason says what is missing); throws std::runtime_error, with the server's
    // own words, when they are there but the cluster does not start.
    static PgCluster* Instance();
    static std::string MissingReason();

    // Starts a cluster that outlives this program: it is stopped and removed when the process
    // `owner` ends (or by StopShared). Writes its folder, port, superuser and password to `file`.
    // When `file` names a running cluster that a live process owns (another run in the same build
    // folder), `owner` joins its owners instead: it stops when the last of them ends. With `tls` a
    // new cluster also serves TLS (see ServeTls).
    static void StartShared(const std::string& file, pid_t owner, bool tls = false);
    // Where the run's cluster that serves TLS is described, beside the file of the shared one.
    static std::string TlsFile(const std::string& file) { return file + "-tls"; }
    // Stops the cluster `file` names, removes it and the file; nothing when there is none, or when
    // an owner other than `caller` is still alive.
    static void StopShared(const std::string& file, pid_t caller);
    // Whether this program's cluster is a shared one it attached to.
    bool Attached() const { return attached_; }

    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // The folder of the cluster and of its socket.
    const std::string& Folder() const { return folder_; }
    int Port() const { return port_; }
    // The superuser and its password (made for this cluster).
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    // "folder:port" (the unix socket) and "127.0.0.1:port" (TCP).
    std::string DataSource() const;
    std::string TcpDataSource() const;
    // A connection string of the provider "PostgreSQL" on a database of this cluster, as the superuser.
    std::string ConnectionString(const std::string& database) const;

    // Runs SQL in a database as the superuser (psql, stopping at the first error) and returns what
    // it printed: unaligned rows, fields separated by '|', without the final line break. Throws
    // std::runtime_error with psql's message.
    std::string Psql(const std::string& database, const std::string& sql) const;

    // Runs a statement in the database "postgres" as the superuser, on one connection this program
    // keeps; throws std::runtime_error with the server's message.
    void Admin(const std::string& sql);

    // Makes the server serve TLS (besides clear connections) with a certificate for 127.0.0.1 signed
    // by an authority made for it in the cluster's folder; returns the authority's certificate, which
    // PGSSLROOTCERT names for the clients that verify it. Only for a cluster of the program's own or
    // the run's TLS one: the shared one's tests expect it to serve no TLS. Throws std::runtime_error
    // when it cannot.
    std::string ServeTls();
    // The authority's certificate of a cluster that serves TLS.
    std::string Authority() const { return folder_ + "/tls/ca.crt"; }
    // The steps of ServeTls: the certificates (ca.crt, server.crt and their keys) made in the folder
    // it returns, and TLS turned on or off, waiting until the server has taken it.
    std::string MakeTlsCertificates();
    void SetTls(bool on);

    // A new database with a name unique in the cluster, copied from templateDb (no one may be
    // connected to it meanwhile).
    std::string CreateDatabase(const std::string& templateDb = "template1");
    // Drops it, ending its connections.
    void DropDatabase(const std::string& name);

    // The template database `name`, copied from `from` and made by `build` (given the new
    // database's name) the first time
    // any program using this cluster asks for it; later calls, from any program, find it made.
    // A build that throws leaves no template behind.
    const std::string& Template(const std::string& name, const std::function<void(const std::string&)>& build,
                                const std::string& from = "template1");

private:
    PgCluster() = default;
    void Start(pid_t owner = 0);
    void StartWatcher(pid_t owner = 0);
    bool Attach(const std::string& file);
    // Runs one of the server's programs with its output in the file `output`; its exit status.
    int RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                bool asServerUser, const std::vector<std::string>& env = {}) const;

    std::string binDir_;
    std::string folder_;
    std::string user_ = "lumeno";
    std::string password_;
    int port_ = 0;
    bool dropPrivileges_ = false;
    uid_t serverUid_ = 0;
    gid_t serverGid_ = 0;
    int watcherPipe_ = -1;
    pid_t watcher_ = -1;
    bool attached_ = false;
    std::atomic<int> databases_{0};
    std::mutex adminMutex_;
    pg_conn* admin_ = nullptr;
    mutable std::atomic<int> scripts_{0};
};

// A fresh database for one test, copied from a template and dropped when the object goes.
class PgDatabase
{
public:
    explicit PgDatabase(PgCluster& cluster, const std::string& templateDb = "template1");
    ~PgDatabase();
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    const std::string& Name() const { return name_; }
    std::string ConnectionString() const { return cluster_.ConnectionString(name_); }
    std::string Psql(const std::string& sql) const { return cluster_.Psql(name_, sql); }

private:
    PgCluster& cluster_;
    std::string name_;
};

} // namespace dbschema
