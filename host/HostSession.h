#pragma once
// What the desktop drives the components with: its connection values, its callback object and one
// connected instance of each class it has used. A class is created by ProgID on first use and
// connected with SQLConnect (the desktop's user doubles as the service account; both passwords go
// scrambled, as the settings keep them), and a search also with Login as the same user; later
// requests reuse it. ShutDown releases them all.
#include "host/ConnectionSettings.h"
#include "host/DesktopCommands.h"
#include "common/modSQLConnection.h"
#include "platform/core/Variant.h"

#include "platform/db/Connection.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class HostCallback;

// The end of a request: the status line's text, or the message the user must read.
struct Outcome
{
    bool ok = false;
    std::string text;
};

// A record the typed text names: its key, and what tells it from the others that text names.
struct FoundRecord
{
    std::int32_t key = 0;
    std::string description;
};

class HostSession
{
public:
    explicit HostSession(std::optional<ConnectionSettings> settings);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    const std::optional<ConnectionSettings>& Settings() const { return settings_; }
    // New connection values, before any class was connected with the old ones.
    void UseSettings(std::optional<ConnectionSettings> settings) { settings_ = std::move(settings); }
    const std::shared_ptr<HostCallback>& Callback() const { return callback_; }
    core::Variant CallbackObject() const;

    // The connected instance of the command's class, created on first use; Nothing with the
    // reason in message when it can't be had.
    core::Variant Instance(const DesktopCommand& command, std::string& message);

    // The records of the command's table that the text names: by its whole-value lookups in order
    // (the first that finds any decides), else as the internal key, else by its lookups of a part
    // of a description; empty when none. Raises on a database error.
    std::vector<FoundRecord> FindRecords(const DesktopCommand& command, const std::string& text);

    // The requests, on the instance of the command's class.
    Outcome OpenRecord(const DesktopCommand& command, std::int32_t key);
    Outcome NewRecord(const DesktopCommand& command);
    // Registo with the receipt's client, the receipt and its term's insurer; returns once the
    // class's window is closed.
    Outcome PaymentPlan(const DesktopCommand& command, std::int32_t key);
    Outcome Search(const DesktopCommand& command, const std::string& searchKey);
    // OpenSearch of the command's search in browse mode: returns once the search window is shown.
    Outcome BrowseSearch(const DesktopCommand& command);
    // GetRecordset of the command's search, with its registry entry's connection and defaults:
    // returns once the user has chosen a row or closed the search, telling how many rows the
    // returned recordset holds.
    Outcome RegistrySearch(const DesktopCommand& command);
    // Connects the search component as the desktop starts (SQLConnect, then Login as the same
    // user), so that windows that only log in before a search find it connected. False when the
    // component can't be had.
    bool ConnectSearch();
    // What the user of a catalog that lacks a version of this program's schema is told (who can
    // upgrade it, and how); empty when the catalog is up to date, or when it can't be read.
    std::string OutdatedCatalog();

    // Whether the desktop's user holds the named right ("#0006"), read from the database on the
    // desktop's own connection. A right that cannot be read is not held, and a restriction is.
    bool Holds(const std::string& code);

    // ShutDown on every instance (its errors ignored), then releases them.
    void ShutDown();

private:
    template <class Call> Outcome Request(const DesktopCommand& command, Call&& call);

    // The desktop's own connection, for the lists it hands over; opened on first use.
    db::Connection& Connection();

    std::optional<ConnectionSettings> settings_;
    db::Connection connection_;
    // The desktop user's named rights, read once.
    modSQLConnection::ConnectionState rights_{HostTexts};
    std::shared_ptr<HostCallback> callback_;
    // By ProgID; each search command has an instance (and a search window) of its own.
    std::map<std::string, core::Variant> instances_;
};

} // namespace host
