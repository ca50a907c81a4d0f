// Showing an insured object, as the user clicks it: the lookups filled once (statements counted),
// the stored values, notes and link frame, nothing left over from the object shown before, and a
// show that stops early leaving nothing half-loaded.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "common/modEncriptSerial.h"
#include "db/testing/StatementLog.h"
#include "db/testing/TestEngine.h"
#include "platform/core/Conversions.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TextBox.h"

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;

namespace {

class RiskShow : public policies::testing::RiskWindowFixture
{
protected:
    long term = 0;
    std::unique_ptr<dbschema::StatementLog> log;

    void SetUp() override
    {
        RiskWindowFixture::SetUp();
        term = Term();
        for (const char* brand : {"Renault", "Ford"})
            component.Execute(std::string("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Marcas (descrit) VALUES ('") +
                              brand + "')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Ligeiro')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Tipos (descrit) VALUES ('Especial')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit) VALUES (1, 'Familiar')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Automovel_Subtipos (tipo_id, descrit) VALUES (1, 'Utilitário')");
    }
    // The connection reopened while the log lives, so that it sees every statement.
    void Log()
    {
        log = std::make_unique<dbschema::StatementLog>();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
    size_t Sent(const std::string& fragment) const { return log->Matching(fragment).size(); }
    long Bem(long link)
    {
        return core::CLng(
            component.Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(link)));
    }
    void Vehicle(long link, const std::string& set)
    {
        component.Execute("UPDATE tbClientes_Rarireze_Bem_Automovel SET " + set + " WHERE bem_id = " + S(Bem(link)));
    }
    void Choose(long link) { tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(link))); }
    ui::ComboBox& Combo(const char* name) { return dynamic_cast<ui::ComboBox&>(*w->PanelControl(name)); }
    std::string Text(const char* name) { return dynamic_cast<ui::TextBox&>(*w->PanelControl(name)).Text(); }
    // After a show that went through: one panel, the link frame and the notes, nothing to save.
    void Shown(long kind)
    {
        int visible = 0;
        for (long k = 1; k <= 7; ++k)
            visible += w->KindFrame(k).Visible() ? 1 : 0;
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(w->KindFrame(kind).Visible() && w->KindFrame(kind).Enabled());
        EXPECT_TRUE(w->Frame2.Visible() && w->FXObs.Visible() && w->FXObs_Label.Visible());
        EXPECT_FALSE(w->Changed());
    }
};

TEST_F(RiskShow, EachObjectShowsItselfAndNothingOfTheOneBefore)
{
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long special = Link(term, 1, "Especial", "50");
    const long plain = Link(term, 1, "Sem tipo", "50");
    const long moto = Link(term, 6, "Moto", "10");
    const long payroll = Link(term, 7, "AT", "10");
    Vehicle(car, "marca_id = 2, tipo_id = 1, subtipo_id = 2, modelo = 'Clio', obs = 'Nota do Clio'");
    Vehicle(special, "marca_id = 99, tipo_id = 2, subtipo_id = 1");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET excluido = 1 WHERE apolice_link_id = " + S(special));
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET excluido = 0, excluido_data = '2024-05-01' WHERE "
                      "apolice_link_id = " +
                      S(plain));
    component.Execute("UPDATE tbClientes_Rarireze_Bem_ATVar SET capital_efetivo = 1234.5, taxa_comercial = 0.0185, fat = 0 WHERE "
                      "bem_id = " +
                      S(Bem(payroll)));
    component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = '2025-01-01' WHERE apolice_id = " + S(term));
    Log();
    Open(term);

    // The default vehicle: its brand, type and subtype from the lists filled once, its notes.
    ASSERT_EQ(w->CurrentBem_ID, Bem(car));
    Shown(1);
    EXPECT_EQ(Combo("FX1Marca_id").Text(), "Ford");
    EXPECT_EQ(Combo("FX1Tipo_id").Text(), "Ligeiro");
    EXPECT_EQ(Combo("FX1Subtipo_id").ListCount(), 2);
    EXPECT_EQ(Combo("FX1Subtipo_id").Text(), "Utilitário");
    EXPECT_EQ(w->FXObs.Text(), "Nota do Clio");
    EXPECT_TRUE(w->FXCapitais.Visible());
    EXPECT_EQ(Sent("tbClientes_Rarireze_Bem_Automovel_Marcas"), 1u);
    EXPECT_EQ(Sent("Select * from tbClientes_Rarireze_Bem_Automovel_Tipos ORDER BY descrit"), 1u);
    EXPECT_EQ(Sent("tbClientes_Rarireze_Bem_Automovel_Combustivel"), 1u) << "an empty lookup";

    const struct
    {
        long link;
        long kind;
        const char* brand;      // the brand shown ("" none)
        int subtypes;           // entries of the subtype list
        bool excluded, dateEnabled;
        const char* notes;
    } cases[] = {
        // A type without subtypes, a brand missing from its list, an excluded link without a date.
        {special, 1, "", 0, true, true, ""},
        // No type: no subtypes; not excluded but a date stored: disabled and empty.
        {plain, 1, "", 0, false, false, ""},
        {car, 1, "Ford", 2, false, false, "Nota do Clio"},
        {moto, 6, "", 0, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Choose(c.link);
        Shown(c.kind);
        if (c.kind == 1) {
            EXPECT_EQ(Combo("FX1Marca_id").Text(), c.brand);
            EXPECT_EQ(Combo("FX1Subtipo_id").ListCount(), c.subtypes);
        }
        EXPECT_EQ(w->FXExcluido.Value() != 0, c.excluded);
        EXPECT_EQ(w->FXExcluido_Data.Enabled(), c.dateEnabled);
        EXPECT_EQ(w->FXExcluido_Data.BackColor(), c.dateEnabled ? ui::vbWindowBackground : ui::vbButtonFace);
        EXPECT_EQ(w->FXExcluido_Data.Text(), w->FXExcluido_Data.EmptyText());
        EXPECT_EQ(w->FXObs.Text(), c.notes);
        EXPECT_TRUE(w->FXCapitais.Visible());
    }
    // A second object of a kind sends no lookup again; an empty lookup is asked at every show.
    EXPECT_EQ(Sent("tbClientes_Rarireze_Bem_Automovel_Marcas"), 1u);
    EXPECT_EQ(Sent("tbClientes_Rarireze_Bem_Automovel_Combustivel"), 4u) << "at every show of a vehicle";
    EXPECT_EQ(Sent("SELECT * FROM tbMeses"), 2u) << "the months, once for each panel";
    Choose(moto);
    EXPECT_EQ(Sent("tbClientes_Rarireze_Bem_Moto_Marcas"), 2u);

    // The payroll object: no capital button, euro and rates formatted, the grid rebuilt.
    Choose(payroll);
    Shown(7);
    EXPECT_FALSE(w->FXCapitais.Visible());
    EXPECT_EQ(Text("FX7capital_efetivo"), "€ 0,00") << "the grid's sum of no sheets";
    EXPECT_EQ(Text("FX7taxa_comercial"), "1,85 %");
    EXPECT_EQ(Text("FX7fat"), "0,00 %");
    EXPECT_EQ(w->ListView1.ListItems().Count(), 12);

    // A kind outside 1 to 7: the panel before stays, the notes and the link are shown, nothing marked.
    w->ListView4.ListItems()("#" + S(car)).SetSelected(true);
    w->ShowBem(Bem(car), 8);
    EXPECT_TRUE(w->KindFrame(7).Visible());
    EXPECT_FALSE(w->FXCapitais.Visible());
    EXPECT_TRUE(w->FXObs.Visible() && w->Frame2.Visible());
    EXPECT_FALSE(w->Changed());
    // Zero changes nothing.
    w->ShowBem(0, 1);
    EXPECT_EQ(w->CurrentBem_ID, Bem(car));
    EXPECT_EQ(w->CurrentKind, 8);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskShow, AnEmptyListAndTheCapitalButtonsPlace)
{
    Open(term);
    Log();
    w->ShowBem(5, 1);
    EXPECT_EQ(w->CurrentBem_ID, 5);
    EXPECT_EQ(w->CurrentKind, 1);
    EXPECT_FALSE(w->FXCapitais.Visible());
    EXPECT_TRUE(log->Statements().empty());
    ui::Unload(*w);

    const struct
    {
        long kind;
        const char* box;
    } kinds[] = {{1, "FX1Valor_Seguro"}, {2, "FX2Valor_Seguro"}, {3, "FX3valor_recheio"},
                 {4, "FX4Valor_Seguro"}, {5, "FX5Valor_Seguro"}, {6, "FX6Valor_Seguro"}};
    std::vector<long> links;
    for (const auto& k : kinds)
        links.push_back(Link(term, k.kind, "Objecto", "1", k.kind == 1 ? "1" : "0"));
    Open(term);
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(kinds[i].kind);
        Choose(links[i]);
        const ui::Control& box = *w->PanelControl(kinds[i].box);
        EXPECT_DOUBLE_EQ(w->FXCapitais.Left(), w->KindFrame(kinds[i].kind).Left() + box.Left() + box.Width() + 45);
    }
}

TEST_F(RiskShow, AShowThatStopsEarlyLeavesNothingToSave)
{
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long other = Link(term, 1, "Fiat", "70");
    const long gone = Link(term, 3, "Casa", "300");
    Vehicle(car, "modelo = 'Clio', obs = 'Nota'");
    Vehicle(other, "modelo = 'Punto'");
    component.Execute("DELETE FROM tbClientes_Rarireze_Bem_Imovel WHERE bem_id = " + S(Bem(gone)));
    Open(term);
    UseRefusingBackend();

    // The reader refused: its message, no report, and a save right after writes nothing.
    refusedFragment = "FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(Bem(other));
    prompts.AnswerMsgBox(ui::vbOK, "Erro: ");
    Choose(other);
    refusedFragment.clear();
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
    EXPECT_EQ(Text("FX1Modelo"), "") << "nothing of the Clio";
    EXPECT_EQ(w->FXObs.Text(), "");
    EXPECT_FALSE(w->KindFrame(1).Enabled());
    EXPECT_FALSE(w->Frame2.Enabled() || w->FXObs.Enabled());
    EXPECT_FALSE(w->Changed());
    EXPECT_TRUE(w->Gravar_Risco());
    EXPECT_EQ(Scalar("SELECT modelo FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(Bem(other))), "Punto");
    EXPECT_EQ(Scalar("SELECT capital FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(other)), "70");

    // A missing kind row: empty and disabled; the next show enables again.
    Choose(gone);
    EXPECT_FALSE(w->KindFrame(3).Enabled());
    EXPECT_EQ(Text("FX3Morada"), "");
    Choose(car);
    EXPECT_TRUE(w->KindFrame(1).Enabled() && w->Frame2.Enabled() && w->FXObs.Enabled());
    EXPECT_EQ(Text("FX1Modelo"), "Clio");

    // Any other error: reported under ShowBem with the ids.
    refusedFragment = "SELECT excluido, excluido_data, data FROM tbClientes_Rarireze_Bem_Links";
    Choose(other);
    refusedFragment.clear();
    const auto reports = capture.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].procedure, "ShowBem");
    EXPECT_NE(reports[0].text.find("| apolice_id = " + S(term) + "| contacto_id = 1"), std::string::npos);
}

// Counts the connection probes and refuses them from the one numbered refuseFrom on (0: none).
struct Probes
{
    int seen = 0;
    int refuseFrom = 0;
};

class ProbeRefusingSession : public dbschema::ForwardingSession
{
public:
    ProbeRefusingSession(std::unique_ptr<db::Session> inner, Probes& probes)
        : ForwardingSession(std::move(inner)), probes_(probes)
    {
    }
    long Execute(std::string_view text, const std::vector<Variant>& parameters,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (text.find("@@TRANCOUNT") != std::string_view::npos && ++probes_.seen >= probes_.refuseFrom &&
            probes_.refuseFrom > 0)
            throw db::DbError(50000, "Ligação perdida (teste)", 50000, std::string(text));
        return ForwardingSession::Execute(text, parameters, onRows, forUpdate);
    }

private:
    Probes& probes_;
};

// The link lost at the show's last probe, after the object was read, and not restored by the
// reconnection: the panel stays empty and disabled, and once the link is back a save writes nothing
// of the object read.
TEST_F(RiskShow, ALinkLostAtTheEndOfAShowLeavesNothingToSave)
{
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long other = Link(term, 1, "Fiat", "70");
    Vehicle(car, "modelo = 'Clio', obs = 'Nota'");
    Vehicle(other, "modelo = 'Punto'");
    Probes probes;
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [&](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<ProbeRefusingSession>(engine.Open(settings), probes));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Open(term);
    // A good show of each, counting the probes of the second.
    Choose(other);
    ASSERT_EQ(Text("FX1Modelo"), "Punto");
    Choose(car);
    ASSERT_EQ(Text("FX1Modelo"), "Clio");
    const int before = probes.seen;
    Choose(other);
    ASSERT_EQ(Text("FX1Modelo"), "Punto");
    const int perShow = probes.seen - before;
    ASSERT_GT(perShow, 0);
    Choose(car);

    const std::string master = Data.strSQLMasterConnString, secondary = Data.strSQLSecondaryConnString;
    Data.strSQLMasterConnString = Data.strSQLSecondaryConnString =
        modEncriptSerial::EncriptSerial("Provider=SQLOLEDB;Data Source=/nenhum/servidor;Initial Catalog=Lumeno",
                                        ComponentTexts);
    probes.refuseFrom = probes.seen + perShow;
    Choose(other);
    probes.refuseFrom = 0;
    Data.strSQLMasterConnString = master;
    Data.strSQLSecondaryConnString = secondary;
    EXPECT_EQ(Text("FX1Modelo"), "") << "nothing of the Punto or the Clio";
    EXPECT_EQ(w->FXObs.Text(), "");
    EXPECT_FALSE(w->KindFrame(1).Enabled());
    EXPECT_FALSE(w->Frame2.Enabled() || w->FXObs.Enabled());
    EXPECT_FALSE(w->Changed());

    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    EXPECT_TRUE(w->Gravar_Risco());
    EXPECT_EQ(Scalar("SELECT modelo FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(Bem(other))), "Punto");
    EXPECT_EQ(Scalar("SELECT obs FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(Bem(other))), "NULL");
    EXPECT_EQ(Scalar("SELECT capital FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(other)), "70");
}

} // namespace
