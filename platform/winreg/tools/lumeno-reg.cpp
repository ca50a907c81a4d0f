// lumeno-reg: reads and changes the registry kept under $LUMENO_HOME.
//
//   lumeno-reg query  KEY [/v NAME | /ve]
//   lumeno-reg add    KEY [/v NAME | /ve] [/t REG_SZ|REG_EXPAND_SZ|REG_DWORD|REG_BINARY|REG_NONE] [/d DATA]
//   lumeno-reg delete KEY [/v NAME | /ve]
//   lumeno-reg hash
//
// KEY begins with a root (HKEY_LOCAL_MACHINE or HKLM, HKCU, HKCR, HKU, HKCC). "add" creates the key
// when missing; without /v it only creates the key. "delete" without /v deletes the key, which
// must have no subkeys. "hash" reads a password from standard input (not echoed on a terminal) and
// prints its salted hash, the form in which settings keep a password.
#include "platform/db/PasswordHash.h"
#include "platform/winreg/Registry.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace winreg;

namespace {

int Fail(const std::string& message)
{
    std::cerr << "lumeno-reg: " << message << "\n";
    return 1;
}

int Usage()
{
    std::cerr << "Utilização:\n"
                 "  lumeno-reg query  CHAVE [/v NOME | /ve]\n"
                 "  lumeno-reg add    CHAVE [/v NOME | /ve] [/t TIPO] [/d DADOS]\n"
                 "  lumeno-reg delete CHAVE [/v NOME | /ve]\n"
                 "  lumeno-reg hash   (lê a palavra-passe da entrada e escreve o seu hash)\n"
                 "TIPO: REG_SZ (por omissão), REG_EXPAND_SZ, REG_DWORD, REG_BINARY, REG_NONE\n";
    return 2;
}

std::string Explain(LONG code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return "a chave ou o valor não existe.";
    case ERROR_ACCESS_DENIED: return "acesso negado (uma chave com subchaves não pode ser eliminada).";
    case ERROR_BAD_PATHNAME: return "o caminho da chave não é válido.";
    case ERROR_BADDB: return "o ficheiro do registo está danificado: " + HivePath();
    case ERROR_CANTREAD: return "não foi possível ler o ficheiro do registo: " + HivePath();
    case ERROR_CANTWRITE: return "não foi possível gravar o ficheiro do registo: " + HivePath();
    default: return "erro " + std::to_string(code) + ".";
    }
}

const struct {
    const char* name;
    DWORD type;
} kTypes[] = {{"REG_NONE", REG_NONE},         {"REG_SZ", REG_SZ},         {"REG_EXPAND_SZ", REG_EXPAND_SZ},
              {"REG_BINARY", REG_BINARY},     {"REG_DWORD", REG_DWORD},   {"REG_MULTI_SZ", REG_MULTI_SZ},
              {"REG_QWORD", REG_QWORD}};

std::string TypeName(DWORD type)
{
    for (const auto& t : kTypes)
        if (t.type == type) return t.name;
    return "REG_" + std::to_string(type);
}

std::string Hex(const std::vector<std::uint8_t>& data)
{
    std::string out;
    char buffer[4];
    for (auto b : data) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        out += buffer;
    }
    return out;
}

std::string Show(DWORD type, const std::vector<std::uint8_t>& data)
{
    if ((type == REG_SZ || type == REG_EXPAND_SZ)) return DataAsString(data);
    if (type == REG_DWORD && data.size() == 4) {
        DWORD v = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%x", v);
        return buffer;
    }
    return Hex(data);
}

struct Options {
    std::string command;
    std::string key;
    bool hasValue = false;
    std::string valueName;
    std::string type = "REG_SZ";
    bool hasData = false;
    std::string data;
};

bool ParseOptions(int argc, char** argv, Options& o)
{
    if (argc < 3) return false;
    o.command = argv[1];
    o.key = argv[2];
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "/ve") {
            o.hasValue = true;
            o.valueName.clear();
        } else if ((a == "/v" || a == "/t" || a == "/d") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "/v") {
                o.hasValue = true;
                o.valueName = v;
            } else if (a == "/t") {
                o.type = v;
            } else {
                o.hasData = true;
                o.data = v;
            }
        } else {
            return false;
        }
    }
    return true;
}

bool SplitKey(const std::string& text, HKEY& root, std::string& subKey)
{
    size_t slash = text.find('\\');
    root = RootFromName(text.substr(0, slash));
    subKey = slash == std::string::npos ? "" : text.substr(slash + 1);
    return root != 0;
}

void PrintKey(HKEY key, const std::string& path)
{
    std::cout << path << "\n";
    std::string name;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    for (DWORD i = 0; RegEnumValue(key, i, name, &type, data) == ERROR_SUCCESS; ++i) {
        std::cout << "    " << (name.empty() ? "(Predefinido)" : name) << "    " << TypeName(type) << "    "
                  << Show(type, data) << "\n";
    }
}

// One line of standard input, not echoed when it is a terminal.
bool ReadSecret(std::string& secret)
{
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::cerr << "Palavra-passe: " << std::flush;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const bool read = static_cast<bool>(std::getline(std::cin, secret));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    return read;
}

int Hash()
{
    std::string secret;
    if (!ReadSecret(secret) || secret.empty()) return Fail("não foi indicada nenhuma palavra-passe.");
    std::cout << db::HashPassword(secret) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "hash") return Hash();
    Options o;
    if (!ParseOptions(argc, argv, o)) return Usage();
    HKEY root = 0;
    std::string subKey;
    if (!SplitKey(o.key, root, subKey)) return Fail("a chave tem de começar por uma raiz do registo (HKEY_LOCAL_MACHINE, ...).");
    std::string path = RootName(root) + (subKey.empty() ? "" : "\\" + subKey);
    if (!subKey.empty() && subKey.back() == '\\') path.pop_back();

    if (o.command == "query") {
        HKEY key = 0;
        if (LONG r = RegOpenKeyEx(root, subKey, 0, KEY_READ, &key)) return Fail(Explain(r));
        if (o.hasValue) {
            DWORD type = 0;
            std::vector<std::uint8_t> data;
            LONG r = RegQueryValueEx(key, o.valueName, &type, data);
            RegCloseKey(key);
            if (r) return Fail(Explain(r));
            std::cout << path << "\n    " << (o.valueName.empty() ? "(Predefinido)" : o.valueName) << "    "
                      << TypeName(type) << "    " << Show(type, data) << "\n";
            return 0;
        }
        PrintKey(key, path);
        std::string name;
        for (DWORD i = 0; RegEnumKeyEx(key, i, name) == ERROR_SUCCESS; ++i) std::cout << path << "\\" << name << "\n";
        RegCloseKey(key);
        return 0;
    }

    if (o.command == "add") {
        DWORD type = REG_NONE;
        bool known = false;
        for (const auto& t : kTypes)
            if (o.type == t.name) type = t.type, known = true;
        if (!known || type == REG_MULTI_SZ || type == REG_QWORD) return Fail("tipo não suportado: " + o.type);
        std::vector<std::uint8_t> bytes;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            bytes = StringData(o.data);
        } else if (type == REG_DWORD) {
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(o.data.c_str(), &end, 0);
            if (o.data.empty() || *end || errno || v < INT32_MIN || v > UINT32_MAX)
                return Fail("o valor REG_DWORD tem de ser um número de 32 bits: " + o.data);
            DWORD d = DWORD(v);
            bytes = {std::uint8_t(d), std::uint8_t(d >> 8), std::uint8_t(d >> 16), std::uint8_t(d >> 24)};
        } else {
            if (o.data.size() % 2) return Fail("os dados binários têm de ser pares de dígitos hexadecimais.");
            for (size_t i = 0; i < o.data.size(); i += 2) {
                char* end = nullptr;
                std::string pair = o.data.substr(i, 2);
                long b = std::strtol(pair.c_str(), &end, 16);
                if (*end) return Fail("os dados binários têm de ser pares de dígitos hexadecimais.");
                bytes.push_back(std::uint8_t(b));
            }
        }
        HKEY key = 0;
        if (LONG r = RegCreateKey(root, subKey, &key)) return Fail(Explain(r));
        LONG r = o.hasValue ? RegSetValueEx(key, o.valueName, 0, type, bytes.data(), DWORD(bytes.size()))
                            : ERROR_SUCCESS;
        RegCloseKey(key);
        if (r) return Fail(Explain(r));
        return 0;
    }

    if (o.command == "delete") {
        if (o.hasValue) {
            HKEY key = 0;
            if (LONG r = RegOpenKeyEx(root, subKey, 0, KEY_WRITE | KEY_QUERY_VALUE, &key)) return Fail(Explain(r));
            LONG r = RegDeleteValue(key, o.valueName);
            RegCloseKey(key);
            if (r) return Fail(Explain(r));
            return 0;
        }
        if (LONG r = RegDeleteKey(root, subKey)) return Fail(Explain(r));
        return 0;
    }
    return Usage();
}
