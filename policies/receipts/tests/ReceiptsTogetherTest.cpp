// Two people at once on one premium receipt, each in a process of its own (receipts_peer, import_peer)
// on the same catalog: one stops once it has read what its write depends on, the other acts and must
// wait for it, and then finds what the first left: one reversal, one payment, or a refusal with its
// message; the books balanced after each case.
#include "policies/import/tests/ImportFixture.h"

#include "db/testing/BalancedBooks.h"
#include "platform/core/Conversions.h"
#include "platform/core/testing/PipedChild.h"
#include "policies/import/ImportReturns.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace policies::testing;

namespace {

// Long enough for a loaded machine; a peer that takes longer has hung.
constexpr int ReplyWaitMs = 300000;

const std::string ChangedByOther =
    "Este registo foi alterado por outro utilizador depois de ter aberto esta janela. Nada foi gravado.";

// The accounting link asks for an encrypted, verified connection: the cluster comes before the book.
class ReceiptsTogether : public ::testing::Test, private dbschema::TlsTestCluster, protected ReceiptBook
{
protected:
    using Peer = std::unique_ptr<core::testkit::PipedChild>;

    ReceiptsTogether()
    {
        // Returning, deleting and changing receipts, collecting from clients.
        for (const char* right : {"#0006", "#0007", "#0015", "#0031"})
            component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" +
                              std::string(right) + "', '', '" + ConnectedComponent::GroupCode + "1')");
        component.GrantContract(term);
        // The accounting catalog, where the payment window's link finds it.
        component.AddAccountingCatalog();
        // The policy as an import finds it by number.
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_no_converted = 'AU1' WHERE apolice_id = " + S(term));
    }

    Peer Start(const char* program)
    {
        std::vector<std::string> args{program, component.database.ConnectionString(), component.user};
        if (std::string(program) == LUMENO_RECEIPTS_PEER) {
            args.push_back(component.database.User());
            args.push_back(component.database.Password());
        }
        auto peer = std::make_unique<core::testkit::PipedChild>(args);
        EXPECT_EQ(peer->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
        return peer;
    }
    static std::string Ask(Peer& peer, const std::string& line)
    {
        EXPECT_TRUE(peer->WriteLine(line));
        return peer->ReadLine(ReplyWaitMs).value_or("no answer");
    }
    // first stops under its lock after its read; second acts and is seen waiting for it before first
    // goes on; then both answer. Nothing when second answered without waiting: the case then proved
    // nothing.
    static std::optional<std::pair<std::string, std::string>> HeldThen(Peer& first, const std::string& held,
                                                                       Peer& second, const std::string& acts)
    {
        const core::testkit::Turns t = core::testkit::TakeTurns(*first, held, *second, acts, ReplyWaitMs);
        EXPECT_EQ(t.held, "held") << held;
        if (t.noRace) {
            ADD_FAILURE() << acts << ": " << *t.noRace;
            return std::nullopt;
        }
        return std::pair{t.first, t.second};
    }
    long Instalment(long recibo)
    {
        return core::CLng(Committed("SELECT MIN(p_pagamento_id) FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE "
                                    "recibo_id = " +
                                    S(recibo)));
    }
    long Rows(long recibo, long tipo)
    {
        return Count("FROM tbContactos_ContasCorrentes WHERE related_id = " + S(recibo) + " AND tipo_id = " + S(tipo));
    }
    void ExpectBalanced()
    {
        EXPECT_EQ(Balance(), "0");
        dbschema::ExpectBalancedBooks(component.database.Connection());
    }
};

bool Says(const std::string& reply, const std::string& text) { return reply.find(text) != std::string::npos; }

TEST_F(ReceiptsTogether, ASecondReturnOrDeleteWaitsForTheFirstAndPostsNoSecondReversal)
{
    const struct
    {
        const char* prefix;
        const char* first;  // the window's command, stopped after its read
        const char* second; // the other desktop's
        long movement;      // the reversal posted once
    } cases[] = {
        {"RR", "return", "return", 18},
        {"RI", "return", "import", 18},
        {"DD", "delete", "delete", 3},
    };
    Peer window = Start(LUMENO_RECEIPTS_PEER), other = Start(LUMENO_RECEIPTS_PEER), import = Start(LUMENO_IMPORT_PEER);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const long recibo = Receipt(std::string(c.prefix) + "1");
        const bool byImport = std::string(c.second) == "import";
        const auto turns = HeldThen(window, std::string(c.first) + " " + S(recibo) + " hold", byImport ? import : other,
                     byImport ? "returns " + std::string(c.prefix) + " 1 1" : std::string(c.second) + " " + S(recibo));
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        EXPECT_EQ(first.rfind("done 1", 0), 0u) << first;
        // The second finds the receipt returned (nothing to post) or gone (nothing to delete).
        EXPECT_EQ(second.rfind(byImport ? "done 0 1 0" : "done 1", 0), 0u) << second;
        EXPECT_EQ(Rows(recibo, c.movement), 2) << "one reversal, two legs";
        if (c.movement == 18) {
            EXPECT_EQ(Show(Column("tipo_id", recibo)), "6");
        } else {
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo)), 0);
        }
        ExpectBalanced();
    }
}

TEST_F(ReceiptsTogether, AReturnOrDeleteWhileTheInstalmentIsPaidIsRefusedOrTheLateOneIsTold)
{
    const struct
    {
        const char* prefix;
        bool paymentFirst; // the payment window stops after its read; else the command does
        const char* command;
        const char* told; // what the later one is told
    } cases[] = {
        {"PR", true, "return", "Não é possível devolver este recibo porque o cliente já realizou pagamentos."},
        {"PD", true, "delete",
         "Não é possível apagar este registo porque o cliente já realizou pagamentos a este recibo."},
        // The payment lost to a delete, not to a payment.
        {"DP", false, "delete", ChangedByOther.c_str()},
    };
    Peer window = Start(LUMENO_RECEIPTS_PEER), payment = Start(LUMENO_RECEIPTS_PEER);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const long recibo = Receipt(std::string(c.prefix) + "1");
        const std::string pay = "pay " + S(recibo) + " " + S(Instalment(recibo)) + " " + S(client);
        const std::string command = std::string(c.command) + " " + S(recibo);
        const auto turns = c.paymentFirst ? HeldThen(payment, pay + " hold", window, command)
                                                    : HeldThen(window, command + " hold", payment, pay);
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        EXPECT_EQ(first.rfind("done 1", 0), 0u) << first;
        EXPECT_EQ(second.rfind("done 0", 0), 0u) << second;
        EXPECT_TRUE(Says(second, c.told)) << second;
        if (c.paymentFirst) {
            // Paid, and kept as it was.
            EXPECT_EQ(Legs(client, recibo, 7), "0/100");
            EXPECT_EQ(Show(Column("tipo_id", recibo)), "1");
            EXPECT_EQ(
                Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago = 100 AND recibo_id = " + S(recibo)), 1);
            EXPECT_EQ(Rows(recibo, 18) + Rows(recibo, 3), 0);
        } else {
            // Deleted once, and no payment left behind for a receipt that is gone.
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(recibo)), 0);
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE recibo_id = " + S(recibo)), 0);
            EXPECT_EQ(Rows(recibo, 7), 0);
            EXPECT_EQ(Rows(recibo, 3), 2);
        }
        ExpectBalanced();
    }
}

TEST_F(ReceiptsTogether, ASaveOfAStoredReceiptAndTheImportsCorrectionTakeTurns)
{
    Peer window = Start(LUMENO_RECEIPTS_PEER), import = Start(LUMENO_IMPORT_PEER);
    for (const bool importFirst : {true, false}) {
        const std::string prefix = importFirst ? "SI" : "SW";
        SCOPED_TRACE(prefix);
        const long recibo = Receipt(prefix + "1");
        const std::string correction =
            "receipts " + prefix + " 1 1 AU-1 " + S(insurer) + " 2025-03-01 2025-05-31 update total 120";
        EXPECT_EQ(Ask(window, "load " + S(recibo)), "loaded");
        const std::string save = "save " + S(recibo) + " 110";
        const auto turns = importFirst ? HeldThen(import, correction + " hold", window, save)
                                                 : HeldThen(window, save + " hold", import, correction);
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        const std::string& corrected = importFirst ? first : second;
        const std::string& saved = importFirst ? second : first;
        EXPECT_EQ(corrected.rfind("done 1 0 0", 0), 0u) << corrected;
        if (importFirst) {
            // The window loaded 100: the import's 120 is not written over.
            EXPECT_EQ(saved.rfind("done 0", 0), 0u) << saved;
            EXPECT_TRUE(Says(saved, "Este registo foi alterado")) << saved;
        } else {
            EXPECT_EQ(saved.rfind("done 1", 0), 0u) << saved;
        }
        // The import's total stands, and the legs say it once.
        EXPECT_EQ(Show(Column("premio_total", recibo)), "120");
        EXPECT_EQ(Net(client, recibo), "120");
        ExpectBalanced();
    }
}

TEST_F(ReceiptsTogether, ANewReceiptSavedWhileTheImportStoresItsNumberIsStoredOnce)
{
    Peer window = Start(LUMENO_RECEIPTS_PEER), import = Start(LUMENO_IMPORT_PEER);
    for (const bool importFirst : {true, false}) {
        const std::string prefix = importFirst ? "NI" : "NW";
        SCOPED_TRACE(prefix);
        const std::string number = prefix + "1";
        EXPECT_EQ(Ask(window, "list " + S(term)), "listed");
        // The import creates the receipt and reads the term's receipts for its premiums; or it
        // corrects the one the window, stopped after looking for the number, is saving.
        const std::string save = "new " + S(term) + " " + number + " 110";
        const std::string imported =
            "receipts " + prefix + " 1 1 AU-1 " + S(insurer) + " 2025-03-01 2025-05-31 update total 120 recompute";
        const auto turns = importFirst ? HeldThen(import, imported + " hold-premiums", window, save)
                                                 : HeldThen(window, save + " hold", import, imported);
        ASSERT_TRUE(turns);
        const auto& [first, second] = *turns;
        const std::string& byImport = importFirst ? first : second;
        const std::string& saved = importFirst ? second : first;
        EXPECT_EQ(byImport.rfind("done 1 0 0", 0), 0u) << byImport;
        if (importFirst) {
            EXPECT_EQ(saved.rfind("done 0", 0), 0u) << saved;
            EXPECT_TRUE(Says(saved, ChangedByOther)) << saved;
        } else {
            EXPECT_EQ(saved.rfind("done 1", 0), 0u) << saved;
        }
        EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_no_converted = '" + number + "'"), 1);
        const long recibo = core::CLng(
            Committed("SELECT MIN(recibo_id) FROM tbClientes_Rarireze_Recibos WHERE recibo_no_converted = '" + number +
                      "'"));
        // The import's total stands, posted once.
        EXPECT_EQ(Show(Column("premio_total", recibo)), "120");
        EXPECT_EQ(Net(client, recibo), "120");
        ExpectBalanced();
    }
}

TEST_F(ReceiptsTogether, AMoveToAnotherTermWhileTheImportMovesTheReceiptIsRefused)
{
    const auto termOf = [&](const std::string& from, const std::string& to) {
        const long id = component.Insert(
            "INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, apolice_no_converted, tipo_id, "
            "nvigor, data_inicio, data_termo, local_pagamento_id, modo_pag_id, apolice_main_id) VALUES (" +
            S(client) + ", " + S(insurer) + ", 'AU-1', 'AU1', 1, 0, '" + from + "', '" + to + "', 1, 3, " + S(term) +
            ")");
        return id;
    };
    const long earlier = termOf("2024-01-01", "2024-12-31"), later = termOf("2026-01-01", "2026-12-31");
    Peer window = Start(LUMENO_RECEIPTS_PEER), import = Start(LUMENO_IMPORT_PEER);
    const long recibo = Receipt("MV1");
    // The import, correcting the period into the later term, has read the stored receipt when the
    // window, showing the receipt's term, moves it to the earlier one.
    const auto turns = HeldThen(import, "receipts MV 1 1 AU-1 " + S(insurer) + " 2026-03-01 2026-05-31 update hold", window,
                 "move " + S(recibo) + " " + S(term) + " " + S(earlier));
    ASSERT_TRUE(turns);
    const auto& [corrected, moved] = *turns;
    EXPECT_EQ(corrected.rfind("done 1 0 0", 0), 0u) << corrected;
    EXPECT_EQ(moved.rfind("done 0", 0), 0u) << moved;
    EXPECT_TRUE(Says(moved, ChangedByOther)) << moved;
    EXPECT_EQ(core::CLng(Column("apolice_id", recibo)), later);
    EXPECT_EQ(Net(client, recibo), "100");
    ExpectBalanced();
}

TEST_F(ReceiptsTogether, AWindowShowingTheTermTheImportMovedAReceiptFromWritesNothingToEitherTerm)
{
    Peer window = Start(LUMENO_RECEIPTS_PEER), import = Start(LUMENO_IMPORT_PEER);
    const long kept = Receipt("MR0");
    const auto premiums = [&](long apolice) {
        return Show(Committed("SELECT premio_total FROM tbClientes_Rarireze WHERE apolice_id = " + S(apolice)));
    };
    int n = 0;
    for (const bool race : {false, true}) {
        for (const char* command : {"return", "delete", "flag"}) {
            SCOPED_TRACE(std::string(command) + (race ? ", waiting for the import" : ", after the import"));
            const std::string number = S(++n);
            const long recibo = Receipt("MR" + number);
            // The insurer's correction puts the receipt in 2026: the policy renewed once, the receipt
            // moved to the renewal and both terms' premiums recomputed, while a window still shows the
            // 2025 term; its command comes after the import, or waits for it.
            const std::string correction = "receipts MR " + number + " " + number + " AU-1 " + S(insurer) +
                                           " 2026-03-01 2026-05-31 update recompute";
            const std::string act = std::string(command) + " " + S(recibo) + " from " + S(term);
            std::string imported, told;
            if (race) {
                const auto turns = HeldThen(import, correction + " hold", window, act);
                ASSERT_TRUE(turns);
                std::tie(imported, told) = *turns;
            } else {
                imported = Ask(import, correction);
                told = Ask(window, act);
            }
            EXPECT_EQ(imported.rfind("done 1 0 0", 0), 0u) << imported;
            EXPECT_EQ(told, "done 0 " + ChangedByOther);
            const long renewal = core::CLng(Column("apolice_id", recibo));
            EXPECT_NE(renewal, term);
            // The receipt stands on the renewal as the import left it, unreturned, with its legs.
            EXPECT_EQ(Show(Column("tipo_id", recibo)), "1");
            EXPECT_EQ(Show(Column("tipo_premio_id", recibo)), Show(Column("tipo_premio_id", kept)));
            EXPECT_EQ(Net(client, recibo), "100");
            // Each term's premium counts its own receipts.
            EXPECT_EQ(premiums(term), "100");
            EXPECT_EQ(premiums(renewal), "100");
        }
    }
    EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(term)), 2);
    ExpectBalanced();
}

TEST_F(ReceiptsTogether, AnAdvanceReceiptChangedInAWindowWhileTheImportsCorrectionRenewsItsTermIsKeptWhole)
{
    Peer window = Start(LUMENO_RECEIPTS_PEER), import = Start(LUMENO_IMPORT_PEER);
    // The window's commands on an advance receipt: no return ("Os recibos antecipados não podem ser
    // devolvidos ao Segurador."), a delete, or the additional-premium flag.
    const struct
    {
        bool importFirst;
        const char* command;
    } cases[] = {{true, "delete"}, {true, "flag"}, {false, "delete"}};
    int n = 0;
    for (const auto& [importFirst, command] : cases) {
        SCOPED_TRACE(std::string(command) + (importFirst ? ", the import first" : ", the window first"));
        const std::string numero = "AV" + S(++n);
        const long first = Term(insurer, numero);
        component.GrantContract(first);
        const std::string prefix = "CA" + S(n) + "N";
        const long corrected = Receipt(prefix + "1", 1, first);
        // Kept by a save for the next term: the renewal moves it there.
        const long advance = Receipt(prefix + "9", 1, first);
        Set(advance, "tipo_id = 2");
        // The insurer's correction puts its receipt in 2026: the term is renewed, its advance
        // receipt follows; the import stops once the new term exists, or the window once it has
        // read the advance receipt.
        const std::string correction = "receipts " + prefix + " 1 1 " + numero + " " + S(insurer) +
                                       " 2026-03-01 2026-05-31 update total 120 recompute";
        const std::string act = std::string(command) + " " + S(advance) + " from " + S(first);
        const auto turns = importFirst ? HeldThen(import, correction + " hold-renewal", window, act)
                                                : HeldThen(window, act + " hold", import, correction);
        ASSERT_TRUE(turns);
        const auto& [held, waited] = *turns;
        const std::string& imported = importFirst ? held : waited;
        const std::string& told = importFirst ? waited : held;
        EXPECT_EQ(imported.rfind("done 1 0 0", 0), 0u) << imported;
        const long renewal =
            core::CLng(Committed("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE apolice_main_id = " +
                                 S(first)));
        EXPECT_NE(renewal, first);
        EXPECT_EQ(Show(Column("apolice_id", corrected)), S(renewal));
        EXPECT_EQ(Show(Column("premio_total", corrected)), "120");
        EXPECT_EQ(Net(client, corrected), "120");
        if (importFirst) {
            // The window showed the term the advance receipt has left: told, nothing written.
            EXPECT_EQ(told, "done 0 " + ChangedByOther);
            EXPECT_EQ(Show(Column("apolice_id", advance)), S(renewal));
            EXPECT_EQ(Show(Column("tipo_premio_id", advance)), Show(Column("tipo_premio_id", corrected)));
            EXPECT_EQ(Net(client, advance), "100");
        } else {
            EXPECT_EQ(told.rfind("done 1", 0), 0u) << told;
            EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(advance)), 0);
        }
        EXPECT_EQ(Count("FROM tbClientes_Rarireze WHERE apolice_main_id = " + S(first)), 2);
        ExpectBalanced();
    }
}

TEST_F(ReceiptsTogether, AProvisionalReceiptPaidWhileTheSeriesIsReplacedIsKeptWithItsPayment)
{
    const long provisorio =
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no, "
                         "premio_total, p_directo, "
                         "data_inicio, data_vencimento) VALUES (" +
                         S(term) + ", " + S(client) + ", 4, 'Recibo Provisório', 100, 0, '2025-01-01', '2025-01-01')");
    const long row = component.Insert("INSERT INTO tbClientes_Rarireze_Recibos_Pagamentos (recibo_id, contacto_id, "
                                      "data, valor, pago) VALUES (" +
                                      S(provisorio) + ", " + S(client) + ", '2025-01-01', 100, 0)");
    Peer window = Start(LUMENO_RECEIPTS_PEER), payment = Start(LUMENO_RECEIPTS_PEER);
    // The payment has read the instalment unpaid when the series is replaced.
    const auto turns = HeldThen(payment, "pay " + S(provisorio) + " " + S(row) + " " + S(client) + " hold",
                                           window, "series " + S(term) + " " + S(client));
    ASSERT_TRUE(turns);
    const auto& [paid, replaced] = *turns;
    EXPECT_EQ(paid.rfind("done 1", 0), 0u) << paid;
    EXPECT_EQ(replaced, "done 1 1") << "the paid one kept";
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos_Pagamentos WHERE pago = 100 AND recibo_id = " + S(provisorio)),
              1);
    EXPECT_EQ(Legs(client, provisorio, 7), "0/100");
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos WHERE tipo_id = 4 AND apolice_id = " + S(term)), 2);
    ExpectBalanced();
}

} // namespace
