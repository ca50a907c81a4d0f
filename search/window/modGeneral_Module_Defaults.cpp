#include "search/window/modGeneral_Module_Defaults.h"

#include "common/modErrors.h"
#include "common/modRegistry.h"
#include "platform/core/Collection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/winreg/RegImport.h"
#include "search/component/Trap.h"
#include "search/window/modGeneral_Module_Window.h"

namespace search::modGeneral_Module {

namespace {

constexpr long FileNotFound = 53;

// The subkey names of a path below HKEY_LOCAL_MACHINE.
std::vector<std::string> Subkeys(const std::string& path)
{
    std::vector<std::string> names;
    if (auto keys = modRegistry::Enumerar_Chaves("HKEY_LOCAL_MACHINE", path))
        for (auto& entry : *keys)
            names.push_back(core::CStr(entry.value));
    return names;
}

} // namespace

bool ReporValoresIniciais(const std::string& entry)
{
    try {
        // The name makes a key path and a file name: one that could reach another key or folder is
        // refused before anything is deleted.
        if (entry.empty() || entry.find_first_of("/\\") != std::string::npos || entry.find("..") != std::string::npos)
            core::Raise(core::errInvalidProcedureCall, "Nome de pesquisa inválido: " + entry);
        const std::string S = "SOFTWARE\\Zerband\\Shared\\QRY\\" + entry;
        const std::string K = "HKEY_LOCAL_MACHINE\\" + S;
        // A key that can't be deleted (missing, or still holding subkeys) is passed over.
        for (const char* sub : {"Print Order", "Print", "Parametros", "List Order", "List", "Images"})
            modRegistry::EliminarChave(K + "\\DEFAULTS\\" + sub);
        for (const auto& name : Subkeys(S + "\\Conditions"))
            modRegistry::EliminarChave(K + "\\Conditions\\" + name);
        modRegistry::EliminarChave(K + "\\DEFAULTS\\Conditions");
        modRegistry::EliminarChave(K + "\\DEFAULTS");
        for (const char* group : {"FIELDS", "TABLES"}) {
            for (const auto& name : Subkeys(S + "\\" + group))
                modRegistry::EliminarChave(K + "\\" + group + "\\" + name);
            modRegistry::EliminarChave(K + "\\" + group);
        }
        // The defaults file is imported at once, and may write only the entry's own key.
        const std::string file = ComponentFolder() + "/Registry/" + entry + ".reg";
        std::string message;
        if (!winreg::ImportRegFile(file, K, &message)) core::Raise(FileNotFound, message);
        modRegistry::DefinirValorString(K, "Status", "0", false);
        return true;
    } catch (...) {
        const auto e = modErrors::CurrentError();
        if (e.number != 0 && e.number != 3709)
            modErrors::ReportBareError(ComponentTexts, "modGeneral_Module", "ReporValoresIniciais", e.number,
                                       e.description);
        return false;
    }
}

} // namespace search::modGeneral_Module
