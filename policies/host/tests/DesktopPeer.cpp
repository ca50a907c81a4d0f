// A second desktop for the tests of two people on one book: it connects the policies component to
// the catalog of the connection string given on its command line, as a host does, and runs the steps
// its test writes on standard input, one a line, answering each with one line:
//   "ok <value> <transaction count>", "failed <transaction count> <message>" (a writer that gave up)
//   or "error <number> <native> <transaction count> <description>".
#include "DesktopSteps.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Form.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

using core::Variant;
using policies::Data;
using namespace twodesktops;

namespace {

long Count(db::Connection& cn) { return cn.State() == db::adStateOpen ? cn.TransactionCount() : 0; }

void Answer(const std::string& line)
{
    std::cout << line << std::endl; // flushed: the test waits for it
}

std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string Rest(std::istringstream& in)
{
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

} // namespace

int PeerMain(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <connection string> <user>\n", argv[0]);
        return 2;
    }
    ui::UnattendedPrompts prompts; // nobody answers a question here: it takes its safe answer
    policies::testing::ResetComponent();
    policies::testing::ConnectComponent(argv[1], argv[2]);
    db::Connection& cn = Data.SqlServer();
    std::unique_ptr<db::Transaction> transaction;
    std::optional<db::Recordset> row; // an updatable listing of one term, read once and kept
    Answer("ready");

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string step;
        in >> step;
        try {
            std::string value;
            if (step == "begin") {
                transaction = std::make_unique<db::Transaction>(cn, db::Transaction::Begin, "DesktopPeer");
            } else if (step == "commit" || step == "rollback") {
                const std::unique_ptr<db::Transaction> ending = std::move(transaction);
                if (!ending) core::Raise(core::errInvalidProcedureCall, "no transaction");
                step == "commit" ? ending->Commit() : ending->Rollback();
            } else if (step == "timeout") {
                long seconds = 0;
                in >> seconds;
                cn.SetCommandTimeout(seconds);
            } else if (step == "execute") {
                long affected = 0;
                cn.Execute(Rest(in), &affected);
                value = std::to_string(affected);
            } else if (step == "scalar") {
                db::Recordset rs = cn.Execute(Rest(in));
                value = rs.EOF() ? "(none)" : core::CStr(rs.Fields(0L).Value());
            } else if (step == "receipt") {
                long apolice_id = 0;
                in >> apolice_id;
                const auto saved = SaveNewReceipt(apolice_id, Rest(in));
                if (!saved.Saved) {
                    const auto& said = prompts.Messages();
                    Answer("failed " + std::to_string(Count(cn)) + " " + OneLine(said.empty() ? "" : said.back()));
                    continue;
                }
                value = std::to_string(saved.Recibo_ID);
            } else if (step == "term") {
                long contacto_id = 0;
                in >> contacto_id;
                const long id = NewTerm(contacto_id);
                if (id == 0) {
                    Answer("failed " + std::to_string(Count(cn)) + " the term was not created");
                    continue;
                }
                value = ProposalOf(id);
            } else if (step == "read") {
                // The term's row in an updatable listing, as a window keeps it to write it back.
                long apolice_id = 0;
                in >> apolice_id;
                row.reset();
                row.emplace(cn, "SELECT * FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(apolice_id),
                            db::adOpenKeyset, db::adLockOptimistic);
                value = core::CStr((*row)["apolice_no"].Value());
            } else if (step == "write") {
                if (!row) core::Raise(core::errInvalidProcedureCall, "no row read");
                (*row)["apolice_no"].SetValue(Variant(Rest(in)));
                (*row).Update();
            } else {
                core::Raise(core::errInvalidProcedureCall, "unknown step " + step);
            }
            Answer("ok " + (value.empty() ? "-" : OneLine(value)) + " " + std::to_string(Count(cn)));
        } catch (const db::DbError& e) {
            if (row && e.Number() == db::errRowNotLocated) row->CancelUpdate();
            Answer("error " + std::to_string(e.Number()) + " " + std::to_string(e.NativeError()) + " " +
                   std::to_string(Count(cn)) + " " + OneLine(e.Description()));
        } catch (const core::RuntimeError& e) {
            Answer("error " + std::to_string(e.Number()) + " 0 " + std::to_string(Count(cn)) + " " +
                   OneLine(e.Description()));
        }
    }
    row.reset();
    transaction.reset();
    return 0;
}
