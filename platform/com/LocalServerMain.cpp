#include "platform/com/LocalServerMain.h"

#include "platform/com/BusVariant.h"
#include "platform/com/ComErrors.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/LocalServer.h"
#include "platform/com/Registration.h"
#include "platform/core/Errors.h"
#include "platform/core/LumenoHome.h"
#include "platform/core/Utf8.h"
#include "platform/winreg/LumenoHome.h"
#include "platform/winreg/Registry.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace com {

namespace {

std::uint64_t NowUsec()
{
    return std::uint64_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

std::string ProgramPath()
{
    char resolved[PATH_MAX];
    return ::realpath("/proc/self/exe", resolved) ? std::string(resolved) : std::string();
}

std::string AbsoluteHome()
{
    std::string home = core::LumenoHome();
    char resolved[PATH_MAX];
    return ::realpath(home.c_str(), resolved) ? std::string(resolved) : home;
}

std::string ServiceFile(const std::string& busName) { return LocalServerServicesFolder() + "/" + busName + ".service"; }

// One word of the activation file's command line, quoted as a shell would read it back.
std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string ClassesRootDefault(const std::string& path)
{
    using namespace winreg;
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    LONG r = RegQueryValueEx(key, "", &type, data);
    RegCloseKey(key);
    return r == ERROR_SUCCESS && type == REG_SZ ? DataAsString(data) : std::string();
}

// Drops the activation files of this program whose home is gone: a home removed without
// --unregserver (a test's temporary one, say) leaves nothing behind once the program registers again.
void RemoveStaleActivationFiles(const std::string& program, const std::string& keep)
{
    const std::string own = LocalServerBusName(program, "");
    const std::string prefix = own.substr(0, own.rfind(".H") + 2);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(LocalServerServicesFolder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !name.ends_with(".service") || entry.path().string() == keep) continue;
        std::ifstream in(entry.path());
        std::string line, home;
        while (std::getline(in, line)) {
            const std::size_t start = line.rfind(" '--home=");
            if (line.rfind("Exec=", 0) == 0 && start != std::string::npos && line.back() == '\'')
                home = line.substr(start + 9, line.size() - start - 10);
        }
        if (!home.empty() && home.find('\'') == std::string::npos && !std::filesystem::exists(home, ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

LocalServerActivationFile LocalServerActivation(const std::string& program)
{
    const std::string absoluteHome = AbsoluteHome();
    const std::string busName = LocalServerBusName(program, absoluteHome);
    return {ServiceFile(busName), "[D-BUS Service]\nName=" + busName + "\nExec=" + Quoted(program) + " " +
                                      Quoted("--home=" + absoluteHome) + "\n"};
}

namespace {

int RegisterClasses(const std::vector<ClassInfo>& classes)
{
    const std::string program = ProgramPath();
    const std::string home = core::LumenoHome();
    if (program.empty() || !winreg::EnsureFolder(home)) {
        std::cerr << "Não foi possível preparar a pasta " << home << ".\n";
        return 1;
    }
    const std::string absoluteHome = AbsoluteHome();
    if (absoluteHome.find_first_of("\r\n") != std::string::npos) {
        std::cerr << "A pasta " << absoluteHome << " não pode ser registada.\n";
        return 1;
    }
    for (const auto& c : classes)
        if (!WriteClassKeys(c.progId, c.clsid, "LocalServer32", program)) {
            std::cerr << "Não foi possível gravar a classe " << c.progId << " no registo: " << winreg::HivePath()
                      << "\n";
            return 1;
        }
    const LocalServerActivationFile activation = LocalServerActivation(program);
    std::error_code ec;
    std::filesystem::create_directories(LocalServerServicesFolder(), ec);
    const std::string file = activation.path;
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << activation.text;
        if (!out.flush()) {
            std::cerr << "Não foi possível escrever " << temp << ".\n";
            return 1;
        }
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::cerr << "Não foi possível escrever " << file << ".\n";
        ::unlink(temp.c_str());
        return 1;
    }
    RemoveStaleActivationFiles(program, file);
    if (!RecordRegistration(program, "LocalServer32", classes)) {
        std::cerr << "Não foi possível gravar o registo de " << program << ": " << winreg::HivePath() << "\n";
        return 1;
    }
    return 0;
}

int UnregisterClasses(const std::vector<ClassInfo>& classes)
{
    using namespace winreg;
    const std::string program = ProgramPath();
    for (const auto& c : classes) {
        const std::string clsidKey = "CLSID\\" + c.clsid;
        // Only what points at this program goes.
        if (ClassesRootDefault(clsidKey + "\\LocalServer32") != program) continue;
        for (const std::string& key :
             {clsidKey + "\\LocalServer32", clsidKey + "\\ProgID", clsidKey, c.progId + "\\CLSID", c.progId})
            RegDeleteKey(HKEY_CLASSES_ROOT, key);
    }
    ::unlink(ServiceFile(LocalServerBusName(program, AbsoluteHome())).c_str());
    return 0;
}

void Log(const std::string& text) { std::cerr << ProgramPath() << ": " << text << std::endl; }

struct Message
{
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};

class Server
{
public:
    Server(sd_bus* bus, const std::vector<ClassInfo>& classes) : bus_(bus), classes_(classes), uid_(::geteuid()) {}

    bool Empty() const { return objects_.empty(); }

    static int Dispatch(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        return static_cast<Server*>(userdata)->Handle(m);
    }

    static int OwnerChanged(sd_bus_message* m, void* userdata, sd_bus_error*)
    {
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
        if (name[0] == ':' && newOwner[0] == '\0') static_cast<Server*>(userdata)->ClientLeft(name);
        return 0;
    }

private:
    struct Held
    {
        std::string owner;
        core::ObjectPtr object;
    };

    int Handle(sd_bus_message* m)
    {
        const char* path = sd_bus_message_get_path(m);
        const char* sender = sd_bus_message_get_sender(m);
        if (!path || !sender || sd_bus_message_is_method_call(m, nullptr, nullptr) <= 0) return 0;
        if (!CallerAllowed(sender)) {
            Log(std::string("chamada recusada: ") + sender + " não é do utilizador do servidor");
            return sd_bus_reply_method_errorf(m, SD_BUS_ERROR_ACCESS_DENIED, "caller of another user");
        }
        if (std::strcmp(path, LocalServerPath) == 0 &&
            sd_bus_message_is_method_call(m, LocalServerInterface, "CreateObject") > 0)
            return Create(m, sender);
        auto it = objects_.find(path);
        if (it == objects_.end()) return 0;
        // An object answers only the client that created it.
        if (it->second.owner != sender)
            return sd_bus_reply_method_errorf(m, SD_BUS_ERROR_ACCESS_DENIED, "object of another client");
        if (sd_bus_message_is_method_call(m, LocalObjectInterface, "Invoke") > 0) return Invoke(m, it->second);
        if (sd_bus_message_is_method_call(m, LocalObjectInterface, "Release") > 0) {
            objects_.erase(it);
            return sd_bus_reply_method_return(m, nullptr);
        }
        return 0;
    }

    bool CallerAllowed(const std::string& sender)
    {
        if (auto it = callerUid_.find(sender); it != callerUid_.end()) return it->second == uid_;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        Message reply;
        std::uint32_t uid = UINT32_MAX;
        int r = sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "GetConnectionUnixUser", &error, &reply.m, "s", sender.c_str());
        sd_bus_error_free(&error);
        if (r < 0 || sd_bus_message_read(reply.m, "u", &uid) < 0) return false;
        callerUid_[sender] = uid;
        return uid == uid_;
    }

    static int ReplyError(sd_bus_message* m, long number, const std::string& description)
    {
        std::string name = RuntimeErrorPrefix + (number < 0 ? "N" + std::to_string(-number) : std::to_string(number));
        // The bus carries valid UTF-8 only.
        const std::string text = core::utf8::Encode(core::utf8::Decode(description));
        int r = sd_bus_reply_method_errorf(m, name.c_str(), "%s", text.c_str());
        // A description the bus cannot carry must not leave the caller waiting.
        if (r < 0) r = sd_bus_reply_method_errorf(m, name.c_str(), "%s", "");
        return r;
    }

    int Create(sd_bus_message* m, const std::string& sender)
    {
        const char* clsid = nullptr;
        if (sd_bus_message_read(m, "s", &clsid) < 0) return ReplyError(m, errCantCreateObject, "");
        const std::string folded = FoldAscii(clsid);
        for (const auto& c : classes_) {
            if (FoldAscii(c.clsid) != folded) continue;
            core::ObjectPtr object;
            try {
                object = c.factory();
            } catch (const core::RuntimeError& e) {
                return ReplyError(m, e.Number(), e.Description());
            } catch (const std::exception& e) {
                return ReplyError(m, errCantCreateObject, e.what());
            }
            if (!std::dynamic_pointer_cast<com::Dispatch>(object)) break;
            const std::string path = std::string(LocalServerPath) + "/o" + std::to_string(nextId_++);
            const std::string className = object->ClassName();
            objects_[path] = Held{sender, std::move(object)};
            return sd_bus_reply_method_return(m, "os", path.c_str(), className.c_str());
        }
        return ReplyError(m, errCantCreateObject, "O componente não pode criar o objecto");
    }

    int Invoke(sd_bus_message* m, Held& held)
    {
        const char* name = nullptr;
        int kind = 0;
        if (sd_bus_message_read(m, "si", &name, &kind) < 0 ||
            sd_bus_message_enter_container(m, 'a', bus::PairSignature) < 0)
            return ReplyError(m, core::errTypeMismatch, "malformed call");
        std::vector<core::Variant> values;
        std::vector<bool> missing;
        while (sd_bus_message_at_end(m, false) == 0) {
            core::Variant v;
            bool miss = false;
            if (!bus::ReadVariant(m, v, &miss)) return ReplyError(m, core::errTypeMismatch, "malformed call");
            values.push_back(std::move(v));
            missing.push_back(miss);
        }
        // Every argument is the server's own variable, sent back after the call.
        Args args;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (missing[i])
                args.AddMissing();
            else
                args.AddRef(values[i]);
        }
        // Keeps the object alive through a call that releases it.
        core::ObjectPtr keep = held.object;
        Message reply;
        try {
            auto target = std::dynamic_pointer_cast<com::Dispatch>(keep);
            core::Variant result = target->Invoke(name, VbCallType(kind), args);
            if (sd_bus_message_new_method_return(m, &reply.m) < 0) return -ENOMEM;
            if (!bus::AppendVariant(reply.m, result) ||
                sd_bus_message_open_container(reply.m, 'a', bus::PairSignature) < 0)
                return ReplyError(m, core::errTypeMismatch, "result cannot be sent");
            for (std::size_t i = 0; i < values.size(); ++i) {
                if (!(missing[i] ? bus::AppendVariant(reply.m, core::Variant(), bus::BusMissingKind)
                                 : bus::AppendVariant(reply.m, values[i])))
                    return ReplyError(m, core::errTypeMismatch, "argument cannot be sent");
            }
            if (sd_bus_message_close_container(reply.m) < 0)
                return ReplyError(m, core::errTypeMismatch, "argument cannot be sent");
        } catch (const core::RuntimeError& e) {
            return ReplyError(m, e.Number(), e.Description());
        } catch (const std::exception& e) {
            return ReplyError(m, 440, e.what());
        }
        return sd_bus_send(bus_, reply.m, nullptr);
    }

    void ClientLeft(const std::string& name)
    {
        callerUid_.erase(name);
        std::erase_if(objects_, [&](const auto& entry) { return entry.second.owner == name; });
    }

    sd_bus* bus_;
    const std::vector<ClassInfo>& classes_;
    std::uint32_t uid_;
    std::map<std::string, Held> objects_;
    std::map<std::string, std::uint32_t> callerUid_;
    std::uint64_t nextId_ = 1;
};

sd_bus* OpenBus()
{
    sd_bus* bus = nullptr;
    // The bus that started the program, when it did.
    if (const char* starter = std::getenv("DBUS_STARTER_ADDRESS"); starter && *starter) {
        if (sd_bus_new(&bus) < 0) return nullptr;
        if (sd_bus_set_address(bus, starter) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
            sd_bus_unref(bus);
            return nullptr;
        }
        return bus;
    }
    return sd_bus_open_user(&bus) < 0 ? nullptr : bus;
}

int Serve(const std::vector<ClassInfo>& classes, const LocalServerOptions& options)
{
    sd_bus* bus = OpenBus();
    if (!bus) {
        Log("sem ligação ao bus da sessão");
        return 1;
    }
    int exitCode = 0;
    {
        Server server(bus, classes);
        const std::string name = LocalServerBusName(ProgramPath(), AbsoluteHome());
        // Clients that leave are seen before any of them can create an object.
        if (sd_bus_match_signal(bus, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "NameOwnerChanged", &Server::OwnerChanged, &server) < 0 ||
            sd_bus_add_fallback(bus, nullptr, LocalServerPath, &Server::Dispatch, &server) < 0) {
            Log("não foi possível servir no bus");
            exitCode = 1;
        } else if (sd_bus_request_name(bus, name.c_str(), 0) < 0) {
            // Another instance serves this home already.
            exitCode = 0;
        } else {
            const std::uint64_t idle = std::uint64_t(options.idleSeconds) * 1000000u;
            std::uint64_t idleSince = NowUsec();
            bool released = false;
            for (;;) {
                int r = sd_bus_process(bus, nullptr);
                if (r < 0) break;
                if (r > 0) continue;
                std::uint64_t timeout = UINT64_MAX;
                if (server.Empty()) {
                    const std::uint64_t now = NowUsec();
                    if (idleSince == 0) idleSince = now;
                    if (now - idleSince >= idle) {
                        if (released) break;
                        // New clients go to a new instance from here on; what reached this one
                        // before is still served.
                        sd_bus_release_name(bus, name.c_str());
                        released = true;
                        continue;
                    }
                    timeout = idleSince + idle - now;
                } else {
                    idleSince = 0;
                }
                if (sd_bus_wait(bus, timeout) < 0) break;
            }
        }
    }
    sd_bus_flush_close_unref(bus);
    return exitCode;
}

} // namespace

int LocalServerMain(int argc, char** argv, const std::vector<ClassInfo>& classes, const LocalServerOptions& options)
{
    enum { serve, regserver, unregserver } mode = serve;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--regserver" || a == "/regserver" || a == "-regserver") {
            mode = regserver;
        } else if (a == "--unregserver" || a == "/unregserver" || a == "-unregserver") {
            mode = unregserver;
        } else if (a.rfind("--home=", 0) == 0) {
            ::setenv("LUMENO_HOME", a.substr(7).c_str(), 1);
        } else {
            std::cerr << "Utilização: " << argv[0] << " [--regserver | --unregserver | --home=<pasta>]\n";
            return 2;
        }
    }
    for (const auto& c : classes)
        if (!IsClassId(c.clsid)) {
            std::cerr << "Classe com identificação inválida: " << c.progId << " " << c.clsid << "\n";
            return 1;
        }
    switch (mode) {
    case regserver:
        return RegisterClasses(classes);
    case unregserver:
        return UnregisterClasses(classes);
    case serve:
        break;
    }
    return Serve(classes, options);
}

} // namespace com
