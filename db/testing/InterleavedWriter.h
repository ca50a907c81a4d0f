#pragma once
// Two people writing to one catalog as a database server interleaves them, on the embedded engine
// (which lets one writer in at a time): a connection's transaction takes its lock at its first write
// or locking read (a question for the transaction count is neither), and its reads before then see
// what others have committed, with no lock. The watched connection's first read of a table, while
// it holds no lock, lets the other person's work run at once, in the gap between that read and
// whatever the watched writer does next; while it holds its lock the other's work waits for its
// transaction to end, committed or rolled back, as it would wait on the server.
#include "db/testing/ForwardingSession.h"

#include <functional>
#include <memory>
#include <string>

namespace dbschema {

class InterleavedWriter
{
public:
    // other runs once, on a connection of its own that the caller opened before or opens inside.
    InterleavedWriter(std::string table, std::function<void()> other);
    ~InterleavedWriter();
    InterleavedWriter(const InterleavedWriter&) = delete;
    InterleavedWriter& operator=(const InterleavedWriter&) = delete;

    // Runs the other's work now when the watched writer never left it a gap.
    void Finish();
    // The next connection opened is the watched one.
    void WatchNextConnection() { state_->watchNext = true; }
    // Whether the other's work has run, and whether it had to wait for the watched writer's lock.
    bool Ran() const { return state_->ran; }
    bool Waited() const { return state_->waited; }

    // Shared with the sessions, which may outlive this object (they then watch nothing).
    struct State
    {
        std::string table;
        std::function<void()> other;
        bool watchNext = false, pending = false, ran = false, waited = false, gone = false;
        void Gap(bool locked);
        void TransactionEnded();
    };

private:
    std::shared_ptr<State> state_;
    BackendWrap wrap_;
};

} // namespace dbschema
