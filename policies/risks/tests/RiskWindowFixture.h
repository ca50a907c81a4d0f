#pragma once
// The insured-risk window on a fixture database: a person holder (1) and a company (2), terms of the
// holder with links to objects of each kind, and the window opened on a term as the policy window
// opens it.
#include "policies/risks/frmRisco.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace policies::testing {

// Statements holding this fragment are refused, as a server refusing them would.
inline std::string refusedFragment;

class RiskWindowFixture : public ::testing::Test
{
protected:
    ConnectedComponent component;
    com::standins::testkit::ErrorCapture capture;
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmRisco> w;
    std::unique_ptr<dbschema::BackendWrap> refusing;

    void SetUp() override
    {
        refusedFragment.clear();
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        component.Execute("INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (1, 'Ana Silva', 1)");
        component.Execute(
            "INSERT INTO tbContactos (contacto_id, nome_union, genero_id) VALUES (2, 'Construções Lusas, Lda.', 2)");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbContactos_Singulares (contacto_id, nome, apelido, titulo) VALUES (1, "
                          "'Ana Maria', 'Silva', 'Dra.')");
    }
    void TearDown() override
    {
        if (w && w->IsLoaded()) {
            w->SetChanged(false);
            ui::Unload(*w);
        }
        refusedFragment.clear();
    }
    static std::string S(long v) { return std::to_string(v); }

    // A term of holder 1; the user may change it unless rights say otherwise.
    long Term(const std::string& number = "123", const std::string& rights = "1111")
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, tipo_id, "
                                         "nvigor, apolice_no) VALUES (1, 101, 1, 0, '" +
                                         number + "')");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
        if (!rights.empty()) component.GrantContract(id, rights);
        return id;
    }
    // An object of the kind with its row in the kind's table, linked to the term.
    long Link(long term, long kind, const std::string& descrit, const std::string& capital = "0",
              const std::string& predefinido = "0", const std::string& excluido = "NULL")
    {
        static const char* tables[] = {"",
                                       "tbClientes_Rarireze_Bem_Automovel",
                                       "tbClientes_Rarireze_Bem_Barco",
                                       "tbClientes_Rarireze_Bem_Imovel",
                                       "tbClientes_Rarireze_Bem_Pessoa",
                                       "tbClientes_Rarireze_Bem_Outro",
                                       "tbClientes_Rarireze_Bem_Moto",
                                       "tbClientes_Rarireze_Bem_ATVar"};
        const std::string bem =
            kind >= 1 && kind <= 7
                ? S(component.Insert(std::string("INSERT INTO ") + tables[kind] + " (descrit) VALUES ('" + descrit + "')"))
                : "NULL";
        return component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, "
                                "capital, predefinido, excluido) VALUES (" +
                                S(term) + ", " + S(kind) + ", " + bem + ", " +
                                (descrit.empty() ? "NULL" : "'" + descrit + "'") + ", " + capital + ", " + predefinido +
                                ", " + excluido + ")");
    }
    std::string Scalar(const std::string& sql)
    {
        const core::Variant v = component.Scalar(sql);
        return v.IsNull() ? "NULL" : core::CStr(v);
    }
    // The window opened on the term as the policy window opens it (and on the link, when given).
    void Open(long term, long link = 0)
    {
        w = std::make_shared<frmRisco>();
        w->Username = component.user;
        w->Apolice_Main_ID = term;
        w->Apolice_ID = term;
        w->Contacto_ID = 1;
        w->Apolice_Link_ID = link;
        w->Show(ui::vbModeless);
        ui::testkit::ProcessEvents(20);
    }
    std::string Selected() const
    {
        const ui::ListItem* item = w->ListView4.SelectedItem();
        return item ? item->Key() : "";
    }
    int SaveImage() const { return w->Toolbar1.Buttons()("btGravar").Image(); }
    // The shared connection reopened over a backend that refuses refusedFragment.
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(
                    std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refusedFragment));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
};

} // namespace policies::testing
