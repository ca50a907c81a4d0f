#include "host/LerDefinicao.h"

#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/ui/Prompts.h"

namespace host {

std::string DescribeSetting(const core::Variant& value)
{
    if (value.IsNull()) return "sem valor (não existe, nem há valor por omissão)";
    if (value.IsEmpty()) return "a chave não é válida";
    return "«" + core::CStr(value) + "»";
}

std::string LerDefinicao(const DesktopCommand& command)
{
    const std::string title = PlainCaption(command);
    core::Variant key = ui::InputBox("Chave (por exemplo HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno):", title,
                                     "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Lumeno");
    if (key.StringRef().empty()) return "";
    core::Variant name = ui::InputBox("Nome do valor (por exemplo dtInitialCatalog):", title);
    if (name.StringRef().empty()) return "";
    core::Variant def = ui::InputBox("Valor por omissão (vazio para nenhum):", title);
    core::Variant answer;
    try {
        core::ObjectPtr server = com::CreateObject(command.progId);
        answer = com::CallByName(server, "GetString", com::vbMethod, key, name, def);
    } catch (const core::RuntimeError& e) {
        ui::MsgBox("O servidor de definições «" + command.progId + "» não respondeu: " + e.Description() + " (erro " +
                       std::to_string(e.Number()) + ")",
                   ui::vbExclamation, title);
        return "";
    }
    const std::string text = key.StringRef() + " : " + name.StringRef() + " = " + DescribeSetting(answer);
    ui::MsgBox(text, ui::vbInformation, title);
    return title + ": " + text;
}

} // namespace host
