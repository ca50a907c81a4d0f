#include "policies/import/tests/ImportFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/import/ImportConnection.h"

#include <atomic>

namespace policies::testing {

namespace {

std::atomic<int> generation{0};
std::atomic<bool> refuseOpens{false};

[[noreturn]] void LinkFailure() { throw db::DbError(db::errProviderFailure, "Falha na ligação de comunicação.", 11); }

class CuttableSession : public dbschema::ForwardingSession
{
public:
    explicit CuttableSession(std::unique_ptr<db::Session> inner)
        : ForwardingSession(std::move(inner)), generation_(generation)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        Check();
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }
    void BeginTrans() override { Check(), ForwardingSession::BeginTrans(); }
    void CommitTrans() override { Check(), ForwardingSession::CommitTrans(); }
    void RollbackTrans() override
    {
        // The server dropped the transaction with the link.
        ForwardingSession::RollbackTrans();
        Check();
    }

private:
    void Check() const
    {
        if (generation_ != generation) LinkFailure();
    }
    int generation_;
};

core::Variant First(db::Recordset rs)
{
    if (rs.State() != db::adStateOpen || rs.EOF()) return {};
    return rs.Fields(0L).Value();
}

} // namespace

ImportFixture::ImportFixture()
    : wrap("SQLOLEDB",
           [](db::Backend& engine, const db::ConnectionSettings& settings) -> std::unique_ptr<db::Session> {
               if (refuseOpens) throw db::DbError(db::errProviderFailure, "O servidor não responde (teste).", 17);
               return std::make_unique<CuttableSession>(engine.Open(settings));
           })
{
    refuseOpens = false;
}

ImportFixture::~ImportFixture() { refuseOpens = false; }

void ImportFixture::Cut(bool refuse)
{
    ++generation;
    refuseOpens = refuse;
}

core::Variant ImportFixture::Committed(const std::string& sql)
{
    const bool refused = refuseOpens.exchange(false);
    db::Connection cn;
    cn.Open(component.database.ConnectionString());
    refuseOpens = refused;
    return First(cn.Execute(sql));
}

core::Variant ImportFixture::OnImportConnection(const std::string& sql)
{
    return First(modImport::ImportConnection().Execute(sql));
}

} // namespace policies::testing
