#pragma once
// The totals of a long listing, summed by the engine on a connection of their own in a worker
// thread, so the message loop runs while they are added up; the row is shown from the message loop
// when it arrives. A newer listing drops a row still pending; what reads the totals waits for it.
#include "platform/ui/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace db {
class Recordset;
}

namespace search {

class ListingTotals
{
public:
    using Show = std::function<void(db::Recordset&)>;

    ListingTotals();
    // Waits for the workers still summing (their rows are dropped).
    ~ListingTotals();
    ListingTotals(const ListingTotals&) = delete;
    ListingTotals& operator=(const ListingTotals&) = delete;

    // Sums with sql on a new connection to the catalog of connectionString; show gets the row from
    // the message loop. When the worker cannot open or sum, fallback runs there instead. A row
    // still pending is dropped.
    void Start(const std::string& connectionString, const std::string& sql, Show show, std::function<void()> fallback);
    // A newer listing: the row still pending is never shown.
    void Discard();
    // A reader of the totals: the pending row is waited for and shown now.
    void Finish();
    bool Pending() const { return run_ != nullptr; }

private:
    struct Run;
    static void Sum(const std::shared_ptr<Run>& run, const std::string& connectionString, const std::string& sql);
    bool Poll();
    void Deliver();

    struct Worker
    {
        std::shared_ptr<Run> run;
        std::thread thread;
    };
    std::shared_ptr<Run> run_;
    std::vector<Worker> workers_;
    ui::IdleTask poll_;
};

} // namespace search
