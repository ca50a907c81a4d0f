#pragma once
// The desktop's menu commands: which class each one creates and what it asks of it. A command
// whose class is not registered tells the user so when chosen; adding a component's commands is
// adding lines to the table.
#include <string>
#include <vector>

namespace host {

enum class Request {
    OpenRecord,  // asks for the record as a user knows it, then ObjectOpen with its key and row
    NewRecord,   // NovoRegisto
    Search,      // asks for a search key, then OpenSearch in selection mode
    BrowseSearch, // OpenSearch of the command's search in browse mode, rows opened in its viewer class
    ReadSetting, // asks a key, a value name and a default; shows what the settings server answers
    Pane,        // shows a window embedding the class's control for the demo contact
    PaymentPlan, // asks for a receipt, then Registo with its client, its key and its insurer
    RegistrySearch, // GetRecordset of the command's search, bound to its registry entry; tells the rows
    TestMail,    // the test-mail window, with the database's mail settings
    ImportReceipts, // the receipts import window, over the class's connected instance
};

struct DesktopCommand
{
    std::string menu;    // caption of the top-level menu it belongs to
    std::string name;    // the menu entry's name
    std::string caption; // the menu entry's caption
    std::string progId;
    Request request = Request::OpenRecord;
    std::string prompt; // what the key's input box asks
    // OpenRecord, PaymentPlan: where the key's row is read from.
    std::string table;
    std::string keyField;
    // BrowseSearch: the search's key and the class its rows open in; RegistrySearch: the key.
    std::string searchKey = {};
    std::string viewerClass = {};
    // OpenRecord, PaymentPlan: how the typed text finds the record (HostSession::FindRecords says
    // in which order), and what to say when nothing does, {texto} standing for the text.
    std::vector<std::string> lookups = {};
    std::string notFound = {};
};

const std::vector<DesktopCommand>& DesktopCommands();

// The caption without its access-key marks and closing dots: "Abrir apólice".
std::string PlainCaption(const DesktopCommand& command);

} // namespace host
