#pragma once
// The tests' check of the money writers. Every session of the process is watched: a statement that
// writes a money table (MoneyTables in WriteCheck.cpp) must run inside a transaction (a unit) that
// took a named write lock (sp_getapplock) or a locking read (WITH (UPDLOCK)) before the unit's first
// statement on a money table, and that holds the guard of every row it writes: the lock of its
// receipt, term or contract, or the locking read of its client's contact row (Covers in
// WriteCheck.cpp), learned from the statement's literal ids on its target (an alias of its sources,
// a JOIN's too, is its table) or by reading in the unit the rows it names. A lock or a locking read
// inside an IF's branch never counts, and lock names are compared as written, as PostgreSQL hashes
// them (HoldUntilEnd spells them in lower case). A write whose rows the check cannot work out is a
// breach whatever guards the unit holds: an UPDATE … FROM whose target is not in its FROM, an id not
// written as a whole number (2.0), a row moved to another item by an expression or a subquery
// (SET recibo_id = O + 0), a variable, a parameter or TOP where its rows are named, an INSERT
// without a column list, a later statement of a batch whose rows would have to be read (the check
// reads before the batch runs). Only an entry of write-exemptions.txt naming its place, with its
// reason, lets such a write by.
// The check's own reads go to the engine's session, below every other wrapper. Each SAVE
// TRANSACTION starts a new unit, as each call of an import batch is a writer of its own. A write that
// fails this is a breach: it is recorded with the statement and the unit's owner (or, outside a
// unit, the caller's frames) and fails the running test, never the product code.
//
// Tables are told by name: the accounting catalog (transfers, on another connection) holds no money
// table of this list and is outside the check.
#include <memory>
#include <string>
#include <vector>

namespace dbschema {

class BackendWrap;

struct Breach
{
    std::string owner;     // the unit's owner (Connection::BeginTrans's); empty outside a unit or unnamed
    std::string frames;    // the caller's first functions, innermost first, joined by " < "
    std::string table;     // as the money table list names it
    std::string shape;     // the statement with its values written ?
    std::string statement; // as sent
    std::string reason;
    std::string test;      // Suite.Test running when it was recorded, or the peer program

    // One line: test, owner, frames, table, shape, reason.
    std::string Line() const;
};

// A write accepted without a lock (write-exemptions.txt): it depends on no read, or it carries its
// read's condition and checks the rows changed (test: the test that proves it).
struct WriteExemption
{
    std::string owner; // the unit's owner, or a function among the caller's frames; * any
    std::string table; // * any
    std::string shape; // a trailing * takes any rest
    std::string reason;
    std::string test;

    bool Covers(const Breach& breach) const;
};

// Lines: `owner | table | shape | reason [| test]`; blank lines and lines beginning with # are
// ignored. Throws std::runtime_error naming the line when a field is missing or the table is no
// money table.
std::vector<WriteExemption> ParseWriteExemptions(const std::string& text);
// The checked-in list; throws when it cannot be read.
std::vector<WriteExemption> LoadWriteExemptions();

// The check of this process while it lives (one at a time): every provider's sessions are watched.
class WriteCheck
{
public:
    explicit WriteCheck(std::vector<WriteExemption> exemptions);
    ~WriteCheck();
    WriteCheck(const WriteCheck&) = delete;
    WriteCheck& operator=(const WriteCheck&) = delete;

    // The breaches recorded since the last call (by this process, and by the peer programs it
    // started, which write theirs to the file named in the environment).
    std::vector<Breach> Take();
    // Whether any breach was ever recorded.
    bool AnyRecorded() const;
    // Whether product code of this process wrote a money table under its lock or in a breach (an
    // exempt write, as the loaders' of a new catalog, is not counted).
    bool MoneyWritten() const;

private:
    std::vector<std::unique_ptr<BackendWrap>> wraps_;
};

// While it lives, the writes sent from this thread are a fixture's own (the test databases, their
// loaders, a test's setup): they are not judged.
class FixtureWrites
{
public:
    FixtureWrites();
    ~FixtureWrites();
    FixtureWrites(const FixtureWrites&) = delete;
    FixtureWrites& operator=(const FixtureWrites&) = delete;
};

// While it lives, the breaches of this process are kept here instead of failing the running test:
// for the tests of the check itself.
class CapturedBreaches
{
public:
    CapturedBreaches();
    ~CapturedBreaches();
    CapturedBreaches(const CapturedBreaches&) = delete;
    CapturedBreaches& operator=(const CapturedBreaches&) = delete;
    std::vector<Breach> Breaches() const;

    struct Store;

private:
    std::shared_ptr<Store> store_;
};

// The check of a peer program the tests start, for the rest of its life: each breach is printed on
// standard error and handed to the test that started it, and the program then ends with status 3.
void CheckPeerWrites(const char* program);

} // namespace dbschema
