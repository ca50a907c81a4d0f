#include "search/engine/ListingTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <condition_variable>
#include <mutex>

namespace search {

struct ListingTotals::Run
{
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    // Null when the worker could not sum.
    std::unique_ptr<db::Recordset> row;
    Show show;
    std::function<void()> fallback;
};

ListingTotals::ListingTotals() : poll_([this] { return Poll(); }) {}

ListingTotals::~ListingTotals()
{
    Discard();
    for (Worker& worker : workers_)
        worker.thread.join();
}

void ListingTotals::Sum(const std::shared_ptr<Run>& run, const std::string& connectionString, const std::string& sql)
{
    std::unique_ptr<db::Recordset> row;
    try {
        // A connection of its own: the engine lets readers run side by side, and the listing's
        // connection stays with the message loop's thread.
        db::Connection connection;
        // One pass over the rows needs a small page cache: filling the session's usual 16 MiB
        // with fresh memory costs more than the sums and counts in the process's peak.
        connection.Open(connectionString + ";Page Cache KB=2048");
        row = std::make_unique<db::Recordset>(connection, sql);
        // Every row is in before the connection closes, so the row reads without it.
        row->RecordCount();
    } catch (...) {
        row.reset();
    }
    std::lock_guard<std::mutex> lock(run->mutex);
    run->row = std::move(row);
    run->done = true;
    run->arrived.notify_all();
}

void ListingTotals::Start(const std::string& connectionString, const std::string& sql, Show show,
                          std::function<void()> fallback)
{
    Discard();
    // Workers that have ended are joined here, so they do not pile up.
    std::erase_if(workers_, [](Worker& worker) {
        {
            std::lock_guard<std::mutex> lock(worker.run->mutex);
            if (!worker.run->done) return false;
        }
        worker.thread.join();
        return true;
    });
    auto run = std::make_shared<Run>();
    run->show = std::move(show);
    run->fallback = std::move(fallback);
    run_ = run;
    workers_.push_back({run, std::thread(Sum, run, connectionString, sql)});
    poll_.Start();
}

void ListingTotals::Discard()
{
    run_.reset();
    poll_.Stop();
}

void ListingTotals::Finish()
{
    if (!run_) return;
    {
        std::unique_lock<std::mutex> lock(run_->mutex);
        run_->arrived.wait(lock, [&] { return run_->done; });
    }
    Deliver();
}

bool ListingTotals::Poll()
{
    if (!run_) return false;
    {
        std::lock_guard<std::mutex> lock(run_->mutex);
        if (!run_->done) return true;
    }
    Deliver();
    return false;
}

void ListingTotals::Deliver()
{
    // Taken first: what it shows may list again and start newer totals.
    const std::shared_ptr<Run> run = std::move(run_);
    poll_.Stop();
    if (run->row)
        run->show(*run->row);
    else
        run->fallback();
}

} // namespace search
