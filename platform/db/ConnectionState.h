#pragma once
// What a connection shares with the recordsets and commands opened on it.
#include "platform/db/Backend.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"

#include <atomic>
#include <optional>
#include <string_view>
#include <vector>
#include <mutex>
#include <thread>

namespace db {

struct RecordsetState;

struct ConnectionState {
    mutable std::mutex mutex;
    std::atomic<int> state{adStateClosed};
    std::string connectionString;
    long connectTimeout = 15;
    long commandTimeout = 30;
    std::unique_ptr<Session> session;
    std::thread worker;
    std::vector<ErrorInfo> errors;
    std::string owner;
    std::string catalog;
    // The catalog's version as the session last noted it (NoteCatalogVersion); none for a new session.
    std::optional<std::string> catalogVersion;

    // The open session; raises 3713 while connecting and 3709 when closed.
    Session& Require();
    // The session, once the recordsets whose rows are pending have fetched the rest where the
    // statement text needs it: before a write (or before anything, on a backend that runs
    // nothing beside a pending result).
    Session& Before(std::string_view text);
    Session& BeforeWrite();
    // Recordsets on this connection whose statement is still pending, oldest first.
    std::vector<RecordsetState*> streams;
    void JoinWorker();
    void Close();
};

} // namespace db
