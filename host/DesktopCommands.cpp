#include "host/DesktopCommands.h"

namespace host {

const std::vector<DesktopCommand>& DesktopCommands()
{
    static const std::vector<DesktopCommand> commands = {
        {"&Apólices", "mnAbrirApolice", "&Abrir apólice...", "Rarireze_Lumn.Rarireze", Request::OpenRecord,
         "Número da anuidade da apólice a abrir (apolice_id):"},
        {"&Apólices", "mnNovaApolice", "&Nova apólice...", "Rarireze_Lumn.Rarireze", Request::NewRecord, ""},
        {"&Pesquisas", "mnPesquisar", "&Abrir pesquisa...", "ZB_Search.General", Request::Search,
         "Chave da pesquisa a abrir (por exemplo CCC01, a pesquisa de contactos):"},
    };
    return commands;
}

std::string PlainCaption(const DesktopCommand& command)
{
    std::string out;
    for (char c : command.caption)
        if (c != '&') out += c;
    while (!out.empty() && out.back() == '.')
        out.pop_back();
    return out;
}

} // namespace host
