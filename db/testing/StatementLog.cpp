#include "db/testing/StatementLog.h"

#include "db/testing/ForwardingSession.h"

namespace dbschema {

namespace {

constexpr const char* Providers[] = {"SQLOLEDB", "PostgreSQL"};

class RecordingSession : public ForwardingSession
{
public:
    RecordingSession(std::unique_ptr<db::Session> inner, std::shared_ptr<StatementLog::Shared> log)
        : ForwardingSession(std::move(inner)), log_(std::move(log))
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        {
            std::lock_guard<std::mutex> lock(log_->mutex);
            log_->statements.emplace_back(text);
        }
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }

private:
    std::shared_ptr<StatementLog::Shared> log_;
};

} // namespace

StatementLog::StatementLog() : shared_(std::make_shared<Shared>())
{
    for (const char* provider : Providers)
        wraps_.push_back(std::make_unique<BackendWrap>(
            provider, [log = shared_](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(std::make_unique<RecordingSession>(engine.Open(settings), log));
            }));
}

StatementLog::~StatementLog() = default;

std::vector<std::string> StatementLog::Statements() const
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->statements;
}

std::vector<std::string> StatementLog::Matching(const std::string& fragment) const
{
    std::vector<std::string> out;
    for (auto& s : Statements())
        if (s.find(fragment) != std::string::npos) out.push_back(s);
    return out;
}

} // namespace dbschema
