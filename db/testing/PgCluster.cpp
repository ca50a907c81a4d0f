#include "db/testing/PgCluster.h"

#include "db/testing/WriteCheck.h"
#include "platform/db/ConnectionString.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <stdexcept>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

extern char** environ;

namespace dbschema {

namespace {

bool Executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

bool HasServerPrograms(const std::string& dir)
{
    for (const char* p : {"initdb", "pg_ctl", "postgres", "psql"})
        if (!Executable(dir + "/" + p)) return false;
    return true;
}

// The folder of initdb and pg_ctl: pg_config's answer, else where Debian puts version 15.
std::string FindBinDir()
{
    std::string fromConfig;
    if (FILE* p = ::popen("pg_config --bindir 2>/dev/null", "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, p)) fromConfig = line;
        ::pclose(p);
        while (!fromConfig.empty() && (fromConfig.back() == '\n' || fromConfig.back() == '\r')) fromConfig.pop_back();
    }
    for (const std::string& dir : {fromConfig, std::string("/usr/lib/postgresql/15/bin")})
        if (!dir.empty() && HasServerPrograms(dir)) return dir;
    return {};
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string RandomText(int n)
{
    std::random_device rd;
    const char* alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string s;
    for (int i = 0; i < n; ++i) s += alphabet[rd() % 56];
    return s;
}

// A port of 127.0.0.1 that no one listens on now. Another program may take it before the server
// does: the start is then tried again on another.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket: " + std::string(std::strerror(errno)));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port: " + std::string(std::strerror(errno)));
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

std::string QuoteIdentifier(const std::string& name)
{
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// A database's name part: the server folds an unquoted name to lower case, and psql is given them so.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string Tail(const std::string& text, std::size_t n = 2000)
{
    return text.size() <= n ? text : text.substr(text.size() - n);
}

struct Shared {
    std::mutex mutex;
    bool tried = false;
    std::string failure;
    std::unique_ptr<PgCluster> cluster;
    std::mutex templates;
    std::set<std::string> made;
};

Shared& TheShared()
{
    static Shared s;
    return s;
}

} // namespace

std::string PgCluster::MissingReason()
{
    if (!FindBinDir().empty()) return {};
    return "the PostgreSQL server programs (initdb, pg_ctl, postgres, psql) are not installed: "
           "scripts/deps.sh installs postgresql-15";
}

PgCluster* PgCluster::Instance()
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.tried) {
        s.tried = true;
        const std::string bin = FindBinDir();
        if (bin.empty()) return nullptr;
        std::unique_ptr<PgCluster> c(new PgCluster);
        c->binDir_ = bin;
        const char* sharedFile = std::getenv("LUMENO_TEST_PG_CLUSTER");
        try {
            if (!(sharedFile && *sharedFile && c->Attach(sharedFile))) c->Start();
            s.cluster = std::move(c);
        } catch (const std::exception& e) {
            s.failure = e.what();
        }
    }
    if (!s.failure.empty()) throw std::runtime_error("the test PostgreSQL cluster did not start: " + s.failure);
    return s.cluster.get();
}

int PgCluster::RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                       bool asServerUser, const std::vector<std::string>& env) const
{
    // Everything the child needs is made before the fork: between fork and exec it only calls
    // what is safe there.
    const std::string path = binDir_ + "/" + program;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const bool drop = asServerUser && dropPrivileges_;
    const uid_t uid = serverUid_;
    const gid_t gid = serverGid_;

    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (in < 0 || out < 0) {
        if (in >= 0) ::close(in);
        if (out >= 0) ::close(out);
        throw std::runtime_error("cannot open " + output + ": " + std::strerror(errno));
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::close_range(3, ~0U, 0);
        if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(126);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out);
    if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void PgCluster::StartWatcher(pid_t owner)
{
    // The watcher waits for this process to end (its end of the pipe closing, however the process
    // ends), then stops the server and removes the folder. The destructor only closes the pipe and
    // waits for it.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    // With an owner it waits instead, polling, until no process listed in the folder's `owners`
    // (the ctest runs sharing the cluster) is alive. The list is set aside before the last look,
    // so a run that joins meanwhile either is seen or finds no list and starts a cluster of its own.
    static const char* script =
        "alive() { for p in $(cat \"$1\" 2>/dev/null); do kill -0 \"$p\" 2>/dev/null && return 0; done; return 1; }\n"
        "if [ -n \"$2\" ]; then\n"
        "  while :; do\n"
        "    if ! alive \"$1/owners\"; then\n"
        "      mv \"$1/owners\" \"$1/owners.closed\" 2>/dev/null\n"
        "      alive \"$1/owners.closed\" || break\n"
        "      mv \"$1/owners.closed\" \"$1/owners\"\n"
        "    fi\n"
        "    sleep 1\n"
        "  done\n"
        "else read -r _ <&3; fi\n"
        "pidfile=\"$1/data/postmaster.pid\"\n"
        "if [ -f \"$pidfile\" ]; then\n"
        "  p=$(head -n 1 \"$pidfile\")\n"
        "  kill -QUIT \"$p\" 2>/dev/null\n"
        "  i=0\n"
        "  while kill -0 \"$p\" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
        "  kill -KILL \"$p\" 2>/dev/null\n"
        "fi\n"
        "rm -rf \"$1\"\n";
    const int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setsid(); // out of the test's process group, so that what stops the test leaves it to clean up
        if (devnull >= 0) {
            ::dup2(devnull, 0);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
        }
        if (fds[0] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(fds[0], 3);
        ::close_range(4, ~0U, 0);
        const std::string ownerText = owner > 0 ? std::to_string(owner) : std::string();
        ::execl("/bin/sh", "sh", "-c", script, "sh", folder_.c_str(), ownerText.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (devnull >= 0) ::close(devnull);
    ::close(fds[0]);
    if (pid < 0) {
        ::close(fds[1]);
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    if (owner > 0) {
        // Not this program's child to wait for: the owner's end ends it.
        ::close(fds[1]);
        return;
    }
    watcherPipe_ = fds[1];
    watcher_ = pid;
}

void PgCluster::Start(pid_t owner)
{
    const char* tmp = std::getenv("TMPDIR");
    // A unix socket's path is short (107 bytes): a long TMPDIR is not used.
    std::string base = tmp && *tmp && std::strlen(tmp) < 60 ? tmp : "/tmp";
    std::string templ = base + "/lumeno-pg-XXXXXX";
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    folder_ = templ;
    if (owner > 0) WriteFile(folder_ + "/owners", std::to_string(owner) + "\n");
    StartWatcher(owner);

    if (::geteuid() == 0) {
        // initdb and the server refuse to run as root.
        const passwd* pw = ::getpwnam("nobody");
        if (!pw) throw std::runtime_error("running as root and there is no user 'nobody' to run the server");
        dropPrivileges_ = true;
        serverUid_ = pw->pw_uid;
        serverGid_ = pw->pw_gid;
        if (::chown(folder_.c_str(), serverUid_, serverGid_) != 0)
            throw std::runtime_error("chown " + folder_ + ": " + std::strerror(errno));
    }
    ::chmod(folder_.c_str(), 0700);

    password_ = RandomText(24);
    const std::string pwfile = folder_ + "/pwfile";
    WriteFile(pwfile, password_ + "\n");
    if (dropPrivileges_ && ::chown(pwfile.c_str(), serverUid_, serverGid_) != 0)
        throw std::runtime_error("chown " + pwfile + ": " + std::strerror(errno));
    const std::string data = folder_ + "/data";
    const std::string initLog = folder_ + "/initdb.log";
    const int rc = RunTool("initdb",
                           {"-D", data, "-U", user_, "--pwfile=" + pwfile, "-E", "UTF8", "--locale-provider=icu",
                            "--icu-locale=pt-PT", "--locale=C.UTF-8", "--auth-local=scram-sha-256",
                            "--auth-host=scram-sha-256", "--no-sync", "--no-instructions"},
                           initLog, true);
    ::unlink(pwfile.c_str());
    if (rc != 0) throw std::runtime_error("initdb failed:\n" + Tail(ReadFile(initLog)));

    // A throwaway server: nothing needs to survive a crash, and many run side by side.
    std::ofstream conf(data + "/postgresql.conf", std::ios::app);
    conf << "\nlisten_addresses = '127.0.0.1'\n"
         << "unix_socket_directories = '" << folder_ << "'\n"
         << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n"
         << "shared_buffers = 16MB\nmax_connections = 100\n";
    conf.close();
    if (!conf) throw std::runtime_error("cannot write postgresql.conf");

    const std::string serverLog = folder_ + "/server.log";
    const std::string ctlLog = folder_ + "/pg_ctl.log";
    std::string lastLog;
    for (int attempt = 0; attempt < 8; ++attempt) {
        port_ = FreePort();
        ::unlink(serverLog.c_str());
        if (RunTool("pg_ctl", {"-D", data, "-l", serverLog, "-w", "-t", "60", "-o", "-p " + std::to_string(port_), "start"},
                    ctlLog, true) == 0)
            return;
        lastLog = ReadFile(serverLog);
        if (lastLog.find("already in use") == std::string::npos) break;
    }
    throw std::runtime_error("pg_ctl start failed:\n" + Tail(ReadFile(ctlLog) + lastLog));
}

PgCluster::~PgCluster()
{
    if (admin_) PQfinish(admin_);
    if (watcherPipe_ >= 0) ::close(watcherPipe_);
    if (watcher_ > 0) {
        int status = 0;
        while (::waitpid(watcher_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string PgCluster::DataSource() const { return folder_ + ":" + std::to_string(port_); }

std::string PgCluster::TcpDataSource() const { return "127.0.0.1:" + std::to_string(port_); }

std::string PgCluster::ConnectionString(const std::string& database) const
{
    return db::ConnectionString::Compose({{"Provider", "PostgreSQL"},
                                          {"Data Source", DataSource()},
                                          {"Initial Catalog", database},
                                          {"User ID", user_},
                                          {"Password", password_}});
}

std::string PgCluster::ServeTls()
{
    MakeTlsCertificates();
    SetTls(true);
    return Authority();
}

std::string PgCluster::MakeTlsCertificates()
{
    const std::string dir = folder_ + "/tls";
    std::filesystem::create_directories(dir);
    const auto sh = [&](const std::string& cmd) {
        if (std::system(("cd '" + dir + "' && " + cmd + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("the test certificates were not made: " + cmd);
    };
    sh("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout ca.key -out ca.crt -subj /CN=Autoridade");
    sh("openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1");
    sh("printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key"
       " -CAcreateserial -days 2 -extfile san.ext -out server.crt");
    // The server reads its key only when the key is its own and no one else's.
    struct stat owner {};
    if (::stat(folder_.c_str(), &owner) != 0) throw std::runtime_error("no cluster folder " + folder_);
    for (const std::string& f : {dir, dir + "/server.key", dir + "/server.crt"})
        if (::chown(f.c_str(), owner.st_uid, owner.st_gid) != 0) throw std::runtime_error("cannot give " + f);
    ::chmod((dir + "/server.key").c_str(), 0600);
    return dir;
}

void PgCluster::SetTls(bool on)
{
    const std::string dir = folder_ + "/tls", value = on ? "on" : "off";
    Psql("postgres", "ALTER SYSTEM SET ssl_cert_file = '" + dir + "/server.crt';\nALTER SYSTEM SET ssl_key_file = '" +
                         dir + "/server.key';\nALTER SYSTEM SET ssl = " + value + ";\nSELECT pg_reload_conf();");
    // The server takes its new settings a moment after it is told.
    for (int i = 0; i < 1000 && Psql("postgres", "SHOW ssl") != value; ++i) ::usleep(20000);
    if (Psql("postgres", "SHOW ssl") != value) throw std::runtime_error("the test cluster did not take ssl = " + value);
}

std::string PgCluster::Psql(const std::string& database, const std::string& sql) const
{
    const std::string stem = folder_ + "/psql" + std::to_string(::getpid()) + "_" + std::to_string(++scripts_);
    WriteFile(stem + ".sql", sql);
    const int rc = RunTool("psql",
                           {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", folder_, "-p", std::to_string(port_),
                            "-U", user_, "-d", database, "-f", stem + ".sql"},
                           stem + ".out", false, {"PGPASSWORD=" + password_, "PGCONNECT_TIMEOUT=30"});
    std::string out = ReadFile(stem + ".out");
    ::unlink((stem + ".sql").c_str());
    ::unlink((stem + ".out").c_str());
    if (rc != 0) throw std::runtime_error("psql on " + database + " failed: " + out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void PgCluster::Admin(const std::string& sql)
{
    std::lock_guard<std::mutex> lock(adminMutex_);
    if (admin_ && PQstatus(admin_) != CONNECTION_OK) {
        PQfinish(admin_);
        admin_ = nullptr;
    }
    if (!admin_) {
        const std::string port = std::to_string(port_);
        const char* keys[] = {"host", "port", "user", "password", "dbname", "connect_timeout", nullptr};
        const char* values[] = {folder_.c_str(), port.c_str(), user_.c_str(), password_.c_str(), "postgres", "30", nullptr};
        admin_ = PQconnectdbParams(keys, values, 0);
        if (PQstatus(admin_) != CONNECTION_OK) {
            const std::string why = PQerrorMessage(admin_);
            PQfinish(admin_);
            admin_ = nullptr;
            throw std::runtime_error("cannot connect to the test cluster: " + why);
        }
        PQsetNoticeProcessor(admin_, [](void*, const char*) {}, nullptr);
    }
    PGresult* r = PQexec(admin_, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    const std::string why = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(r);
    PQclear(r);
    if (!why.empty()) throw std::runtime_error(sql + ": " + why);
}

std::string PgCluster::CreateDatabase(const std::string& templateDb)
{
    // Unique also among the programs sharing the cluster: process ids come round again within a run,
    // and a program that was killed left its databases behind, so the name carries a random part,
    // and a name taken all the same is never this program's to drop: another is drawn. A file copy
    // of the template costs a checkpoint, far less than the default copy through the write-ahead log.
    for (int attempt = 1;; ++attempt) {
        const std::string name = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_) + "_" +
                                 Lower(RandomText(8));
        try {
            Admin("CREATE DATABASE " + QuoteIdentifier(name) + " TEMPLATE " + QuoteIdentifier(templateDb) +
                  " STRATEGY = FILE_COPY");
            return name;
        } catch (const std::runtime_error& e) {
            if (attempt == 5 || std::string(e.what()).find("already exists") == std::string::npos) throw;
        }
    }
}

void PgCluster::DropDatabase(const std::string& name)
{
    Admin("DROP DATABASE IF EXISTS " + QuoteIdentifier(name) + " WITH (FORCE)");
}

bool PgCluster::Attach(const std::string& file)
{
    std::ifstream in(file);
    std::string port;
    if (!(std::getline(in, folder_) && std::getline(in, port) && std::getline(in, user_) && std::getline(in, password_)))
        return false;
    // A file left by a run that has ended names a folder its watcher removed.
    if (::access((folder_ + "/data/postmaster.pid").c_str(), F_OK) != 0) return false;
    port_ = std::atoi(port.c_str());
    attached_ = true;
    return true;
}

namespace {

// Whether a process listed in the file (one id a line), other than `except`, is alive.
bool OwnerAlive(const std::string& owners, pid_t except)
{
    std::ifstream in(owners);
    for (long pid; in >> pid;)
        if (pid > 0 && pid != except && ::kill(static_cast<pid_t>(pid), 0) == 0) return true;
    return false;
}

std::string SharedFolder(const std::string& file)
{
    std::ifstream in(file);
    std::string folder;
    std::getline(in, folder);
    return folder.rfind("/lumeno-pg-") == std::string::npos ? std::string() : folder;
}

bool ServerRunning(const std::string& folder)
{
    const pid_t postmaster = std::atoi(ReadFile(folder + "/data/postmaster.pid").c_str());
    return postmaster > 0 && ::kill(postmaster, 0) == 0;
}

// Adds `owner` to the owners of the running cluster `file` names, when a run still owns it.
bool JoinShared(const std::string& file, pid_t owner)
{
    const std::string folder = SharedFolder(file);
    if (folder.empty() || !ServerRunning(folder) || !OwnerAlive(folder + "/owners", 0)) return false;
    const int fd = ::open((folder + "/owners").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    const std::string line = std::to_string(owner) + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    // The watcher sets the list aside before it stops the cluster: joined only if it is still there.
    return written && ::access((folder + "/owners").c_str(), F_OK) == 0 && ServerRunning(folder);
}

} // namespace

void PgCluster::StartShared(const std::string& file, pid_t owner, bool tls)
{
    // Another run in the same build folder shares its cluster instead of stopping it.
    if (JoinShared(file, owner)) return;
    StopShared(file, owner);
    const std::string bin = FindBinDir();
    if (bin.empty()) throw std::runtime_error(MissingReason());
    std::unique_ptr<PgCluster> c(new PgCluster);
    c->binDir_ = bin;
    c->Start(owner);
    if (tls) c->ServeTls();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::string partial = file + ".partial";
    {
        const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) throw std::runtime_error("cannot write " + partial + ": " + std::strerror(errno));
        ::close(fd);
    }
    WriteFile(partial, c->folder_ + "\n" + std::to_string(c->port_) + "\n" + c->user_ + "\n" + c->password_ + "\n");
    if (::rename(partial.c_str(), file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file + ": " + std::strerror(errno));
}

void PgCluster::StopShared(const std::string& file, pid_t caller)
{
    const std::string folder = SharedFolder(file);
    if (!folder.empty() && ServerRunning(folder) && OwnerAlive(folder + "/owners", caller)) return;
    ::unlink(file.c_str());
    if (folder.empty()) return;
    const pid_t postmaster = std::atoi(ReadFile(folder + "/data/postmaster.pid").c_str());
    if (postmaster > 0 && ::kill(postmaster, SIGQUIT) == 0) {
        for (int i = 0; i < 200 && ::kill(postmaster, 0) == 0; ++i) ::usleep(50000);
        ::kill(postmaster, SIGKILL);
    }
    // Its last backends may still be writing their files while they end: the removal is tried again
    // until the folder is gone.
    std::error_code ignored;
    for (int i = 0; i < 200; ++i) {
        std::filesystem::remove_all(folder, ignored);
        if (!std::filesystem::exists(folder, ignored)) break;
        ::usleep(50000);
    }
}

const std::string& PgCluster::Template(const std::string& name, const std::function<void(const std::string&)>& build,
                                      const std::string& from)
{
    Shared& s = TheShared();
    std::lock_guard<std::mutex> lock(s.templates);
    auto known = s.made.find(name);
    if (known != s.made.end()) return *known;
    // Programs sharing the cluster make it one at a time: the first builds, the others find it.
    const std::string lockPath = folder_ + "/" + name + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot open " + lockPath + ": " + std::strerror(errno));
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    try {
        if (Psql("postgres", "SELECT count(*) FROM pg_database WHERE datname = '" + name + "'") == "0") {
            const std::string building = name + "_building_" + std::to_string(::getpid()) + "_" + Lower(RandomText(8));
            Psql("postgres", "CREATE DATABASE " + QuoteIdentifier(building) + " TEMPLATE " + QuoteIdentifier(from));
            try {
                {
                    FixtureWrites fixture;
                    build(building);
                }
            } catch (...) {
                DropDatabase(building);
                throw;
            }
            Psql("postgres", "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = '" +
                                 building + "'");
            Psql("postgres", "ALTER DATABASE " + QuoteIdentifier(building) + " RENAME TO " + QuoteIdentifier(name));
            // Marked as a template, it is no catalog a login's removal visits (a visit would stop its copying).
            Psql("postgres", "ALTER DATABASE " + QuoteIdentifier(name) + " IS_TEMPLATE true");
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    return *s.made.insert(name).first;
}

PgDatabase::PgDatabase(PgCluster& cluster, const std::string& templateDb)
    : cluster_(cluster), name_(cluster.CreateDatabase(templateDb))
{
}

PgDatabase::~PgDatabase()
{
    try {
        cluster_.DropDatabase(name_);
    } catch (...) {
        // The cluster goes with the program anyway.
    }
}

} // namespace dbschema
