// The client side of LocalServer32 classes: one session bus connection per process, and a
// stand-in object per server object whose calls cross the bus.
#include "platform/com/BusVariant.h"
#include "platform/com/ComErrors.h"
#include "platform/com/LocalServer.h"
#include "platform/com/Object.h"
#include "platform/core/Errors.h"
#include "platform/core/LumenoHome.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace com {

namespace {

// sd-bus objects are not thread-safe: every use holds the mutex.
struct ClientBus
{
    std::mutex mutex;
    sd_bus* bus = nullptr;
    ~ClientBus()
    {
        if (bus) sd_bus_flush_close_unref(bus);
    }
};

struct BusError
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    ~BusError() { sd_bus_error_free(&error); }
    std::string Message() const { return error.message ? error.message : error.name ? error.name : ""; }
};

struct Message
{
    sd_bus_message* m = nullptr;
    ~Message() { sd_bus_message_unref(m); }
};

// The bus of $DBUS_SESSION_BUS_ADDRESS (or the user's default), opened again when the address
// changed or the connection was lost.
std::shared_ptr<ClientBus> SessionBus()
{
    static std::mutex mutex;
    static std::shared_ptr<ClientBus> current;
    static std::string currentAddress;
    static pid_t currentPid = 0;
    std::lock_guard lock(mutex);
    const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string address = env ? env : "";
    if (current && address == currentAddress && currentPid == ::getpid()) {
        std::lock_guard busLock(current->mutex);
        if (sd_bus_is_open(current->bus) > 0) return current;
    }
    auto fresh = std::make_shared<ClientBus>();
    if (sd_bus_open_user(&fresh->bus) < 0) {
        fresh->bus = nullptr;
        return nullptr;
    }
    current = fresh;
    currentAddress = address;
    currentPid = ::getpid();
    return current;
}

// Raises what the server raised, or 462 when the bus could not deliver the call.
[[noreturn]] void RaiseBusError(const BusError& e, long otherwise)
{
    const char* name = e.error.name ? e.error.name : "";
    const std::size_t prefix = std::strlen(RuntimeErrorPrefix);
    if (std::strncmp(name, RuntimeErrorPrefix, prefix) == 0) {
        const char* digits = name + prefix;
        const bool negative = *digits == 'N';
        if (negative) ++digits;
        char* end = nullptr;
        long number = std::strtol(digits, &end, 10);
        if (end && end != digits && *end == '\0')
            core::Raise(negative ? -number : number, e.error.message ? e.error.message : "");
    }
    if (otherwise == errRemoteServerUnavailable)
        core::Raise(otherwise, "O servidor remoto não existe ou não está disponível", e.Message());
    RaiseComError(otherwise, e.Message());
}

class LocalObject : public Object
{
public:
    LocalObject(std::shared_ptr<ClientBus> bus, std::string server, std::string path, std::string className)
        : bus_(std::move(bus)), server_(std::move(server)), path_(std::move(path)), className_(std::move(className))
    {
    }

    ~LocalObject() override
    {
        // The server drops the object; nobody waits for its answer.
        std::lock_guard lock(bus_->mutex);
        Message call;
        if (sd_bus_message_new_method_call(bus_->bus, &call.m, server_.c_str(), path_.c_str(), LocalObjectInterface,
                                           "Release") < 0)
            return;
        sd_bus_message_set_expect_reply(call.m, 0);
        if (sd_bus_send(bus_->bus, call.m, nullptr) >= 0) sd_bus_flush(bus_->bus);
    }

    const char* ClassName() const override { return className_.c_str(); }

    core::Variant Invoke(std::string_view name, VbCallType kind, Args& args) override
    {
        std::lock_guard lock(bus_->mutex);
        Message call;
        if (sd_bus_message_new_method_call(bus_->bus, &call.m, server_.c_str(), path_.c_str(), LocalObjectInterface,
                                           "Invoke") < 0 ||
            sd_bus_message_append(call.m, "si", std::string(name).c_str(), int(kind)) < 0 ||
            sd_bus_message_open_container(call.m, 'a', bus::PairSignature) < 0)
            RaiseComError(errRemoteServerUnavailable);
        for (std::size_t i = 0; i < args.Count(); ++i) {
            bool ok = args.IsMissing(i) ? bus::AppendVariant(call.m, core::Variant(), bus::BusMissingKind)
                                        : bus::AppendVariant(call.m, args[i]);
            if (!ok) core::Raise(core::errTypeMismatch, {}, std::string(name));
        }
        if (sd_bus_message_close_container(call.m) < 0) core::Raise(core::errTypeMismatch, {}, std::string(name));

        BusError error;
        Message reply;
        // Like any call on an object, it waits for as long as the server takes.
        if (sd_bus_call(bus_->bus, call.m, UINT64_MAX, &error.error, &reply.m) < 0)
            RaiseBusError(error, errRemoteServerUnavailable);

        core::Variant result;
        if (!bus::ReadVariant(reply.m, result) || sd_bus_message_enter_container(reply.m, 'a', bus::PairSignature) < 0)
            core::Raise(core::errTypeMismatch, {}, std::string(name));
        // What the server's parameters hold after the call goes back into the caller's variables.
        for (std::size_t i = 0; sd_bus_message_at_end(reply.m, false) == 0; ++i) {
            core::Variant value;
            bool missing = false;
            if (!bus::ReadVariant(reply.m, value, &missing)) core::Raise(core::errTypeMismatch, {}, std::string(name));
            if (i < args.Count() && !missing && !args.IsMissing(i)) args[i] = std::move(value);
        }
        return result;
    }

private:
    std::shared_ptr<ClientBus> bus_;
    std::string server_; // the server's unique name: a server that restarted has none of our objects
    std::string path_;
    std::string className_;
};

std::string AbsoluteHome()
{
    std::string home = core::LumenoHome();
    char resolved[PATH_MAX];
    return ::realpath(home.c_str(), resolved) ? std::string(resolved) : home;
}

} // namespace

std::string LocalServerBusName(const std::string& program, const std::string& home)
{
    std::string file = program.substr(program.find_last_of('/') + 1);
    // An element of a bus name: letters, digits and "_", not beginning with a digit.
    std::string element = file.empty() || (file[0] >= '0' && file[0] <= '9') ? "_" : "";
    for (char c : file)
        element += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    if (element.size() > 64) element.resize(64);
    // FNV-1a: stable across builds and machines, enough to keep homes apart.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : home) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "org.lumeno.Server." + element + ".H" + hex;
}

std::string LocalServerServicesFolder()
{
    if (const char* folder = std::getenv("LUMENO_DBUS_SERVICES"); folder && *folder) return folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/dbus-1/services";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share/dbus-1/services";
}

core::ObjectPtr ActivateLocalServer(const std::string& clsid, const std::string& program)
{
    const std::string name = LocalServerBusName(program, AbsoluteHome());
    std::shared_ptr<ClientBus> bus = SessionBus();
    if (!bus) RaiseComError(errCantCreateObject, clsid + ": no session bus");
    std::lock_guard lock(bus->mutex);
    BusError error;
    Message reply;
    if (sd_bus_call_method(bus->bus, name.c_str(), LocalServerPath, LocalServerInterface, "CreateObject", &error.error,
                           &reply.m, "s", clsid.c_str()) < 0)
        RaiseBusError(error, errCantCreateObject);
    const char* path = nullptr;
    const char* className = nullptr;
    const char* sender = sd_bus_message_get_sender(reply.m);
    if (sd_bus_message_read(reply.m, "os", &path, &className) < 0 || !sender) RaiseComError(errCantCreateObject, clsid);
    return std::make_shared<LocalObject>(bus, sender, path, className);
}

} // namespace com
