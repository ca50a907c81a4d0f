#pragma once
// Classes served by another program (LocalServer32), reached over the session bus.
//
// A program that serves classes owns one bus name per $LUMENO_HOME it was registered for, so that
// two homes on one bus never share a server. The bus starts the program on the first request for
// that name (its activation file is written by the program's --regserver), and the program ends a
// few seconds after its last object is released.
//
// On the bus, the server answers at LocalServerPath:
//   CreateObject(s clsid) -> (o path, s className)   a new object, kept for the calling client
// and each object at its own path below it:
//   Invoke(s name, i kind, a(iv) args) -> ((iv) result, a(iv) args)   the arguments after the call
//   Release()
// Variants travel as in BusVariant.h. A runtime error raised by the server comes back as the bus
// error "org.lumeno.RuntimeError.E<number>" (EN<number> for a negative one) with the description
// as its message. Calls from a user other than the server's are refused.
#include "platform/core/Object.h"

#include <chrono>
#include <string>

namespace com {

inline constexpr const char* LocalServerPath = "/org/lumeno/LocalServer";
inline constexpr const char* LocalServerInterface = "org.lumeno.LocalServer1";
inline constexpr const char* LocalObjectInterface = "org.lumeno.Object1";
inline constexpr const char* RuntimeErrorPrefix = "org.lumeno.RuntimeError.E";

// A call to a server that is gone, or that did not answer in time.
inline constexpr long errRemoteServerUnavailable = 462;

// How long a call waits for its server before the caller is asked what to do: the REG_DWORD
// "ServerTimeout" (seconds) of HKEY_LOCAL_MACHINE\SOFTWARE\Zerband\Lumeno, 30 seconds when missing
// or 0.
std::chrono::milliseconds RemoteCallTimeout();

// While a call waits for its server, the caller's windows stay live: the program's window layer
// lets their events through, and past the timeout asks the user whether to wait again. Used only
// on the thread that installed it; without one (a process without windows, another thread) a call
// fails with 462 at the timeout without asking.
class RemoteCallWaiter
{
public:
    virtual ~RemoteCallWaiter() = default;
    // Delivers the caller's pending events.
    virtual void Pump() = 0;
    // The server has not answered within the timeout: true waits again, false gives up.
    virtual bool WaitAgain() = 0;
};

// Installs a waiter (not owned) for the calling thread and returns the one it replaces.
RemoteCallWaiter* SetRemoteCallWaiter(RemoteCallWaiter* waiter);

// "org.lumeno.Server.<program's file name>.H<hash of the home's absolute path>".
std::string LocalServerBusName(const std::string& program, const std::string& home);

// Where --regserver writes activation files: $LUMENO_DBUS_SERVICES when set, else the session
// bus's own folder $XDG_DATA_HOME/dbus-1/services (~/.local/share/dbus-1/services).
std::string LocalServerServicesFolder();

// The activation file --regserver writes for a program in the current home: where, and its text.
struct LocalServerActivationFile
{
    std::string path, text;
};
LocalServerActivationFile LocalServerActivation(const std::string& program);

// The activator CreateObject uses for LocalServer32 classes: asks the program's server in the
// current home for a new object of the class and returns its stand-in. Raises 429 when the server
// cannot be reached or refuses the class.
core::ObjectPtr ActivateLocalServer(const std::string& clsid, const std::string& program);

} // namespace com
