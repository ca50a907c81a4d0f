#pragma once
// The T-SQL built-ins as functions of the embedded engine, and the server's text collation.
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;

namespace db::sqlite {

// What the functions read of the connection they run on.
struct SessionState {
    std::optional<std::int64_t> identity; // @@IDENTITY; empty is Null
    int tranCount = 0;
    std::int64_t rowCount = 0;
    // Set by a function that failed with a server error, read by the statement runner.
    long pendingNative = 0;
};

void RegisterFunctions(sqlite3* db, SessionState* state);

// Settings of the engine for the whole process, made once before its first connection opens.
void ConfigureEngine();

// Whether a failure of the connection (rc its result) came of a full disk: the engine's own
// SQLITE_FULL, or a file it could not make or grow (such as the WAL index) for lack of space.
bool DiskFull(sqlite3* db, int rc);
// "file:<path>?immutable=1": a database read as it lies on disk, without its WAL index, for when a
// full disk leaves no room to make that index. Nothing can be written through it.
std::string ImmutableUri(const std::string& path);

} // namespace db::sqlite
