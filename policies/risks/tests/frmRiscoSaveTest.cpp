// Saving an insured object, driven as a user does: its row, notes and description (in every term
// that insures it), the shown link's dates, exclusion and capital, the default risk, rights and
// refused statements.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "platform/core/Conversions.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;

namespace {

class RiskSave : public policies::testing::RiskWindowFixture
{
protected:
    long car = 0, carBem = 0, other = 0;
    long termA = 0, termB = 0;

    // A vehicle insured in two terms of one contract, the default of the first.
    void Fleet()
    {
        termA = Term();
        termB = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, tipo_id, apolice_no, "
                                 "apolice_main_id) VALUES (1, 101, 2, '123', " +
                                 S(termA) + ")");
        car = Link(termA, 1, "Velho", "100", "1");
        carBem = core::CLng(component.Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                                             S(car)));
        component.Execute("UPDATE tbClientes_Rarireze_Bem_Automovel SET modelo = 'Velho' WHERE bem_id = " + S(carBem));
        other = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit, "
                                 "capital, predefinido) VALUES (" +
                                 S(termB) + ", 1, " + S(carBem) + ", 'Velho', 100, 1)");
    }
    ui::TextBox& Box(const std::string& name) { return dynamic_cast<ui::TextBox&>(*w->PanelControl(name)); }
    void TypeInto(const std::string& name, const std::string& text)
    {
        ui::Control& c = *w->PanelControl(name);
        tk::FocusTo(c);
        if (auto* box = dynamic_cast<ui::TextBox*>(&c); box && !box->Text().empty()) {
            box->SetSelStart(0);
            box->SetSelLength(static_cast<long>(box->Text().size()));
            tk::PressKey(c, ui::vbKeyDelete);
        }
        if (!text.empty()) tk::Type(c, text);
    }
    void Brand(const std::string& name)
    {
        auto& combo = dynamic_cast<ui::ComboBox&>(*w->PanelControl("FX1Marca_id"));
        combo.AddItem(name);
        combo.SetItemData(combo.NewIndex(), 7);
        tk::ChooseItem(combo, combo.NewIndex());
    }
    bool Save()
    {
        tk::ClickButton(w->Toolbar1, "btGravar");
        tk::ProcessEvents(10);
        return !w->Changed();
    }
    std::string Link(long link, const std::string& column)
    {
        return Scalar("SELECT " + column + " FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(link));
    }
    std::string Car(const std::string& column)
    {
        return Scalar("SELECT " + column + " FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = " + S(carBem));
    }
    using RiskWindowFixture::Link;
};

TEST_F(RiskSave, TheObjectReachesEveryTermAndTheLinkOnlyItsOwn)
{
    Fleet();
    Open(termA);
    Brand("Renault");
    TypeInto("FX1Modelo", "Clio");
    TypeInto("FX1Matricula", "00-AA-00");
    TypeInto("FX1Valor_Seguro", "15.000,5");
    tk::FocusTo(w->FXData);
    tk::Type(w->FXData, "01022025");
    ASSERT_TRUE(w->KindChanged(1));
    EXPECT_TRUE(Save());
    EXPECT_EQ(Car("modelo"), "Clio");
    EXPECT_EQ(Car("marca_id"), "7");
    EXPECT_EQ(Car("descrit"), "Renault Clio (00-AA-00)");
    EXPECT_EQ(Link(car, "descrit"), "Renault Clio (00-AA-00)");
    EXPECT_EQ(Link(other, "descrit"), "Renault Clio (00-AA-00)") << "the other term's link";
    EXPECT_EQ(Link(car, "capital"), "15000,5");
    EXPECT_EQ(Link(other, "capital"), "100");
    EXPECT_EQ(Link(car, "CONVERT(varchar(10), data, 105)"), "01-02-2025");
    EXPECT_EQ(Link(other, "data"), "NULL");
    EXPECT_EQ(Link(car, "excluido"), "False");
    EXPECT_EQ(w->ListView4.SelectedItem()->Text(), "Renault Clio (00-AA-00) [Predefinido]");
    EXPECT_TRUE(w->HasSaved);
    EXPECT_EQ(w->Toolbar1.Buttons()("btGravar").Image(), 1);

    // Every part empty: no description anywhere; a blank capital box stores none.
    auto& brand = dynamic_cast<ui::ComboBox&>(*w->PanelControl("FX1Marca_id"));
    brand.SetListIndex(-1);
    TypeInto("FX1Modelo", "");
    TypeInto("FX1Matricula", "");
    TypeInto("FX1Valor_Seguro", "");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Car("descrit"), "NULL");
    EXPECT_EQ(Link(car, "descrit"), "NULL");
    EXPECT_EQ(Link(other, "descrit"), "NULL");
    EXPECT_EQ(Link(car, "capital"), "NULL");
    EXPECT_EQ(w->ListView4.SelectedItem()->Text(), "Veículo [Predefinido]");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskSave, AnAmountReadsTheSameTypedSavedAndOpenedAgain)
{
    Fleet();
    Open(termA, car);
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"FX1Valor_Seguro", "21000", "€ 21.000,00"},
        {"FX1Valor_Novo", "19.900,5", "€ 19.900,50"},
    };
    for (const auto& c : cases) {
        TypeInto(c.box, c.typed);
        tk::FocusTo(*w->PanelControl("FX1Modelo"));
        EXPECT_EQ(Box(c.box).Text(), c.shown) << c.box << " typed";
    }
    EXPECT_TRUE(Save());
    for (const auto& c : cases) EXPECT_EQ(Box(c.box).Text(), c.shown) << c.box << " saved";
    Open(termA, car);
    for (const auto& c : cases) EXPECT_EQ(Box(c.box).Text(), c.shown) << c.box << " opened again";
    EXPECT_EQ(Car("valor_seguro"), "21000");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskSave, OtherKindsDescribeThemselvesAndAPropertySumsItsCapital)
{
    const long term = Term();
    const long house = Link(term, 3, "Casa", "0", "1");
    const long person = Link(term, 4, "Pessoa");
    const long payroll = Link(term, 7, "Folha");
    const long thing = Link(term, 5, "Coisa");
    Open(term, house);
    TypeInto("FX3Nome_Reduzido", "Casa da Praia");
    TypeInto("FX3Valor_Seguro", "99.999,99");
    TypeInto("FX3valor_recheio", "0,02");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(house, "descrit"), "Casa da Praia");
    EXPECT_EQ(Link(house, "capital"), "100000,01");
    TypeInto("FX3Valor_Seguro", "");
    TypeInto("FX3valor_recheio", "");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(house, "capital"), "0") << "a property's capital is never null";

    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(person)));
    TypeInto("FX4Nome", "  Joaquim Pereira  ");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(person, "descrit"), "Joaquim Pereira");
    TypeInto("FX4Nome", "   ");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(person, "descrit"), "NULL");

    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(thing)));
    auto& type = dynamic_cast<ui::ComboBox&>(*w->PanelControl("FX5Tipo_Obj"));
    tk::FocusTo(type);
    tk::Type(type, "Joia");
    TypeInto("FX5Nome", "Anel");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(thing, "descrit"), "Joia: Anel");

    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(payroll)));
    TypeInto("FX7capital_previsional", "120000");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(payroll, "descrit"), "AT Prémio Variável (Folha de Férias)");
    EXPECT_EQ(Link(payroll, "capital"), "120000");
    EXPECT_EQ(Scalar("SELECT descrit FROM tbClientes_Rarireze_Bem_ATVar"), "Folha") << "its own row keeps its text";
    EXPECT_EQ(Scalar("SELECT capital_previsional FROM tbClientes_Rarireze_Bem_ATVar"), "120000");
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskSave, NotesAreKeptAsWrittenAndEmptyNotesAreNone)
{
    Fleet();
    Open(termA);
    const std::string note = "Condutor habitual: João D'Ávila\r\nSegunda linha, çãé";
    tk::FocusTo(w->FXObs);
    tk::Type(w->FXObs, "x");
    w->FXObs.SetText(note);
    ASSERT_TRUE(w->KindChanged(1));
    EXPECT_TRUE(Save());
    EXPECT_NE(Car("obs"), "NULL");
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(car)));
    w->ShowBem(carBem, 1);
    EXPECT_EQ(w->FXObs.Text(), note);

    w->FXObs.SetText("");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Car("obs"), "NULL");
}

TEST_F(RiskSave, ExcludingTheDefaultMovesIt)
{
    const struct
    {
        const char* name;
        long excludeIndex; // the link ticked, by its place
        bool othersExcluded;
        long expected; // the default afterwards, by place
    } cases[] = {
        {"default excluded, others not", 0, false, 2},
        {"every link excluded", 0, true, 2},
        {"another link excluded", 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long term = Term();
        const std::string ex = c.othersExcluded ? "1" : "0";
        const long links[] = {Link(term, 1, "A", "1", "1"), Link(term, 3, "B", "2", "0", ex),
                              Link(term, 5, "C", "3", "0", ex)};
        Open(term, links[c.excludeIndex]);
        tk::Click(w->FXExcluido);
        ASSERT_EQ(w->FXExcluido.Value(), 1);
        TypeInto(c.excludeIndex == 0 ? "FX1Modelo" : "FX3Morada", "x");
        EXPECT_TRUE(Save());
        EXPECT_EQ(Scalar("SELECT apolice_link_id FROM tbClientes_Rarireze_Bem_Links WHERE predefinido <> 0 AND "
                         "apolice_id = " +
                         S(term)),
                  S(links[c.expected]));
        ui::Unload(*w);
    }
    // Clearing the exclusion of the default leaves it there.
    const long term = Term();
    const long def = Link(term, 1, "A", "1", "1", "1");
    Link(term, 3, "B", "2");
    Open(term, def);
    tk::Click(w->FXExcluido);
    ASSERT_EQ(w->FXExcluido.Value(), 0);
    TypeInto("FX1Modelo", "x");
    EXPECT_TRUE(Save());
    EXPECT_EQ(Link(def, "predefinido"), "1");
    EXPECT_EQ(Link(def, "excluido"), "False");
}

TEST_F(RiskSave, FlagsRightsAndRefusedStatements)
{
    Fleet();
    Open(termA);
    // No flag: no statement on the kind table or the links, yet the reload runs and it counts.
    UseRefusingBackend();
    refusedFragment = "UPDATE tbClientes_Rarireze_Bem_";
    EXPECT_TRUE(w->Gravar_Risco());
    EXPECT_TRUE(w->HasSaved);
    EXPECT_TRUE(capture.Reports().empty());

    // Each statement of the kind refused in turn: nothing of the kind changes and its flag stays.
    const struct
    {
        const char* fragment;
        bool writerMessage;
    } statements[] = {
        {"Automovel SET valor_seguro", true},
        {"Automovel SET obs", false},
        {"Automovel SET descrit", false},
        {"Links SET descrit", false},
        {"SET excluido", false},
    };
    for (const auto& s : statements) {
        SCOPED_TRACE(s.fragment);
        TypeInto("FX1Modelo", "Novo");
        TypeInto("FX1Valor_Seguro", "5");
        refusedFragment = s.fragment;
        if (s.writerMessage) prompts.AnswerMsgBox(ui::vbOK, "Erro: Error Number = ");
        EXPECT_FALSE(w->Gravar_Risco());
        refusedFragment.clear();
        EXPECT_TRUE(w->KindChanged(1));
        EXPECT_EQ(Car("modelo"), "Velho");
        EXPECT_EQ(Link(car, "descrit"), "Velho");
        EXPECT_EQ(Link(car, "capital"), "100");
        EXPECT_EQ(prompts.Pending(), 0u);
    }
    // Inside a caller's transaction the save commits nothing of its own.
    Data.SqlServer().BeginTrans();
    EXPECT_TRUE(w->Gravar_Risco());
    Data.SqlServer().RollbackTrans();
    EXPECT_EQ(Car("modelo"), "Velho");

    // Without the change right: the refusal, nothing written, the flag stays.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    TypeInto("FX1Modelo", "Novo");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    EXPECT_FALSE(w->Gravar_Risco());
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_TRUE(w->KindChanged(1));
    EXPECT_EQ(Car("modelo"), "Velho");
    w->SetChanged(false);
}

TEST_F(RiskSave, ARowClickAndClosingSaveTheObjectBeingLeft)
{
    Fleet();
    const long house = Link(termA, 3, "Casa", "200");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET data = CONVERT(DATETIME,'2024-06-01 00:00:00',102) "
                      "WHERE apolice_link_id = " +
                      S(house));
    Open(termA);
    TypeInto("FX1Modelo", "Clio");
    TypeInto("FX1Valor_Seguro", "900");
    prompts.AnswerMsgBox(ui::vbYes, "Foram feitas alterações aos detalhes do bem segurado.");
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(house)));
    EXPECT_EQ(Car("modelo"), "Clio");
    EXPECT_EQ(Link(car, "capital"), "900");
    EXPECT_EQ(Link(house, "capital"), "200") << "the clicked link is left alone";
    EXPECT_EQ(Link(house, "CONVERT(varchar(10), data, 105)"), "01-06-2024");
    EXPECT_EQ(w->ShownLink_ID, house);
    EXPECT_EQ(w->CurrentKind, 3);
    EXPECT_EQ(w->ListView4.SelectedItem()->Key(), "#" + S(house));
    EXPECT_FALSE(w->Changed());

    // Closing with Yes saves, and the window closes.
    TypeInto("FX3Morada", "Rua do Sol 1");
    prompts.AnswerMsgBox(ui::vbYes, "bem segurado Imovel.");
    tk::CloseWindow(*w);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Link(house, "descrit"), "Rua do Sol 1");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().size() == 0);
}

} // namespace
