// Administration of database servers: on an embedded server, creates the server with its catalogs
// (built from the schema) and an administrator login, adds catalogs and logins, and upgrades
// catalogs; on a PostgreSQL server (--provider PostgreSQL, or a server named "tcp:host,port" or
// "tls:host,port"), creates catalogs (with the demo data, --demo), sets and drops logins and lists
// the open connections, as one of its administrators.
// Passwords are read from standard input (one line) or from LUMENO_ADMIN_PASSWORD, never from the
// command line where other users could see them.
#include "common/modEncriptSerial.h"
#include "db/Migrations.h"
#include "db/ServerSetup.h"
#include "host/ConnectionSettings.h"
#include "host/DemoData.h"
#include "host/DemoSetup.h"
#include "platform/core/LumenoHome.h"
#include "platform/core/Strings.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/Recordset.h"
#include "platform/db/DbError.h"
#include "platform/db/Server.h"
#include "platform/db/pg/PgServer.h"
#include "platform/db/pg/PgSession.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

void Usage()
{
    std::cerr << "Utilização:\n"
                 "  lumeno-server create <servidor> [--catalog <base de dados>]... [--contabilidade <base de dados>]\n"
                 "                [--admin <utilizador>]\n"
                 "  lumeno-server add-catalog <servidor> <base de dados> [--admin <utilizador>]\n"
                 "  lumeno-server migrate <servidor> <base de dados> [--admin <utilizador>]\n"
                 "  lumeno-server set-login <servidor> <utilizador> [--admin]\n"
                 "  lumeno-server drop-login <servidor> <utilizador>\n"
                 "  lumeno-server list <servidor>\n"
                 "  lumeno-server use <servidor> <base de dados> <utilizador>\n"
                 "<servidor> é um caminho absoluto ou um nome em $LUMENO_HOME/servers/.\n"
                 "A palavra-passe é lida da entrada (uma linha) ou de LUMENO_ADMIN_PASSWORD.\n"
                 "Num servidor PostgreSQL (--provider PostgreSQL, ou <servidor> tcp:máquina,porta ou\n"
                 "tls:máquina,porta), como um dos seus administradores (--admin <utilizador>):\n"
                 "  lumeno-server create|add-catalog <servidor> <base de dados>... [--contabilidade <base de dados>]\n"
                 "                [--demo] [--admin <utilizador>]\n"
                 "  lumeno-server migrate <servidor> <base de dados> [--admin <utilizador>]\n"
                 "  lumeno-server set-login <servidor> <utilizador> [--administrador] [--catalog <base de dados>]...\n"
                 "                [--admin <utilizador>]\n"
                 "  (o utilizador fica só com as bases de dados indicadas: as outras que tinha são-lhe retiradas)\n"
                 "  lumeno-server drop-login|list <servidor> ... [--admin <utilizador>]\n"
                 "--contabilidade cria também a base de dados da contabilidade (a que o Tivane usa) e indica-a às\n"
                 "bases de dados criadas com ela (tbDefs).\n"
                 "--demo enche as bases de dados criadas com os dados de demonstração e cria a da contabilidade\n"
                 "(«Tivane») quando falta.\n"
                 "A palavra-passe do administrador vem primeiro (LUMENO_ADMIN_PASSWORD ou a primeira linha);\n"
                 "a do utilizador de set-login é a linha seguinte.\n"
                 "migrate reconhece a base de dados partilhada e a da contabilidade («Tivane») e aplica a cada uma\n"
                 "as suas migrações; corre-se para cada uma das duas. Num servidor PostgreSQL corre-o o dono da\n"
                 "base de dados ou um superutilizador; sobre o que ele criou, cada utilizador fica com o que set-login\n"
                 "lhe deu, e nenhum outro com nada; são indicados os que podem escrever nas tabelas sem set-login\n"
                 "lho ter dado. Um segundo migrate da mesma base de dados espera pelo primeiro.\n"
                 "use liga o Lumeno deste $LUMENO_HOME à base de dados, com o utilizador e a palavra-passe\n"
                 "(uma linha) indicados, num servidor local ou PostgreSQL.\n";
}

std::string ReadLine()
{
    std::string line;
    std::getline(std::cin, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) throw db::DbError(db::adErrInvalidArgument, "Não foi indicada a palavra-passe.");
    return line;
}

std::string ReadPassword()
{
    if (const char* env = std::getenv("LUMENO_ADMIN_PASSWORD"); env && *env) return env;
    return ReadLine();
}

// Points the desktop of this $LUMENO_HOME at a catalog, once the login has been seen to reach it: a
// password the server refuses is never kept.
int UseCatalog(const std::string& server, const std::string& catalog, const std::string& user)
{
    const host::ConnectionSettings settings{"False", user, modEncriptSerial::EncriptSerial(ReadLine(), host::HostTexts),
                                            catalog, server};
    try {
        db::Connection(settings.ConnectionString()).Open();
    } catch (const db::DbError& e) {
        // Told as the desktop tells it, not in the engine's words.
        const std::string refused = host::ConnectionRefusal(e, settings);
        if (refused.empty()) throw;
        throw db::DbError(e.Number(), refused, e.NativeError());
    }
    std::string failed;
    if (!settings.Write()) failed = "Não foi possível gravar as definições de ligação.\n";
    host::WriteDemoSearchSettings(settings, failed);
    if (!failed.empty()) {
        std::cerr << failed;
        return 1;
    }
    std::cout << "O Lumeno de " << core::LumenoHome() << " liga-se a " << catalog << " em " << server << " como " << user
              << ".\n";
    return 0;
}

// A refusal told in Portuguese with what to do, the server's words after it; empty for one our own
// texts tell already. The server gives a number where it has one, else only its words.
std::string Told(const db::DbError& e, const std::string& admin, const std::string& catalog, const std::string& server,
                 bool onPostgres)
{
    const std::string& said = e.Description();
    const auto says = [&](const char* words) { return said.find(words) != std::string::npos; };
    const std::string named = catalog.empty() ? std::string("indicada") : "«" + catalog + "»";
    if (e.NativeError() == 18456 || e.Number() == db::errLoginFailed)
        return "O servidor recusou o utilizador «" + admin +
               "»: o utilizador não existe, não é administrador do servidor, ou a palavra-passe não é a dele. Indique "
               "um administrador do servidor com --admin <utilizador> e a palavra-passe dele (uma linha na entrada, "
               "ou em LUMENO_ADMIN_PASSWORD).";
    if (says("permission denied") || says("must be owner of") ||
        (e.NativeError() == 229 && said.rfind("O utilizador não tem permissão para esta operação: ", 0) == 0))
        return "O utilizador «" + admin +
               "» não tem permissão para esta operação no servidor. Execute-a como um administrador que a possa "
               "fazer (--admin <utilizador>): o dono da base de dados ou um superutilizador do servidor.";
    if (says("schema \"tsql\" does not exist") || says("function tsql.") || says("Invalid object name 'sysobjects'"))
        return "A base de dados " + named +
               " não tem as funções do Lumeno (o esquema tsql, que lumeno-server create e add-catalog instalam): é "
               "uma base de dados de outro programa. Indique uma base de dados criada com lumeno-server create ou "
               "add-catalog.";
    if (e.NativeError() == 4060) {
        // The one the server could not open, which may be its maintenance catalog rather than the one named.
        const auto open = said.find("database \""), close = said.find('"', open + 10);
        const std::string refused = open != std::string::npos && close != std::string::npos
                                        ? "«" + said.substr(open + 10, close - open - 10) + "»"
                                        : named;
        // A local login opens every catalog of its server; on PostgreSQL one it was not given is opened by
        // the catalog's owner or a superuser, who run what this one could not.
        if (!onPostgres)
            return "A base de dados " + refused + " não existe no servidor. Veja as bases de dados do servidor com "
                   "lumeno-server list " + server + ".";
        return "A base de dados " + refused + " não existe no servidor, ou o utilizador «" + admin +
               "» não a pode abrir. Veja as bases de dados do servidor com lumeno-server list " + server +
               (db::pg::NamesNetworkServer(server) ? "" : " --provider PostgreSQL") + " --admin " + admin +
               "; se lá está, execute o comando como o dono da base de dados ou como um superutilizador do servidor "
               "(--admin <utilizador>).";
    }
    return {};
}

// The accounting catalog made beside a shared one is the one its link opens (tbDefs: the suite's
// default place, which the component copies into tbConfig at its first opening), on the server as named.
void NameAccounting(db::Connection& cn, const std::string& server, const std::string& accounting)
{
    cn.Execute("DELETE FROM tbDefs WHERE variavel = 'iDatabase_db' OR variavel = 'iDatabase_host'");
    db::Command(cn, "INSERT INTO tbDefs (variavel, valor) VALUES ('iDatabase_db', ?)")
        .Execute(nullptr, {core::Variant(accounting)});
    db::Command(cn, "INSERT INTO tbDefs (variavel, valor) VALUES ('iDatabase_host', ?)")
        .Execute(nullptr, {core::Variant(server)});
}

// The roles that write the catalog's tables though set-login never gave it to them: what an earlier
// version's migrate gave every role that could open the catalog looks the same as what an
// administrator gave, so each is named for the administrator to look at.
std::string WritersText(const std::string& catalog, const std::vector<std::string>& writers)
{
    if (writers.empty()) return {};
    std::vector<std::string> named;
    for (const auto& w : writers) named.push_back("«" + w + "»");
    return catalog + ": " + (writers.size() == 1 ? "pode" : "podem") +
           " escrever nas tabelas sem que lumeno-server set-login lhe tenha dado a base de dados: " +
           core::Join(named, ", ") +
           ". Deu-lho um administrador, ou um migrate de uma versão anterior, que o dava a todos os que abriam a base "
           "de dados: veja o que cada um pode escrever e retire-lhe o que não deve ter (o README diz como, em "
           "«Upgrading»).\n";
}

// The commands on a PostgreSQL server; rest holds the command's names after the server.
int OnPostgres(const std::string& command, const std::string& server, const std::vector<std::string>& rest,
               const std::vector<std::string>& catalogs, const std::string& accounting, const std::string& admin,
               bool administrator, bool demo)
{
    db::ConnectionSettings settings;
    settings.provider = "PostgreSQL";
    settings.dataSource = server;
    settings.userId = admin;
    settings.password = ReadPassword();
    // book: the accounting catalog made beside it, named in its tbDefs.
    const auto migrate = [&](const std::string& catalog, const std::string& book) {
        // Held on the administrator's own connection until the end: a second migrate waits for it.
        db::pg::PgServer pg(settings);
        pg.BeginUpgrade(catalog);
        // The version rows are read first: a table of them an earlier run left to another login is
        // given to the catalog's owner, or named, before it refuses the reading.
        pg.CheckUpgrade({dbschema::kVersionTable}, {dbschema::kVersionTable});
        db::Connection cn;
        cn.Open(dbschema::ConnectionStringFor(server, catalog, admin, settings.password, "PostgreSQL"));
        // The set that is the catalog's own: the shared one, or the accounting product's. A login that
        // could not alter what it must is refused before anything is written.
        const dbschema::MigrationReport report = dbschema::MigrateCatalog(
            cn, [&](const dbschema::MigrationTables& tables) { pg.CheckUpgrade(tables.changed, tables.made); });
        std::cout << dbschema::MigrationReportText(catalog, report);
        if (demo) {
            std::cout << catalog << ": " << host::ApplyDemoData(cn) << " ficheiro(s) de dados de demonstração.\n";
            // The demo's accounting link names the embedded demo's server: here it is this one.
            db::Command(cn, "UPDATE tbDefs SET valor = ? WHERE variavel = 'iDatabase_host'")
                .Execute(nullptr, {core::Variant(server)});
        }
        if (!book.empty()) NameAccounting(cn, server, book);
        // Whoever ran it, each login uses what it made as set-login said, and no other role.
        pg.GrantAfterUpgrade(report.tables.made);
        std::cout << WritersText(catalog, pg.WritersWithoutLogin());
    };
    if ((command == "create" || command == "add-catalog") && !(rest.empty() && catalogs.empty() && accounting.empty())) {
        std::vector<std::string> all = rest;
        all.insert(all.end(), catalogs.begin(), catalogs.end());
        db::pg::PgServer pg(settings);
        // The accounting catalog first: the demo's rows of the shared one name its accounts.
        std::string book = accounting;
        const std::vector<std::string> existing = demo ? pg.Catalogs() : std::vector<std::string>();
        if (demo && book.empty() &&
            std::find(existing.begin(), existing.end(), host::DemoAccountingCatalog) == existing.end())
            book = host::DemoAccountingCatalog;
        if (!book.empty()) {
            pg.CreateCatalog(book);
            db::Connection cn;
            cn.Open(dbschema::ConnectionStringFor(server, book, admin, settings.password, "PostgreSQL"));
            dbschema::ApplyMigrations(cn, dbschema::AccountingMigrations());
            if (demo) host::ApplyDemoData(cn, host::AccountingDemoFiles());
            std::cout << book << ": base de dados da contabilidade criada.\n";
        }
        for (const auto& c : all) {
            pg.CreateCatalog(c);
            migrate(c, accounting);
        }
    } else if (command == "migrate" && rest.size() == 1) {
        migrate(rest[0], "");
    } else if (command == "set-login" && rest.size() == 1) {
        db::pg::PgServer pg(settings);
        pg.SetLogin(rest[0], ReadLine(), administrator, catalogs);
    } else if (command == "drop-login" && rest.size() == 1) {
        db::pg::PgServer(settings).DropLogin(rest[0]);
    } else if (command == "list" && rest.empty()) {
        db::pg::PgServer pg(settings);
        std::cout << "Bases de dados:";
        for (const auto& c : pg.Catalogs()) std::cout << ' ' << c;
        std::cout << "\nUtilizadores:";
        for (const auto& l : pg.Logins()) std::cout << ' ' << l;
        std::cout << "\nLigações:\nprocesso\tutilizador\tmáquina\tbase de dados\testado\tespera\taplicação\n";
        for (const auto& a : pg.Connections())
            std::cout << a.pid << '\t' << a.login << '\t' << a.machine << '\t' << a.catalog << '\t' << a.state << '\t'
                      << a.waitsOn << '\t' << a.application << '\n';
    } else {
        Usage();
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        Usage();
        return 2;
    }
    const std::string command = args[0], server = args[1];
    std::vector<std::string> catalogs, rest;
    std::string admin = "sa", provider, accounting;
    bool demo = false;
    for (std::size_t i = 2; i + 1 < args.size(); ++i)
        if (args[i] == "--provider") provider = args[i + 1];
    // On a PostgreSQL server --admin names the administrator who connects; a new login is made an
    // administrator by --administrador.
    const bool onPostgres = !provider.empty() || db::pg::NamesNetworkServer(server);
    bool adminFlag = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--catalog" && i + 1 < args.size()) catalogs.push_back(args[++i]);
        else if (args[i] == "--contabilidade" && i + 1 < args.size() && accounting.empty()) accounting = args[++i];
        else if (args[i] == "--provider" && i + 1 < args.size()) ++i;
        else if (args[i] == "--administrador" && onPostgres) adminFlag = true;
        else if (args[i] == "--demo") demo = true;
        else if (args[i] == "--admin" && i + 1 < args.size() && (command != "set-login" || onPostgres))
            admin = args[++i];
        else if (args[i] == "--admin") adminFlag = true;
        else rest.push_back(args[i]);
    }
    try {
        if (!provider.empty() && provider != "PostgreSQL")
            throw db::DbError(db::adErrInvalidArgument, "Fornecedor desconhecido: '" + provider + "'.");
        if (demo && !onPostgres)
            throw db::DbError(db::adErrInvalidArgument, "A opção --demo é só para um servidor PostgreSQL: a demonstração "
                                                        "local prepara-se com «lumeno --demo».");
        if (!accounting.empty() && command != "create" && !(onPostgres && command == "add-catalog")) {
            Usage();
            return 2;
        }
        if (command == "use") {
            if (rest.size() != 2) {
                Usage();
                return 2;
            }
            return UseCatalog(server, rest[0], rest[1]);
        }
        if (onPostgres)
            return OnPostgres(command, server, rest, catalogs, accounting, admin, adminFlag, demo);
        if (command == "create" && rest.empty()) {
            // Everything checked before anything is made: a refused catalog name leaves no half-built
            // server, and a folder that holds files already is never taken over.
            const std::string folder = db::ServerFolder(server);
            for (const auto& c : catalogs) db::CatalogFile(folder, c);
            if (!accounting.empty()) db::CatalogFile(folder, accounting);
            std::error_code ec;
            if (std::filesystem::exists(folder, ec) && !std::filesystem::is_empty(folder, ec))
                throw db::DbError(db::adErrInvalidArgument, "A pasta '" + folder + "' já existe e não está vazia.");
            const std::string password = ReadPassword();
            dbschema::CreateServer(server, catalogs, admin, password);
            if (!accounting.empty()) {
                dbschema::CreateCatalog(server, accounting, admin, password, dbschema::AccountingMigrations());
                std::cout << accounting << ": base de dados da contabilidade criada.\n";
                for (const auto& c : catalogs) {
                    db::Connection cn;
                    cn.Open(dbschema::ConnectionStringFor(server, c, admin, password));
                    NameAccounting(cn, server, accounting);
                }
            }
        } else if (command == "add-catalog" && rest.size() == 1) {
            // The administrator's login is checked before the catalog's file is made.
            const std::string password = ReadPassword();
            const std::string folder = db::ServerFolder(server);
            if (!db::Server::Exists(server))
                throw db::DbError(db::errProviderFailure,
                                  "O servidor de dados '" + server + "' não existe ou não está acessível.", 17);
            db::CatalogFile(folder, rest[0]);
            if (!db::Server::VerifyLogin(folder, admin, password) || !db::Server::IsAdministrator(folder, admin))
                throw db::DbError(db::errLoginFailed, "Login failed for user '" + admin + "'.", 18456);
            dbschema::CreateCatalog(server, rest[0], admin, password);
        } else if (command == "migrate" && rest.size() == 1) {
            db::Connection cn;
            cn.Open(dbschema::ConnectionStringFor(server, rest[0], admin, ReadPassword()));
            std::cout << dbschema::MigrationReportText(rest[0], dbschema::MigrateCatalog(cn));
        } else if (command == "set-login" && rest.size() == 1) {
            // A local login opens every catalog of its server: a list of catalogs would promise less.
            if (!catalogs.empty())
                throw db::DbError(db::adErrInvalidArgument,
                                  "Num servidor local, um utilizador abre todas as bases de dados do servidor: "
                                  "--catalog só se aplica num servidor PostgreSQL.");
            db::Server::SetLogin(server, rest[0], ReadPassword(), adminFlag);
        } else if (command == "drop-login" && rest.size() == 1) {
            db::Server::DropLogin(server, rest[0]);
        } else if (command == "list" && rest.empty()) {
            std::cout << "Pasta: " << db::ServerFolder(server) << "\nBases de dados:";
            for (const auto& c : db::Server::Catalogs(server)) std::cout << ' ' << c;
            std::cout << "\nUtilizadores:";
            for (const auto& l : db::Server::Logins(server)) std::cout << ' ' << l;
            std::cout << '\n';
        } else {
            Usage();
            return 2;
        }
    } catch (const db::DbError& e) {
        // use tells what the desktop tells, in its words.
        const std::string told =
            command == "use"
                ? std::string()
                : Told(e, admin, (command == "migrate" || command == "add-catalog") && !rest.empty() ? rest[0] : "",
                       server, onPostgres);
        std::cerr << "Msg " << e.NativeError() << " (" << e.Number() << "): " << (told.empty() ? e.Description() : told)
                  << '\n';
        if (!told.empty()) std::cerr << "Detalhes: " << e.Description() << '\n';
        return 1;
    }
    return 0;
}
