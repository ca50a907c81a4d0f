#include "policies/import/ImportConnection.h"

#include "common/modEncriptSerial.h"
#include "common/modSQLConnection.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "policies/host/Data.h"

#include <memory>

namespace policies::modImport {

namespace {

// A scrambled connection string and its plain form, worked out again only when the string changes.
struct Unscrambled
{
    std::string scrambled, plain;
};

struct ImportState
{
    // Every call asks for the connection: the strings are read each time, unscrambled once.
    Unscrambled master, secondary;
    db::Connection connection;
    // Declared after its connection, the batch ends (rolled back when still open) before it closes.
    std::unique_ptr<db::Transaction> batch;
    long batchNumber = 0, lastBegun = 0, lastCommitted = 0;
};

ImportState& State()
{
    static ImportState state;
    return state;
}

const std::string& Plain(Unscrambled& kept, const std::string& scrambled)
{
    if (scrambled != kept.scrambled || (kept.plain.empty() && !scrambled.empty())) {
        kept.plain = scrambled.empty() ? std::string() : modEncriptSerial::DencriptSerial(scrambled, Data.texts);
        kept.scrambled = scrambled;
    }
    return kept.plain;
}

} // namespace

db::Connection& ImportConnection()
{
    ImportState& s = State();
    const std::string& master = Plain(s.master, Data.strSQLMasterConnString);
    const std::string& secondary = Plain(s.secondary, Data.strSQLSecondaryConnString);
    const std::string& wanted = Data.bSQLUseSecondary && !secondary.empty() ? secondary : master;
    const bool open = s.connection.State() != db::adStateClosed;
    // A reconnection may have moved the connection to the other server: that one still serves.
    const bool ours = s.connection.ConnectionString() == master ||
                      (!secondary.empty() && s.connection.ConnectionString() == secondary);
    if (open && ours) return s.connection;
    s.batch.reset();
    modSQLConnection::CloseQuietly(s.connection);
    if (wanted.empty()) core::Raise(modErrors::errConnectionClosed, modSQLConnection::ConnectionMissing);
    s.connection.Open(wanted);
    return s.connection;
}

bool BatchOpen()
{
    const ImportState& s = State();
    return s.batch && s.batch->Active();
}

bool BatchLost()
{
    const ImportState& s = State();
    try {
        return s.batch && s.batch->Active() && s.connection.TransactionCount() == 0;
    } catch (...) {
        return true;
    }
}

void BeginBatch()
{
    ImportState& s = State();
    s.batch = std::make_unique<db::Transaction>(s.connection, db::Transaction::Begin, "Importar");
    s.batchNumber = ++s.lastBegun;
}

long BatchNumber() { return BatchOpen() && !BatchLost() ? State().batchNumber : 0; }

long CommittedBatchNumber() { return State().lastCommitted; }

void CommitBatch()
{
    ImportState& s = State();
    std::unique_ptr<db::Transaction> batch = std::move(s.batch);
    if (batch && batch->Active()) {
        batch->Commit();
        s.lastCommitted = s.batchNumber;
    }
}

void RollbackBatch()
{
    ImportState& s = State();
    std::unique_ptr<db::Transaction> batch = std::move(s.batch);
    try {
        if (batch && batch->Active()) batch->Rollback();
    } catch (...) {
        // The connection is gone with its transaction: it is reopened at the next call.
        modSQLConnection::CloseQuietly(s.connection);
    }
}

} // namespace policies::modImport
