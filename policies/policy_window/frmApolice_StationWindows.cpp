// The windows of work this station does not have yet: the commands that would open them say so,
// instead of opening an empty window, and the policy window stays usable.
#include "policies/policy_window/frmApolice.h"

#include "platform/ui/Prompts.h"

#include <map>

namespace policies {

namespace {

// What the user is told, by the window's name.
const std::map<std::string, std::string>& Messages()
{
    static const std::map<std::string, std::string> messages{
        {"Ajuda", "A ajuda não está disponível neste posto."},
    };
    return messages;
}

} // namespace

std::set<std::string>& frmApolice::WindowsNotBuilt()
{
    static std::set<std::string> names = [] {
        std::set<std::string> all;
        for (const auto& [name, text] : Messages())
            all.insert(name);
        return all;
    }();
    return names;
}

std::string frmApolice::WindowNotBuiltMessage(const std::string& name)
{
    const auto found = Messages().find(name);
    return found == Messages().end() ? name + " não está disponível neste posto." : found->second;
}

bool frmApolice::WindowBuilt(const std::string& name)
{
    if (!WindowsNotBuilt().count(name)) return true;
    // Nothing was disabled on the way here; the pointer goes back before the message.
    SetMousePointer(ui::vbDefault);
    ui::MsgBox(WindowNotBuiltMessage(name), ui::vbInformation + ui::vbOKOnly, Caption());
    return false;
}

int frmApolice::WireStationWindows() { return 1; }

} // namespace policies
