// The control-guide line chooser on its own: which lines each mode lists, in which order, and what
// OK hands back without a choice.
#include "policies/receipts/frmApoliceVerificacoes.h"

#include "platform/core/Conversions.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <memory>

using policies::frmApoliceVerificacoes;
namespace tk = ui::testkit;

namespace {

std::string S(long v) { return std::to_string(v); }

class GuideChooser : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    tk::PromptScript prompts;
    long insurer = 0, other = 0;

    void SetUp() override
    {
        insurer = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Seguros Atlântico')");
        other = component.Insert("INSERT INTO tbContactos (nome_union) VALUES ('Outra Seguradora')");
    }
    long Guide(long seguradora, const std::string& date)
    {
        return component.Insert("INSERT INTO tbGuias (seguradora_id, data) VALUES (" + S(seguradora) +
                                ", CONVERT(DATETIME,'" + date + " 00:00:00',102))");
    }
    // A line with its policy and receipt numbers and its three flags (policy, system, commercial).
    long Line(long guide, const std::string& apolice, const std::string& recibo, const std::string& flags = "0, 0, 0")
    {
        return component.Insert("INSERT INTO tbGuias_Details (guia_id, apolice_no, recibo_no, premio_total, "
                                "apolice_verified, recibo_verified, recibo_comercial_verified) VALUES (" +
                                S(guide) + ", " + apolice + ", " + recibo + ", 10, " + flags + ")");
    }
    std::shared_ptr<frmApoliceVerificacoes> Loaded(long mode, const std::string& key)
    {
        auto chooser = std::make_shared<frmApoliceVerificacoes>();
        chooser->Seguradora_ID = insurer;
        chooser->State_ID = mode;
        (mode == 0 ? chooser->ApoliceChave : chooser->ReciboChave) = key;
        ui::Load(*chooser);
        return chooser;
    }
    static std::vector<std::string> Rows(frmApoliceVerificacoes& chooser)
    {
        std::vector<std::string> rows;
        auto& items = chooser.ListView1.ListItems();
        for (int i = 1; i <= items.Count(); ++i) rows.push_back(items(i).Key());
        return rows;
    }
    // OK pressed in the modal show without touching the list.
    static void ShowAndConfirm(frmApoliceVerificacoes& chooser, tk::PromptScript& prompts)
    {
        prompts.OnModal("frmApoliceVerificacoes",
                        [](ui::Form& form) { tk::Click(dynamic_cast<frmApoliceVerificacoes&>(form).Command2); });
        chooser.Show(ui::vbModal, nullptr);
    }
};

TEST_F(GuideChooser, EachModeListsItsUnverifiedLinesOldestGuideFirst)
{
    const long march = Guide(insurer, "2024-03-01"), january = Guide(insurer, "2024-01-01"),
               february = Guide(insurer, "2024-02-01"), foreign = Guide(other, "2023-01-01");
    // Written out of date order, so only the query's order can list them oldest first.
    const long a = Line(march, "'AP 100'", "'R-4711-A'");
    const long b = Line(january, "'AP-100'", "'4711'", "1, 0, 1");
    const long c = Line(february, "'XAP100'", "' X4711 '", "0, null, 0");
    const long systemDone = Line(january, "'AP100'", "'4711'", "1, 1, 0");
    Line(foreign, "'AP100'", "'4711'");
    Line(january, "null", "null");

    const struct
    {
        long mode;
        const char* key;
        std::vector<long> listed;
        int boldColumn; // the verification column in bold besides the number's cell
    } cases[] = {
        {1, "4711", {b, c, a}, 4},
        {2, "4711", {systemDone, c, a}, 5},
        {0, "AP 100", {c, a}, 3},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE("mode " + S(t.mode));
        auto chooser = Loaded(t.mode, t.key);
        std::vector<std::string> keys;
        for (long id : t.listed) keys.push_back("#" + S(id));
        EXPECT_EQ(Rows(*chooser), keys);
        EXPECT_EQ(chooser->Label1.Caption(), "Seguros Atlântico");
        ui::ListItem& first = chooser->ListView1.ListItems()(1);
        EXPECT_EQ(first.Bold(), t.mode == 0);
        EXPECT_EQ(first.SubItemBold(1), t.mode != 0);
        for (int col = 3; col <= 5; ++col) EXPECT_EQ(first.SubItemBold(col), col == t.boldColumn) << col;

        // OK without a choice takes the first listed line, the oldest.
        ShowAndConfirm(*chooser, prompts);
        EXPECT_FALSE(chooser->Cancelar);
        EXPECT_EQ(chooser->Guia_Detail_ID, t.listed.front());
        ui::Unload(*chooser);
    }
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(GuideChooser, ABlankKeyListsEveryNumberedUnverifiedLineAndCancelReturnsNothing)
{
    const long guide = Guide(insurer, "2024-01-01");
    const long x = Line(guide, "'AP1'", "'1'"), y = Line(guide, "'AP2'", "'2'");
    Line(guide, "'AP3'", "null");
    auto chooser = Loaded(1, "");
    EXPECT_EQ(Rows(*chooser), (std::vector<std::string>{"#" + S(x), "#" + S(y)}));
    prompts.OnModal("frmApoliceVerificacoes",
                    [](ui::Form& form) { tk::Click(dynamic_cast<frmApoliceVerificacoes&>(form).Command1); });
    chooser->Show(ui::vbModal, nullptr);
    EXPECT_TRUE(chooser->Cancelar);
    EXPECT_EQ(chooser->Guia_Detail_ID, 0);
    ui::Unload(*chooser);
}

} // namespace
