#pragma once
// A connected component whose links the test can cut, as a server drops its clients: every
// statement of a link opened before the cut fails (the link still believing in its transaction),
// and while opens are refused no link can be made again. Rows are counted on a fresh link, so
// only what is committed is seen.
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "policies/import/ReciboData.h"

#include <string>

namespace policies::testing {

// Another user's write landing right after the first SELECT that holds `after` (on that same
// connection, as if committed by then): the statement runs once, as the test's own write, and is
// emptied once it ran.
class MeanwhileSession : public dbschema::ForwardingSession
{
public:
    MeanwhileSession(std::unique_ptr<db::Session> inner, std::string after, std::string& statement)
        : ForwardingSession(std::move(inner)), after_(std::move(after)), statement_(statement)
    {
    }
    long Execute(std::string_view text, const std::vector<core::Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override;

private:
    const std::string after_;
    std::string& statement_;
};

std::string S(long v);
// A value as the tables compare it: dates as yyyy-mm-dd, numbers at their shortest.
std::string Show(const core::Variant& v);

class ImportFixture
{
public:
    ImportFixture();
    ~ImportFixture();

    // Drops every link open now; refuse keeps new links from being made.
    void Cut(bool refuse);
    // The first column of the first row, read on a fresh link.
    core::Variant Committed(const std::string& sql);
    // The same on the import's connection, which sees the pending batch.
    core::Variant OnImportConnection(const std::string& sql);

    // A contact of one kind (tbClientes, tbSeguradoras, tbEmpresas) under its own key; its contacto_id.
    long Contact(const std::string& table, const std::string& key, long value, const std::string& name);
    // A column of a receipt as committed.
    core::Variant Stored(const std::string& column, long recibo);
    long Count(const std::string& from);
    // A contact's debits/credits of the receipt under one movement type, "" when none.
    std::string Legs(long contacto, long recibo, long tipo);
    // What a contact's legs of the receipt hold, debits less credits.
    std::string Net(long contacto, long recibo);
    // The ledger's debits less credits: "0" when every entry balances.
    std::string Balance();

    dbschema::BackendWrap wrap;
    ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::ScriptedPrompts prompts;
};

// A client with a term at each of two insurers (AU-1 at the first, TG-1 at the other), the
// brokerage's own contact, and receipts stored as the import stores them: the issue legs posted and,
// for what the brokerage collects, the planned payment.
class ReceiptBook : public ImportFixture
{
public:
    ReceiptBook();
    long Term(long seguradora, const std::string& numero);
    // A receipt of 100,00 (commercial 90,00) for March to May 2025 on term (the first by default).
    long Receipt(const std::string& numero, long tipo = 1, long apolice = 0);
    void Set(long recibo, const std::string& assignments);
    core::Variant Column(const std::string& column, long recibo) { return Stored(column, recibo); }

    long client = 0, insurer = 0, other = 0, empresa = 0, term = 0, otherTerm = 0;
};

} // namespace policies::testing
