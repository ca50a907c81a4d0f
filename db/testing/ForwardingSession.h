#pragma once
// A session that hands every call to the engine's own session, and a scope that puts a wrapping
// backend in front of the provider while it lives: test doubles override only the calls they watch.
#include "platform/db/Backend.h"
#include "platform/db/DbError.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace dbschema {

class ForwardingSession : public db::Session
{
public:
    explicit ForwardingSession(std::unique_ptr<db::Session> inner) : inner_(std::move(inner)) {}
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        return inner_->Execute(text, parameters, onRows, forUpdate);
    }
    // Whether a statement only reads is the engine's to say, through any number of wrappers.
    bool ReadsOnly(std::string_view text) override { return inner_->ReadsOnly(text); }
    void NameTransaction(const std::string& owner) override { inner_->NameTransaction(owner); }
    void BeginTrans() override { inner_->BeginTrans(); }
    void CommitTrans() override { inner_->CommitTrans(); }
    void RollbackTrans() override { inner_->RollbackTrans(); }
    int TransactionCount() const override { return inner_->TransactionCount(); }
    void SetCommandTimeout(long seconds) override { inner_->SetCommandTimeout(seconds); }
    void CatalogChanged() override { inner_->CatalogChanged(); }
    void OnLockWait(std::function<void()> waiting) override { inner_->OnLockWait(std::move(waiting)); }
    db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
    {
        return inner_->InsertRow(table, temp, values);
    }
    bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                   const std::vector<std::pair<std::string, db::RawValue>>& originals) override
    {
        return inner_->UpdateRow(table, temp, key, values, originals);
    }
    bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
    {
        return inner_->DeleteRow(table, temp, key);
    }
    std::unique_ptr<db::RowSet> ReadRow(const std::string& table, bool temp, const std::vector<std::string>& columns,
                                        const db::RowKey& key) override
    {
        return inner_->ReadRow(table, temp, columns, key);
    }

    // The engine's own session, below every wrapper.
    db::Session& Engine() const
    {
        auto* wrapper = dynamic_cast<ForwardingSession*>(inner_.get());
        return wrapper ? wrapper->Engine() : *inner_;
    }

protected:
    db::Session& Inner() const { return *inner_; }

private:
    std::unique_ptr<db::Session> inner_;
};

// Refuses, as a server would, every statement that holds the fragment (the caller's text, read at
// each statement; nothing is refused while it is empty).
class RefusingSession : public ForwardingSession
{
public:
    RefusingSession(std::unique_ptr<db::Session> inner, const std::string& fragment)
        : ForwardingSession(std::move(inner)), fragment_(fragment)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (!fragment_.empty() && text.find(fragment_) != std::string_view::npos)
            throw db::DbError(50000, "Instrução recusada (teste)", 50000, std::string(text));
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }

private:
    const std::string& fragment_;
};

// What a RefusalsSession refuses, read at each statement: the statements that hold the fragment
// (none while it is empty), and the connection probes from the one numbered refuseProbeFrom on
// (none while it is 0); probes counts the probes seen.
struct Refusals
{
    std::string fragment;
    int probes = 0;
    int refuseProbeFrom = 0;
};

class RefusalsSession : public ForwardingSession
{
public:
    RefusalsSession(std::unique_ptr<db::Session> inner, Refusals& refusals)
        : ForwardingSession(std::move(inner)), refusals_(refusals)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (text.find("@@TRANCOUNT") != std::string_view::npos && ++refusals_.probes >= refusals_.refuseProbeFrom &&
            refusals_.refuseProbeFrom > 0)
            throw db::DbError(50000, "Ligação perdida (teste)", 50000, std::string(text));
        if (!refusals_.fragment.empty() && text.find(refusals_.fragment) != std::string_view::npos)
            throw db::DbError(50000, "Instrução recusada (teste)", 50000, std::string(text));
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }

private:
    Refusals& refusals_;
};

// While it lives, every connection the provider opens is opened by wrap, which is handed the engine.
class BackendWrap
{
public:
    using Wrap = std::function<std::unique_ptr<db::Session>(db::Backend& engine, const db::ConnectionSettings&)>;
    BackendWrap(const std::string& provider, Wrap wrap);
    ~BackendWrap();
    BackendWrap(const BackendWrap&) = delete;
    BackendWrap& operator=(const BackendWrap&) = delete;

private:
    std::string provider_;
    std::shared_ptr<db::Backend> engine_;
};

} // namespace dbschema
