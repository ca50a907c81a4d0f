#pragma once
// A peer process's session for the tests of two desktops at once: it stops once after the first
// SELECT holding every text of HoldAfter(), answers "held" on standard output and goes on at the
// next line of standard input, so that another desktop acts between this one's read and its write.
// It also stops at a statement counted on every connection of the process, so that a test can kill
// it there: HoldFrom() names the first (numbered 0), HoldAt() the one to stop after; the first
// commit after it is counted too, stopped before, and ends the count. With LoseCommitReply() that
// commit goes through and its answer is lost: the session reports its connection lost then and at
// every later call, as when the network drops after the server committed.
#include "db/testing/ForwardingSession.h"

#include <string>
#include <vector>

namespace dbschema {

class HoldingSession : public ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    // The texts the statement to stop after holds; none while empty, emptied once it stopped.
    static std::vector<std::string>& HoldAfter();
    // The text of the statement the count starts at (none while empty) and the number to stop at
    // (none while negative).
    static std::string& HoldFrom();
    static int& HoldAt();
    static bool& LoseCommitReply();
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override;
    void BeginTrans() override;
    void CommitTrans() override;
    void RollbackTrans() override;

private:
    bool lost_ = false;
    void RaiseIfLost() const;
};

} // namespace dbschema
