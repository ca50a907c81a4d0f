#include "db/testing/PeerWaits.h"

#include "db/testing/ForwardingSession.h"
#include "platform/core/Conversions.h"
#include "platform/db/RowSet.h"
#include "platform/db/pg/PgSession.h"

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dbschema {

namespace {

void SayWaiting() { std::cout << "waiting" << std::endl; }

// The server's view of the peer's backends: while a statement runs, its backend is looked up in
// pg_stat_activity until it ends or is seen waiting on a lock.
class PgWaits
{
public:
    static PgWaits& Instance(const db::ConnectionSettings& settings)
    {
        // Never destroyed: its thread outlives every session.
        static PgWaits* waits = new PgWaits(settings);
        return *waits;
    }
    void Begin(long pid)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.push_back({pid, ++serial_, false});
        changed_.notify_all();
    }
    // Taken after the statement: once it returns, "waiting" was said or will not be.
    void End()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.pop_back();
        changed_.notify_all();
    }

private:
    struct Running
    {
        long pid;
        unsigned long serial;
        bool said;
    };
    explicit PgWaits(const db::ConnectionSettings& settings) : settings_(settings)
    {
        // Not to be taken for one of the desktop's own connections.
        settings_.workstation = "espera-do-teste";
        std::thread([this] { Watch(); }).detach();
    }
    bool WaitsOnALock(long pid)
    {
        if (!own_) own_ = std::make_unique<db::pg::PgSession>(settings_);
        std::string type;
        own_->RunSql("SELECT coalesce(wait_event_type, '') FROM pg_stat_activity WHERE pid = " + std::to_string(pid),
                     {}, [&](std::unique_ptr<db::RowSet> rs) {
                         if (rs && rs->rows > 0) type = core::CStr(db::CellValue(*rs, rs->At(0, 0), rs->fields[0]));
                     });
        return type == "Lock";
    }
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !running_.empty() && !running_.back().said; });
            const Running now = running_.back();
            // Most statements end within this while and are never looked up.
            changed_.wait_for(lock, std::chrono::milliseconds(5));
            if (running_.empty() || running_.back().serial != now.serial) continue;
            lock.unlock();
            bool waits = false;
            try {
                waits = WaitsOnALock(now.pid);
            } catch (...) {
                own_.reset();
            }
            lock.lock();
            if (waits && !running_.empty() && running_.back().serial == now.serial) {
                running_.back().said = true;
                SayWaiting();
            }
        }
    }

    db::ConnectionSettings settings_;
    std::unique_ptr<db::pg::PgSession> own_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Running> running_;
    unsigned long serial_ = 0;
};

class WaitsSaid : public ForwardingSession
{
public:
    WaitsSaid(std::unique_ptr<db::Session> inner, const db::ConnectionSettings& settings)
        : ForwardingSession(std::move(inner))
    {
        if (auto* pg = dynamic_cast<db::pg::PgSession*>(&Engine())) {
            pg->RunSql("SELECT pg_backend_pid()", {}, [&](std::unique_ptr<db::RowSet> rs) {
                if (rs && rs->rows > 0) pid_ = core::CLng(db::CellValue(*rs, rs->At(0, 0), rs->fields[0]));
            });
            pg_ = &PgWaits::Instance(settings);
        } else {
            Inner().OnLockWait(SayWaiting);
        }
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        return Watched([&] { return ForwardingSession::Execute(text, parameters, onRows, forUpdate); });
    }
    void CommitTrans() override
    {
        Watched([&] { ForwardingSession::CommitTrans(); });
    }
    db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
    {
        return Watched([&] { return ForwardingSession::InsertRow(table, temp, values); });
    }
    bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                   const std::vector<std::pair<std::string, db::RawValue>>& originals) override
    {
        return Watched([&] { return ForwardingSession::UpdateRow(table, temp, key, values, originals); });
    }
    bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
    {
        return Watched([&] { return ForwardingSession::DeleteRow(table, temp, key); });
    }

private:
    template <class Fn>
    auto Watched(Fn fn) -> decltype(fn())
    {
        if (!pg_) return fn();
        struct Ends
        {
            PgWaits* waits;
            ~Ends() { waits->End(); }
        } ends{pg_};
        pg_->Begin(pid_);
        return fn();
    }

    PgWaits* pg_ = nullptr;
    long pid_ = 0;
};

} // namespace

void ReportPeerWaits()
{
    static std::vector<std::unique_ptr<BackendWrap>>* wraps = new std::vector<std::unique_ptr<BackendWrap>>;
    for (const char* provider : {"SQLOLEDB", "PostgreSQL"})
        wraps->push_back(std::make_unique<BackendWrap>(
            provider, [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(std::make_unique<WaitsSaid>(engine.Open(settings), settings));
            }));
}

} // namespace dbschema
