#pragma once
// The coverages fixture: a motor and a home branch with a small catalogue, a term with its own
// group and coverages, and a policy window on the term whose tree is not yet loaded.
#include "policies/policy_window/frmApolice.h"

#include "db/testing/ForwardingSession.h"
#include "db/Migrations.h"
#include "db/testing/StatementLog.h"
#include "db/testing/TestDatabase.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

namespace coverage_testing {

using namespace policies;
using core::Variant;

constexpr long Shadow = static_cast<long>(0x80000015);
constexpr long ButtonText = static_cast<long>(0x80000012);

class Coverages : public ::testing::Test
{
public:
    policies::testing::ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long ramoAuto = 0, ramoCasa = 0, term = 0;

    void SetUp() override
    {
        const long autoId = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Automóvel')");
        const long casaId = component.Insert("INSERT INTO tbRamos (descrit) VALUES ('Multirriscos Habitação')");
        ramoAuto = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                                    std::to_string(autoId) + ")");
        ramoCasa = component.Insert("INSERT INTO tbSeguradoras_Ramos (seguradora_id, ramo_descrit_id) VALUES (101, " +
                                    std::to_string(casaId) + ")");
        term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, ramo_id, apolice_no) "
                                "VALUES (1, 101, " + std::to_string(ramoAuto) + ", 'AU-1')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id");
        component.GrantContract(term);
        // Motor: groups 1 (A) and 10 (Z); under 1 a mandatory coverage with a capital, a property
        // coverage also flagged mandatory with a property coverage under it, a coverage without a
        // code or value flag, a text coverage; 8 hangs under 9, which sorts after it (so 8 is an
        // orphan); 5 hangs under a group of the other branch.
        Catalogue(autoId, "1, NULL, 'A', 'Responsabilidade', 0, 0, 1, 0, 0");
        Catalogue(autoId, "10, NULL, 'Z', 'Zona', 0, 0, 0, 0, 0");
        Catalogue(autoId, "2, 1, 'RC', 'Danos a terceiros', 1, 0, 0, 1, 0");
        Catalogue(autoId, "3, 1, 'P', 'Edifício', 1, 0, 0, 1, 1");
        Catalogue(autoId, "11, 3, 'PI', 'Incêndio', 1, 0, 0, 0, 1");
        Catalogue(autoId, "4, 1, NULL, 'Vidros', NULL, 0, 0, 0, 0");
        Catalogue(autoId, "6, 1, 'T', 'Território', 0, 1, 0, 0, 0");
        Catalogue(autoId, "7, 1, 'N', 'Nada', 0, 0, 0, 0, 0");
        Catalogue(autoId, "8, 9, 'F', 'Filho', 1, 0, 0, 0, 0");
        Catalogue(autoId, "9, 10, 'PA', 'Pai', 1, 0, 0, 0, 0");
        Catalogue(autoId, "5, 90, 'O', 'Órfã', 1, 0, 0, 0, 0");
        Catalogue(casaId, "90, NULL, 'H', 'Habitação', 0, 0, 0, 0, 0");
        Catalogue(casaId, "91, 90, 'H1', 'Recheio', 1, 0, 0, 0, 0");
        // The term's own group without a code, an own coverage without a code under group 1, and an
        // entry as a renewal re-creates it (no code, no detail flags).
        ownGroup = Own("NULL, NULL, 'Extras', 0, 0, 0, 0, 0, 0");
        ownCoverage = Own("1, NULL, 'Som', 1, 0, 0, 1, 0, 0");
        renewed = component.Insert("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (apolice_id, "
                                   "depende_id, descrit, valor, texto) VALUES (" +
                                   std::to_string(term) + ", " + std::to_string(ownGroup) + ", 'Renovada', 0, 0)");
    }
    void TearDown() override
    {
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
    }
    long ownGroup = 0, ownCoverage = 0, renewed = 0;

    void Catalogue(long ramoDescrit, const std::string& values)
    {
        // id, parent, code, descrit, valor, texto, expand, obrigatoria, propriedade
        const auto comma = values.find(',');
        component.Execute("INSERT INTO tbCoberturas (cobertura_id, depende_id, code, descrit, valor, texto, expand, "
                          "obrigatoria, propriedade, taxa, franquia, copagamento, premio_fixo, ramo_descrit_id) "
                          "VALUES (" +
                          values + ", 1, 0, 0, 0, " + std::to_string(ramoDescrit) + ")");
        (void)comma;
    }
    long Own(const std::string& values)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Coberturas_UserSpecific (depende_id, code, descrit, "
                                "valor, texto, taxa, franquia, copagamento, premio_fixo, apolice_id) VALUES (" +
                                values + ", " + std::to_string(term) + ")");
    }
    void Saved(const std::string& values)
    {
        // cobertura_id, valor, texto, taxa, franquia, copagamento, premio_fixo, obs
        component.Execute("INSERT INTO tbClientes_Rarireze_Coberturas (cobertura_id, valor, texto, taxa, franquia, "
                          "copagamento, premio_fixo, obs, apolice_id) VALUES (" +
                          values + ", " + std::to_string(term) + ")");
    }
    // The window on the term with the branch chosen, as the header leaves it; the load not yet run.
    void Choose(long ramo)
    {
        window->Apolice_ID = term;
        window->Apolice_Main_ID = term;
        window->FXRamo_id.Clear();
        window->FXRamo_id.AddItem("Automóvel");
        window->FXRamo_id.SetItemData(0, ramoAuto);
        window->FXRamo_id.AddItem("Multirriscos Habitação");
        window->FXRamo_id.SetItemData(1, ramoCasa);
        window->CoverageLoader = nullptr;
        window->FXRamo_id.SetListIndex(ramo == ramoAuto ? 0 : 1);
    }
    void Load(long ID = 0)
    {
        Choose(ramoAuto);
        window->Fill_Coberturas(ID);
    }
    ui::Node& Node(const std::string& key) { return window->TreeView1.Nodes()(key); }
    ui::ListItem& Item(const std::string& key) { return window->ListView2.ListItems()(Node(key).Index()); }
    // The whole model as one text, node by node with its item.
    std::string Model()
    {
        std::string out;
        auto& nodes = window->TreeView1.Nodes();
        for (int i = 1; i <= nodes.Count(); ++i) {
            const ui::Node& n = nodes(i);
            const ui::ListItem& item = window->ListView2.ListItems()(i);
            out += n.Key() + "|" + n.Text() + "|" + std::to_string(n.Checked()) + "|" + n.Tag() + "|" +
                   (n.Parent() ? n.Parent()->Key() : "") + "|" + item.Key() + "|" + item.SubItems(8) + "=" +
                   item.SubItemTag(8) + "|" + item.SubItemTag(9) + "|" + item.SubItemTag(13) + "\n";
        }
        return out;
    }
    std::string Rows()
    {
        std::string out;
        db::Recordset rs(component.database.Connection(),
                         "SELECT cobertura_id, valor, texto, taxa, franquia, copagamento, premio_fixo, obs FROM "
                         "tbClientes_Rarireze_Coberturas WHERE apolice_id = " +
                             std::to_string(term) + " ORDER BY cobertura_id");
        for (; !rs.EOF(); rs.MoveNext()) {
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const Variant v = rs.Fields(i).Value();
                out += (v.IsNull() ? std::string("~") : core::CStr(v)) + ",";
            }
            out += "\n";
        }
        db::Recordset own(component.database.Connection(),
                          "SELECT cobertura_user_id FROM tbClientes_Rarireze_Coberturas_UserSpecific ORDER BY 1");
        for (; !own.EOF(); own.MoveNext())
            out += "own " + core::CStr(own.Fields(0).Value()) + "\n";
        return out;
    }
    // The shared connection reopened, so that a wrapping backend sees it.
    void Reconnect()
    {
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
};

} // namespace coverage_testing
