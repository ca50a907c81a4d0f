#include "db/testing/InterleavedWriter.h"

#include "db/testing/TestEngine.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace dbschema {

namespace {

std::string Lower(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

// A session whose transaction waits for its first write before it takes the engine's lock.
class GapSession : public ForwardingSession
{
public:
    GapSession(std::unique_ptr<db::Session> inner, std::shared_ptr<InterleavedWriter::State> watcher)
        : ForwardingSession(std::move(inner)), watcher_(watcher)
    {
    }

    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        const std::string lower = Lower(text);
        // A transaction begun counts as one before it takes its lock, as on the server: a question
        // for the count is answered so, and leaves the gap where the writer's own reads put it.
        std::string asked(text);
        if (begun_ && !Locked())
            for (std::size_t at = lower.find("@@trancount"); at != std::string::npos; at = lower.find("@@trancount", at + 1))
                asked.replace(at, 11, "1          "); // as long as what it stands for
        const bool reads = Inner().ReadsOnly(asked);
        if (!reads) Lock();
        const long changed = ForwardingSession::Execute(asked, parameters, onRows, forUpdate);
        if (Watching() && reads && lower.find(Lower(watcher_->table)) != std::string::npos) watcher_->Gap(Locked());
        return changed;
    }
    void BeginTrans() override
    {
        if (begun_ || Locked()) Inner().BeginTrans(); // refused as the engine refuses it
        begun_ = true;
    }
    void CommitTrans() override { End(true); }
    void RollbackTrans() override { End(false); }
    int TransactionCount() const override { return Locked() ? Inner().TransactionCount() : begun_ ? 1 : 0; }
    db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
    {
        Lock();
        return ForwardingSession::InsertRow(table, temp, values);
    }
    bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                   const std::vector<std::pair<std::string, db::RawValue>>& originals) override
    {
        Lock();
        return ForwardingSession::UpdateRow(table, temp, key, values, originals);
    }
    bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
    {
        Lock();
        return ForwardingSession::DeleteRow(table, temp, key);
    }

private:
    bool Watching() const { return watcher_ && !watcher_->gone; }
    bool Locked() const { return Inner().TransactionCount() > 0; }
    void Lock()
    {
        if (begun_ && !Locked()) Inner().BeginTrans();
    }
    void End(bool commit)
    {
        const bool locked = Locked();
        begun_ = false;
        if (locked) commit ? Inner().CommitTrans() : Inner().RollbackTrans();
        if (Watching()) watcher_->TransactionEnded();
    }

    std::shared_ptr<InterleavedWriter::State> watcher_;
    bool begun_ = false;
};

InterleavedWriter::InterleavedWriter(std::string table, std::function<void()> other)
    : state_(std::make_shared<State>(State{std::move(table), std::move(other)})),
      wrap_(TestProvider(), [state = state_](db::Backend& engine, const db::ConnectionSettings& settings) {
          std::shared_ptr<State> watcher = state->watchNext ? state : nullptr;
          state->watchNext = false;
          return std::unique_ptr<db::Session>(std::make_unique<GapSession>(engine.Open(settings), watcher));
      })
{
}

InterleavedWriter::~InterleavedWriter() { state_->gone = true; }

void InterleavedWriter::Finish()
{
    if (state_->ran) return;
    state_->pending = false;
    state_->ran = true;
    state_->other();
}

void InterleavedWriter::State::Gap(bool locked)
{
    if (ran) return;
    if (locked) {
        pending = true;
        return;
    }
    ran = true;
    other();
}

void InterleavedWriter::State::TransactionEnded()
{
    if (!pending || ran) return;
    pending = false;
    waited = true;
    ran = true;
    other();
}

} // namespace dbschema
