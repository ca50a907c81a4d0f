#include "policies/policy_window/frmApolice.h"

#include "db/testing/TestEngine.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "common/modSQLConnection.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Constants.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "db/testing/InterleavedWriter.h"
#include "policies/policy_window/frmApolice_Menus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace policies;
using core::Variant;

namespace {

// A catalog with the names a term refers to: insurer 101 with its motor branch and two products,
// staff 201 and 202, an introducer 211, the brokerage 301 with two offices, and the client 1 (a
// person) with a linked contact 6 and two addresses.
class PolicyWindow : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long ramo = 0, produto = 0, balcao = 0, morada = 0, forma = 0, duracao = 0;

    void SetUp() override
    {
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name, genero] : std::initializer_list<std::tuple<int, const char*, int>>{
                 {1, "Maria da Conceição Silva Santos", 1},
                 {6, "Ana Sofia Oliveira", 1},
                 {7, "Caixa Agrícola", 2},
                 {101, "Atlântida Seguros", 2},
                 {102, "Lusa Previdente", 2},
                 {201, "Ana Ferreira", 1},
                 {202, "Carlos Mendes", 1},
                 {211, "Paulo Sequeira", 1},
                 {301, "Velmor Mediação", 2}})
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (" +
                              std::to_string(id) + ", '" + name + "', " + std::to_string(genero) + ")");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbContactos_Singulares (contacto_id, nome, apelido, titulo) VALUES (1, "
                          "'Maria da Conceição Silva', 'Santos', 'Dra.')");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (101)");
        component.Execute("INSERT INTO tbSeguradoras (contacto_id) VALUES (102)");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (201)");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (202)");
        component.Execute("INSERT INTO tbOutsourcing (contacto_id) VALUES (211)");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit) VALUES (301, 'Velmor')");
        balcao = component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada) VALUES (301, "
                                  "'Porto', 'Rua de Júlio Dinis, 240')");
        component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, descrit, morada) VALUES (301, 'Braga', 'Rua "
                         "Direita, 19')");
        morada = component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit) "
                                  "VALUES (1, 'Rua de Santa Catarina, 112', '4000-447', 'Porto')");
        component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, morada, localidade_descrit) VALUES (1, "
                         "'Quinta do Souto', 'Ponte de Lima')");
        component.Insert("INSERT INTO tbContactos_Moradas (contacto_id, morada) VALUES (1, NULL)");
        component.Execute("INSERT INTO tbContactos_Links (contacto_id, contacto_link_id) VALUES (1, 6)");
        const long auto_ = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        const long saude = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Saúde')");
        ramo = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                                std::to_string(auto_) + ")");
        component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                         std::to_string(saude) + ")");
        component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (102, " +
                         std::to_string(auto_) + ")");
        produto = component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, ramo_id, descrit) VALUES (101, " +
                                   std::to_string(ramo) + ", 'Auto Particular')");
        component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, ramo_id, descrit) VALUES (101, 999, "
                         "'Saúde Família')");
        component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, ramo_id, descrit) VALUES (101, " +
                         std::to_string(ramo) + ", NULL)");
        forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit) VALUES ('Semestral')");
        duracao = component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Ano e seguintes')");
        component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Temporário')");
    }
    void TearDown() override
    {
        // The closing questions about what a test left unsaved are not what these tests check.
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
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
    bool Open(long id)
    {
        window->Working = false;
        window->Apolice_ID = id;
        return window->Fill();
    }
    bool New(long contacto = 1, long master = 0)
    {
        window->Working = false;
        window->IsNew = true;
        window->Apolice_ID = 0;
        window->Contacto_ID = contacto;
        window->Apolice_Master_ID = master;
        window->Username = component.user;
        return window->Fill();
    }
    std::string Column(long term, const std::string& column)
    {
        const Variant v =
            component.Scalar("SELECT " + column + " FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
        if (v.IsNull()) return "Null";
        if (v.IsDate()) return core::Format(v, "yyyy-mm-dd");
        return core::CStr(v);
    }
    long Count(const std::string& sql) { return core::CLng(component.Scalar("SELECT COUNT(*) FROM " + sql)); }
    static std::string Entries(const ui::ComboBox& combo)
    {
        std::string out;
        for (int i = 0; i < combo.ListCount(); ++i)
            out += (i ? "|" : "") + combo.List(i) + "=" + std::to_string(combo.ItemData(i));
        return out;
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right + "', '', '" +
                          policies::testing::ConnectedComponent::GroupCode + "1')");
    }
};

TEST_F(PolicyWindow, EachStateGivesItsCaptionCommandsAndCancellationFields)
{
    const struct
    {
        std::string values; // nvigor, tipo_id, apolice_no, motivo_reprovacao
        std::string caption, anular, suspender;
        bool renovar, converter, cancelled;
    } cases[] = {
        {"0, 1, 'AP-1', NULL", "Apólice Nova, AP-1", "Anular on", "&Suspender Apólice on", true, false, false},
        {"1, 2, 'AP-2', NULL", "Apólice Continuada (Não está em vigor), AP-2", "Anular off", "&Suspender Apólice off",
         false, true, false},
        {"1, 3, 'AP-3', NULL", "Apólice Anulada (Não está em vigor), AP-3", "Revalidar on", "&Suspender Apólice off",
         false, true, true},
        {"1, 6, 'AP-6', NULL", "Apólice Suspensa (Não está em vigor), AP-6", "Anular off", "&Reactivar Apólice on",
         false, true, false},
        {"1, 4, NULL, NULL", "Proposta de Apólice (Não está em vigor)", "Anular off", "&Suspender Apólice off", false,
         true, false},
        {"0, 5, NULL, 'Risco agravado'", "Proposta de Apólice Reprovada (Não está em vigor)", "Anular off",
         "&Suspender Apólice on", false, false, false},
        {"NULL, NULL, 'AP-9', NULL", "AP-9", "Anular on", "&Suspender Apólice on", true, false, false},
    };
    // One window for every term, as a user opens them one after the other.
    for (const auto& c : cases) {
        const long id = Term("nvigor, tipo_id, apolice_no, motivo_reprovacao", c.values);
        ASSERT_TRUE(Open(id)) << c.values;
        frmApolice_Menus& menus = *window->Menus();
        auto& anular = window->Toolbar1.Buttons()("btAnular");
        EXPECT_EQ(window->Descrit2.Caption(), c.caption) << c.values;
        EXPECT_EQ(window->Descrit2.ToolTipText(), "ID: " + std::to_string(id));
        EXPECT_EQ(anular.Caption() + (anular.Enabled() ? " on" : " off"), c.anular) << c.values;
        EXPECT_EQ(menus.mnSuspender.Caption() + (menus.mnSuspender.Enabled() ? " on" : " off"), c.suspender)
            << c.values;
        EXPECT_EQ(window->Toolbar1.Buttons()("btRenovar").Enabled(), c.renovar) << c.values;
        EXPECT_EQ(menus.mnConverterVigor.Enabled(), c.converter) << c.values;
        EXPECT_EQ(window->PolicyCancelled(), c.cancelled) << c.values;
        EXPECT_EQ(window->FXAnulacao_Data.Enabled(), c.cancelled) << c.values;
        EXPECT_EQ(window->FXAnulacao_Motivo.Locked(), !c.cancelled) << c.values;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyWindow, LoadingShowsTheTermWithTheNamesItRefersTo)
{
    const long id = Term("seguradora_id, ramo_id, produto_id, comercial_id, executivo_id, origem_id, duracao_id, "
                         "forma_pagamento_id, apolice_no, proposta_no, tipo_id, nvigor, data_inicio, data_termo, "
                         "premio_total, envio_contacto_id, envio_morada_id, credor_id, tomador_id, balcao_id, "
                         "modified_by, modified_date, apolice_verified, apolice_verified_by, apolice_verified_date, "
                         "pro_doc_id, nib_iban",
                         "101, " + std::to_string(ramo) + ", " + std::to_string(produto) + ", 201, 202, 211, " +
                             std::to_string(duracao) + ", " + std::to_string(forma) +
                             ", 'AU-1', 'PR-7', 1, 0, '2025-03-01', '2026-02-28', 378.96, 1, " + std::to_string(morada) +
                             ", 7, 6, " + std::to_string(balcao) +
                             ", 'rui', '2025-03-03 09:15:00', 1, 'sa', '2024-03-04 11:20:00', 55, 'PT50 0001'");
    ASSERT_TRUE(Open(id));
    EXPECT_EQ(Entries(window->FXSeguradora_ID), "Atlântida Seguros=101");
    EXPECT_TRUE(window->FXSeguradora_ID.Locked());
    EXPECT_EQ(Entries(window->FXRamo_id), "Automóvel=" + std::to_string(ramo));
    EXPECT_EQ(Entries(window->FXProduto_id), "Auto Particular=" + std::to_string(produto));
    EXPECT_EQ(Entries(window->FXComercial_id), "Ana Ferreira=201");
    EXPECT_EQ(Entries(window->FXExecutivo_Id), "Carlos Mendes=202");
    EXPECT_EQ(Entries(window->FXOrigem_ID), "Paulo Sequeira=211");
    EXPECT_EQ(Entries(window->FXDuracao_id), "Ano e seguintes=" + std::to_string(duracao));
    EXPECT_EQ(Entries(window->FXForma_Pagamento_id), "Semestral=" + std::to_string(forma));
    EXPECT_EQ(window->FXLocal_Pagamento_id.ListIndex(), -1);
    EXPECT_EQ(Entries(window->FXEnvio_Morada_ID),
              "Rua de Santa Catarina, 112 4000-447 Porto=" + std::to_string(morada));
    EXPECT_EQ(window->FXBalcao_ID.ListCount(), 2);
    EXPECT_EQ(window->FXBalcao_ID.ItemData(window->FXBalcao_ID.ListIndex()), balcao);
    EXPECT_EQ(window->FXProposta_No.Text(), "PR-7");
    EXPECT_EQ(window->FXapolice_no.Text(), "AU-1");
    EXPECT_EQ(window->FXData_Inicio.Text(), "01-03-2025");
    EXPECT_EQ(window->FXPremio_Total.Text(), "€ 378,96");
    EXPECT_EQ(window->FXCredor_id.Text(), "Caixa Agrícola");
    EXPECT_EQ(window->FXCredor_id.Tag(), "7");
    EXPECT_EQ(window->FXTomador_id.Text(), "Ana Sofia Oliveira");
    EXPECT_EQ(window->FXNIB.Text(), "PT50 0001");
    EXPECT_EQ(window->Descrit1.Caption(), "Maria da Conceição Silva Santos");
    EXPECT_EQ(window->FXRisco_Label1.Caption(), "Risco: ... ");
    EXPECT_EQ(window->Label_Modificado.Caption(), "Contrato modificado por rui em 03-mar-2025 9:15:00");
    EXPECT_EQ(window->FXApolice_Verified.Value(), 1) << "the stored verification";
    EXPECT_EQ(window->FXApolice_Verified.ToolTipText(), "Verificado por sa (04-03-2024 11:20)");
    EXPECT_EQ(window->Toolbar10.Tag(), "55");
    EXPECT_EQ(window->Toolbar10.Buttons()(1).Image(), 2);
    EXPECT_EQ(window->Toolbar11.Buttons()(1).Image(), 1);
    EXPECT_EQ(window->Contacto_ID, 1);
    EXPECT_EQ(window->Apolice_Main_ID, id);
    EXPECT_TRUE(window->Toolbar1.Buttons()("btCliente").Enabled());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyWindow, ReloadingClearsWhatThePreviousTermShowed)
{
    const long full = Term("seguradora_id, ramo_id, comercial_id, apolice_no, tipo_id, nvigor, anulacao_by, "
                           "anulacao_date, anulacao_motivo, apolice_verified, credor_id, pro_doc_id",
                           "101, 0, 201, 'MR-1', 3, 1, 'rui', '2025-05-20 10:42:00', 'Venda', 1, 7, 3");
    const long bare = Term("apolice_no, tipo_id, nvigor", "NULL, NULL, NULL");
    component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = NULL WHERE apolice_id = " +
                      std::to_string(bare));
    ASSERT_TRUE(Open(full));
    EXPECT_EQ(Entries(window->FXRamo_id), "(Apólice Multi-Ramo)=0");
    EXPECT_EQ(window->Label_Anulado.Caption(), "Apólice anulada por: rui, 20-05-2025 10:42");
    EXPECT_EQ(window->FXAnulacao_Motivo.Text(), "Venda");
    EXPECT_TRUE(window->NotInForce());

    ASSERT_TRUE(Open(bare));
    for (const ui::ComboBox* combo : {&window->FXSeguradora_ID, &window->FXRamo_id, &window->FXComercial_id})
        EXPECT_EQ(combo->ListCount(), 0) << combo->Name();
    EXPECT_FALSE(window->FXSeguradora_ID.Locked());
    EXPECT_EQ(window->Label_Anulado.Caption(), "");
    EXPECT_EQ(window->FXAnulacao_Motivo.Text(), "");
    EXPECT_EQ(window->FXCredor_id.Text(), "");
    EXPECT_EQ(window->FXApolice_Verified.Value(), 0);
    EXPECT_EQ(window->Toolbar10.Tag(), "");
    EXPECT_FALSE(window->NotInForce()) << "a term without nvigor is not taken as out of force";
    EXPECT_FALSE(window->PolicyCancelled()) << "nor one without tipo_id as cancelled";
    EXPECT_EQ(window->Descrit2.Caption(), "Proposta de Apólice");
    EXPECT_EQ(window->Apolice_Main_ID, bare) << "a term without a contract starts its own";
    EXPECT_EQ(Column(bare, "apolice_main_id"), std::to_string(bare));
}

TEST_F(PolicyWindow, ANewTermGetsItsProposalNumberClientDefaultsRightsAndAgents)
{
    component.GrantCreate();
    component.Execute("INSERT INTO tbContadores (proposta_no) VALUES (41)");
    component.Execute("INSERT INTO tbClientes (contacto_id, comercial_id, executivo_id, origem_id, balcao_id) VALUES "
                      "(1, 201, NULL, 211, " +
                      std::to_string(balcao) + ")");
    for (int agent : {201, 202, 211})
        component.Execute("INSERT INTO tbClientes_Comissoes (contacto_id, comissionista_id, tipo_id, comissao, "
                          "created_by) VALUES (1, " +
                          std::to_string(agent) + ", 1, 2.5, 'rui')");
    window->NovaApolice_Seguradora_ID = 101;
    window->Username = "O'Neil";
    window->Working = false;
    window->Contacto_ID = 1;
    window->Apolice_ID = 0;
    ASSERT_TRUE(window->Fill());
    const long id = window->Apolice_ID;
    ASSERT_NE(id, 0);
    EXPECT_EQ(window->Apolice_Main_ID, id);
    EXPECT_EQ(Column(id, "apolice_main_id"), std::to_string(id));
    EXPECT_EQ(Column(id, "proposta_no"), "41");
    EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "42");
    EXPECT_EQ(Column(id, "seguradora_id"), "101");
    EXPECT_EQ(Column(id, "created_by"), "O'Neil") << "the user name goes in as a literal";
    EXPECT_EQ(Column(id, "comercial_id") + "/" + Column(id, "executivo_id") + "/" + Column(id, "origem_id"),
              "201/Null/211");
    EXPECT_EQ(Column(id, "balcao_id"), std::to_string(balcao));
    EXPECT_EQ(Column(id, "duracao_id"), std::to_string(duracao));
    EXPECT_EQ(Column(id, "data_inicio"), "Null");
    EXPECT_EQ(Count("tbClientes_Rarireze_Permitions WHERE apolice_main_id = " + std::to_string(id) +
                    " AND group_code = '$01011111'"),
              1);
    EXPECT_EQ(Count("tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " + std::to_string(id) +
                    " AND created_by = 'rui'"),
              3);
    EXPECT_TRUE(window->NewPolicyCreated());
    EXPECT_EQ(Entries(window->FXSeguradora_ID), "Atlântida Seguros=101") << "the chosen insurer, fixed";
    EXPECT_TRUE(window->FXSeguradora_ID.Locked());
    EXPECT_EQ(window->TabStrip2.SelectedItem()->Key(), "tabOutros");
    EXPECT_EQ(window->Descrit2.Caption(), "Proposta de Apólice");
    EXPECT_FALSE(Data.SqlServer().TransactionCount());

    // Without an insurer the new term offers them all; the counter goes on.
    window->NovaApolice_Seguradora_ID = 0;
    ASSERT_TRUE(New());
    EXPECT_NE(window->Apolice_ID, id);
    EXPECT_EQ(Column(window->Apolice_ID, "proposta_no"), "42");
    EXPECT_EQ(Column(window->Apolice_ID, "seguradora_id"), "Null");
    EXPECT_EQ(Entries(window->FXSeguradora_ID), "Atlântida Seguros=101|Lusa Previdente=102");
    EXPECT_FALSE(window->FXSeguradora_ID.Locked());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyWindow, ASubPolicyCopiesTheNewestTermOfItsMaster)
{
    component.GrantCreate();
    const long master = Term("seguradora_id, apolice_no, tipo_id, nvigor, data_termo, premio_total, anulacao_motivo, "
                             "comercial_id",
                             "101, 'MR-1', 2, 0, '2020-12-31', 500, NULL, 201");
    const long newest = component.Insert(
        "INSERT INTO tbClientes_Rarireze (contacto_id, apolice_main_id, seguradora_id, apolice_no, tipo_id, nvigor, "
        "data_termo, premio_total, anulacao_motivo, comercial_id) VALUES (1, " +
        std::to_string(master) + ", 102, 'MR-1', 3, 1, '2021-12-31', 600, 'Venda', 202)");
    ASSERT_GT(newest, master);
    ASSERT_TRUE(New(1, master));
    const long id = window->Apolice_ID;
    EXPECT_EQ(Column(id, "apolice_master_id"), std::to_string(master));
    EXPECT_EQ(Column(id, "seguradora_id"), "102");
    EXPECT_EQ(Column(id, "comercial_id"), "202");
    EXPECT_EQ(Column(id, "tipo_id"), "3");
    EXPECT_EQ(Column(id, "apolice_no"), "MR-1");
    EXPECT_EQ(Column(id, "anulacao_motivo"), "Venda");
    EXPECT_EQ(Column(id, "premio_total"), "0");
    EXPECT_EQ(Column(id, "data_inicio"), core::Format(Variant(core::Date()), "yyyy-mm-dd"));
    EXPECT_EQ(window->FXapolice_no.Text(), "MR-10000");
    EXPECT_EQ(window->FXData_Inicio.Text(), "31-12-2021") << "the master ended before today";
    EXPECT_FALSE(window->NewPolicyCreated());
    EXPECT_FALSE(window->IsNew);
    EXPECT_EQ(window->FXSeguradora_ID.ListCount(), 1) << "the insurer list is not filled for a sub-policy";
}

TEST_F(PolicyWindow, AFailedCreationLeavesNoRowAndTellsTheCaller)
{
    component.Execute("INSERT INTO tbContadores (proposta_no) VALUES (41)");
    const long before = Count("tbClientes_Rarireze");

    // No create row for the user's group: one message, nothing written.
    prompts.AnswerMsgBox(ui::vbOK, "não pertence a um grupo");
    EXPECT_FALSE(New());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Count("tbClientes_Rarireze"), before);
    EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "41");
    EXPECT_EQ(window->Apolice_ID, 0);
    EXPECT_EQ(window->Apolice_Main_ID, 0);
    EXPECT_TRUE(capture.Reports().empty());

    // An error midway (the agents cannot be copied): reported, and rolled back.
    component.GrantCreate();
    component.Execute("INSERT INTO tbClientes_Comissoes (contacto_id, comissionista_id) VALUES (1, 201)");
    component.Execute("DROP TABLE tbClientes_Rarireze_Comissoes");
    EXPECT_FALSE(New());
    EXPECT_EQ(Count("tbClientes_Rarireze"), before);
    EXPECT_EQ(Count("tbClientes_Rarireze_Permitions"), 0);
    EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "41");
    EXPECT_EQ(window->Apolice_ID, 0);
    EXPECT_FALSE(Data.SqlServer().TransactionCount());
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].object, "frmApolice");
    EXPECT_EQ(reports[0].procedure, "Fill");
}

// The engine behind a connection that drops right after a chosen statement: the server ends the
// session (its open transaction goes with it) and every later call on it fails.
class DroppingBackend : public db::Backend
{
public:
    DroppingBackend(std::shared_ptr<db::Backend> engine, std::string after)
        : engine_(std::move(engine)), after_(std::move(after))
    {
    }
    std::unique_ptr<db::Session> Open(const db::ConnectionSettings& settings) override
    {
        return std::make_unique<Session>(engine_->Open(settings), *this);
    }
    bool armed = false;
    // A driver that forgets, with the connection, the transaction it had begun.
    bool forgets = false;
    int drops = 0;
    std::vector<std::string> afterDrop;

private:
    class Session : public db::Session
    {
    public:
        Session(std::unique_ptr<db::Session> inner, DroppingBackend& owner) : inner_(std::move(inner)), owner_(owner) {}
        long Execute(std::string_view text, const std::vector<Variant>& parameters,
                     const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
        {
            if (dropped_) owner_.afterDrop.emplace_back(text);
            Live();
            const long n = inner_->Execute(text, parameters, onRows, forUpdate);
            if (owner_.armed && text.find(owner_.after_) != std::string_view::npos) {
                owner_.armed = false;
                ++owner_.drops;
                dropped_ = true;
                pending_ = inner_->TransactionCount();
                inner_.reset();
            }
            return n;
        }
        void BeginTrans() override { Live().BeginTrans(); }
        void CommitTrans() override { Live().CommitTrans(); }
        // The client still counts the transaction it began until it tries to end it.
        void RollbackTrans() override
        {
            pending_ = 0;
            Live().RollbackTrans();
        }
        int TransactionCount() const override
        {
            return !dropped_ ? inner_->TransactionCount() : owner_.forgets ? 0 : pending_;
        }
        void SetCommandTimeout(long seconds) override { Live().SetCommandTimeout(seconds); }
        db::RowKey InsertRow(const std::string& table, bool temp, const db::ColumnValues& values) override
        {
            return Live().InsertRow(table, temp, values);
        }
        bool UpdateRow(const std::string& table, bool temp, db::RowKey& key, const db::ColumnValues& values,
                       const std::vector<std::pair<std::string, db::RawValue>>& originals) override
        {
            return Live().UpdateRow(table, temp, key, values, originals);
        }
        bool DeleteRow(const std::string& table, bool temp, const db::RowKey& key) override
        {
            return Live().DeleteRow(table, temp, key);
        }
        std::unique_ptr<db::RowSet> ReadRow(const std::string& table, bool temp,
                                            const std::vector<std::string>& columns, const db::RowKey& key) override
        {
            return Live().ReadRow(table, temp, columns, key);
        }

    private:
        db::Session& Live()
        {
            if (dropped_) throw db::DbError(db::errProviderFailure, "Ligação ao servidor perdida.");
            return *inner_;
        }
        std::unique_ptr<db::Session> inner_;
        DroppingBackend& owner_;
        bool dropped_ = false;
        int pending_ = 0;
    };
    std::shared_ptr<db::Backend> engine_;
    std::string after_;
};

TEST_F(PolicyWindow, AConnectionDroppedMidCreationLeavesNoRowAndNothingWrittenElsewhere)
{
    component.GrantCreate();
    component.Execute("INSERT INTO tbContadores (proposta_no) VALUES (41)");
    component.Execute("INSERT INTO tbClientes_Comissoes (contacto_id, comissionista_id) VALUES (1, 201)");
    const long before = Count("tbClientes_Rarireze");
    const auto engine = db::FindBackend(dbschema::TestProvider());
    // The shared connection goes through a link that drops right after the term's insert.
    const auto link = std::make_shared<DroppingBackend>(engine, "INSERT INTO tbClientes_Rarireze (");
    db::RegisterBackend(dbschema::TestProvider(), link);
    struct Restore
    {
        std::shared_ptr<db::Backend> engine;
        ~Restore() { db::RegisterBackend(dbschema::TestProvider(), engine); }
    } restore{engine};
    // Whether or not the driver still counts the lost transaction, nothing of the term is written.
    for (const bool forgets : {false, true}) {
        Data.SqlServer().Close();
        ASSERT_EQ(modSQLConnection::SQLCheckConnection(Data), "");
        link->forgets = forgets;
        link->afterDrop.clear();
        link->armed = true;

        EXPECT_FALSE(New()) << forgets;
        EXPECT_EQ(link->drops, forgets ? 2 : 1);
        // Nothing of the new term was written, here or on a connection opened behind the writer's back.
        EXPECT_EQ(Count("tbClientes_Rarireze"), before);
        EXPECT_EQ(Count("tbClientes_Rarireze_Permitions"), 0);
        EXPECT_EQ(Count("tbClientes_Rarireze_Comissoes"), 0);
        EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "41");
        EXPECT_EQ(window->Apolice_ID, 0);
        EXPECT_EQ(window->Apolice_Main_ID, 0);
        for (const auto& statement : link->afterDrop)
            EXPECT_EQ(statement.find("INSERT"), std::string::npos) << statement;
    }

    // The next opening finds the connection again and creates the term whole.
    EXPECT_TRUE(New());
    EXPECT_EQ(Count("tbClientes_Rarireze"), before + 1);
    EXPECT_EQ(Count("tbClientes_Rarireze_Comissoes"), 1);
    EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "42");
    // Closing removes the never-saved term, while the link the connection goes through still stands.
    if (window->Permition_Changed())
        prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações às permissões desta apólice.");
    EXPECT_TRUE(ui::Unload(*window));
    EXPECT_EQ(Count("tbClientes_Rarireze"), before);
}

TEST_F(PolicyWindow, InsideTheCallersTransactionTheCreationLeavesItToTheCaller)
{
    component.GrantCreate();
    Data.SqlServer().BeginTrans("frmApoliceNova");
    ASSERT_TRUE(New());
    const long id = window->Apolice_ID;
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1) << "not committed here";
    EXPECT_EQ(Data.SqlServer().TransactionOwner(), "frmApoliceNova");
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Count("tbClientes_Rarireze WHERE apolice_id = " + std::to_string(id)), 0);

    // A failure inside it is not rolled back here either: the owner decides.
    Data.SqlServer().BeginTrans("frmApoliceNova");
    Data.SqlServer().Execute("INSERT INTO tbContadores (proposta_no) VALUES (7)");
    Data.SqlServer().Execute("DROP TABLE tbClientes_Comissoes");
    EXPECT_FALSE(New());
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 1);
    EXPECT_EQ(core::CLng(Data.SqlServer().Execute("SELECT COUNT(*) AS n FROM tbContadores")["n"].Value()), 1);
    Data.SqlServer().RollbackTrans();
}

// Two people creating terms at once, each on a connection of their own: the second one's new term
// is made in the gap the first one's creation leaves open, as a server lets it.
class TwoPeople : public PolicyWindow
{
protected:
    std::shared_ptr<frmApolice> other = std::make_shared<frmApolice>();
    db::Connection otherConnection;
    long otherTerm = 0;

    void SetUp() override
    {
        PolicyWindow::SetUp();
        component.GrantCreate();
        component.Execute("INSERT INTO tbContadores (proposta_no) VALUES (126)");
    }
    // The other person's new term, through their own window.
    void OtherCreates()
    {
        modSQLConnection::ConnectionScope scope(Data, otherConnection);
        other->Working = false;
        other->IsNew = true;
        other->Apolice_ID = 0;
        other->Contacto_ID = 1;
        other->Username = "rui";
        ASSERT_TRUE(other->Fill());
        otherTerm = other->Apolice_ID;
    }
    // This person's connection, watched by the interleaving.
    void Reconnect(dbschema::InterleavedWriter& interleaving)
    {
        Data.SqlServer().Close();
        interleaving.WatchNextConnection();
        Data.SqlServer().Open(component.database.ConnectionString());
        otherConnection.Open(component.database.ConnectionString());
    }
};

TEST_F(TwoPeople, NewTermsCreatedAtOnceGetDifferentProposalNumbers)
{
    dbschema::InterleavedWriter interleaving("tbContadores", [&] { OtherCreates(); });
    Reconnect(interleaving);
    ASSERT_TRUE(New());
    ASSERT_TRUE(interleaving.Ran());
    ASSERT_NE(otherTerm, 0);
    const std::string mine = Column(window->Apolice_ID, "proposta_no"), theirs = Column(otherTerm, "proposta_no");
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(std::set<std::string>({mine, theirs}), std::set<std::string>({"126", "127"}));
    EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "128");
    EXPECT_TRUE(capture.Reports().empty());
    Data.SqlServer().Close();
}

TEST_F(TwoPeople, ANumberTakenInsideATransactionRolledBackIsGivenToTheNextPerson)
{
    dbschema::InterleavedWriter interleaving("tbContadores", [&] { OtherCreates(); });
    Reconnect(interleaving);
    Data.SqlServer().BeginTrans("frmApoliceNova");
    ASSERT_TRUE(New());
    Data.SqlServer().RollbackTrans();
    ASSERT_TRUE(interleaving.Ran());
    ASSERT_NE(otherTerm, 0);
    EXPECT_EQ(Column(otherTerm, "proposta_no"), "126") << "the number given up comes back";
    EXPECT_EQ(core::CStr(component.Scalar("SELECT proposta_no FROM tbContadores")), "127");
    EXPECT_EQ(Count("tbClientes_Rarireze"), 1);
    Data.SqlServer().Close();
}

TEST_F(PolicyWindow, RestrictionRightsHideTheirControlsAndHideThemWhenRightsCannotBeRead)
{
    Grant("#0076");
    Grant("#0060");
    const long id = Term("apolice_no, tipo_id, nvigor", "'AP-1', 1, 0");
    ASSERT_TRUE(Open(id));
    frmApolice_Menus& menus = *window->Menus();
    for (ui::Menu* hidden : {&menus.mnApoliceDuplicar, &menus.mnSuspender, &menus.mnConverterVigor,
                             &menus.mnAlterarTomador, &menus.mnEliminarApolice, &menus.mnBar543})
        EXPECT_FALSE(hidden->Visible()) << hidden->Name();
    EXPECT_FALSE(window->Toolbar1.Buttons()("btApagar").Visible());
    EXPECT_FALSE(window->RcComissao_m.Visible());
    EXPECT_FALSE(window->Label(63).Visible());
    EXPECT_FALSE(window->EsComissao_m_Perc.Visible());
    for (ui::Menu* shown : {&menus.mnRenovar, &menus.mnCriarPremio, &menus.mnReembolsosPagamentos})
        EXPECT_TRUE(shown->Visible()) << shown->Name();
    EXPECT_TRUE(window->Toolbar1.Buttons()("btNovo").Visible());
    EXPECT_TRUE(window->RcComissao_c.Visible());

    // A user in no group: no right can be read, so every restriction holds.
    ui::Unload(*window);
    window = std::make_shared<frmApolice>();
    component.Execute("DELETE FROM tbGroups_Users_Links");
    Data.namedRights.clear();
    ASSERT_TRUE(Open(id));
    EXPECT_FALSE(window->Toolbar1.Buttons()("btNovo").Visible());
    EXPECT_FALSE(window->Toolbar10.Visible());
    EXPECT_FALSE(window->Label98.Visible());
    EXPECT_FALSE(window->Menus()->mnProvisorios.Visible());
    EXPECT_TRUE(window->Menus()->mnReembolsosPagamentos.Visible());
}

TEST_F(PolicyWindow, TheRightsOnTheContractShapeTheContactAndVerificationControls)
{
    Grant("#0100");
    const long mine = Term("apolice_no, tipo_id, nvigor", "'AP-1', 1, 0");
    const long other = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, apolice_no, tipo_id, nvigor) "
                                        "VALUES (1, 'AP-2', 1, 0)");
    ASSERT_TRUE(Open(other));
    EXPECT_FALSE(window->Toolbar5.Buttons()("btProcurar").Visible());
    EXPECT_TRUE(window->Toolbar5.Buttons()("btAbrir").Visible());
    EXPECT_FALSE(window->FXApolice_Verified.Enabled());
    EXPECT_FALSE(window->Toolbar3.Buttons()(1).Enabled());
    EXPECT_FALSE(window->Toolbar3.Buttons()(3).Enabled()) << "no #0033";
    EXPECT_TRUE(window->RcRecibo_Comercial_Verified.Enabled()) << "#0100";
    ASSERT_TRUE(Open(mine));
    EXPECT_TRUE(window->Toolbar6.Buttons()("btNovo").Visible());
    EXPECT_TRUE(window->FXApolice_Verified.Enabled());
}

TEST_F(PolicyWindow, EachLookupComboListsItsRows)
{
    component.Execute("INSERT INTO tbModos_Pagamento (descrit, system) VALUES ('Numerário', 0)");
    component.Execute("INSERT INTO tbModos_Pagamento (descrit, system) VALUES ('Compensação', 1)");
    component.Execute("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')");
    for (const char* table : {"tbClientes_Rarireze_Motivos_Anulacao", "tbClientes_Rarireze_Motivos_Reprovacao",
                              "tbClientes_Rarireze_Recibos_Motivos_Estornos",
                              "tbClientes_Rarireze_Recibos_Motivos_Devolucao",
                              "tbClientes_Rarireze_Recibos_Motivos_Sinistros"})
        component.Execute(std::string("INSERT INTO ") + table + " (descrit) VALUES ('" + table + "')");
    const long id = Term("seguradora_id, apolice_no, envio_contacto_id, tipo_id, nvigor", "101, 'AU-1', 1, 1, 0");
    const long sinistro = component.Insert("INSERT INTO tbClientes_Sinistros (apolice_id, processo_no) VALUES (" +
                                           std::to_string(id) + ", 'S-1')");
    const long semNumero =
        component.Insert("INSERT INTO tbClientes_Sinistros (apolice_id) VALUES (" + std::to_string(id) + ")");
    ASSERT_TRUE(Open(id));
    const auto one = [](const std::string& text) { return text + "=1"; };
    const struct
    {
        std::string name, argument;
        const ui::ComboBox& combo;
        std::string entries;
    } cases[] = {
        {"FXSeguradora_id", "", window->FXSeguradora_ID, "Atlântida Seguros=101|Lusa Previdente=102"},
        {"FXComercial_id", "", window->FXComercial_id,
         "Ana Ferreira=201|Carlos Mendes=202|Paulo Sequeira=211|Velmor=301"},
        {"FXComercial_id", "", window->FXOrigem_ID, "Ana Ferreira=201|Carlos Mendes=202|Paulo Sequeira=211|Velmor=301"},
        {"FXExecutivo_Id", "", window->FXExecutivo_Id, "Ana Ferreira=201|Carlos Mendes=202"},
        {"FXRamo_id", "", window->FXRamo_id, "Automóvel=" + std::to_string(ramo) + "|Saúde=" + std::to_string(ramo + 1)},
        {"FXProduto_id", "", window->FXProduto_id, "Auto Particular=" + std::to_string(produto) + "|Saúde Família=" +
                                                       std::to_string(produto + 1)},
        {"FXProduto_id", std::to_string(ramo), window->FXProduto_id, "Auto Particular=" + std::to_string(produto)},
        {"FXDuracao_id", "", window->FXDuracao_id,
         "Ano e seguintes=" + std::to_string(duracao) + "|Temporário=" + std::to_string(duracao + 1)},
        {"FXForma_Pagamento_id", "", window->FXForma_Pagamento_id, "Semestral=" + std::to_string(forma)},
        {"FXLocal_Pagamento_id", "", window->FXLocal_Pagamento_id, one("Mediador")},
        {"FXAnulacao_Motivo", "", window->FXAnulacao_Motivo, one("tbClientes_Rarireze_Motivos_Anulacao")},
        {"FXEnvio_Contacto_id", "", window->FXEnvio_Contacto_ID,
         "Ana Sofia Oliveira=6|Maria da Conceição Silva Santos=1"},
        {"FXMotivo_Reprovacao", "", window->FXMotivo_Reprovacao, one("tbClientes_Rarireze_Motivos_Reprovacao")},
        {"EsMotivo_Estorno", "", window->EsMotivo_Estorno, one("tbClientes_Rarireze_Recibos_Motivos_Estornos")},
        {"FXMotivo_Devolucao", "", window->FXMotivo_Devolucao, one("tbClientes_Rarireze_Recibos_Motivos_Devolucao")},
        {"SnMotivo_Sinistro", "", window->SnMotivo_Sinistro, one("tbClientes_Rarireze_Recibos_Motivos_Sinistros")},
        {"FXModo_Pag_id", "", window->FXModo_Pag_id, "Numerário=1"},
        {"SnProcessoNo", "", window->SnProcessoNo,
         "S-1=" + std::to_string(sinistro) + "|(não especificado)=" + std::to_string(semNumero)},
    };
    for (const auto& c : cases) {
        window->PreencherCombo(c.name, c.argument);
        EXPECT_EQ(Entries(c.combo), c.entries) << c.name << " " << c.argument;
        // Refilling selects nothing; the branches and products list the chosen insurer's.
        if (c.name == "FXSeguradora_id") window->FXSeguradora_ID.SetListIndex(0);
    }
    // The send-to address of the client chosen above: a locality alone is listed; no street, no entry.
    window->FXEnvio_Contacto_ID.SetListIndex(1);
    window->PreencherCombo("FXEnvio_Morada_id", "");
    EXPECT_EQ(Entries(window->FXEnvio_Morada_ID), "Rua de Santa Catarina, 112 4000-447 Porto=" +
                                                      std::to_string(morada) + "|Quinta do Souto Ponte de Lima=" +
                                                      std::to_string(morada + 1));
    // Unknown names and other spellings touch nothing.
    window->PreencherCombo("FXSeguradora_ID", "");
    window->PreencherCombo("Outro", "");
    EXPECT_EQ(window->FXSeguradora_ID.ListCount(), 2);
    // Without an insurer, neither branches nor products.
    window->FXSeguradora_ID.SetListIndex(-1);
    window->PreencherCombo("FXRamo_id", "7");
    EXPECT_EQ(window->FXRamo_id.ListCount(), 0);
    EXPECT_EQ(window->FXRamo_id.ListIndex(), -1);
    // A branch that is not a number does not reach the statement.
    window->FXSeguradora_ID.SetListIndex(0);
    window->PreencherCombo("FXProduto_id", "1 OR 1=1");
    EXPECT_EQ(window->FXProduto_id.ListCount(), 0);
    EXPECT_EQ(capture.Reports().size(), 1u) << "the refused branch is reported";
}

TEST_F(PolicyWindow, TheHolderCaptionNamesAPersonByTitleSurnameAndNamesAndAnInstitutionByItsName)
{
    component.Execute("UPDATE tbContactos SET nome_union = NULL WHERE contacto_id = 102");
    const struct
    {
        long contacto;
        std::string caption;
    } cases[] = {
        {1, "Dra. Santos, Maria da Conceição Silva"},
        {7, "Caixa Agrícola"},
        {102, ""},
        {6, ""},
        {999, ""},
    };
    for (const auto& c : cases) {
        window->Contacto_ID = c.contacto;
        window->Descrit1.SetCaption("antigo");
        window->Fill_Descrit();
        EXPECT_EQ(window->Descrit1.Caption(), c.caption) << c.contacto;
    }
    EXPECT_EQ(window->NomeApelido("Maria da Conceição Silva Santos"), "Maria Santos");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(PolicyWindow, TheLoadStepRemovesTheTabsTheUserIsDeniedAndPlacesTheWindow)
{
    Grant("#0064");
    Grant("#0059");
    prompts.SetScreen(ui::Rect{0, 0, 28800, 16200}, ui::Rect{0, 0, 28800, 15600});
    ui::Load(*window);
    std::string tabs;
    for (int i = 1; i <= window->TabStrip1.Tabs().Count(); ++i)
        tabs += window->TabStrip1.Tabs()(i).Caption() + "|";
    EXPECT_EQ(tabs, "Apólice|Alterações|Assuntos Pendentes|");
    EXPECT_NEAR(window->Left(), 1008, 15);
    EXPECT_NEAR(window->Width(), 26784, 15);
    EXPECT_EQ(window->LastWidth, 12015) << "the designed size";
}

} // namespace
