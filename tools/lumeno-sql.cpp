// The command-line SQL shell of the embedded server: runs T-SQL from its arguments, a file or
// standard input and prints each result as tab-separated text with a header line.
#include "platform/core/Variant.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Recordset.h"
#include "platform/db/tsql/Values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

void Usage()
{
    std::cerr << "Utilização: lumeno-sql [-S servidor] [-d base de dados] [-U utilizador] [-P palavra-passe]\n"
                 "                  [-C \"cadeia de ligação\"] [-Q \"instruções\" | -i ficheiro] [-t segundos]\n"
                 "Sem -Q nem -i, as instruções são lidas da entrada; GO numa linha separa os lotes.\n"
                 "A palavra-passe pode vir de LUMENO_SQL_PASSWORD; sem ela é pedida no terminal\n"
                 "(-P mostra-a a quem liste os processos da máquina).\n";
}


std::string AskPassword()
{
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return {};
    std::fputs("Palavra-passe: ", tty);
    std::fflush(tty);
    termios old{};
    const int fd = fileno(tty);
    const bool term = tcgetattr(fd, &old) == 0;
    if (term) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSANOW, &quiet);
    }
    char buf[512] = {0};
    if (!std::fgets(buf, sizeof buf, tty)) buf[0] = 0;
    if (term) tcsetattr(fd, TCSANOW, &old);
    std::fputs("\n", tty);
    std::fclose(tty);
    std::string p = buf;
    while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
    return p;
}

// A number as the server's tools show a column of the field's type: money with four decimals,
// decimal(p,s) with s, an identity (numeric(38,0)) as a whole number.
std::string Text(const core::Variant& v, int adoType = 0, int scale = 4)
{
    if (v.IsNull() || v.IsEmpty()) return "NULL";
    if (adoType == db::adNumeric && v.IsCurrency()) {
        const long long raw = v.CurrencyValue().Raw();
        const unsigned long long a = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", a / 10000, a % 10000);
        std::string t = buf;
        const int keep = scale < 0 ? 0 : scale > 4 ? 4 : scale;
        t.resize(t.size() - std::size_t(4 - keep));
        if (keep == 0) t.pop_back(); // the point
        if (scale > 4) t.append(std::size_t(scale - 4), '0');
        return t;
    }
    if (adoType == db::adNumeric && v.IsNumber() && !v.IsCurrency() && scale > 4) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.*f", scale, v.NumberValue());
        return buf;
    }
    if (v.IsString()) return v.StringRef();
    if (v.IsDate()) return db::tsql::CanonicalText(db::tsql::MomentFromSerial(v.DateValue().Serial()));
    if (v.IsBoolean()) return v.BoolValue() ? "1" : "0";
    if (v.IsCurrency()) {
        const long long raw = v.CurrencyValue().Raw();
        const unsigned long long a = raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
        char buf[40];
        std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw < 0 ? "-" : "", a / 10000, a % 10000);
        return buf;
    }
    if (v.VarType() == core::vbByte || v.VarType() == core::vbInteger || v.VarType() == core::vbLong)
        return std::to_string(static_cast<long long>(v.NumberValue()));
    const double d = v.NumberValue();
    char buf[64];
    // Whole numbers as whole numbers (3000000, not 3e+06), as far as a double holds every digit.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", d == 0 ? 0.0 : d);
        return buf;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

void Print(db::Recordset& rs)
{
    auto& fields = rs.Fields();
    std::string line;
    for (long i = 0; i < fields.Count(); ++i) line += (i ? "\t" : "") + fields[i].Name();
    std::cout << line << '\n';
    for (; !rs.EOF(); rs.MoveNext()) {
        line.clear();
        for (long i = 0; i < fields.Count(); ++i)
            line += (i ? "\t" : "") + Text(fields[i].Value(), fields[i].Type(), fields[i].NumericScale());
        std::cout << line << '\n';
    }
}

std::vector<std::string> Batches(const std::string& script)
{
    std::vector<std::string> out;
    std::istringstream in(script);
    std::string line, current;
    while (std::getline(in, line)) {
        std::string t = line;
        t.erase(0, t.find_first_not_of(" \t\r"));
        t.erase(t.find_last_not_of(" \t\r") + 1);
        if (t.size() == 2 && (t[0] == 'G' || t[0] == 'g') && (t[1] == 'O' || t[1] == 'o')) {
            out.push_back(current);
            current.clear();
        } else {
            current += line + "\n";
        }
    }
    out.push_back(current);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    std::string server, catalog, user, password, connection, query, file;
    bool havePassword = false;
    long timeout = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "-S") server = value();
        else if (a == "-d") catalog = value();
        else if (a == "-U") user = value();
        else if (a == "-P") {
            password = value();
            havePassword = true;
            // Blanked at once, so that ps shows it for as short a time as possible; it was seen anyway.
            std::fill(argv[i], argv[i] + std::strlen(argv[i]), 'x');
            std::cerr << "Aviso: a palavra-passe dada com -P fica visível a outros utilizadores desta máquina;"
                         " use LUMENO_SQL_PASSWORD ou deixe que seja pedida.\n";
        } else if (a == "-C") connection = value();
        else if (a == "-Q") query = value();
        else if (a == "-i") file = value();
        else if (a == "-t") {
            // Seconds, as far as the connection's timeout can count them.
            const std::string t = value();
            char* end = nullptr;
            errno = 0;
            const long v = std::strtol(t.c_str(), &end, 10);
            if (t.empty() || *end != 0 || errno != 0 || v < 0 || v > 2147483) {
                std::cerr << "Tempo limite inválido: '" << t << "' (0 a 2147483 segundos).\n";
                return 2;
            }
            timeout = v;
        }
        else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (connection.empty()) {
        if (server.empty()) {
            Usage();
            return 2;
        }
        if (!havePassword) {
            if (const char* env = std::getenv("LUMENO_SQL_PASSWORD")) password = env;
            else password = AskPassword();
        }
        // Values through the connection string's own quoting: a password with blanks at either end
        // keeps them.
        connection = db::ConnectionString::Compose({{"Provider", "SQLOLEDB.1"},
                                                    {"User ID", user},
                                                    {"Password", password},
                                                    {"Initial Catalog", catalog},
                                                    {"Data Source", server}});
    }
    std::string script = query;
    if (query.empty()) {
        std::stringstream buf;
        if (!file.empty()) {
            std::error_code ec;
            std::ifstream in(file, std::ios::binary);
            std::string text;
            if (std::filesystem::is_regular_file(file, ec) && in)
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!std::filesystem::is_regular_file(file, ec) || !in || in.bad()) {
                std::cerr << "Não foi possível ler o ficheiro '" << file << "'.\n";
                return 2;
            }
            buf << text;
        } else {
            buf << std::cin.rdbuf();
        }
        script = buf.str();
    }
    // A script saved with a UTF-8 byte-order mark.
    if (script.rfind("\xEF\xBB\xBF", 0) == 0) script.erase(0, 3);
    try {
        db::Connection cn;
        cn.Open(connection);
        if (timeout >= 0) cn.SetCommandTimeout(timeout);
        for (const auto& batch : Batches(script)) {
            if (batch.find_first_not_of(" \t\r\n") == std::string::npos) continue;
            cn.ExecuteEach(batch, [](db::Recordset& rs) { Print(rs); });
        }
    } catch (const db::DbError& e) {
        std::cerr << "Msg " << e.NativeError() << " (" << e.Number() << "): " << e.Description() << '\n';
        return 1;
    } catch (const core::RuntimeError& e) {
        std::cerr << "Erro " << e.Number() << ": " << e.Description() << '\n';
        return 1;
    }
    return 0;
}
