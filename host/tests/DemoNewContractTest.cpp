// From the demo desktop, a user starts a new contract: finds demo clients by part of their names,
// finds nobody by another name and creates that client through "Sim", picks an insurer and lands in
// the policy window on the new term.
#include "host/tests/DemoDesktop.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/PromptScript.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace host;
using namespace host::testing;
namespace tk = ui::testkit;

namespace {

std::string Names(ui::ListView& list)
{
    std::string out;
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        out += (i > 1 ? "; " : "") + list.ListItems()(i).Text();
    return out;
}

TEST(DemoNewContract, AUserFindsOrCreatesTheClientPicksTheInsurerAndLandsOnTheNewTerm)
{
    DemoDesktop demo;
    ASSERT_TRUE(demo.desktop);
    com::standins::testkit::ErrorCapture reports;
    tk::PromptScript script;
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    const std::string artifacts = LUMENO_ARTIFACTS_DIR;

    demo.Window().CommandMenu("mnNovaApolice")->Click();
    ui::Form* wizard = Active("frmApoliceNova");
    ASSERT_TRUE(wizard);
    auto& cliente = Control<ui::TextBox>(*wizard, "FXCliente_ID");
    auto& clientes = Control<ui::ListView>(*wizard, "ListView1");
    auto& seguradora = Control<ui::ComboBox>(*wizard, "FXSeguradora_ID");
    auto& finalizar = Control<ui::CommandButton>(*wizard, "Command5");

    // Names sharing words: every name holding "ana" and later "silva".
    tk::FocusTo(cliente);
    tk::Type(cliente, "ana silva");
    tk::FocusTo(seguradora);
    EXPECT_EQ(Names(clientes), "Ana Maria Silva; Ana Silva");
    const int boreal = seguradora.FindStringExact("Boreal Seguros, S.A.");
    ASSERT_GE(boreal, 0);
    tk::ChooseItem(seguradora, boreal);
    EXPECT_TRUE(finalizar.Enabled());
    tk::ProcessEvents(20);
    EXPECT_TRUE(tk::SaveScreenshot(*wizard, artifacts + "/frmApoliceNova.png"));

    // Nobody by this name: the question, and the client made through "Sim".
    tk::FocusTo(cliente);
    cliente.SetText("");
    tk::Type(cliente, "Joana Ventura");
    tk::FocusTo(seguradora);
    EXPECT_EQ(clientes.ListItems().Count(), 0);
    EXPECT_FALSE(finalizar.Enabled());
    ASSERT_TRUE(Control<ui::Label>(*wizard, "Label_Pergunta").Visible());
    tk::ProcessEvents(20);
    EXPECT_TRUE(tk::SaveScreenshot(*wizard, artifacts + "/frmApoliceNova_pergunta.png"));

    tk::Click(Control<ui::Label>(*wizard, "Label_SIM"));
    ui::Form* novo = Active("frmNovoCliente");
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->Owner(), wizard) << "kept over the wizard that asked for it";
    EXPECT_EQ(Control<ui::TextBox>(*novo, "FXNome").Text(), "Joana Ventura");
    tk::FocusTo(Control<ui::TextBox>(*novo, "FXContribuinte"));
    tk::Type(Control<ui::TextBox>(*novo, "FXContribuinte"), "239 117 480");
    tk::Click(Control<ui::CommandButton>(*novo, "cmdCriar"));
    tk::ProcessEvents(50);
    const std::string joana = demo.Scalar("SELECT contacto_id FROM tbContactos WHERE nome_union = 'Joana Ventura'");
    ASSERT_NE(joana, "(none)");
    EXPECT_EQ(demo.Scalar("SELECT COUNT(*) FROM tbClientes WHERE contacto_id = " + joana), "1");
    ASSERT_EQ(clientes.ListItems().Count(), 1);
    EXPECT_EQ(clientes.ListItems()(1).Key(), "#" + joana);
    EXPECT_EQ(clientes.ListItems()(1).SubItems(1), "239 117 480");
    EXPECT_FALSE(Control<ui::Label>(*wizard, "Label_Pergunta").Visible());
    ASSERT_TRUE(finalizar.Enabled());

    tk::Click(finalizar);
    ui::Form* window = Active("frmApolice");
    ASSERT_TRUE(window);
    const std::string term = demo.Scalar("SELECT MAX(apolice_id) FROM tbClientes_Rarireze WHERE contacto_id = " + joana);
    ASSERT_NE(term, "");
    EXPECT_EQ(demo.Scalar("SELECT nome_union FROM tbContactos WHERE contacto_id = (SELECT seguradora_id FROM "
                          "tbClientes_Rarireze WHERE apolice_id = " + term + ")"),
              "Boreal Seguros, S.A.");
    EXPECT_EQ(Control<ui::ComboBox>(*window, "FXSeguradora_ID").Text(), "Boreal Seguros, S.A.");
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(reports.Reports().empty())
        << reports.Reports().front().procedure << ": " << reports.Reports().front().text;
}

} // namespace
