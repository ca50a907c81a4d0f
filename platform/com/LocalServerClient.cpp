// The client side of LocalServer32 classes: one session bus connection per process, and a
// stand-in object per server object whose calls cross the bus.
#include "platform/com/BusVariant.h"
#include "platform/com/ComErrors.h"
#include "platform/com/LocalServer.h"
#include "platform/com/Object.h"
#include "platform/core/Errors.h"
#include "platform/core/LumenoHome.h"
#include "platform/winreg/Registry.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <poll.h>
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

thread_local RemoteCallWaiter* waiter = nullptr;

// A call sent and the answer it got, filled in by the bus when the answer comes.
struct PendingCall
{
    bool done = false;
    Message reply;
    BusError error;
};

int OnReply(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    auto* pending = static_cast<PendingCall*>(userdata);
    pending->done = true;
    if (const sd_bus_error* e = sd_bus_message_get_error(m))
        sd_bus_error_copy(&pending->error.error, e);
    else
        pending->reply.m = sd_bus_message_ref(m);
    return 1;
}

// Sends the call and waits for its answer without holding the bus, with the caller's events
// delivered. Past the timeout the waiter may choose to wait again; otherwise the call is dropped
// (an answer coming later is ignored) and fails with 462. An error answer is left in pending.
void CallAndWait(ClientBus& bus, sd_bus_message* call, PendingCall& pending)
{
    sd_bus_slot* slot = nullptr;
    {
        std::lock_guard lock(bus.mutex);
        if (sd_bus_call_async(bus.bus, &slot, call, OnReply, &pending, UINT64_MAX) < 0)
            core::Raise(errRemoteServerUnavailable, "O servidor remoto não existe ou não está disponível");
    }
    auto dropCall = [&] {
        std::lock_guard lock(bus.mutex);
        sd_bus_slot_unref(slot);
    };
    RemoteCallWaiter* const caller = waiter;
    const auto timeout = RemoteCallTimeout();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd fd{};
        int processed = 0;
        {
            std::lock_guard lock(bus.mutex);
            while ((processed = sd_bus_process(bus.bus, nullptr)) > 0) {
            }
            if (!pending.done && processed >= 0) {
                fd.fd = sd_bus_get_fd(bus.bus);
                const int events = sd_bus_get_events(bus.bus);
                fd.events = short(events > 0 ? events : POLLIN);
            }
        }
        if (pending.done) break;
        if (processed < 0) {
            dropCall();
            core::Raise(errRemoteServerUnavailable, "O servidor remoto não existe ou não está disponível");
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            if (caller && caller->WaitAgain()) {
                deadline = std::chrono::steady_clock::now() + timeout;
                continue;
            }
            dropCall();
            core::Raise(errRemoteServerUnavailable, "O servidor não responde");
        }
        if (caller) caller->Pump();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        // Short slices: another thread may take the answer off the bus while this one sleeps.
        ::poll(&fd, 1, int(std::clamp<long long>(left, 0, caller ? 10 : 50)));
    }
    dropCall();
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
        std::unique_lock lock(bus_->mutex);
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

        // The caller's windows stay live while the server works; past the timeout the user decides.
        lock.unlock();
        PendingCall pending;
        CallAndWait(*bus_, call.m, pending);
        if (!pending.reply.m) RaiseBusError(pending.error, errRemoteServerUnavailable);
        lock.lock();
        Message& reply = pending.reply;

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

std::chrono::milliseconds RemoteCallTimeout()
{
    using namespace winreg;
    constexpr std::chrono::milliseconds fallback{30000};
    HKEY key = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zerband\\Lumeno", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    const LONG r = RegQueryValueEx(key, "ServerTimeout", &type, data);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_DWORD || data.size() < 4) return fallback;
    std::uint32_t seconds = 0;
    std::memcpy(&seconds, data.data(), 4);
    return seconds == 0 ? fallback : std::chrono::milliseconds(std::int64_t(seconds) * 1000);
}

RemoteCallWaiter* SetRemoteCallWaiter(RemoteCallWaiter* next)
{
    RemoteCallWaiter* previous = waiter;
    waiter = next;
    return previous;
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
    Message call;
    {
        std::lock_guard lock(bus->mutex);
        if (sd_bus_message_new_method_call(bus->bus, &call.m, name.c_str(), LocalServerPath, LocalServerInterface,
                                           "CreateObject") < 0 ||
            sd_bus_message_append(call.m, "s", clsid.c_str()) < 0)
            RaiseComError(errCantCreateObject, clsid);
    }
    PendingCall pending;
    CallAndWait(*bus, call.m, pending);
    if (!pending.reply.m) RaiseBusError(pending.error, errCantCreateObject);
    std::lock_guard lock(bus->mutex);
    const char* path = nullptr;
    const char* className = nullptr;
    const char* sender = sd_bus_message_get_sender(pending.reply.m);
    if (sd_bus_message_read(pending.reply.m, "os", &path, &className) < 0 || !sender)
        RaiseComError(errCantCreateObject, clsid);
    return std::make_shared<LocalObject>(bus, sender, path, className);
}

} // namespace com
