#pragma once
// The connection of the registry-bound entry points (AppShow, GetRecordset, AppLoad): the service
// values read from the search's registry entry unless SQLConnection gave them, a test login with
// the logged-in user's own name and password, and the two shared connections opened when closed.
#include <functional>
#include <optional>
#include <string>

namespace search {

// The steps of an entry point: a failure is raised to the call's error report until the test login
// has run; from its open on, a failing step is passed over and the next one runs.
class EntrySteps
{
public:
    bool PassOver() const { return passOver_; }
    void StartPassingOver() { passOver_ = true; }

    template <class Step> void operator()(Step&& step) const
    {
        if (!passOver_) {
            step();
            return;
        }
        try {
            step();
        } catch (...) {
        }
    }

private:
    bool passOver_ = false;
};

enum class EntryPoint { AppShow, GetRecordset, AppLoad };

// The instance state of General that the preparation reads and writes.
struct EntryInstance
{
    bool& bSQLConnectionGiven;
    bool& bLoginTested;
    long& lngTimeout;
};

// "HKEY_LOCAL_MACHINE\SOFTWARE\Zerband\Shared\QRY\" and the entry name.
std::string EntryKey(const std::string& entry);

// The service string: Provider, Persist Security Info, User ID, Password, Encrypt=yes, Initial
// Catalog, Data Source and Connect Timeout from the module's values, joined by ";", each value quoted
// when it would otherwise add keywords. The entry's server is reached encrypted and verified, as
// SQLConnect's is. The password comes in clear and is used only here.
std::string ServiceString(const std::string& user, const std::string& clearPassword, long timeout);

// The common first half of the three entry points, once the caller has found the component
// connected. registryEntry: the entry's name when the caller gave one. statusCheck runs first when
// the connection was not given by SQLConnection (GetRecordset's re-import of the entry's defaults).
// False: the call must return its starting result at once (a connection value missing, the test
// login refused). Errors raised before the test login reach the caller; steps switches to passing
// failures over when the test login opens.
bool PrepareConnection(EntryPoint which, const std::optional<std::string>& registryEntry, EntryInstance instance,
                       EntrySteps& steps, const std::function<void()>& statusCheck = {});

} // namespace search
