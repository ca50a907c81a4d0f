#pragma once
// The changes of holder and insurer and the duplication over a policy window: a term with something
// of everything a copy carries, insurers with branches of two kinds, a contact search that answers what the test
// says, statements refused on request, and the progress window watched.
#include "policies/lifecycle/tests/RenewalFixture.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/App.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/DrawnProgressScript.h"
#include "policies/host/Data.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace termchange {

namespace tk = ui::testkit;
using core::Variant;

// The statement fragment refused while not empty; the beginning of the statement before which the
// term whose id ends it is taken away, as another user would.
inline std::string refused;
inline std::string dropBefore;
// Once, before the first statement that begins with meanwhileAt, another user's statement.
inline std::string meanwhileAt;
inline std::string meanwhileSql;

class FixtureSession : public dbschema::RefusingSession
{
public:
    explicit FixtureSession(std::unique_ptr<db::Session> inner) : RefusingSession(std::move(inner), refused) {}
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (!meanwhileAt.empty() && text.find(meanwhileAt) == 0) {
            meanwhileAt.clear();
            Inner().Execute(meanwhileSql, {}, nullptr, false);
        }
        if (!dropBefore.empty() && text.find(dropBefore) == 0) {
            const std::string id(text.substr(text.rfind(' ') + 1));
            Inner().Execute("DELETE FROM tbClientes_Rarireze WHERE apolice_id = " + id, {}, nullptr, false);
        }
        return RefusingSession::Execute(text, p, onRows, forUpdate);
    }
};

// What the contact search answers, and the calls it received.
struct SearchFake
{
    Variant picked;
    std::vector<std::string> calls;
    std::vector<std::string> connectArgs;
};
inline SearchFake search;

class FakeSearch : public com::Class<FakeSearch>
{
public:
    static const com::DispatchTable<FakeSearch>& Members()
    {
        static const com::DispatchTable<FakeSearch> table{com::Method("SQLConnect", &FakeSearch::SQLConnect),
                                                          com::Method("OpenSearch", &FakeSearch::OpenSearch),
                                                          com::Method("ShutDown", &FakeSearch::ShutDown)};
        return table;
    }
    bool SQLConnect(com::Args& a)
    {
        search.calls.push_back("SQLConnect");
        search.connectArgs.clear();
        for (std::size_t i = 0; i < a.Count(); ++i)
            search.connectArgs.push_back(a.IsMissing(i) ? "(missing)" : core::CStr(a[i]));
        return true;
    }
    Variant OpenSearch(com::Args& a)
    {
        search.calls.push_back("OpenSearch " + core::CStr(a[0]) + " " + core::CStr(a[1]));
        return search.picked;
    }
    void ShutDown(com::Args&) { search.calls.push_back("ShutDown"); }
};

class TermChange : public policies::testing::PolicyWindowFixture<>
{
protected:
    com::standins::CallCapture calls;
    tk::DrawnProgressScript progress;
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   return std::unique_ptr<db::Session>(
                                       std::make_unique<FixtureSession>(engine.Open(settings)));
                               }};
    com::ScopedClass searchClass{"ZB_Search.General", [] { return std::make_shared<FakeSearch>(); },
                                 policies::frmApolice::SearchClassId};
    policies::testing::RenewalTerm r;
    // Motor branches of 101 and 102, health branch of 103, and a health branch of 101.
    long motor101 = 0, motor102 = 0, health103 = 0, health101 = 0;
    long produto = 0, forma = 0, local = 0, duracao = 0;

    // What the policy window's save asks of a term besides its dates, insurer and branch.
    std::string Savable() const
    {
        return ", forma_pagamento_id = " + std::to_string(forma) + ", local_pagamento_id = " + std::to_string(local) +
               ", duracao_id = " + std::to_string(duracao);
    }

    // A term of client 1 with insurer 101 and a payment form, so that the policy window saves it.
    long Term(const std::string& columns = "", const std::string& values = "", long main = 0, bool grant = true)
    {
        const long id = PolicyWindowFixture::Term(
            columns + ", data_inicio, data_termo", values + ", '2026-01-01', '2026-12-31'", main, grant);
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_no = apolice_no" + Savable() +
                          " WHERE apolice_id = " + std::to_string(id));
        return id;
    }

    void SetUp() override
    {
        refused.clear();
        dropBefore.clear();
        meanwhileAt.clear();
        search = SearchFake{};
        policies::Data.SqlServer().Close();
        policies::Data.SqlServer().Open(component.database.ConnectionString());
        Contacts({{1, "Maria Santos"}, {6, "Ana Sofia Oliveira"}, {7, "Caixa Agrícola"}, {101, "Atlântida Seguros"},
                  {102, "Lusa Previdente"}, {103, "Tágide Seguros"}},
                 {101, 102, 103});
        const long motor = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        const long health = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Saúde')");
        const auto branch = [&](long insurer, long kind) {
            return component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (" +
                                    std::to_string(insurer) + ", " + std::to_string(kind) + ")");
        };
        health101 = branch(101, health);
        motor101 = branch(101, motor);
        motor102 = branch(102, motor);
        health103 = branch(103, health);
        produto = component.Insert("INSERT INTO tbSeguradoras_Produtos (seguradora_id, ramo_id, descrit) VALUES (101, " +
                                   std::to_string(motor101) + ", 'Auto Particular')");
        forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, fraccionamento, "
                                 "mes_interval) VALUES ('Anual', 1, 12)");
        local = component.Insert("INSERT INTO tbClientes_Rarireze_Locais_Pagamento (descrit) VALUES ('Mediador')");
        duracao = component.Insert("INSERT INTO tbClientes_Rarireze_Duracoes (descrit) VALUES ('Ano e seguintes')");
        r = policies::testing::MakeRenewalTerm(component);
        // Its receipts are collected through the insurer: nothing blocks a change.
        component.Execute("UPDATE tbClientes_Rarireze SET ramo_id = " + std::to_string(motor101) +
                          ", produto_id = " + std::to_string(produto) + Savable());
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET p_directo = 1");
    }
    void TearDown() override
    {
        refused.clear();
        dropBefore.clear();
        meanwhileAt.clear();
        if (auto* d = Dialog()) {
            d->OwnerForm.reset();
            ui::Unload(*d);
        }
        PolicyWindowFixture::TearDown();
    }
    // The change dialog in front.
    template <class D = policies::LifecycleDialog> static D* Dialog()
    {
        tk::ProcessEvents(20);
        ui::Form* f = ui::Screen.ActiveForm();
        auto* d = dynamic_cast<D*>(f);
        return d && d->IsLoaded() ? d : nullptr;
    }
    std::string Column(long id, const std::string& column)
    {
        return core::CStr(component.Scalar("SELECT " + column + " FROM tbClientes_Rarireze WHERE apolice_id = " +
                                           std::to_string(id)));
    }
    bool IsNull(long id, const std::string& column)
    {
        return Count("SELECT COUNT(*) FROM tbClientes_Rarireze WHERE " + column + " IS NULL AND apolice_id = " +
                     std::to_string(id)) == 1;
    }
    // A receipt R-9 of 100 of the term, with the columns given.
    long Receipt(long term, const std::string& columns, const std::string& values)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, recibo_no, premio_total" + columns +
                                ") VALUES (" + std::to_string(term) + ", 'R-9', 100" + values + ")");
    }
    long NewestTerm() { return Count("SELECT MAX(apolice_id) FROM tbClientes_Rarireze"); }
    // Everything a change may write.
    std::vector<std::string> State()
    {
        std::vector<std::string> rows;
        for (const std::string& sql : std::vector<std::string>{
                 "SELECT COUNT(*) FROM tbClientes_Rarireze",
                 "SELECT SUM(tipo_id * apolice_id) FROM tbClientes_Rarireze",
                 "SELECT SUM(nvigor * apolice_id) FROM tbClientes_Rarireze",
                 "SELECT SUM(contacto_id + seguradora_id + ramo_id) FROM tbClientes_Rarireze",
                 "SELECT COUNT(*) FROM tbClientes_Rarireze WHERE produto_id IS NULL",
                 "SELECT COUNT(anulacao_motivo) + COUNT(anulacao_by) + COUNT(anulacao_data) FROM tbClientes_Rarireze",
                 "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links", "SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_ATVar",
                 "SELECT COUNT(*) FROM tbClientes_Rarireze_Coberturas", "SELECT COUNT(*) FROM tbClientes_Rarireze_Obs",
                 "SELECT SUM(apolice_id) FROM tbClientes_Rarireze_Recibos"})
            rows.push_back(core::CStr(component.Scalar(sql)));
        return rows;
    }
    // What the copy carried to the new term: links (object, kind, default, name, excluded), coverage
    // rows (coverage, value, text) and notes, one line each.
    std::vector<std::string> Dependents(long id)
    {
        std::vector<std::string> rows;
        const std::string t = std::to_string(id);
        for (const std::string& sql : std::vector<std::string>{
                 "SELECT 'link ' + CAST(bem_id AS varchar(20)) + ' ' + CAST(tipo_bem_id AS varchar(20)) + ' ' + "
                 "CAST(predefinido AS varchar(20)) + ' ' + descrit + ' ' + CAST(excluido AS varchar(20)) AS v FROM "
                 "tbClientes_Rarireze_Bem_Links WHERE apolice_id = " + t + " ORDER BY apolice_link_id",
                 "SELECT 'coverage ' + CAST(cobertura_id AS varchar(20)) + ' ' + ISNULL(CAST(valor AS varchar(30)), "
                 "'null') + ' ' + ISNULL(texto, 'null') AS v FROM tbClientes_Rarireze_Coberturas WHERE apolice_id = " +
                     t + " ORDER BY apolice_cobertura_id",
                 "SELECT 'note ' + ISNULL(descrit, 'null') AS v FROM tbClientes_Rarireze_Obs WHERE apolice_id = " + t +
                     " ORDER BY obs_id"}) {
            db::Recordset rs(policies::Data.SqlServer(), sql);
            for (; !rs.EOF(); rs.MoveNext())
                rows.push_back(core::CStr(rs["v"].Value()));
        }
        return rows;
    }
};

} // namespace termchange
