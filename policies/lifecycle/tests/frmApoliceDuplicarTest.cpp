// The duplication of a term into a new contract over a policy window, driven as a user does: the
// options over terms in every state, the rights always carried, a copy that cannot be read back,
// a failed save, faults at each statement, and Cancel.
#include "policies/lifecycle/frmApoliceDuplicar.h"
#include "policies/lifecycle/tests/TermChangeFixture.h"

#include "platform/ui/ProgressWindow.h"
#include "policies/host/modCode.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace policies;
using namespace termchange;

namespace {

class Duplicar : public TermChange
{
protected:
    frmApoliceDuplicar& Open(long id)
    {
        Show(id);
        window->mnApoliceDuplicar_Click();
        frmApoliceDuplicar* d = Dialog<frmApoliceDuplicar>();
        EXPECT_TRUE(d) << "the duplication dialog is in front";
        EXPECT_FALSE(window->Enabled());
        return *d;
    }
    // A term of a state with one of each dependent: an excluded link, a coverage, a note and a null
    // one, rights for a group, for a user with an apostrophe and with a null code, a suspension, a
    // receipt, an amendment and a commission agent.
    long Source(const std::string& columns, const std::string& values)
    {
        const long id = Term(", ramo_id, produto_id, apolice_no, proposta_no, apolice_verified, apolice_verified_by" +
                                 columns,
                             ", " + std::to_string(motor101) + ", " + std::to_string(produto) +
                                 ", 'AU-3', 'P-3', 1, 'ana'" + values);
        const std::string t = std::to_string(id);
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, bem_id, tipo_bem_id, predefinido, "
                          "descrit, excluido) VALUES (" + t + ", 77, 1, 0, 'Vendido', 1)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (apolice_id, cobertura_id, valor, texto) VALUES (" +
                          t + ", 11, 5000, 'Franquia')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + t + ", 'Nota d''Ávila')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Obs (apolice_id, descrit) VALUES (" + t + ", NULL)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code) VALUES (" +
                          t + ", NULL, '$00041000')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, user_code, group_code) VALUES (" +
                          t + ", '$0''1021110', NULL)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Suspensoes (apolice_id, motivo) VALUES (" + t + ", 'x')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, tipo_id, p_directo) VALUES (" + t +
                          ", 1, 1)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Actas (apolice_id, acta_no) VALUES (" + t + ", 'A-3')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Comissoes (apolice_main_id, comissionista_id) VALUES (" + t +
                          ", 201)");
        return id;
    }
    std::vector<std::string> Rights(long main)
    {
        std::vector<std::string> rows;
        db::Recordset rs(Data.SqlServer(), "SELECT ISNULL(user_code, 'null') + '/' + ISNULL(group_code, 'null') AS v "
                                           "FROM tbClientes_Rarireze_Permitions WHERE apolice_main_id = " +
                                               std::to_string(main) + " ORDER BY permition_id");
        for (; !rs.EOF(); rs.MoveNext())
            rows.push_back(core::CStr(rs["v"].Value()));
        return rows;
    }
};

TEST_F(Duplicar, TheDialogOpensWithEveryOptionTicked)
{
    frmApoliceDuplicar& d = Open(r.term);
    EXPECT_EQ(d.Caption(), "Duplicar Apólice");
    EXPECT_EQ(d.Label3.Caption(), "Duplicar Apólice");
    EXPECT_EQ(d.Label1.Caption(), "Opções de Duplicação:");
    for (ui::CheckBox* option : {&d.Check1, &d.Check2, &d.Check3})
        EXPECT_EQ(option->Value(), 1) << option->Name();
    EXPECT_EQ(d.Command1.Caption(), "&Duplicar");
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(d, std::string(LUMENO_ARTIFACTS_DIR) + "/frmApoliceDuplicar.png"));
}

// Whatever the source's state and the options chosen, the copy is a new contract in force without
// numbers, cancellation, rejection or verification, with the source's rights and only the chosen
// dependents.
TEST_F(Duplicar, TheCopyIsANewContractInForceWithTheChosenDependents)
{
    const long master = Term(", ramo_id", ", " + std::to_string(motor101));
    const struct
    {
        const char* state;
        std::string columns, values;
    } states[] = {
        {"new", ", tipo_id", ", 1"},
        {"continued", ", tipo_id, nvigor", ", 2, 1"},
        {"cancelled", ", tipo_id, nvigor, anulacao_data, anulacao_motivo, anulacao_no, anulacao_by, anulacao_date",
         ", 3, 1, '2026-03-01', 'Venda', 'A-1', 'ana', '2026-03-02'"},
        {"suspended", ", tipo_id", ", 6"},
        {"rejected proposal", ", tipo_id, data_reprovacao, motivo_reprovacao", ", 5, '2026-02-01', 'Risco agravado'"},
        {"sub-policy", ", tipo_id, apolice_master_id", ", 2, " + std::to_string(master)},
    };
    const struct
    {
        const char* name;
        int links, coverages, notes;
    } options[] = {{"all", 1, 1, 1}, {"none", 0, 0, 0}, {"links", 1, 0, 0}, {"coverages", 0, 1, 0}, {"notes", 0, 0, 1}};
    for (const auto& s : states) {
        for (const auto& o : options) {
            const std::string name = std::string(s.state) + ", " + o.name;
            const long source = Source(s.columns, s.values);
            const auto dependents = Dependents(source);
            frmApoliceDuplicar& d = Open(source);
            auto keep = std::static_pointer_cast<frmApoliceDuplicar>(d.shared_from_this());
            d.Check1.SetValue(o.links);
            d.Check2.SetValue(o.coverages);
            d.Check3.SetValue(o.notes);
            const size_t steps = calls.CallsTo("setvalor").size();
            tk::Click(d.Command1);
            tk::ProcessEvents(20);
            const long copy = NewestTerm();
            ASSERT_GT(copy, source) << name;
            EXPECT_EQ(Column(copy, "tipo_id"), "1") << name;
            EXPECT_EQ(Column(copy, "nvigor"), "False") << name;
            EXPECT_EQ(Column(copy, "apolice_main_id"), std::to_string(copy)) << name;
            EXPECT_EQ(Column(copy, "apolice_verified"), "False") << name;
            for (const char* cleared : {"apolice_no", "proposta_no", "anulacao_data", "anulacao_motivo", "anulacao_no",
                                        "anulacao_by", "anulacao_date", "data_reprovacao", "motivo_reprovacao",
                                        "apolice_verified_by", "apolice_verified_date"})
                EXPECT_TRUE(IsNull(copy, cleared)) << name << " " << cleared;
            EXPECT_EQ(IsNull(copy, "apolice_master_id"), IsNull(source, "apolice_master_id")) << name;
            for (const char* kept : {"contacto_id", "seguradora_id", "ramo_id", "produto_id", "data_inicio",
                                     "data_termo", "forma_pagamento_id", "local_pagamento_id", "duracao_id"})
                EXPECT_EQ(Column(copy, kept), Column(source, kept)) << name << " " << kept;
            if (!IsNull(source, "apolice_master_id")) {
                EXPECT_EQ(Column(copy, "apolice_master_id"), std::to_string(master)) << name;
            }
            std::vector<std::string> chosen;
            for (const std::string& row : dependents)
                if ((row.rfind("link", 0) == 0 && o.links) || (row.rfind("coverage", 0) == 0 && o.coverages) ||
                    (row.rfind("note", 0) == 0 && o.notes))
                    chosen.push_back(row);
            EXPECT_EQ(Dependents(copy), chosen) << name;
            EXPECT_EQ(Rights(copy), Rights(source)) << name;
            EXPECT_EQ(Rights(copy).size(), 3u) << name;
            for (const char* table : {"tbClientes_Rarireze_Suspensoes", "tbClientes_Rarireze_Recibos",
                                      "tbClientes_Rarireze_Actas"})
                EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE apolice_id = " +
                                std::to_string(copy)),
                          0)
                    << name << " " << table;
            EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Comissoes WHERE apolice_main_id = " +
                            std::to_string(copy)),
                      0)
                << name;
            EXPECT_EQ(calls.CallsTo("setvalor").size() - steps, 8u) << name;
            // The policy window on the copy, enabled again; the dialog gone.
            EXPECT_FALSE(keep->IsLoaded()) << name;
            EXPECT_EQ(window->Apolice_ID, copy) << name;
            EXPECT_EQ(window->Apolice_Main_ID, copy) << name;
            EXPECT_FALSE(window->Changed()) << name;
            EXPECT_TRUE(window->Enabled()) << name;
        }
    }
    const auto started = calls.CallsTo("Iniciar");
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0].args, (std::vector<std::string>{"8", "Duplicando a apólice. Aguarde alguns momentos . . .",
                                                          "Duplicação de Rarireze"}));
    EXPECT_EQ(calls.CallsTo("terminar").size(), started.size());
    EXPECT_FALSE(ui::CurrentProgressWindow());
    EXPECT_FALSE(modCode::InTransaction());
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(prompts.Pending(), 0u);
}

// A fault at any statement, or a copy that cannot be read back, leaves no new term and no dependent
// row; the dialog stays open over the disabled policy window, and a fault is reported with the
// window's ids and numbers.
TEST_F(Duplicar, AFaultOrAMissingCopyLeavesNothingOfIt)
{
    const long source = Source(", tipo_id", ", 2");
    frmApoliceDuplicar& d = Open(source);
    const auto before = State();
    const long rights = Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions");
    const struct
    {
        const char* refuse;
        const char* drop;
    } cases[] = {
        {"INSERT INTO [tbClientes_Rarireze]", ""},
        {"UPDATE tbClientes_Rarireze SET tipo_id = 1, apolice_main_id", ""},
        {"INSERT INTO tbClientes_Rarireze_Bem_Links", ""},
        {"INSERT INTO tbClientes_Rarireze_Coberturas", ""},
        {"INSERT INTO tbClientes_Rarireze_Obs", ""},
        {"INSERT INTO tbClientes_Rarireze_Permitions", ""},
        {"", "SELECT apolice_id FROM tbClientes_Rarireze WHERE apolice_id = "},
    };
    for (const auto& c : cases) {
        const std::string name = *c.refuse ? c.refuse : "missing copy";
        refused = c.refuse;
        dropBefore = c.drop;
        const size_t reports = capture.Reports().size();
        if (*c.drop) prompts.AnswerMsgBox(ui::vbOK, "Erro: não foi possível abrir o novo registo da apolice duplicada.");
        tk::Click(d.Command1);
        refused.clear();
        dropBefore.clear();
        EXPECT_EQ(prompts.Pending(), 0u) << name;
        EXPECT_EQ(State(), before) << name;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Permitions"), rights) << name;
        EXPECT_TRUE(d.IsLoaded()) << name;
        EXPECT_FALSE(window->Enabled()) << name;
        EXPECT_EQ(window->Apolice_ID, source) << name;
        EXPECT_FALSE(modCode::InTransaction()) << name;
        EXPECT_EQ(d.MousePointer(), ui::vbDefault) << name;
        EXPECT_FALSE(ui::CurrentProgressWindow()) << name;
        if (*c.drop) {
            EXPECT_EQ(prompts.Shown().back().buttons, ui::vbOKOnly);
            EXPECT_EQ(capture.Reports().size(), reports) << name;
            continue;
        }
        ASSERT_EQ(capture.Reports().size(), reports + 1) << name;
        // The copy reports for itself; the others with the policy window's ids and numbers.
        if (name != "INSERT INTO [tbClientes_Rarireze]") {
            EXPECT_NE(capture.Reports().back().text.find("| apolice_id = " + std::to_string(source) +
                                                         "| contacto_id = 1 | Apolice_no = AU-3 | Recibo_no (premio) = "),
                      std::string::npos)
                << capture.Reports().back().text;
        }
    }
    tk::Click(*d.FindControl("Cancelar"));
    EXPECT_TRUE(window->Enabled());
}

TEST_F(Duplicar, AFailedSaveClosesTheDialogAndCancelWritesNothing)
{
    const long source = Source(", tipo_id", ", 2");
    const auto before = State();
    frmApoliceDuplicar& d = Open(source);
    auto keep = std::static_pointer_cast<frmApoliceDuplicar>(d.shared_from_this());
    tk::Click(*d.FindControl("Cancelar"));
    tk::ProcessEvents(20);
    EXPECT_FALSE(keep->IsLoaded());
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(State(), before);

    component.Execute("UPDATE tbClientes_Rarireze SET forma_pagamento_id = NULL WHERE apolice_id = " +
                      std::to_string(source));
    frmApoliceDuplicar& again = Open(source);
    keep = std::static_pointer_cast<frmApoliceDuplicar>(again.shared_from_this());
    window->FXapolice_no.SetText("AU-3/B");
    prompts.AnswerMsgBox(ui::vbOK, "Não é possível gravar a apólice sem indicar a forma de pagamento.");
    tk::Click(again.Command1);
    tk::ProcessEvents(20);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(keep->IsLoaded());
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(progress.Calls().empty());
}

} // namespace
