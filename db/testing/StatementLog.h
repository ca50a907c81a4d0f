#pragma once
// The statements the system sends, text for text, while the log lives: the providers' backends are
// wrapped (the system's own and the PostgreSQL one), so every connection opened meanwhile, on either
// engine, records the batches a server would receive.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dbschema {

class BackendWrap;

class StatementLog
{
public:
    StatementLog();
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // Every batch run, in order.
    std::vector<std::string> Statements() const;
    // The batches that hold the fragment.
    std::vector<std::string> Matching(const std::string& fragment) const;

    struct Shared
    {
        std::mutex mutex;
        std::vector<std::string> statements;
    };

private:
    std::shared_ptr<Shared> shared_;
    std::vector<std::unique_ptr<BackendWrap>> wraps_;
};

} // namespace dbschema
