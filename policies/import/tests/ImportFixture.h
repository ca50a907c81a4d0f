#pragma once
// A connected component whose links the test can cut, as a server drops its clients: every
// statement of a link opened before the cut fails (the link still believing in its transaction),
// and while opens are refused no link can be made again. Rows are counted on a fresh link, so
// only what is committed is seen.
#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/testing/ScriptedPrompts.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <string>

namespace policies::testing {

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

} // namespace policies::testing
