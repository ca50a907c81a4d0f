// Two users renewing one term at once, each with the renewal dialog in a process of its own
// (renewal_peer) on the same catalog: the one who comes second waits for the first's renewal, is told
// the term was renewed and writes nothing.
#include "policies/lifecycle/frmRenovacao.h"
#include "policies/lifecycle/tests/RenewalFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/testing/PipedChild.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Long enough for a loaded machine; a renewal that takes longer has hung.
constexpr int ReplyWaitMs = 300000;
constexpr int Rounds = 10;

using Peer = std::unique_ptr<core::testkit::PipedChild>;

TEST(RenewingTogether, TheSecondRenewalOfATermWaitsForTheFirstAndIsToldItWasRenewed)
{
    policies::testing::ConnectedComponent component;
    std::vector<Peer> users;
    for (int i = 0; i < 2; ++i) {
        users.push_back(std::make_unique<core::testkit::PipedChild>(
            std::vector<std::string>{LUMENO_RENEWAL_PEER, component.database.ConnectionString(), component.user}));
        ASSERT_EQ(users.back()->ReadLine(ReplyWaitMs).value_or("no answer"), "ready");
    }
    Peer& first = users[0];
    Peer& second = users[1];
    for (int round = 1; round <= Rounds; ++round) {
        const policies::testing::RenewalTerm r = policies::testing::MakeRenewalTerm(component);
        const std::string term = std::to_string(r.term);
        for (Peer* user : {&first, &second}) {
            ASSERT_TRUE((*user)->WriteLine("open " + term));
            ASSERT_EQ((*user)->ReadLine(ReplyWaitMs).value_or("no answer"), "opened");
        }
        // The first has found no renewal yet, under its lock, when the second presses Renovar.
        ASSERT_TRUE(first->WriteLine("renew hold"));
        ASSERT_EQ(first->ReadLine(ReplyWaitMs).value_or("no answer"), "held");
        // It goes on once the second is seen waiting for it.
        ASSERT_TRUE(second->WriteLine("renew"));
        const std::optional<std::string> answered = second->SeenWaiting(ReplyWaitMs);
        ASSERT_FALSE(answered) << "round " << round << ": " << core::testkit::PipedChild::NoRace(*answered);
        ASSERT_TRUE(first->WriteLine("go"));
        EXPECT_EQ(first->ReadLine(ReplyWaitMs).value_or("no answer"), "renewed") << "round " << round;
        const std::string told = second->ReadLine(ReplyWaitMs).value_or("no answer");
        EXPECT_EQ(told, "refused " + std::string(policies::frmRenovacao::JaRenovada)) << "round " << round;
        EXPECT_EQ(
            core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE apolice_main_id = " + term)), 2)
            << "round " << round;
    }
}

} // namespace
