// The amendment window, headless: creating and loading an amendment, its header, the rights that hide
// its features, the state rule, the Delete keys, the verification box and what it tells on closing.
#include "policies/amendments/frmActas.h"
#include "policies/amendments/frmActas_Email.h"

#include "common/frmMainChilds.h"
#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/DispatchTable.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Format.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetObject.h"
#include "platform/report/Report.h"
#include "platform/report/testing/FailingPrints.h"
#include "platform/report/testing/PrintFolders.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/modCode.h"
#include "policies/host/testing/ConnectedComponent.h"
#include "platform/winreg/testing/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using core::Variant;
using policies::Data;
using policies::frmActas;
namespace tk = ui::testkit;

namespace {

const core::DateTime Server = core::FromCivil({2025, 6, 3, 10, 20, 30});
const core::DateTime NoDate = core::FromCivil({1900, 1, 1});

std::vector<std::string> calls;
std::string refused;

// Stands for the policies component's class and for the host's callback object and policy window.
class Recorder : public com::Class<Recorder>
{
public:
    const char* ClassName() const override { return "Recorder"; }
    static const com::DispatchTable<Recorder>& Members()
    {
        static const com::DispatchTable<Recorder> table{
            com::Method("Login", &Recorder::Login), com::Method("ObjectOpen", &Recorder::ObjectOpen),
            com::Method("RemoteKey", &Recorder::RemoteKey), com::Method("RemoteActivate", &Recorder::RemoteActivate),
            com::Method("Reactivate", &Recorder::Reactivate)};
        return table;
    }
    void Login(Variant& user, Variant& password) { calls.push_back("Login " + S(user) + " " + S(password)); }
    void ObjectOpen(Variant& rs, Variant& key, Variant& table, Variant& where, Variant& caller, Variant& a, Variant& b,
                    Variant& c)
    {
        auto view = std::dynamic_pointer_cast<db::RecordsetObject>(rs.ObjectValue());
        calls.push_back("ObjectOpen " + S(key) + " " + (view ? S(view->Get()["apolice_no"].Value()) : "-") + " [" +
                        S(table) + S(where) + "] " + (caller.IsObject() && !caller.IsNothing() ? "caller" : "-") +
                        " " + S(a) + S(b) + S(c));
    }
    void RemoteKey(Variant& id) { calls.push_back("RemoteKey " + S(id)); }
    void RemoteActivate(Variant& id, Variant& index, Variant& object, Variant& related)
    {
        calls.push_back("RemoteActivate " + S(id) + " " + S(index) + " " + S(object) + " " + S(related));
    }
    void Reactivate(Variant& code, Variant& form)
    {
        auto w = std::dynamic_pointer_cast<frmActas>(form.ObjectValue());
        calls.push_back("Reactivate " + S(code) + " " + (w ? std::to_string(w->Acta_ID) : "-"));
    }
    static std::string S(const Variant& v) { return v.IsNull() ? "Null" : core::CStr(v); }
};

// Refuses the identity read that follows a new row.
class NoIdentitySession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (text.starts_with("SELECT @@Identity")) throw db::DbError(50000, "Identidade recusada (teste)", 50000, "");
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
};

class Amendment : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    tk::PromptScript prompts;
    com::standins::testkit::ErrorCapture capture;
    std::shared_ptr<frmActas> window;
    long term = 0;

    void SetUp() override
    {
        component.PinClock(&Server);
        calls.clear();
        component.Execute("SET IDENTITY_INSERT tbContactos ON");
        for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{
                 {1, "Maria Santos"}, {101, "Atlântida Seguros"}, {12, "Rui Costa"}, {15, "Sofia Lemos"},
                 {30, "Velmor Mediação"}, {40, "Bruno Alves"}})
            component.Execute("INSERT INTO tbContactos (contacto_id, nome_union) VALUES (" + std::to_string(id) +
                              ", '" + name + "')");
        component.Execute("SET IDENTITY_INSERT tbContactos OFF");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (12)");
        component.Execute("INSERT INTO tbColaboradores (contacto_id) VALUES (40)");
        component.Execute("INSERT INTO tbOutsourcing (contacto_id) VALUES (15)");
        component.Execute("INSERT INTO tbEmpresas (contacto_id, descrit) VALUES (30, 'Velmor Mediação')");
        component.Execute("UPDATE tbUsers SET contacto_id = 12 WHERE descrit = 'ana'");
        component.Execute("INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Alteração de capital')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES (NULL)");
        component.Execute("INSERT INTO tbClientes_Rarireze_Actas_Tipos (descrit) VALUES ('Inclusão de condutor')");
        term = Term("'AU-2025-0001'", "101");
        component.GrantContract(term);
    }
    void TearDown() override
    {
        if (window && window->IsLoaded()) ui::Unload(*window);
        tk::ProcessEvents(0);
        component.PinClock(nullptr);
    }
    long Term(const std::string& number, const std::string& insurer)
    {
        const long id = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no) "
                                         "VALUES (1, " + insurer + ", " + number + ")");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(id));
        return id;
    }
    // An amendment of the term with the columns given.
    long Acta(const std::string& columns = "", const std::string& values = "")
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Actas (contacto_id, apolice_id" + columns +
                                ") VALUES (1, " + std::to_string(term) + values + ")");
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right + "', '', '" +
                          policies::testing::ConnectedComponent::GroupCode + "1')");
        Data.namedRights.clear();
    }
    frmActas& Open(long acta, bool isNew = false, long contacto = 1, long apolice = 0)
    {
        window = std::make_shared<frmActas>();
        window->Acta_ID = acta;
        window->IsNew = isNew;
        window->Contacto_ID = contacto;
        window->Apolice_ID = apolice ? apolice : term;
        window->Username = "ana";
        window->Show();
        tk::ProcessEvents(10);
        return *window;
    }
    std::string Stored(long acta, const std::string& columns)
    {
        db::Recordset rs(component.database.Connection(),
                         "SELECT " + columns + " FROM tbClientes_Rarireze_Actas WHERE acta_id = " + std::to_string(acta));
        if (rs.EOF()) return "none";
        std::string out;
        for (long i = 0; i < rs.Fields().Count(); ++i)
            out += (i ? "|" : "") + Recorder::S(rs.Fields(i).Value());
        return out;
    }
    long Count() { return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Actas")); }
    static std::string Date(const ui::DTPicker& picker) { return core::Format(picker.Value(), "yyyy-mm-dd hh:nn:ss"); }
    static std::string Chosen(const ui::ComboBox& list)
    {
        return list.ListIndex() < 0 ? "" : std::to_string(list.ItemData(list.ListIndex()));
    }
    static std::vector<std::string> Entries(const ui::ComboBox& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.ListCount(); ++i)
            out.push_back(list.List(i));
        return out;
    }
    void SaveScreenshot(const std::string& name)
    {
        std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
        EXPECT_TRUE(tk::SaveScreenshot(*window, std::string(LUMENO_ARTIFACTS_DIR) + "/" + name + ".png"));
    }
};

// ---- Creating and opening ----

TEST_F(Amendment, ANewAmendmentIsOneCommittedRowOfTheServersTime)
{
    for (const std::string user : {"ana", "O'Brien"}) {
        SCOPED_TRACE(user);
        component.Execute("DELETE FROM tbClientes_Rarireze_Actas");
        window = std::make_shared<frmActas>();
        window->IsNew = true;
        window->Contacto_ID = 1;
        window->Apolice_ID = term;
        window->Username = user;
        window->Show();
        tk::ProcessEvents(10);
        ASSERT_EQ(Count(), 1);
        const long id = window->Acta_ID;
        EXPECT_EQ(Stored(id, "contacto_id, apolice_id, estado_id, created_by, data, data_envio, created_date"),
                  "1|" + std::to_string(term) + "|1|" + user + "|03-06-2025 10:20:30|03-06-2025 10:20:30|03-06-2025 10:20:30")
            << "committed: read on a connection of its own";
        EXPECT_EQ(window->FXActa_ID.Caption(), "Acta nº:       " + std::to_string(id));
        EXPECT_TRUE(window->IsNew) << "Cancel still knows to delete it";
        EXPECT_EQ(window->FXEstado_ID.Text(), "Pendente");
        EXPECT_EQ(window->FXCriado.Caption(), "Acta criada por " + user + " a 03-06-2025 10:20");
        ui::Unload(*window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, NoContactCreatesNothingAndAnUnreadIdentityRollsTheRowBack)
{
    Open(0, true, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(window->Acta_ID, 0);
    EXPECT_EQ(window->FXActa_ID.Caption(), "Acta nº:");
    ui::Unload(*window);

    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<NoIdentitySession>(engine.Open(settings)));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Open(0, true);
    EXPECT_EQ(Count(), 0) << "the row went back with its transaction";
    EXPECT_EQ(window->Acta_ID, 0);
    EXPECT_TRUE(window->Visible()) << "the window stays with what it had filled";
    EXPECT_EQ(window->FXEstado_ID.ListCount(), 4);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Form_Load");
}

// ---- Rights ----

TEST_F(Amendment, RestrictionsHideTheScanSendAndPrintFeatures)
{
    const struct
    {
        const char* what;
        std::vector<std::string> rights;
        bool unreadable;
        bool scan, print, send;
        double captionsLeft;
    } cases[] = {
        {"none", {}, false, true, true, true, 2970},
        {"#0071", {"#0071"}, false, false, true, true, 2970},
        {"#0078", {"#0078"}, false, true, false, true, 2970},
        {"#0079", {"#0079"}, false, true, true, false, 2970},
        {"#0078 and #0079", {"#0078", "#0079"}, false, true, false, false, 90},
        {"rights unreadable", {}, true, false, false, false, 90},
    };
    const long acta = Acta(", estado_id", ", 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute("DELETE FROM tbSecurityPolicies");
        for (const auto& right : c.rights)
            Grant(right);
        if (c.unreadable) component.Execute("DELETE FROM tbGroups_Users_Links");
        Data.namedRights.clear();
        Open(acta);
        EXPECT_EQ(window->Toolbar7.Visible(), c.scan);
        EXPECT_EQ(window->Command3.Visible(), c.send);
        EXPECT_EQ(window->Command4.Visible(), c.print);
        EXPECT_EQ(window->FXCriado.Left(), c.captionsLeft);
        EXPECT_EQ(window->FXModificado.Left(), c.captionsLeft);
        ui::Unload(*window);
    }
}

TEST_F(Amendment, AReadOnlyWindowShowsOnlyTheStoredPeople)
{
    const long acta = Acta(", estado_id, resolucao_user_id, anulacao_user_id", ", 4, 12, 15");
    Open(acta);
    EXPECT_EQ(Entries(window->FXResolucao_User_ID),
              (std::vector<std::string>{"Bruno Alves", "Rui Costa", "Sofia Lemos", "Velmor Mediação"}));
    EXPECT_EQ(Entries(window->FXAnulacao_User_ID), Entries(window->FXResolucao_User_ID));
    EXPECT_TRUE(window->Command1.Visible());
    EXPECT_EQ(window->Command2.Caption(), "&Cancelar");
    EXPECT_TRUE(window->FXVerified.Enabled());
    ui::Unload(*window);

    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                      std::string(policies::testing::ConnectedComponent::UserCode) + "1011'");
    Open(acta);
    EXPECT_FALSE(window->Command1.Visible());
    EXPECT_EQ(window->Command2.Caption(), "&Sair");
    EXPECT_FALSE(window->FXVerified.Enabled());
    EXPECT_EQ(Entries(window->FXResolucao_User_ID), std::vector<std::string>{"Rui Costa"});
    EXPECT_EQ(Entries(window->FXAnulacao_User_ID), std::vector<std::string>{"Sofia Lemos"});
    EXPECT_EQ(Chosen(window->FXResolucao_User_ID), "12");
    EXPECT_EQ(Chosen(window->FXAnulacao_User_ID), "15");
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- Header ----

TEST_F(Amendment, TheHeaderShowsTheTermOnScreen)
{
    com::ScopedClass rarireze("Rarireze_Lumn.Rarireze", [] { return std::make_shared<Recorder>(); });
    Data.strCurrentPassword = "segredo";
    const long noNumber = Term("NULL", "101");
    const long noInsurer = Term("'MR-7'", "NULL");
    const struct
    {
        const char* what;
        long apolice;
        std::string cliente, apolice_caption, seguradora, frame;
        std::vector<std::string> click;
    } cases[] = {
        {"the term", term, "Maria Santos", "Apólice Nº AU-2025-0001", "Seguradora: Atlântida Seguros",
         std::to_string(term),
         {"Login ana segredo", "ObjectOpen " + std::to_string(term) + " AU-2025-0001 [] - 000"}},
        {"no view row", 9999, "(Nome do Cliente)", "(Nome da Companhia)", "(Nome da Companhia)", "", {}},
        {"no policy number", noNumber, "Maria Santos", "", "Seguradora: Atlântida Seguros", "", {}},
        {"no insurer", noInsurer, "Maria Santos", "Apólice Nº MR-7", "", std::to_string(noInsurer),
         {"Login ana segredo", "ObjectOpen " + std::to_string(noInsurer) + " MR-7 [] - 000"}},
    };
    // The amendment stored on the first term: the header follows the term the opener shows.
    const long acta = Acta(", estado_id", ", 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        Open(acta, false, 1, c.apolice);
        EXPECT_EQ(window->FXCliente.Caption(), c.cliente);
        EXPECT_EQ(window->FXApolice.Caption(), c.apolice_caption);
        EXPECT_EQ(window->FXSeguradora.Caption(), c.seguradora);
        EXPECT_EQ(window->FXSeguradora.Tag(), c.seguradora.empty() || c.apolice == 9999 ? "" : "101");
        EXPECT_EQ(window->Frame1.Tag(), c.frame);
        tk::Click(window->FXApolice);
        EXPECT_EQ(calls, c.click);
        EXPECT_EQ(window->MousePointer(), ui::vbDefault);
        ui::Unload(*window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- The row ----

TEST_F(Amendment, TheRowFillsEveryField)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Segundo condutor: Ana\\par}";
    const long full = Acta(
        ", data, data_envio, data_resolucao, tipo, estado_id, resolucao_user_id, obs, doc_id, verified, verified_by, "
        "verified_date, created_by, created_date, modified_by, modified_date",
        ", '2025-04-02 09:15', '2025-04-15', NULL, 'Inclusão de condutor', 3, NULL, '" + rtf +
            "', 77, 1, 'rui', '2025-04-20 16:05', 'ana', '2025-04-02 09:15', 'rui', '2025-04-21 08:07'");
    const long bare = Acta(", tipo, created_by, created_date", ", 'Mudança de morada', 'ana', NULL");
    const struct
    {
        long acta;
        std::string data, envio, resolucao, tipo;
        int tipoIndex;
        std::string estado, estadoTag, resolvido, notes;
        int picture;
        std::string toolbarTag;
        bool verified;
        std::string tooltip, criado, modificado;
    } cases[] = {
        {full, "2025-04-02 09:15:00", "2025-04-15 00:00:00", "1900-01-01 00:00:00", "Inclusão de condutor", 1,
         "Resolvida", "3", "", "Segundo condutor: Ana", 2, "77", true, "Verificado por rui (20-04-2025 16:05).",
         "Acta criada por ana a 02-04-2025 09:15", "Acta modificada por rui a 21-04-2025 08:07"},
        {bare, "1900-01-01 00:00:00", "1900-01-01 00:00:00", "1900-01-01 00:00:00", "Mudança de morada", -1, "", "",
         "", "", 1, "", false, "", "Acta criada por ana", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.acta);
        Open(c.acta);
        EXPECT_EQ(Date(window->FXData), c.data);
        EXPECT_EQ(Date(window->FXData_Envio), c.envio);
        EXPECT_EQ(Date(window->FXData_Resolucao), c.resolucao);
        EXPECT_EQ(window->FXTipo.Text(), c.tipo);
        EXPECT_EQ(window->FXTipo.ListIndex(), c.tipoIndex);
        EXPECT_EQ(Entries(window->FXTipo), (std::vector<std::string>{"Alteração de capital", "Inclusão de condutor"}))
            << "a subject without text is skipped";
        EXPECT_EQ(window->FXEstado_ID.Text(), c.estado);
        EXPECT_EQ(window->FXEstado_ID.Tag(), c.estadoTag);
        EXPECT_EQ(Chosen(window->FXResolucao_User_ID), c.resolvido) << "the stored state runs no rule";
        if (c.notes.empty())
            EXPECT_EQ(window->FXObs.Text(), "");
        else
            EXPECT_NE(window->FXObs.Text().find(c.notes), std::string::npos) << window->FXObs.Text();
        EXPECT_EQ(window->Toolbar7.Buttons()(1).Image(), c.picture);
        EXPECT_EQ(window->Toolbar7.Tag(), c.toolbarTag);
        EXPECT_EQ(window->FXVerified.Value() == ui::vbChecked, c.verified);
        EXPECT_EQ(window->FXVerified.ToolTipText(), c.tooltip);
        EXPECT_EQ(window->FXCriado.Caption(), c.criado);
        EXPECT_EQ(window->FXModificado.Caption(), c.modificado);
        ui::Unload(*window);
    }
    EXPECT_EQ(Stored(full, "verified, verified_by, verified_date"), "1|rui|20-04-2025 16:05:00")
        << "loading a verified amendment writes nothing";
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- Field rules ----

TEST_F(Amendment, ANewWindowHidesTheResolutionAndCancellationRows)
{
    const struct
    {
        const char* what;
        bool isNew;
        long contacto;
        bool shown;
        double tipo, tipoLabel, obs, obsHeight;
    } cases[] = {
        {"new", true, 1, false, 2040, 2085, 2580, 3805},
        {"opened", false, 1, true, 3120, 3165, 3690, 2805},
        {"new without a contact", true, 0, true, 3120, 3165, 3690, 2805},
    };
    const long acta = Acta(", estado_id", ", 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.isNew ? 0 : acta, c.isNew, c.contacto);
        for (ui::Control* control : std::initializer_list<ui::Control*>{
                 &window->FXData_Resolucao, &window->FXData_Resolucao_Label, &window->FXResolucao_User_ID,
                 &window->FXResolucao_User_ID_Label, &window->FXData_Anulacao, &window->FXData_Anulacao_Label,
                 &window->FXAnulacao_User_ID, &window->FXAnulacao_User_ID_Label})
            EXPECT_EQ(control->Visible(), c.shown) << control->Name();
        EXPECT_EQ(window->FXTipo.Top(), c.tipo);
        EXPECT_EQ(window->FXTipo_Label.Top(), c.tipoLabel);
        EXPECT_EQ(window->FXObs.Top(), c.obs);
        EXPECT_EQ(window->FXObs.Height(), c.obsHeight);
        if (c.isNew && c.contacto) SaveScreenshot("frmActas_nova");
        ui::Unload(*window);
    }
}

TEST_F(Amendment, ChoosingResolvedOrCancelledFillsOnlyWhatIsEmpty)
{
    const core::DateTime later = core::FromCivil({2025, 6, 3, 11, 0, 0});
    const struct
    {
        const char* what;
        std::string stored; // estado_id as stored
        std::function<void(frmActas&)> steps;
        std::string resolvido, resolucao, anulado, anulacao;
    } cases[] = {
        {"resolved on an open one", "1", [](frmActas& w) { tk::ChooseItem(w.FXEstado_ID, 2); }, "12",
         "2025-06-03 10:20:30", "", "1900-01-01 00:00:00"},
        {"the stored state", "3", [](frmActas& w) { tk::ChooseItem(w.FXEstado_ID, 2); }, "", "1900-01-01 00:00:00",
         "", "1900-01-01 00:00:00"},
        {"cancelled by a user missing from the list", "1",
         [](frmActas& w) {
             Data.SqlServer().Execute("UPDATE tbUsers SET contacto_id = 99");
             tk::ChooseItem(w.FXEstado_ID, 3);
         },
         "", "1900-01-01 00:00:00", "", "2025-06-03 10:20:30"},
        {"back and forth", "1",
         [&](frmActas& w) {
             tk::ChooseItem(w.FXEstado_ID, 2);
             component.PinClock(&later);
             tk::ChooseItem(w.FXEstado_ID, 1);
             tk::ChooseItem(w.FXEstado_ID, 2);
             tk::ChooseItem(w.FXEstado_ID, 3);
             tk::ChooseItem(w.FXEstado_ID, 0);
         },
         "12", "2025-06-03 10:20:30", "12", "2025-06-03 11:00:00"},
        {"a row without a state", "NULL", [](frmActas& w) { tk::ChooseItem(w.FXEstado_ID, 2); }, "12",
         "2025-06-03 10:20:30", "", "1900-01-01 00:00:00"},
        {"a user already chosen", "1",
         [](frmActas& w) {
             tk::ChooseItem(w.FXResolucao_User_ID, 0);
             tk::ChooseItem(w.FXEstado_ID, 2);
         },
         "40", "2025-06-03 10:20:30", "", "1900-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.PinClock(&Server);
        component.Execute("UPDATE tbUsers SET contacto_id = 12");
        Open(Acta(", estado_id", ", " + c.stored));
        c.steps(*window);
        EXPECT_EQ(Chosen(window->FXResolucao_User_ID), c.resolvido);
        EXPECT_EQ(Date(window->FXData_Resolucao), c.resolucao);
        EXPECT_EQ(Chosen(window->FXAnulacao_User_ID), c.anulado);
        EXPECT_EQ(Date(window->FXData_Anulacao), c.anulacao);
        ui::Unload(*window);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, DeleteEmptiesAUserOrDateButNotTheAmendmentDate)
{
    const long acta = Acta(", data, data_envio, data_resolucao, data_anulacao, estado_id, resolucao_user_id, "
                           "anulacao_user_id",
                           ", '2025-04-02', '2025-04-15', '2025-05-01', '2025-05-02', 3, 12, 15");
    Open(acta);
    const auto state = [&] {
        return Date(window->FXData) + "|" + Date(window->FXData_Envio) + "|" + Date(window->FXData_Resolucao) + "|" +
               Date(window->FXData_Anulacao) + "|" + Chosen(window->FXResolucao_User_ID) + "|" +
               Chosen(window->FXAnulacao_User_ID);
    };
    const std::string none = "1900-01-01 00:00:00";
    const struct
    {
        ui::Control* field;
        int key;
        std::string after;
    } cases[] = {
        {&window->FXData, ui::vbKeyDelete, "2025-04-02 00:00:00|2025-04-15 00:00:00|2025-05-01 00:00:00|"
                                           "2025-05-02 00:00:00|12|15"},
        {&window->FXResolucao_User_ID, ui::vbKeyA, "2025-04-02 00:00:00|2025-04-15 00:00:00|2025-05-01 00:00:00|"
                                                   "2025-05-02 00:00:00|12|15"},
        {&window->FXData_Envio, ui::vbKeyDelete, "2025-04-02 00:00:00|" + none + "|2025-05-01 00:00:00|"
                                                 "2025-05-02 00:00:00|12|15"},
        {&window->FXData_Resolucao, ui::vbKeyDelete, "2025-04-02 00:00:00|" + none + "|" + none +
                                                         "|2025-05-02 00:00:00|12|15"},
        {&window->FXData_Anulacao, ui::vbKeyDelete, "2025-04-02 00:00:00|" + none + "|" + none + "|" + none + "|12|15"},
        {&window->FXResolucao_User_ID, ui::vbKeyDelete,
         "2025-04-02 00:00:00|" + none + "|" + none + "|" + none + "||15"},
        {&window->FXAnulacao_User_ID, ui::vbKeyDelete, "2025-04-02 00:00:00|" + none + "|" + none + "|" + none + "||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->Name() + " " + std::to_string(c.key));
        tk::FocusTo(*c.field);
        tk::PressKey(*c.field, c.key, ui::vbShiftMask);
        EXPECT_EQ(state(), c.after);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, TheVerificationBoxWritesAtOnce)
{
    const long acta = Acta(", estado_id", ", 1");
    Open(acta);
    tk::Click(window->FXVerified);
    EXPECT_EQ(Stored(acta, "verified, verified_by, verified_date"), "1|ana|03-06-2025 10:20:30");
    EXPECT_EQ(window->FXVerified.ToolTipText(), "Verificado por ana (03-06-2025 10:20).");
    tk::Click(window->FXVerified);
    EXPECT_EQ(Stored(acta, "verified, verified_by, verified_date"), "0|Null|Null");
    EXPECT_EQ(window->FXVerified.ToolTipText(), "");
    ui::Unload(*window);

    // A window without an amendment asks for a save first and stores nothing.
    Open(0, false, 0);
    prompts.AnswerMsgBox(ui::vbOK, "Tem de gravar primeiro a acta para poder efectuar a verificação.");
    tk::Click(window->FXVerified);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(window->FXVerified.Value(), ui::vbUnchecked);
    EXPECT_EQ(Stored(acta, "verified, verified_by, verified_date"), "0|Null|Null");
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- Closing ----

TEST_F(Amendment, ClosingTellsTheHostAndTheOwner)
{
    const long acta = Acta(", estado_id", ", 1");
    const std::string id = std::to_string(acta);
    const struct
    {
        const char* what;
        long index;
        bool owner, host, hidden;
        std::vector<std::string> told;
    } cases[] = {
        {"host with a list position", 3, false, true, false, {"RemoteActivate " + id + " 3 501 77"}},
        {"host without one", 0, false, true, false, {"RemoteKey " + id}},
        {"policy window", 0, true, false, false, {"Reactivate 1 " + id}},
        {"unloaded while hidden", 3, true, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        auto parent = std::make_shared<frmMainChilds>();
        std::weak_ptr<frmMainChilds> watched = parent;
        window = std::make_shared<frmActas>();
        window->Acta_ID = acta;
        window->Contacto_ID = 1;
        window->Apolice_ID = term;
        window->clCurrentIndex = c.index;
        window->clCurrentObject = 501;
        window->clLast_Related_ID = 77;
        if (c.host) window->CallbackClass = Variant(std::make_shared<Recorder>());
        if (c.owner) window->OwnerForm = Variant(std::make_shared<Recorder>());
        window->frmParent = parent;
        parent.reset();
        window->Show();
        tk::ProcessEvents(10);
        if (c.hidden) window->Hide();
        ui::Unload(*window);
        tk::ProcessEvents(10);
        EXPECT_EQ(calls, c.told);
        EXPECT_FALSE(window->frmParent);
        EXPECT_TRUE(watched.expired()) << "the owner window is released";
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, AResolvedAmendmentRendered)
{
    const long acta = Acta(", data, data_envio, data_resolucao, tipo, estado_id, resolucao_user_id, obs, doc_id, "
                           "verified, verified_by, verified_date, created_by, created_date",
                           ", '2025-04-02 09:15', '2025-04-15', '2025-04-21 08:07', 'Inclusão de condutor', 3, 12, "
                           "'Inclusão de Ana Sofia Santos como condutora habitual.', 77, 1, 'ana', "
                           "'2025-04-21 08:10', 'ana', '2025-04-02 09:15'");
    Open(acta);
    ASSERT_EQ(window->FXEstado_ID.Text(), "Resolvida");
    SaveScreenshot("frmActas");
}

// ---- Saving ----

TEST_F(Amendment, GravarRefusesWhatIsMissingAndWritesNothing)
{
    const struct
    {
        const char* what;
        std::string stored; // estado_id
        std::function<void(frmActas&)> change;
        std::string message, title;
        std::function<ui::Control*(frmActas&)> focus;
    } cases[] = {
        {"no effective date", "1", [](frmActas& w) { tk::PressKey(w.FXData_Envio, ui::vbKeyDelete); },
         "Tem de preencher o campo data efeito.", "Actas", [](frmActas& w) { return &w.FXData_Envio; }},
        {"no dates at all", "1",
         [](frmActas& w) {
             w.FXData.SetValue(Variant(NoDate));
             tk::PressKey(w.FXData_Envio, ui::vbKeyDelete);
         },
         "Tem de preencher o campo data efeito.", "Actas", [](frmActas& w) { return &w.FXData_Envio; }},
        {"no amendment date", "1", [](frmActas& w) { w.FXData.SetValue(Variant(NoDate)); },
         "Tem de preencher o campo de data da acta.", "Actas", [](frmActas& w) { return &w.FXData; }},
        {"no state", "NULL", [](frmActas&) {}, "Tem de indicar o estado da acta.", "Actas",
         [](frmActas& w) { return &w.FXEstado_ID; }},
        {"change right refused", "1",
         [](frmActas&) {
             Data.SqlServer().Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                                      std::string(policies::testing::ConnectedComponent::UserCode) + "1011'");
         },
         "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este "
         "lhe estabeleça as permissões necessárias.",
         "Sistema de Segurança", [](frmActas&) { return nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long acta = Acta(", data, data_envio, estado_id", ", '2025-04-02', '2025-04-15', " + c.stored);
        Open(acta);
        c.change(*window);
        const std::size_t before = prompts.Shown().size();
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        EXPECT_FALSE(window->Gravar());
        ASSERT_EQ(prompts.Shown().size(), before + 1) << "one message only";
        EXPECT_EQ(prompts.Shown().back().text, c.message);
        EXPECT_EQ(prompts.Shown().back().title, c.title);
        if (ui::Control* field = c.focus(*window)) {
            EXPECT_EQ(window->ActiveControl(), field);
        }
        EXPECT_EQ(Stored(acta, "data_envio, modified_by"), "15-04-2025|Null");
        ui::Unload(*window);
        component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                          std::string(policies::testing::ConnectedComponent::UserCode) + "1111'");
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, GravarWritesEveryColumnAsShown)
{
    const long acta = Acta(", data, data_envio, data_anulacao, anulacao_user_id, estado_id, tipo, obs",
                           ", '2025-04-02 09:15', '2025-04-15', '2025-05-01', 15, 1, 'Alteração de capital', "
                           "'{\\rtf1 antes\\par}'");
    Open(acta);
    window->Username = "bruno"; // the saver is the connected user, not the opener's name
    tk::ChooseItem(window->FXEstado_ID, 2);
    tk::PressKey(window->FXData_Anulacao, ui::vbKeyDelete);
    tk::PressKey(window->FXAnulacao_User_ID, ui::vbKeyDelete);
    window->FXTipo.SetText("Inclusão de condutor");
    // Pasted: the key driver types plain ASCII only.
    window->FXObs.SetText("Nota d'Ana: condução às 9h {cópia} c:\\docs");
    EXPECT_TRUE(window->Gravar());
    EXPECT_FALSE(window->IsNew);
    EXPECT_EQ(Stored(acta, "data, data_envio, data_anulacao, data_resolucao, tipo, estado_id, modified_by, "
                           "modified_date, resolucao_user_id, anulacao_user_id"),
              "02-04-2025 09:15:00|15-04-2025|Null|03-06-2025 10:20:30|Inclusão de condutor|3|ana|"
              "03-06-2025 10:20:30|12|Null");
    ui::Unload(*window);
    Open(acta);
    EXPECT_EQ(window->FXObs.Text(), "Nota d'Ana: condução às 9h {cópia} c:\\docs") << "the notes read back";

    // Notes without text are no notes, whatever their formatting.
    window->FXObs.SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b\\fs28 \\par}");
    EXPECT_TRUE(window->Gravar());
    EXPECT_EQ(Stored(acta, "obs"), "Null");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, ARefusedUpdateLeavesTheRowAsItWas)
{
    const long acta = Acta(", data, data_envio, estado_id, tipo", ", '2025-04-02', '2025-04-15', 1, 'Antes'");
    refused = "UPDATE tbClientes_Rarireze_Actas SET data =";
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Open(acta);
    window->FXTipo.SetText("Depois");
    EXPECT_FALSE(window->Gravar());
    EXPECT_EQ(Stored(acta, "tipo, modified_by"), "Antes|Null");
    EXPECT_FALSE(policies::modCode::InTransaction());
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Gravar");
    refused.clear();
}

TEST_F(Amendment, OkOffersTheReportTheStateCallsFor)
{
    const std::string ask = "\n\r\n\rDeseja enviar por email este relatório agora?";
    const struct
    {
        const char* what;
        std::string values; // estado_id, email_intro, email_closed
        bool noSendRight;
        std::string title, first; // no title: closes without a question
    } cases[] = {
        {"open, never sent", "1, NULL, NULL", false, "Relatório de Abertura de Acta?",
         "Ainda não foi enviado o relatório de abertura da acta."},
        {"sent to the insurer, not to the client", "2, 0, NULL", false, "Relatório de Abertura?",
         "Ainda não foi enviado o relatório de abertura ao cliente."},
        {"resolved", "3, 1, NULL", false, "Relatório de Encerramento de Acta?",
         "Ainda não foi enviado o relatório de encerramento de acta."},
        {"cancelled", "4, 1, 0", false, "Relatório de Encerramento de Acta?",
         "Ainda não foi enviado o relatório de encerramento de acta."},
        {"opening sent", "2, 2, NULL", false, "", ""},
        {"closing sent", "4, NULL, 1", false, "", ""},
        {"without the send right", "1, NULL, NULL", true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute("DELETE FROM tbSecurityPolicies");
        if (c.noSendRight) Grant("#0079");
        const long acta = Acta(", data, data_envio, estado_id, email_intro, email_closed",
                               ", '2025-04-02', '2025-04-15', " + c.values);
        Open(acta);
        const std::size_t before = prompts.Shown().size();
        if (!c.title.empty()) prompts.AnswerMsgBox(ui::vbNo, c.first);
        tk::Click(window->Command1);
        tk::ProcessEvents(10);
        EXPECT_FALSE(window->IsLoaded()) << "closed";
        EXPECT_NE(Stored(acta, "modified_by"), "Null") << "saved first";
        if (c.title.empty()) {
            EXPECT_EQ(prompts.Shown().size(), before);
        } else {
            ASSERT_EQ(prompts.Shown().size(), before + 1);
            EXPECT_EQ(prompts.Shown().back().title, c.title);
            EXPECT_EQ(prompts.Shown().back().text, c.first + ask);
        }
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, YesOpensTheSendingWindowAndTheAmendmentStaysSaved)
{
    Open(0, true);
    const long acta = window->Acta_ID;
    prompts.AnswerMsgBox(ui::vbYes, "Ainda não foi enviado o relatório de abertura da acta.");
    tk::Click(window->Command1);
    tk::ProcessEvents(10);
    auto* mail = dynamic_cast<policies::frmActas_Email*>(ui::Screen.ActiveForm());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->Caption(), "Enviar Acta");
    EXPECT_EQ(mail->Acta_ID, acta);
    EXPECT_EQ(mail->Main.lock(), window);
    EXPECT_EQ(mail->Owner(), window.get());
    EXPECT_TRUE(window->Visible());
    ui::Unload(*mail);
    tk::Click(window->Command2);
    EXPECT_FALSE(window->IsLoaded());
    EXPECT_EQ(Stored(acta, "estado_id, modified_by"), "1|ana") << "a saved amendment is not deleted";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, CancelDeletesOnlyANewAmendmentAndStillTellsTheOwner)
{
    const long saved = Acta(", estado_id", ", 1");
    const struct
    {
        const char* what;
        bool isNew, readOnly, closeBox;
        bool kept;
    } cases[] = {
        {"new, Cancel", true, false, false, false},
        {"new, close box", true, false, true, false},
        {"saved, Cancel", false, false, false, true},
        {"read-only, Sair", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                          std::string(policies::testing::ConnectedComponent::UserCode) + (c.readOnly ? "1011'" : "1111'"));
        window = std::make_shared<frmActas>();
        window->Acta_ID = c.isNew ? 0 : saved;
        window->IsNew = c.isNew;
        window->Contacto_ID = 1;
        window->Apolice_ID = term;
        window->OwnerForm = Variant(std::make_shared<Recorder>());
        window->Show();
        tk::ProcessEvents(10);
        const long acta = window->Acta_ID;
        ASSERT_NE(Stored(acta, "acta_id"), "none");
        if (c.readOnly) {
            EXPECT_EQ(window->Command2.Caption(), "&Sair");
        }
        if (c.closeBox)
            tk::CloseWindow(*window);
        else
            tk::Click(window->Command2);
        tk::ProcessEvents(10);
        EXPECT_FALSE(window->IsLoaded());
        EXPECT_EQ(Stored(acta, "acta_id") != "none", c.kept);
        EXPECT_EQ(calls, std::vector<std::string>{"Reactivate 1 " + std::to_string(acta)});
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Amendment, SendWithoutTheChangeRightOpensNothing)
{
    const long acta = Acta(", data, data_envio, estado_id", ", '2025-04-02', '2025-04-15', 1");
    component.Execute("UPDATE tbClientes_Rarireze_Permitions SET user_code = '" +
                      std::string(policies::testing::ConnectedComponent::UserCode) + "1011'");
    Open(acta);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    tk::Click(window->Command3);
    tk::ProcessEvents(10);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(ui::Screen.ActiveForm(), window.get()) << "no sending window";
    EXPECT_EQ(Stored(acta, "modified_by"), "Null");
}

// ---- Printing ----

class Printing : public Amendment
{
protected:
    winreg::TempHome home;
    std::string opened;

    void SetUp() override
    {
        Amendment::SetUp();
        opened = home.Path() + "/opened.txt";
        const std::string opener = home.Path() + "/opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        ::setenv("LUMENO_SHELL_OPEN", opener.c_str(), 1);
        component.Execute("UPDATE tbContactos SET nif = '500100200' WHERE contacto_id = 101");
        component.Execute("INSERT INTO tbContactos_Moradas (contacto_id, morada, cpostal, localidade_descrit, "
                          "morada_default) VALUES (101, 'Av. da República, 1', '1050-190', 'Lisboa', 1)");
    }
    void TearDown() override
    {
        ::unsetenv("LUMENO_SHELL_OPEN");
        Amendment::TearDown();
    }
    void Template(const std::string& code)
    {
        component.Execute("INSERT INTO tbTemplates (filename, code) VALUES ('Acta.doc', '" + code + "')");
    }
    // What the shell was asked to open, once it has recorded expected paths (or a moment has passed).
    std::vector<std::string> Opened(std::size_t expected = 0)
    {
        std::vector<std::string> lines;
        const auto read = [&] {
            lines.clear();
            std::ifstream in(opened);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            return expected && lines.size() >= expected;
        };
        tk::ProcessEventsUntil(read, expected ? 3000 : 500);
        read();
        return lines;
    }
    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Report() const { return home.Path() + "/Desktop/Reports/Acta.doc"; }
};

TEST_F(Printing, TheDocumentMatchesItsGoldenFile)
{
    // Written as a word processor writes it, a blank after each control word: the line breaks go.
    Template("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\r\n\\f0\\fs20 FX_owner_nome_FX\\par \r\n"
             "<<nome>>\\par <<morada>>\\par <<codigo>> <<localidade>>\\par NIF <<contribuinte_no>>\\par \r\n"
             "\\par Lisboa, <<today>>\\par \r\n\\par Acta n\\''ba <<acta_no>> \\endash  Ap\\''f3lice <<apolice_no>> "
             "(<<cliente>>)\\par \r\nAssunto: <<tipo>>\\par \r\nData de efeito: <<data_efeito>>\\par \r\n"
             "<<descrit>>\\par \r\n\\par <<user>>, FX_print_user_FX\\par \r\n}");
    const long acta = Acta(", data, data_envio, tipo, estado_id",
                           ", '2025-04-02', '2025-04-15', 'Condutor {habitual} d''Ana \\ João', 1");
    Open(acta);
    window->FXObs.SetText("Inclusão de Ana Sofia Santos como condutora.\nCarta de condução: {C-123\\45}.");
    std::string file = home.Path() + "/acta.rtf";
    EXPECT_EQ(window->DoReport(file), file);
    EXPECT_EQ(Bytes(file), Bytes(std::string(LUMENO_SOURCE_DIR) + "/policies/amendments/tests/data/Acta.rtf"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Printing, ThePrintButtonWritesTheDesktopReportAndOpensIt)
{
    Template("<<tipo>>");
    const long acta = Acta(", data, data_envio, tipo, estado_id", ", '2025-04-02', '2025-04-15', 'Primeira', 1");
    Open(acta);
    ASSERT_TRUE(window->Command4.Visible());
    tk::Click(window->Command4);
    EXPECT_EQ(Bytes(Report()), "Primeira\r\n") << "the first printout makes the folder";
    window->FXTipo.SetText("Segunda");
    tk::Click(window->Command4);
    EXPECT_EQ(Bytes(Report()), "Segunda\r\n") << "and the next one replaces the file";
    EXPECT_EQ(Opened(2), (std::vector<std::string>{Report(), Report()}));

    // Held open by the word processor: told, nothing written or opened.
    std::ofstream(home.Path() + "/Desktop/Reports/.~lock.Acta.doc#") << "";
    window->FXTipo.SetText("Terceira");
    prompts.AnswerMsgBox(ui::vbOK, "Tem uma impressão aberta. Feche esse ficheiro antes de iniciar uma nova impressão.");
    tk::Click(window->Command4);
    EXPECT_EQ(prompts.Shown().back().title, "Impressões");
    EXPECT_EQ(Bytes(Report()), "Segunda\r\n");
    EXPECT_EQ(Opened().size(), 2u);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// Where prints are gathered as files: the printout goes there and is opened; a folder that takes no
// file is told, with where it tried to write, and nothing is opened.
TEST_F(Printing, IntoThePrintFolderOrToldWhereItFailed)
{
    Template("<<tipo>>");
    const long acta = Acta(", data, data_envio, tipo, estado_id", ", '2025-04-02', '2025-04-15', 'Primeira', 1");
    Open(acta);
    auto folders = report::testkit::UnwritablePrintFolders(home.Path() + "/scratch");
    folders.insert(folders.begin(),
                   report::testkit::UnwritableFolder{"a folder that takes files", home.Path() + "/prints"});
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.what);
        const bool writable = &folder == &folders.front();
        const std::size_t opened = Opened().size();
        ::setenv("LUMENO_PRINT_TO", folder.folder.c_str(), 1);
        if (!writable) prompts.AnswerMsgBox(ui::vbOK, "A impressão falhou: nada foi escrito em\r\n" + folder.folder);
        tk::Click(window->Command4);
        ::unsetenv("LUMENO_PRINT_TO");
        EXPECT_EQ(prompts.Pending(), 0u);
        for (const auto& shown : prompts.Shown())
            EXPECT_EQ(shown.text.find("guardada"), std::string::npos) << shown.text;
        if (writable) {
            EXPECT_EQ(Bytes(folder.folder + "/Acta.doc"), "Primeira\r\n");
            EXPECT_EQ(Opened(opened + 1).back(), folder.folder + "/Acta.doc");
        } else {
            EXPECT_EQ(prompts.Shown().back().title, "Imprimir");
            EXPECT_EQ(Opened().size(), opened);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(Report()));
    EXPECT_TRUE(capture.Reports().empty());
}

// The printout is opened only when written whole: one the disk cuts short or refuses at its close
// is told as a failed print, leaves nothing behind (neither Acta.doc nor a temporary file) and
// opens nothing.
TEST_F(Printing, TheDocumentIsWrittenWholeOrNothingIsLeftOrOpened)
{
    std::string text = "<<tipo>>";
    while (text.size() < 20000) text += "\\par Texto corrido da acta com o campo <<tipo>>.";
    Template(text);
    const long acta = Acta(", data, data_envio, tipo, estado_id", ", '2025-04-02', '2025-04-15', 'Primeira', 1");
    Open(acta);
    const std::string folder = home.Path() + "/prints", file = folder + "/Acta.doc";
    const auto print = [&](const std::string& into, bool fails) {
        const std::size_t before = Opened().size();
        ::setenv("LUMENO_PRINT_TO", into.c_str(), 1);
        if (fails) prompts.AnswerMsgBox(ui::vbOK, report::PrintFailedText(into + "/Acta.doc"));
        tk::Click(window->Command4);
        ::unsetenv("LUMENO_PRINT_TO");
        EXPECT_EQ(prompts.Pending(), 0u);
        if (fails) EXPECT_EQ(Opened().size(), before) << "nothing opened";
        else EXPECT_EQ(Opened(before + 1).back(), into + "/Acta.doc");
    };

    print(folder, false);
    const std::string whole = Bytes(file);
    ASSERT_GT(whole.size(), 20000u);
    EXPECT_TRUE(whole.starts_with("Primeira\\par Texto corrido")) << whole.substr(0, 40);
    EXPECT_TRUE(whole.ends_with("campo Primeira.\r\n")) << whole.substr(whole.size() - 40);
    for (const auto& failure : report::testkit::FailingWrites(whole.size())) {
        SCOPED_TRACE(failure.what);
        std::filesystem::remove_all(folder);
        report::testkit::FailingOutputs outputs(failure);
        print(folder, true);
        EXPECT_EQ(report::testkit::Entries(folder), std::vector<std::string>{});
    }

    report::testkit::SmallFullFolder disk(home.Path() + "/disco", 4096);
    if (disk.Mounted()) {
        SCOPED_TRACE("a disk with 4 KB free");
        print(disk.Folder(), true);
        EXPECT_EQ(report::testkit::Entries(disk.Folder()), std::vector<std::string>{});
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Printing, WithoutATemplateNothingIsWrittenOrOpened)
{
    const long acta = Acta(", data, data_envio, estado_id", ", '2025-04-02', '2025-04-15', 1");
    Open(acta);
    prompts.AnswerMsgBox(ui::vbOK, "Não foi possível encontrar o modelo de impressão Acta.doc.");
    tk::Click(window->Command4);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Report()));
    EXPECT_TRUE(Opened().empty());

    // Holders of "#0078" are not offered the printout.
    ui::Unload(*window);
    Grant("#0078");
    Open(acta);
    EXPECT_FALSE(window->Command4.Visible());
}

} // namespace
