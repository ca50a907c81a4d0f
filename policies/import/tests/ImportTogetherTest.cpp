// Two desktops importing one file at once, each in a process of its own (import_peer) on the same
// catalog: each receipt is stored once, with its legs and its planned payment, and the desktop that
// comes second finds it stored.
#include "policies/import/tests/ImportFixture.h"

#include "platform/core/testing/PipedChild.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace policies::testing;

namespace {

// Long enough for a loaded machine; an import that takes longer has hung.
constexpr int ReplyWaitMs = 300000;

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

class ImportingTogether : public ::testing::Test, protected ReceiptBook
{
};

TEST_F(ImportingTogether, TwoImportsOfOneFileStoreEachReceiptOnceWithItsLegs)
{
    constexpr int receipts = 300;
    // The policy as an import finds it by number.
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_no_converted = 'AU1' WHERE apolice_id = " + S(term));
    std::vector<std::unique_ptr<core::testkit::PipedChild>> desktops;
    for (int i = 0; i < 2; ++i) {
        desktops.push_back(std::make_unique<core::testkit::PipedChild>(std::vector<std::string>{
            LUMENO_IMPORT_PEER, component.database.ConnectionString(), component.user, S(receipts), "AU-1", S(insurer)}));
        ASSERT_EQ(desktops.back()->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
    }
    for (auto& d : desktops)
        ASSERT_TRUE(d->WriteLine("go"));
    int imported = 0, stored = 0;
    for (auto& d : desktops) {
        const std::string reply = d->ReadLine(ReplyWaitMs).value_or("no answer");
        const auto w = Words(reply);
        ASSERT_TRUE(w.size() >= 4 && w[0] == "done") << reply;
        EXPECT_EQ(w[3], "0") << reply;
        imported += std::stoi(w[1]);
        stored += std::stoi(w[2]);
    }
    EXPECT_EQ(imported, receipts);
    EXPECT_EQ(stored, receipts);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), receipts);
    EXPECT_EQ(Count("FROM (SELECT DISTINCT recibo_no_converted FROM tbClientes_Rarireze_Recibos) AS numeros"), receipts);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 1 AND contacto_id = " + S(client)), receipts);
    EXPECT_EQ(Count("FROM tbContactos_ContasCorrentes WHERE tipo_id = 1 AND contacto_id = " + S(insurer)), receipts);
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos"), receipts);
    EXPECT_EQ(Balance(), "0");
}

} // namespace
