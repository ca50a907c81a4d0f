#pragma once
// The demo: an embedded server "Demo" with the catalog "Lumeno" built from the schema and filled
// with the demo data set, the desktop's connection settings pointing at it, and the component
// libraries of the build registered. Preparing it again brings it up to date and changes nothing
// that is already in place.
//
// The administrator's password is drawn at random when the server is made and kept nowhere but
// in the settings, scrambled. When the settings are lost the demo sets a new one.
#include "db/Migrations.h"
#include "host/ConnectionSettings.h"
#include "host/DemoData.h"

#include <optional>

#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace host {

inline constexpr const char* DemoDataSource = dbschema::DemoDataSource;
inline constexpr const char* DemoCatalog = "Lumeno";
inline constexpr const char* DemoUser = "sa";
// A second demo login, in a group that holds a realistic set of restrictions; its password is
// drawn and kept as the administrator's, under DemoLoginsKey.
inline constexpr const char* DemoViewer = "consulta";
inline constexpr const char* DemoLoginsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\LumenoDemo";
// The accounting product's own database, a second catalog of the demo server.
inline constexpr const char* DemoAccountingCatalog = "Tivane";

// $LUMENO_HOME when set; otherwise a home of the demo's own beside the default one
// (".../lumeno-demo"), so that the demo never touches the settings of a real installation.
std::string DemoHome();

struct DemoReport
{
    bool ok = false;
    // What was done, or why it failed, in Portuguese; one line per fact.
    std::string message;
    int componentsRegistered = 0; // registered now or already current
};

struct ComponentsReport
{
    int inPlace = 0;    // registered now or already current
    int registered = 0; // registered now
    // What was registered and what failed, in Portuguese; one line per fact.
    std::string message;
};

// Registers, for the current $LUMENO_HOME, each component library or server program of the list
// whose registration is missing or out of date (com/Registration.h); a current one is left alone.
ComponentsReport RegisterComponents(const std::vector<std::string>& componentLibraries = ComponentLibraries());

// The desktop's settings for a demo login: the administrator's as stored, or the same server and
// catalog under another demo login with its own password; nullopt for a login the demo does not have.
std::optional<ConnectionSettings> DemoSettingsFor(const std::string& login);

// Whether the demo's server, catalogs and settings (and the login's, for a login given) are in place,
// told without checking any password: what PrepareDemo then does only brings them up to date.
bool DemoInPlace(const std::string& login = {});

// Points the document archive ("ArquivoDocumental" of the Lumeno key) at the Arquivo folder of the
// demo's home where it points nowhere, and puts each demo document without a folder there, in its
// contact's folder, as a small picture; puts sample scans to file in the Digitalizacoes folder of the
// demo's home. Says in out what it could not do.
void PlaceDemoArchive(db::Connection& cn, std::string& out);
// Points the templates folder ("Templates" of the Lumeno key) at the Modelos folder of the demo's home
// where it points nowhere, and puts there a copy of each demo template the folder lacks. With logo,
// also keeps the demo's logo in the catalog when it lacks one (a PostgreSQL catalog cannot: its texts
// hold no character 0).
void PlaceDemoTemplates(db::Connection& cn, std::string& out, bool logo = true);

// The searches' settings for the desktop's connection values: the search component reads its login
// below the key "DataServer" names (the desktop's), and the demo's receipts search is bound to its
// registry entry. Says in out what could not be written.
void WriteDemoSearchSettings(const ConnectionSettings& settings, std::string& out);

DemoReport PrepareDemo(const std::vector<std::string>& componentLibraries = ComponentLibraries(),
                       const std::vector<DemoFile>& data = DemoFiles(),
                       const std::vector<DemoFile>& accountingData = AccountingDemoFiles());

} // namespace host
