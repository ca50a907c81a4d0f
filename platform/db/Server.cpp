#include "platform/db/Server.h"

#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/sqlite/Functions.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace db {

namespace {
constexpr const char* kMasterFile = "master.db";

std::string Lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[noreturn]] void Fail(const std::string& message) { throw DbError(errProviderFailure, message); }

// The disk holding the server's folder is full.
struct NoSpace : DbError {
    NoSpace() : DbError(errProviderFailure, "Não há espaço em disco para o catálogo principal do servidor.") {}
};

void FailOn(sqlite3* db, int rc, const std::string& text)
{
    if (sqlite::DiskFull(db, rc)) throw NoSpace();
    Fail(text + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// A small RAII handle on a master catalog; immutable: read as it lies on disk (see ImmutableUri).
struct Master {
    sqlite3* db = nullptr;
    Master(const std::string& folder, bool create, long timeoutSeconds, bool immutable = false)
    {
        const std::string path = folder + "/" + kMasterFile;
        const int flags = immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                          : create  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                    : SQLITE_OPEN_READWRITE;
        sqlite::ConfigureEngine();
        const int rc = sqlite3_open_v2(immutable ? sqlite::ImmutableUri(path).c_str() : path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) {
            try {
                FailOn(db, rc, "O catálogo principal do servidor não abre: ");
            } catch (...) {
                sqlite3_close(db);
                db = nullptr;
                throw;
            }
        }
        sqlite3_busy_timeout(db, int(timeoutSeconds * 1000));
    }
    ~Master() { sqlite3_close(db); }
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    void Exec(const char* sql)
    {
        char* err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : "";
            sqlite3_free(err);
            if (sqlite::DiskFull(db, rc)) throw NoSpace();
            Fail("O catálogo principal do servidor recusou a operação: " + msg);
        }
    }
};

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql)
    {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw DbError(errTimeoutExpired, "Timeout expired");
        if (rc != SQLITE_OK) FailOn(db, rc, "O catálogo principal do servidor recusou a operação: ");
    }
    ~Statement() { sqlite3_finalize(st); }
    void Bind(int i, const std::string& s) { sqlite3_bind_text(st, i, s.data(), int(s.size()), SQLITE_TRANSIENT); }
};

void InitSodium()
{
    static const int ok = sodium_init();
    if (ok < 0) Fail("A biblioteca criptográfica não arrancou.");
}

// Verifications that succeeded in this process, kept as keyed digests so that no password stays
// in memory; the stored hash is part of the digest, so a new password is verified again.
struct VerifiedCache {
    std::mutex mutex;
    std::set<std::array<unsigned char, 32>> keys;
    std::array<unsigned char, crypto_generichash_KEYBYTES> secret{};
    VerifiedCache() { randombytes_buf(secret.data(), secret.size()); }

    std::array<unsigned char, 32> Digest(const std::string& folder, const std::string& login,
                                         const std::string& password, const std::string& hash)
    {
        std::array<unsigned char, 32> out{};
        crypto_generichash_state st;
        crypto_generichash_init(&st, secret.data(), secret.size(), out.size());
        for (const std::string* part : {&folder, &login, &password, &hash}) {
            const std::uint64_t n = part->size();
            crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(&n), sizeof n);
            crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(part->data()), part->size());
        }
        crypto_generichash_final(&st, out.data(), out.size());
        return out;
    }
};

VerifiedCache& Verified()
{
    static VerifiedCache cache;
    return cache;
}

void RequireServer(const std::string& folder, const std::string& dataSource)
{
    std::error_code ec;
    if (!fs::is_regular_file(folder + "/" + kMasterFile, ec))
        Fail("O servidor de dados '" + dataSource + "' não existe ou não está acessível.");
}
} // namespace

std::string ServerFolder(const std::string& dataSource)
{
    std::string ds = dataSource;
    while (!ds.empty() && ds.back() == ' ') ds.pop_back();
    while (!ds.empty() && ds.front() == ' ') ds.erase(0, 1);
    if (ds.empty()) Fail("Não foi indicado o servidor de dados.");
    if (ds.front() == '/') return fs::path(ds).lexically_normal().string();
    // A server name stays inside the servers folder.
    if (ds.find('/') != std::string::npos || ds == "." || ds == ".." || ds.find('\0') != std::string::npos)
        Fail("Nome de servidor de dados inválido: '" + ds + "'.");
    return LumenoHome() + "/servers/" + ds;
}

std::string CatalogFile(const std::string& folder, const std::string& catalog)
{
    if (catalog.empty() || catalog.size() > 128 || catalog.front() == '.' || catalog.find('/') != std::string::npos ||
        catalog.find('\\') != std::string::npos)
        throw DbError(errProviderFailure, "Nome de base de dados inválido: '" + catalog + "'.", 4060);
    for (char c : catalog)
        if (static_cast<unsigned char>(c) < 0x20)
            throw DbError(errProviderFailure, "Nome de base de dados inválido.", 4060);
    return folder + "/" + catalog + ".db";
}

std::string FindCatalogFile(const std::string& folder, const std::string& catalog)
{
    const std::string exact = CatalogFile(folder, catalog);
    std::error_code ec;
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::string wanted = Lower(catalog + ".db");
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec) && Lower(entry.path().filename().string()) == wanted)
            return entry.path().string();
    }
    return {};
}

void Server::Create(const std::string& dataSource)
{
    const std::string folder = ServerFolder(dataSource);
    std::error_code ec;
    if (fs::exists(folder + "/" + kMasterFile, ec)) Fail("O servidor de dados '" + dataSource + "' já existe.");
    // Every folder made on the way is its owner's alone, whatever the umask.
    fs::path made;
    for (const auto& part : fs::path(folder)) {
        made /= part;
        if (!made.empty() && !fs::is_directory(made, ec)) ::mkdir(made.c_str(), 0700);
    }
    if (!fs::is_directory(folder, ec)) Fail("Não foi possível criar a pasta do servidor '" + folder + "'.");
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    Master m(folder, true, 15);
    fs::permissions(folder + "/" + kMasterFile, fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::replace, ec);
    m.Exec("PRAGMA journal_mode = WAL;"
           "CREATE TABLE IF NOT EXISTS syslogins (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
           " password_hash TEXT NOT NULL, is_admin INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL);");
}

bool Server::Exists(const std::string& dataSource)
{
    std::error_code ec;
    return fs::is_regular_file(ServerFolder(dataSource) + "/" + kMasterFile, ec);
}

void Server::CreateCatalog(const std::string& dataSource, const std::string& catalog)
{
    const std::string folder = ServerFolder(dataSource);
    RequireServer(folder, dataSource);
    if (!FindCatalogFile(folder, catalog).empty()) Fail("A base de dados '" + catalog + "' já existe.");
    const std::string path = CatalogFile(folder, catalog);
    sqlite3* db = nullptr;
    sqlite::ConfigureEngine();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        Fail("Não foi possível criar a base de dados '" + catalog + "'.");
    }
    // Readers do not wait for writers, as on the shared server.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
}

std::vector<std::string> Server::Catalogs(const std::string& dataSource)
{
    const std::string folder = ServerFolder(dataSource);
    RequireServer(folder, dataSource);
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".db") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

void Server::SetLogin(const std::string& dataSource, const std::string& login, const std::string& password,
                      bool administrator)
{
    if (login.empty() || login.size() > 128) Fail("Nome de utilizador inválido.");
    const std::string folder = ServerFolder(dataSource);
    RequireServer(folder, dataSource);
    InitSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        Fail("Memória insuficiente para proteger a palavra-passe.");
    Master m(folder, false, 15);
    Statement st(m.db, "INSERT INTO syslogins (name, password_hash, is_admin, created) VALUES (?1, ?2, ?3,"
                       " datetime('now')) ON CONFLICT(name) DO UPDATE SET password_hash = ?2, is_admin = ?3");
    st.Bind(1, login);
    st.Bind(2, hash);
    sqlite3_bind_int(st.st, 3, administrator ? 1 : 0);
    if (const int rc = sqlite3_step(st.st); rc != SQLITE_DONE) FailOn(m.db, rc, "Não foi possível gravar o utilizador: ");
}

void Server::DropLogin(const std::string& dataSource, const std::string& login)
{
    const std::string folder = ServerFolder(dataSource);
    RequireServer(folder, dataSource);
    Master m(folder, false, 15);
    m.Exec("BEGIN IMMEDIATE");
    auto count = [&](const char* sql) {
        Statement q(m.db, sql);
        q.Bind(1, login);
        return sqlite3_step(q.st) == SQLITE_ROW ? sqlite3_column_int(q.st, 0) : -1;
    };
    const int admin = count("SELECT is_admin FROM syslogins WHERE name = ?1");
    if (admin < 0) {
        m.Exec("ROLLBACK");
        Fail("O utilizador '" + login + "' não existe.");
    }
    if (admin != 0 && count("SELECT COUNT(*) FROM syslogins WHERE is_admin <> 0 AND ?1 IS NOT NULL") <= 1) {
        m.Exec("ROLLBACK");
        Fail("O utilizador '" + login + "' é o último administrador do servidor e não pode ser removido.");
    }
    Statement st(m.db, "DELETE FROM syslogins WHERE name = ?1");
    st.Bind(1, login);
    const int rc = sqlite3_step(st.st);
    m.Exec(rc == SQLITE_DONE ? "COMMIT" : "ROLLBACK");
    if (rc != SQLITE_DONE) Fail(std::string("Não foi possível remover o utilizador: ") + sqlite3_errmsg(m.db));
}

bool Server::IsAdministrator(const std::string& folder, const std::string& login)
{
    Master m(folder, false, 15);
    Statement st(m.db, "SELECT is_admin FROM syslogins WHERE name = ?1");
    st.Bind(1, login);
    return sqlite3_step(st.st) == SQLITE_ROW && sqlite3_column_int(st.st, 0) != 0;
}

std::vector<std::string> Server::Logins(const std::string& dataSource)
{
    const std::string folder = ServerFolder(dataSource);
    RequireServer(folder, dataSource);
    Master m(folder, false, 15);
    Statement st(m.db, "SELECT name FROM syslogins ORDER BY name");
    std::vector<std::string> out;
    while (sqlite3_step(st.st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0)));
    return out;
}

bool Server::VerifyLogin(const std::string& folder, const std::string& login, const std::string& password,
                         long timeoutSeconds)
{
    InitSodium();
    // Built before the first lookup of every login, known or not, so building it adds to both alike.
    static const std::string dummy = [] {
        char h[crypto_pwhash_STRBYTES];
        const char pw[] = "-";
        if (crypto_pwhash_str(h, pw, 1, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return std::string();
        return std::string(h);
    }();
    std::string hash;
    const auto read = [&](bool immutable) {
        Master m(folder, false, timeoutSeconds, immutable);
        Statement st(m.db, "SELECT password_hash FROM syslogins WHERE name = ?1");
        st.Bind(1, login);
        const int rc = sqlite3_step(st.st);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw DbError(errTimeoutExpired, "Timeout expired");
        if (rc == SQLITE_ROW) hash = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0));
        else if (rc != SQLITE_DONE) FailOn(m.db, rc, "O catálogo principal do servidor recusou a operação: ");
    };
    try {
        read(false);
    } catch (const NoSpace&) {
        // A full disk leaves no room for the WAL index: the logins are read as they lie on disk,
        // so that users who only read can still log in.
        read(true);
    }
    if (hash.empty()) {
        // An unknown login costs the same work as a wrong password: the answer's time tells nothing.
        if (!dummy.empty() && crypto_pwhash_str_verify(dummy.c_str(), password.data(), password.size()) == 0) return false;
        return false;
    }
    VerifiedCache& cache = Verified();
    const auto key = cache.Digest(folder, Lower(login), password, hash);
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.keys.count(key)) return true;
    }
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) return false;
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.keys.insert(key);
    return true;
}

const std::atomic<unsigned>& Server::SessionGeneration(const std::string& folder)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<std::atomic<unsigned>>> generations;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = generations[folder];
    if (!slot) slot = std::make_unique<std::atomic<unsigned>>(0);
    return *slot;
}

void Server::DropConnections(const std::string& dataSource)
{
    auto& g = const_cast<std::atomic<unsigned>&>(SessionGeneration(ServerFolder(dataSource)));
    g.fetch_add(1);
}

} // namespace db
