// The header fields of the policy window driven as a user does: the insurer/branch/product cascade,
// the lazy lookup lists, the duration rule, the premiums, the relation fields on fake outside
// components and the bank-account window.
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/frmApolice_Menus.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/agents/frmNIBs.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// What the fake outside components were asked, and what they answer.
struct Fakes
{
    std::vector<std::string> calls;
    long newContact = 0; // the id NovoRegisto gives back
    Variant picked;      // what OpenSearch answers
    bool enabledDuringSearch = true;
    std::string registoRows; // the rows of the recordset Registo got
    frmApolice* window = nullptr;
} fakes;

class FakeContacts : public com::Class<FakeContacts>
{
public:
    static const com::DispatchTable<FakeContacts>& Members()
    {
        static const com::DispatchTable<FakeContacts> table{com::Method("Login", &FakeContacts::Login),
                                                            com::Method("NovoRegisto", &FakeContacts::NovoRegisto),
                                                            com::Method("Registo", &FakeContacts::Registo)};
        return table;
    }
    bool Login(com::Args&) { return fakes.calls.push_back("Login"), true; }
    void NovoRegisto(com::Args& a)
    {
        fakes.calls.push_back("NovoRegisto " + core::CStr(a[0]));
        a[1] = fakes.newContact;
    }
    void Registo(com::Args& a)
    {
        fakes.calls.push_back("Registo " + core::CStr(a[1]));
        if (auto rs = a[0].ObjectAs<db::RecordsetObject>())
            fakes.registoRows = core::CStr(rs->Get()["nome_union"].Value());
    }
};

class FakeSearch : public com::Class<FakeSearch>
{
public:
    static const com::DispatchTable<FakeSearch>& Members()
    {
        static const com::DispatchTable<FakeSearch> table{com::Method("Login", &FakeSearch::Login),
                                                          com::Method("OpenSearch", &FakeSearch::OpenSearch),
                                                          com::Method("ShutDown", &FakeSearch::ShutDown)};
        return table;
    }
    bool Login(com::Args&) { return fakes.calls.push_back("Search.Login"), true; }
    Variant OpenSearch(com::Args& a)
    {
        fakes.calls.push_back("OpenSearch " + core::CStr(a[0]) + " " + core::CStr(a[1]));
        fakes.enabledDuringSearch = fakes.window && fakes.window->Enabled();
        return fakes.picked;
    }
    void ShutDown(com::Args&) { fakes.calls.push_back("ShutDown"); }
};

// Insurer 101 with two branches (motor with charges 10%, 0,0125 and 1,50; health without) and
// three products; insurer 102 with its motor branch and one product; staff, an introducer and the
// brokerage; the client 1 with a linked contact 6 (no addresses) and two addresses.
class Header : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    tk::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long ramo = 0, saude = 0, ramo102 = 0, frota = 0, particular = 0, familia = 0, lusa = 0;
    long morada = 0, anual = 0, semestral = 0, unico = 0;
    std::vector<long> coverageLoads;

    void SetUp() override
    {
        fakes = Fakes{};
        fakes.window = window.get();
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{{1, "Maria Santos"},
                                                                                         {6, "Ana Sofia Oliveira"},
                                                                                         {7, "Caixa Agrícola"},
                                                                                         {101, "Atlântida Seguros"},
                                                                                         {102, "Lusa Previdente"},
                                                                                         {201, "Ana Ferreira"},
                                                                                         {202, "Carlos Mendes"},
                                                                                         {211, "Paulo Sequeira"},
                                                                                         {301, "Velmor Mediação"}})
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (" +
                              std::to_string(id) + ", '" + name + "', 2)");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (101)");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (102)");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (201)");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (202)");
        component.Execute("INSERT INTO tbOutsourcing (contacto_id) VALUES (211)");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit) VALUES (301, 'Velmor')");
        component.Insert(
            "INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada) VALUES (301, 'Porto', 'Rua A')");
        component.Insert(
            "INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada) VALUES (301, 'Braga', 'Rua B')");
        morada = component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit) "
                                  "VALUES (1, 'Rua de Santa Catarina, 112', '4000-447', 'Porto')");
        component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, morada, localidade_descrit) VALUES (1, "
                         "'Quinta do Souto', 'Ponte de Lima')");
        component.Execute("INSERT INTO tbContactos_Links (contacto_id, contacto_link_id) VALUES (1, 6)");
        const long auto_ = component.Insert(
            "INSERT INTO tbRamos (descrit, encargos, coef, selo) VALUES ('Automóvel', 0.10, 0.0125, 1.50)");
        const long health = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Saúde')");
        const auto branch = [&](int insurer, long descrit) {
            return component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (" +
                                    std::to_string(insurer) + ", " + std::to_string(descrit) + ")");
        };
        ramo = branch(101, auto_);
        saude = branch(101, health);
        ramo102 = branch(102, auto_);
        const auto product = [&](int insurer, long branchId, const char* name) {
            return component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, ramo_id, descrit) VALUES (" +
                                    std::to_string(insurer) + ", " + std::to_string(branchId) + ", '" + name + "')");
        };
        particular = product(101, ramo, "Auto Particular");
        frota = product(101, ramo, "Auto Frota");
        familia = product(101, saude, "Saúde Família");
        lusa = product(102, ramo102, "Lusa Auto");
        anual = component.Insert(
            "INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, mes_interval) VALUES ('Anual', 12)");
        semestral = component.Insert(
            "INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, mes_interval) VALUES ('Semestral', 6)");
        unico = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, mes_interval, pag_unico) "
                                 "VALUES ('Único', 0, 1)");
        // Duration type 2 is the one-off duration.
        component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Ano e seguintes')");
        component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Temporário')");
        window->CoverageLoader = [this](long node) { coverageLoads.push_back(node); };
    }
    void TearDown() override
    {
        if (window->IsLoaded()) {
            window->AbortExit = true;
            ui::Unload(*window);
        }
    }

    long Term(const std::string& columns, const std::string& values)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, " + columns + ") VALUES (1, " +
                                         values + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(id));
        component.GrantContract(id);
        return id;
    }
    // A motor term of insurer 101 with its product, shown.
    long MotorTerm(const std::string& columns = "", const std::string& values = "")
    {
        const long id = Term("seguradora_id, ramo_id, produto_id, comercial_id, duracao_id, forma_pagamento_id, "
                             "envio_contacto_id, envio_morada_id, premio_simples, premio, premio_total" +
                                 columns,
                             "101, " + std::to_string(ramo) + ", " + std::to_string(particular) + ", 201, 1, " +
                                 std::to_string(semestral) + ", 1, " + std::to_string(morada) + ", 0, 0, 0" + values);
        Show(id);
        return id;
    }
    void Show(long id)
    {
        window->Working = false;
        window->Apolice_ID = id;
        ASSERT_TRUE(window->Fill());
        window->Show();
        ASSERT_FALSE(window->Changed());
    }
    void ShowNew()
    {
        component.GrantCreate();
        window->Working = false;
        window->IsNew = true;
        window->Apolice_ID = 0;
        window->Contacto_ID = 1;
        window->Username = component.user;
        ASSERT_TRUE(window->Fill());
        window->Show();
        ASSERT_FALSE(window->Changed());
    }
    // Leaves the field with the focus for one that has no rules of its own.
    void Leave() { tk::FocusTo(window->FXapolice_no); }
    void Choose(ui::ComboBox& combo, const std::string& text)
    {
        const int index = combo.FindStringExact(text);
        ASSERT_GE(index, 0) << text;
        tk::FocusTo(combo);
        tk::ChooseItem(combo, index);
    }
    static std::string Entries(const ui::ComboBox& combo)
    {
        std::string out;
        for (int i = 0; i < combo.ListCount(); ++i)
            out += (i ? "|" : "") + combo.List(i);
        return out;
    }
    static std::string Selected(const ui::ComboBox& combo)
    {
        return combo.ListIndex() < 0 ? "(none)" : combo.List(combo.ListIndex());
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right +
                          "', '', '" + policies::testing::ConnectedComponent::GroupCode + "1')");
    }
};

} // namespace

TEST_F(Header, ChoosingInsurerBranchAndProductRefillsTheListsBelow)
{
    ShowNew();
    Choose(window->FXSeguradora_ID, "Atlântida Seguros");
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(Entries(window->FXRamo_id), "Automóvel|Saúde") << "no multi-branch entry after an insurer choice";
    EXPECT_EQ(Selected(window->FXRamo_id), "(none)");
    EXPECT_EQ(Entries(window->FXProduto_id), "Auto Frota|Auto Particular|Saúde Família");
    EXPECT_EQ(Selected(window->FXProduto_id), "(none)");

    // First entry into the branch list offers the multi-branch master on top, without a selection.
    tk::FocusTo(window->FXRamo_id);
    EXPECT_EQ(Entries(window->FXRamo_id), "(Apólice Multi-Ramo)|Automóvel|Saúde");
    EXPECT_EQ(Selected(window->FXRamo_id), "(none)");
    EXPECT_EQ(window->FXRamo_id.ItemData(0), 0);

    window->SetChanged(false);
    tk::ChooseItem(window->FXRamo_id, 1);
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(Entries(window->FXProduto_id), "Auto Frota|Auto Particular");
    EXPECT_EQ(Selected(window->FXProduto_id), "(none)");
    EXPECT_EQ(coverageLoads, std::vector<long>{0});

    window->SetChanged(false);
    Choose(window->FXProduto_id, "Auto Particular");
    EXPECT_TRUE(window->Changed());

    // Delete with Shift held does nothing; Delete alone clears the branch.
    tk::PressKey(window->FXRamo_id, ui::vbKeyDelete, ui::vbShiftMask);
    EXPECT_EQ(Selected(window->FXRamo_id), "Automóvel");
    tk::PressKey(window->FXRamo_id, ui::vbKeyDelete);
    EXPECT_EQ(Selected(window->FXRamo_id), "(none)");
    EXPECT_EQ(Entries(window->FXProduto_id), "Auto Frota|Auto Particular|Saúde Família");
    EXPECT_EQ(Selected(window->FXProduto_id), "(none)");

    // A product chosen without a branch decides the branch when the product list is left.
    coverageLoads.clear();
    Choose(window->FXProduto_id, "Saúde Família");
    Leave();
    EXPECT_EQ(Selected(window->FXRamo_id), "Saúde");
    EXPECT_EQ(Entries(window->FXProduto_id), "Saúde Família");
    EXPECT_EQ(Selected(window->FXProduto_id), "Saúde Família");
    EXPECT_EQ(coverageLoads, std::vector<long>{0});

    // The multi-branch entry lists no products and loads no coverages.
    coverageLoads.clear();
    Choose(window->FXRamo_id, "(Apólice Multi-Ramo)");
    EXPECT_TRUE(coverageLoads.empty());
    tk::FocusTo(window->FXProduto_id);
    EXPECT_EQ(Entries(window->FXProduto_id), "Saúde Família") << "the product query gives no rows for branch 0";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, EnteringTheListsOfALoadedTerm)
{
    const struct
    {
        const char* name;
        bool fixedLists; // the user holds "#0065"
        bool subPolicy;
        std::string branches, branch, products, product;
        bool changed;
        std::vector<long> coverages;
    } cases[] = {
        {"ordinary user",
         false,
         false,
         "(Apólice Multi-Ramo)|Automóvel|Saúde",
         "Automóvel",
         "Auto Frota|Auto Particular",
         "Auto Particular",
         true,
         {0}},
        {"sub-policy",
         false,
         true,
         "Automóvel|Saúde",
         "Automóvel",
         "Auto Frota|Auto Particular",
         "Auto Particular",
         true,
         {0}},
        // Last: rights once read are held for the life of the process.
        {"holder of #0065", true, false, "Automóvel", "Automóvel", "Auto Particular", "Auto Particular", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fixedLists) Grant("#0065");
        std::string columns, values;
        if (c.subPolicy) {
            columns = ", apolice_master_id";
            values = ", " + std::to_string(Term("seguradora_id, ramo_id", "101, 0"));
        }
        MotorTerm(columns, values);
        // The opening's start-up step selects the first inner tab (for a sub-policy, its coverages).
        ASSERT_TRUE(tk::ProcessEventsUntil([&] { return !window->Timer1.Enabled(); }));
        coverageLoads.clear();
        tk::FocusTo(window->FXRamo_id);
        tk::FocusTo(window->FXProduto_id);
        EXPECT_EQ(Entries(window->FXRamo_id), c.branches);
        EXPECT_EQ(Selected(window->FXRamo_id), c.branch);
        EXPECT_EQ(Entries(window->FXProduto_id), c.products);
        EXPECT_EQ(Selected(window->FXProduto_id), c.product);
        EXPECT_EQ(window->Changed(), c.changed);
        EXPECT_EQ(coverageLoads, c.coverages);
        Leave();
        window->Hide();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, ABranchListEnteredBeforeTheInsurerNeverOffersTheMultiBranchEntry)
{
    ShowNew();
    tk::FocusTo(window->FXRamo_id);
    EXPECT_EQ(window->FXRamo_id.Tag(), "Listed");
    EXPECT_EQ(window->FXRamo_id.ListCount(), 0);
    Choose(window->FXSeguradora_ID, "Atlântida Seguros");
    tk::FocusTo(window->FXRamo_id);
    EXPECT_EQ(Entries(window->FXRamo_id), "Automóvel|Saúde");
}

TEST_F(Header, LookupListsFillOnFirstEntryAndTrackRealChanges)
{
    MotorTerm();
    EXPECT_EQ(Entries(window->FXComercial_id), "Ana Ferreira") << "loading reads no full list";
    tk::FocusTo(window->FXComercial_id);
    EXPECT_EQ(Entries(window->FXComercial_id), "Ana Ferreira|Carlos Mendes|Paulo Sequeira|Velmor");
    EXPECT_EQ(Selected(window->FXComercial_id), "Ana Ferreira");
    EXPECT_EQ(window->FXComercial_id.Tag(), "Listed");
    EXPECT_FALSE(window->Changed()) << "re-selecting the loaded entry is no edit";
    tk::ChooseItem(window->FXComercial_id, 1);
    tk::ChooseItem(window->FXComercial_id, 0);
    EXPECT_TRUE(window->Changed()) << "another entry, then the first again, within one visit";

    // Choosing the entry selected on entry changes nothing.
    Leave();
    window->SetChanged(false);
    tk::FocusTo(window->FXExecutivo_Id);
    EXPECT_EQ(Entries(window->FXExecutivo_Id), "Ana Ferreira|Carlos Mendes");
    tk::ChooseItem(window->FXExecutivo_Id, 1);
    EXPECT_TRUE(window->Changed());

    // Delete on an empty member: the sales person and the introducer mark the term changed.
    const struct
    {
        ui::ComboBox& combo;
        bool changes;
    } deletes[] = {{window->FXExecutivo_Id, false}, {window->FXOrigem_ID, true}, {window->FXModo_Pag_id, false}};
    for (const auto& d : deletes) {
        Leave();
        tk::FocusTo(d.combo);
        if (d.combo.ListIndex() >= 0) tk::PressKey(d.combo, ui::vbKeyDelete);
        window->SetChanged(false);
        tk::PressKey(d.combo, ui::vbKeyDelete);
        EXPECT_EQ(window->Changed(), d.changes) << d.combo.Name();
    }

    // A full list without rows leaves the member as loaded, and listed.
    Leave();
    tk::FocusTo(window->FXLocal_Pagamento_id);
    EXPECT_EQ(window->FXLocal_Pagamento_id.ListCount(), 0);
    EXPECT_EQ(window->FXLocal_Pagamento_id.Tag(), "Listed");

    // Re-choosing the selected office marks the term changed.
    Leave();
    window->SetChanged(false);
    tk::FocusTo(window->FXBalcao_ID);
    tk::ChooseItem(window->FXBalcao_ID, window->FXBalcao_ID.ListIndex() < 0 ? 0 : window->FXBalcao_ID.ListIndex());
    EXPECT_TRUE(window->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, AHolderOfTheFixedListsRightKeepsOrClearsTheLoadedEntry)
{
    Grant("#0065");
    MotorTerm();
    tk::FocusTo(window->FXComercial_id);
    EXPECT_EQ(Entries(window->FXComercial_id), "Ana Ferreira");
    EXPECT_EQ(window->FXComercial_id.Tag(), "");
    tk::PressKey(window->FXComercial_id, ui::vbKeyDelete);
    EXPECT_EQ(Selected(window->FXComercial_id), "(none)");
    EXPECT_TRUE(window->Changed());
    // An empty list is filled for him too.
    Leave();
    tk::FocusTo(window->FXExecutivo_Id);
    EXPECT_EQ(Entries(window->FXExecutivo_Id), "Ana Ferreira|Carlos Mendes");
}

TEST_F(Header, LeavingTheDurationPicksThePaymentFormThatGoesWithIt)
{
    const struct
    {
        const char* name;
        const char* duration; // chosen before leaving; "" clears it with Delete
        bool formsListed;     // the payment-form list was entered first
        bool noSinglePayment;
        const char* form;
    } cases[] = {
        {"annual for an ordinary duration", "Ano e seguintes", true, false, "Anual"},
        {"single payment for type 2", "Temporário", true, false, "Único"},
        {"type 2 without a single-payment form", "Temporário", true, true, "Semestral"},
        {"payment forms not listed yet", "Ano e seguintes", false, false, "Semestral"},
        {"duration cleared", "", true, false, "Semestral"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        component.Execute(std::string("UPDATE tbClientes_Rarireze_Formas_Pagamento SET pag_unico = ") +
                          (c.noSinglePayment ? "0" : "CASE WHEN mes_interval = 0 THEN 1 ELSE 0 END"));
        MotorTerm();
        if (c.formsListed) tk::FocusTo(window->FXForma_Pagamento_id);
        tk::FocusTo(window->FXDuracao_id);
        if (*c.duration)
            tk::ChooseItem(window->FXDuracao_id, window->FXDuracao_id.FindStringExact(c.duration));
        else
            tk::PressKey(window->FXDuracao_id, ui::vbKeyDelete);
        Leave();
        EXPECT_EQ(Selected(window->FXForma_Pagamento_id), c.form);
        window->Hide();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, TypingAPremiumDerivesTheOthersFromTheBranchCharges)
{
    const struct
    {
        const char* name;
        ui::TextBox frmApolice::*typed;
        std::string text, premiums; // before: simple/commercial/total raw values
        std::string simple, commercial, total, shown;
    } cases[] = {
        {"1: simple", &frmApolice::FXPremio_Simples, "100", "0/0/0", "100", "110", "126,5", "€ 110,00"},
        {"2: commercial", &frmApolice::FXPremio, "110", "0/0/0", "100", "110", "126,5", "€ 110,00"},
        {"3: total", &frmApolice::FXPremio_Total, "126,5", "0/0/0", "100", "110", "126,5", "€ 110,00"},
        {"4: three decimals kept", &frmApolice::FXPremio_Simples, "33,33", "0/0/0", "33,33", "36,663", "43,162",
         "€ 36,66"},
        {"6: both others filled", &frmApolice::FXPremio_Simples, "90", "0/110/126,5", "90", "110", "126,5", "€ 110,00"},
        {"a point as decimal mark", &frmApolice::FXPremio_Simples, "12.5", "0/0/0", "12,5", "13,75", "17,125",
         "€ 13,75"},
        {"beyond the old 32-bit limit", &frmApolice::FXPremio_Simples, "5000000", "0/0/0", "5000000", "5500000",
         "6250001,5", "€ 5.500.000,00"},
        {"zero typed derives nothing", &frmApolice::FXPremio_Simples, "0", "0/0/0", "0", "0", "0", "€ 0,00"},
        {"0,00 derives from zero", &frmApolice::FXPremio_Simples, "0,00", "0/0/0", "0,00", "0", "1,5", "€ 0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string values = c.premiums;
        std::replace(values.begin(), values.end(), '/', ' ');
        std::istringstream in(values);
        std::string s, m, t;
        in >> s >> m >> t;
        const auto sql = [](const std::string& v) {
            std::string out = v;
            std::replace(out.begin(), out.end(), ',', '.');
            return out;
        };
        const long id = Term("seguradora_id, ramo_id, premio_simples, premio, premio_total",
                             "101, " + std::to_string(ramo) + ", " + sql(s) + ", " + sql(m) + ", " + sql(t));
        Show(id);
        ui::TextBox& box = (*window).*c.typed;
        tk::FocusTo(box);
        tk::Type(box, c.text);
        Leave();
        EXPECT_EQ(window->FXPremio_Simples.Tag(), c.simple);
        EXPECT_EQ(window->FXPremio.Tag(), c.commercial);
        EXPECT_EQ(window->FXPremio_Total.Tag(), c.total);
        EXPECT_EQ(window->FXPremio.Text(), c.shown);
        window->Hide();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, PremiumBoxesRefuseTextAndDerivedPremiumsMarkTheTermChanged)
{
    MotorTerm();
    // Not a number: the box's message, titled with the window's caption, and the focus stays.
    prompts.AnswerMsgBox(ui::vbOK, "prémio simples");
    tk::FocusTo(window->FXPremio_Simples);
    tk::Type(window->FXPremio_Simples, "abc");
    Leave();
    EXPECT_EQ(window->ActiveControl(), &window->FXPremio_Simples);
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().title, window->Caption());
    EXPECT_EQ(window->FXPremio.Tag(), "0");

    // An empty total box becomes 0 and derives nothing.
    tk::Type(window->FXPremio_Simples, "");
    window->FXPremio_Simples.SetText("0");
    Leave();
    tk::FocusTo(window->FXPremio_Total);
    window->FXPremio_Total.SetText("");
    Leave();
    EXPECT_EQ(window->FXPremio_Total.Tag(), "0");
    EXPECT_EQ(window->FXPremio_Total.Text(), "€ 0,00");

    // Tabbing through a filled simple premium derives the other two, and that is an edit.
    window->FXPremio_Simples.SetTag("100");
    window->SetChanged(false);
    tk::FocusTo(window->FXPremio_Simples);
    Leave();
    EXPECT_EQ(window->FXPremio.Tag(), "110");
    EXPECT_TRUE(window->Changed());
}

TEST_F(Header, CreatingPickingAndOpeningTheContactsOfTheRelationFields)
{
    com::ScopedClass contacts(frmApolice::ContactsProgId, [] { return std::make_shared<FakeContacts>(); });
    com::ScopedClass search(
        "ZB_Search.General", [] { return std::make_shared<FakeSearch>(); }, frmApolice::SearchClassId);
    MotorTerm();

    // A new contact that was not created leaves the field alone.
    tk::ClickButton(window->Toolbar5, "btNovo");
    EXPECT_EQ(window->FXCredor_id.Tag(), "");
    EXPECT_FALSE(window->Changed());
    fakes.newContact = 7;
    tk::ClickButton(window->Toolbar5, "btNovo");
    EXPECT_EQ(window->FXCredor_id.Tag(), "7");
    EXPECT_EQ(window->FXCredor_id.Text(), "Caixa Agrícola");
    EXPECT_TRUE(window->Changed());

    // A pick: the window waits disabled, then takes the contact; a search closed without a pick
    // leaves the field and still shuts the search down.
    window->SetChanged(false);
    fakes.picked = Variant("6");
    tk::ClickButton(window->Toolbar6, "btProcurar");
    EXPECT_FALSE(fakes.enabledDuringSearch);
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(window->FXTomador_id.Tag(), "6");
    EXPECT_EQ(window->FXTomador_id.Text(), "Ana Sofia Oliveira");
    EXPECT_TRUE(window->Changed());
    fakes.picked = Variant();
    fakes.calls.clear();
    tk::ClickButton(window->Toolbar6, "btProcurar");
    EXPECT_EQ(window->FXTomador_id.Tag(), "6");
    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"Search.Login", "OpenSearch CCC01 False", "ShutDown"}));

    // Opening the card hands over the contact's row; an empty field opens nothing.
    fakes.calls.clear();
    tk::ClickButton(window->Toolbar5, "btAbrir");
    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"Login", "Registo 7"}));
    EXPECT_EQ(fakes.registoRows, "Caixa Agrícola");

    // Delete empties a field, and marks the term changed even when it is empty.
    for (int i = 0; i < 2; ++i) {
        window->SetChanged(false);
        tk::FocusTo(window->FXCredor_id);
        tk::PressKey(window->FXCredor_id, ui::vbKeyDelete);
        EXPECT_EQ(window->FXCredor_id.Tag(), "");
        EXPECT_EQ(window->FXCredor_id.Text(), "");
        EXPECT_TRUE(window->Changed());
    }
    fakes.calls.clear();
    tk::ClickButton(window->Toolbar5, "btAbrir");
    EXPECT_TRUE(fakes.calls.empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, WithoutTheRightToAlterTheContractNoContactIsCreatedOrPicked)
{
    com::ScopedClass contacts(frmApolice::ContactsProgId, [] { return std::make_shared<FakeContacts>(); });
    const long id = Term("seguradora_id", "101");
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = REPLACE(user_code, '1111', '1011') "
                      "WHERE apolice_main_id = " +
                      std::to_string(id));
    Show(id);
    fakes.newContact = 7;
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar esta apólice");
    window->Toolbar5.ButtonClick(window->Toolbar5.Buttons()("btNovo"));
    EXPECT_EQ(window->FXCredor_id.Tag(), "");
    EXPECT_FALSE(window->Changed());
    ASSERT_FALSE(prompts.Shown().empty());
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbSystemModal + ui::vbCritical + ui::vbOKOnly);
}

TEST_F(Header, TheSendToAddressesFollowTheChosenContact)
{
    MotorTerm();
    EXPECT_EQ(Entries(window->FXEnvio_Contacto_ID), "Maria Santos");
    tk::FocusTo(window->FXEnvio_Contacto_ID);
    EXPECT_EQ(Entries(window->FXEnvio_Contacto_ID), "Ana Sofia Oliveira|" + window->Descrit1.Caption());
    EXPECT_EQ(window->FXEnvio_Contacto_ID.ItemData(1), 1);
    EXPECT_EQ(window->FXEnvio_Contacto_ID.ListIndex(), 1);
    // Re-choosing the loaded contact runs its choice: the addresses are read, the chosen one kept.
    EXPECT_EQ(Selected(window->FXEnvio_Morada_ID), "Rua de Santa Catarina, 112 4000-447 Porto");

    tk::ChooseItem(window->FXEnvio_Contacto_ID, 0);
    EXPECT_TRUE(window->Changed());
    EXPECT_EQ(window->FXEnvio_Morada_ID.ListCount(), 0) << "a contact without addresses";
    tk::ChooseItem(window->FXEnvio_Contacto_ID, 1);
    EXPECT_EQ(Entries(window->FXEnvio_Morada_ID),
              "Rua de Santa Catarina, 112 4000-447 Porto|Quinta do Souto Ponte de Lima");
    EXPECT_EQ(Selected(window->FXEnvio_Morada_ID), "(none)");

    // Delete clears the contact and with it the address.
    tk::FocusTo(window->FXEnvio_Morada_ID);
    tk::ChooseItem(window->FXEnvio_Morada_ID, 0);
    tk::FocusTo(window->FXEnvio_Contacto_ID);
    tk::PressKey(window->FXEnvio_Contacto_ID, ui::vbKeyDelete);
    EXPECT_EQ(Selected(window->FXEnvio_Contacto_ID), "(none)");
    EXPECT_EQ(Selected(window->FXEnvio_Morada_ID), "(none)");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, TheBankAccountWindowMarksRecordsAndHandsBackTheNib)
{
    component.Execute("INSERT INTO tbContas_Bancarias_Bancos (descrit) VALUES ('Banco Atlântico')");
    const long conta = component.Insert("INSERT INTO tbContactos_Nibs (contacto_id, banco_id, nib, iban, swift) VALUES "
                                        "(1, 1, '003500970000123456789', 'PT50003500970000123456789', 'BAPTPTPL')");
    component.Insert("INSERT INTO tbContactos_Nibs (contacto_id, nib) VALUES (1, '004500120004567890123')");
    MotorTerm(", nib_iban", ", 'PT50003500970000123456789'");
    EXPECT_EQ(window->FXNIB.Text(), "PT50003500970000123456789") << "a stored IBAN is shown whole";
    const auto count = [&] { return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbContactos_Nibs")); };

    // The opener's NIB, blanks and all, marks the stored account.
    auto accounts = std::make_shared<frmNIBs>();
    accounts->Main = window;
    accounts->Contacto_ID = 1;
    accounts->NIB = "0035 0097 0000 1234 5678 9";
    accounts->Show(ui::vbModeless, window.get());
    ASSERT_EQ(accounts->ListView1.ListItems().Count(), 2);
    ui::ListItem& marked = accounts->ListView1.ListItems()("#" + std::to_string(conta));
    EXPECT_TRUE(marked.Bold());
    EXPECT_EQ(marked.Text(), "Banco Atlântico");
    EXPECT_EQ(marked.SubItems(2), "PT50003500970000123456789");
    EXPECT_EQ(accounts->ListView1.ListItems()(2).Text(), " ") << "no bank";
    EXPECT_EQ(count(), 2);

    // OK on another account writes its NIB into the field, an edit of the term.
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(2));
    tk::Click(accounts->OK);
    EXPECT_EQ(window->FXNIB.Text(), "004500120004567890123");
    EXPECT_TRUE(window->Changed());
    EXPECT_FALSE(accounts->IsLoaded());

    // The field's button opens the window with the holder and the field's NIB: a full-length NIB
    // the holder lacks becomes one of his accounts; an empty one records nothing.
    window->FXNIB.SetText("001000001111222233334");
    tk::ClickTab(window->TabStrip2, window->TabStrip2.Tabs()("tabOutros").Index());
    tk::Click(window->FXNIB_Abrir);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(core::CStr(component.Scalar("SELECT iban FROM tbContactos_Nibs WHERE nib = '001000001111222233334'")),
              "PT50001000001111222233334");
    window->FXNIB.SetText("");
    tk::Click(window->FXNIB_Abrir);
    EXPECT_EQ(count(), 3);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, DerivationsWithoutChargesBelowZeroAndForTheMultiBranchEntry)
{
    const struct
    {
        const char* name;
        std::string branch;
        ui::TextBox frmApolice::*typed;
        const char* text;
        std::string simple, commercial, total, shownSimple;
    } cases[] = {
        // Without charges the typed total is copied: as the number it reads as, and as typed text.
        {"no charges", "saude", &frmApolice::FXPremio_Total, "0100,50", "100,5", "0100,50", "0100,50", "€ 100,50"},
        {"below the stamp", "ramo", &frmApolice::FXPremio_Total, "1", "-0,4", "-0,44", "1", "-€ 0,40"},
        {"multi-branch master", "0", &frmApolice::FXPremio_Simples, "100", "100", "0", "0", "€ 100,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string branch = c.branch == "saude"  ? std::to_string(saude)
                                   : c.branch == "ramo" ? std::to_string(ramo)
                                                        : c.branch;
        Show(Term("seguradora_id, ramo_id, premio_simples, premio, premio_total", "101, " + branch + ", 0, 0, 0"));
        ui::TextBox& box = (*window).*c.typed;
        tk::FocusTo(box);
        tk::Type(box, c.text);
        Leave();
        EXPECT_EQ(window->FXPremio_Simples.Tag(), c.simple);
        EXPECT_EQ(window->FXPremio.Tag(), c.commercial);
        EXPECT_EQ(window->FXPremio_Total.Tag(), c.total);
        EXPECT_EQ(window->FXPremio_Simples.Text(), c.shownSimple);
        window->Hide();
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, ARefreshOfAContactRereadsTheSendToListsAndKeepsTheChangeFlags)
{
    MotorTerm();
    tk::FocusTo(window->FXEnvio_Contacto_ID);
    tk::ChooseItem(window->FXEnvio_Contacto_ID, window->FXEnvio_Contacto_ID.FindStringExact("Ana Sofia Oliveira"));
    const long ana = 6;
    component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, morada) VALUES (6, 'Rua Nova, 1')");
    Leave();

    // Without unsaved changes the window stays clean; the new address is listed, none chosen.
    window->SetChanged(false);
    long id = ana;
    window->RefreshContacto(id);
    EXPECT_FALSE(window->Changed());
    EXPECT_EQ(Selected(window->FXEnvio_Contacto_ID), "Ana Sofia Oliveira");
    EXPECT_EQ(Entries(window->FXEnvio_Morada_ID), "Rua Nova, 1");
    EXPECT_EQ(window->FXEnvio_Contacto_ID.Tag(), "6");

    // Unsaved changes stay marked.
    window->SetChanged(true);
    window->RefreshContacto(id);
    EXPECT_TRUE(window->Changed());

    // A contact no longer linked to the holder is no longer chosen, and no address is.
    component.Execute("DELETE FROM tbContactos_Links WHERE contacto_link_id = 6");
    window->SetChanged(false);
    window->RefreshContacto(id);
    EXPECT_EQ(Selected(window->FXEnvio_Contacto_ID), "(none)");
    EXPECT_EQ(window->FXEnvio_Morada_ID.ListCount(), 0);
    EXPECT_FALSE(window->Changed());
    EXPECT_TRUE(capture.Reports().empty());
}

namespace {
int TabIndex(ui::TabStrip& strip, const std::string& key)
{
    for (int i = 1; i <= strip.Tabs().Count(); ++i)
        if (strip.Tabs()(i).Key() == key) return i;
    return 0;
}
} // namespace

TEST_F(Header, TheMultiBranchEntryMakesAMasterUnlessTheTermHasRisks)
{
    const long id = MotorTerm();
    tk::FocusTo(window->FXRamo_id);
    Choose(window->FXRamo_id, "(Apólice Multi-Ramo)");
    EXPECT_FALSE(window->FXProduto_id.Enabled());
    EXPECT_EQ(window->FXProduto_id.BackColor(), ui::vbButtonFace);
    EXPECT_EQ(TabIndex(window->TabStrip2, "tabCoberturas"), 0);
    EXPECT_EQ(TabIndex(window->TabStrip1, "subrarireze"), window->TabStrip1.Tabs().Count()) << "the last outer tab";
    EXPECT_EQ(window->FXRisco_Label1.Caption(), "Risco: Apólice Multi-Ramo");

    // Back to an ordinary branch: all undone but the risk caption.
    Choose(window->FXRamo_id, "Automóvel");
    EXPECT_TRUE(window->FXProduto_id.Enabled());
    EXPECT_EQ(TabIndex(window->TabStrip2, "tabCoberturas"), 4);
    EXPECT_EQ(TabIndex(window->TabStrip1, "subrarireze"), 0);
    EXPECT_EQ(window->FXRisco_Label1.Caption(), "Risco: Apólice Multi-Ramo");

    // A term with a linked risk refuses the condition and is left without a branch.
    component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id) VALUES (" + std::to_string(id) +
                      ", 1)");
    prompts.AnswerMsgBox(ui::vbOK, "existem riscos associados");
    Choose(window->FXRamo_id, "(Apólice Multi-Ramo)");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Selected(window->FXRamo_id), "(none)");
    EXPECT_TRUE(window->FXProduto_id.Enabled());
    EXPECT_EQ(Entries(window->FXProduto_id), "Auto Frota|Auto Particular|Saúde Família");
    EXPECT_EQ(TabIndex(window->TabStrip2, "tabCoberturas"), 4);
    EXPECT_EQ(TabIndex(window->TabStrip1, "subrarireze"), 0);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Header, ASubPolicysWindowKeepsCoveragesAndLocksWhatTheMasterDecides)
{
    const long master = Term("seguradora_id, ramo_id", "101, 0");
    MotorTerm(", apolice_master_id", ", " + std::to_string(master));
    EXPECT_EQ(TabIndex(window->TabStrip2, "tabCoberturas"), 1);
    EXPECT_EQ(window->TabStrip2.Tabs().Count(), 2) << "Coberturas and Outros";
    for (const char* key : {"tabPremios", "tabEstornos", "tabSinistros"})
        EXPECT_EQ(TabIndex(window->TabStrip2, key), 0) << key;
    for (const char* key : {"permissoes", "subrarireze"})
        EXPECT_EQ(TabIndex(window->TabStrip1, key), 0) << key;
    EXPECT_FALSE(window->Frame_Recibos.Visible());
    for (ui::ComboBox* locked : {&window->FXSeguradora_ID, &window->FXDuracao_id, &window->FXEnvio_Contacto_ID,
                                 &window->FXComercial_id, &window->FXBalcao_ID}) {
        EXPECT_FALSE(locked->Enabled()) << locked->Name();
        EXPECT_EQ(locked->BackColor(), ui::vbButtonFace) << locked->Name();
    }
    EXPECT_FALSE(window->FXNIB.Enabled());
    EXPECT_FALSE(window->FXTransferencia.Enabled());
    EXPECT_TRUE(window->FXRamo_id.Enabled()) << "the branch stays editable";
    EXPECT_TRUE(window->FXProduto_id.Enabled());
    EXPECT_FALSE(window->Toolbar1.Buttons()("btNovo").Visible());
    EXPECT_FALSE(window->Toolbar1.Buttons()("btAnular").Enabled());
    ASSERT_NE(window->Menus(), nullptr);
    EXPECT_FALSE(window->Menus()->mnRenovar.Visible());
    EXPECT_FALSE(window->Menus()->mnAlterarSeguradora.Visible());
    EXPECT_TRUE(capture.Reports().empty());
}
