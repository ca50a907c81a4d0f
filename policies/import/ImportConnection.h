#pragma once
// The import's own connection: one for every import call of the process, opened on first use from
// the component's kept service string and held until the process ends. The import's batch of
// writes lives on it, so no window writer joins, commits or rolls back that batch; and while a call
// runs, Data.SqlServer() answers it (ImportFrame), so the routines the import calls write there too.
//
// Work still pending when the connection closes (the process ends, the connection is lost) is
// rolled back, as the engine does with any open transaction.
#include <string>

namespace db {
class Connection;
}

namespace policies::modImport {

// The connection, opened (again) when it is closed or was opened for another catalog than the
// component's kept strings name. Raises what the open raises.
db::Connection& ImportConnection();

// The batch: the transaction on the import's connection that import calls share, begun by the
// first call that writes while none is open and ended by the call that commits (or undoes) it.
bool BatchOpen();
// The batch was begun but its connection holds no transaction any more (lost, and reopened since):
// what it held is gone.
bool BatchLost();
void BeginBatch();
// The batches by number, so a host can tell what became of the work it left in one: the number of
// the batch open now (0 when none, or when it was lost), and of the last batch committed. A batch
// rolled back, lost or dropped is never the one committed.
long BatchNumber();
long CommittedBatchNumber();
void CommitBatch();
void RollbackBatch();
// Commits the batch that calls without Flags 1023 left pending: "" when it was committed, LoteVazio
// when none was pending (or it was lost), else "Erro de processamento | " and what failed (the batch
// is then undone).
inline constexpr const char* LoteVazio = "Não há devoluções nem cobranças por gravar.";
std::string FecharLote();

} // namespace policies::modImport
