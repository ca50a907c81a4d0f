#pragma once
// A peer program's word that it waits for the other user: "waiting" on a line of its own on standard
// output each time one of its statements begins to wait for a lock another session holds, as the
// engine itself sees it. On the embedded engine the session's busy handler says it at its first call;
// on PostgreSQL a watcher of the peer's own asks the server whether the backend running the statement
// waits on a lock (pg_stat_activity), and says it while that statement still runs. A test that must
// know the second user waits for the first reads that line (PipedChild::SeenWaiting) instead of
// guessing from an answer that did not come.
namespace dbschema {

// For the rest of the program: every session of either provider, opened at any time, is watched.
void ReportPeerWaits();

} // namespace dbschema
