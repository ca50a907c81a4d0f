#include "registry_server/ServerPrompts.h"

#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/core/LumenoHome.h"
#include "platform/winreg/Files.h"
#include "platform/winreg/LumenoHome.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace ZB_Registry {

std::string ServerLogPath() { return core::LumenoHome() + "/logs/lumeno-registry-server.log"; }

void WriteServerLog(const std::string& text)
{
    std::string line = text;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    // The log and its folder are their owner's alone, whatever the umask.
    winreg::EnsureFolder(core::LumenoHome() + "/logs");
    winreg::CreateFileIfMissing(ServerLogPath(), 0600);
    std::ofstream out(ServerLogPath(), std::ios::app);
    out << core::Format(core::Variant(core::Now()), "yyyy-mm-dd Hh:Nn:Ss") << " | " << line << "\n";
}

int ServerPrompts::MsgBox(const std::string& prompt, int buttons, const std::string& title)
{
    WriteServerLog("MsgBox | " + title + " | " + prompt);
    // The answer of the box's default button.
    static const std::vector<std::vector<int>> answers = {
        {ui::vbOK},
        {ui::vbOK, ui::vbCancel},
        {ui::vbAbort, ui::vbRetry, ui::vbIgnore},
        {ui::vbYes, ui::vbNo, ui::vbCancel},
        {ui::vbYes, ui::vbNo},
        {ui::vbRetry, ui::vbCancel},
    };
    const std::size_t group = std::size_t(buttons & 7);
    if (group >= answers.size()) return ui::vbOK;
    const std::size_t index = std::size_t((buttons >> 8) & 3);
    const auto& choices = answers[group];
    return choices[index < choices.size() ? index : 0];
}

std::string ServerPrompts::InputBox(const std::string& prompt, const std::string& title, const std::string&)
{
    WriteServerLog("InputBox | " + title + " | " + prompt);
    return "";
}

std::string ServerPrompts::OpenFileName(ui::FileDialogOptions& options)
{
    WriteServerLog("OpenFileName | " + options.title);
    return "";
}

std::string ServerPrompts::SaveFileName(ui::FileDialogOptions& options)
{
    WriteServerLog("SaveFileName | " + options.title);
    return "";
}

void ServerPrompts::ShowModal(ui::Form&, ui::Form*) { WriteServerLog("ShowModal"); }

ui::Menu* ServerPrompts::PopupMenu(ui::Form&, ui::Menu&, int, double, double, ui::Menu*) { return nullptr; }

} // namespace ZB_Registry
