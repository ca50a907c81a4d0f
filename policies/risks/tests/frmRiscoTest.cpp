// The insured-risk window on a fixture database, driven as a user does: its list, totals and default
// link, its menu and rights, its change state, the row click and closing.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "platform/core/Conversions.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/testing/Pointer.h"
#include "policies/policy_window/frmApolice_Menus.h"

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;

namespace {

class RiskWindow : public policies::testing::RiskWindowFixture
{
protected:
    long Defaults(long term)
    {
        return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE predefinido <> 0 "
                                           "AND apolice_id = " +
                                           S(term)));
    }
    void Grant(const std::string& right)
    {
        component.Execute("INSERT INTO tbSecurityPolicies (code, descrit, users_groups) VALUES ('" + right + "', '', '" +
                          policies::testing::ConnectedComponent::GroupCode + "1')");
    }
};

TEST_F(RiskWindow, ListsTheLinksWithTheirTotalsAndDefault)
{
    // A term without a default: one link is marked, and that counts as a save.
    const long none = Term();
    const long a = Link(none, 1, "Renault Clio", "1000000.33");
    Link(none, 3, "Casa da Praia", "250000.32");
    Open(none);
    EXPECT_EQ(Defaults(none), 1);
    EXPECT_TRUE(w->HasSaved);
    EXPECT_EQ(w->FXContar.Text(), "2");
    EXPECT_EQ(w->FXTotal.Text(), "€ 1.250.000,65");
    EXPECT_EQ(Selected(), "#" + S(a));
    EXPECT_EQ(w->ListView4.SelectedItem()->Text(), "Renault Clio [Predefinido]");
    EXPECT_EQ(w->CurrentKind, 1);
    EXPECT_TRUE(w->Frame_Automovel.Visible());
    EXPECT_FALSE(w->Frame_Imovel.Visible());
    EXPECT_EQ(w->Descrit2.Caption(), "Apólice Nova, 123");
    EXPECT_EQ(w->Descrit1.Caption(), "Dra. Silva, Ana Maria");
    ui::Unload(*w);

    // Two defaults are both marked; the one listed last is shown. An excluded default is grey and
    // counts but adds nothing; a link without description reads its kind; a link of no kind is not
    // listed but counts; a link without object is listed and the fill goes on.
    const long two = Term("124");
    Link(two, 1, "Primeiro", "10", "1");
    const long second = Link(two, 2, "Segundo", "20", "1");
    const long excluded = Link(two, 5, "Excluído", "1000", "1", "1");
    const long moto = Link(two, 6, "", "30");
    Link(two, 8, "Sem tipo", "40");
    const long orphan = component.Insert("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, descrit, "
                                         "capital) VALUES (" +
                                         S(two) + ", 4, 'Sem objecto', 50)");
    const long last = Link(two, 4, "Depois", "60");
    Open(two);
    EXPECT_FALSE(w->HasSaved);
    auto& items = w->ListView4.ListItems();
    EXPECT_EQ(items.Count(), 6);
    EXPECT_EQ(Selected(), "#" + S(excluded)) << "the last default listed";
    EXPECT_EQ(items("#" + S(second)).Text(), "Segundo [Predefinido]");
    EXPECT_EQ(items("#" + S(excluded)).Text(), "Excluído [Predefinido] => Excluído.");
    EXPECT_EQ(items("#" + S(excluded)).ForeColor(), ui::Color(ui::vbGrayText));
    EXPECT_EQ(items("#" + S(moto)).Text(), "Moto");
    EXPECT_EQ(items("#" + S(orphan)).Tag(), "0");
    EXPECT_TRUE(items.Exists("#" + S(last)));
    EXPECT_EQ(items("#" + S(last)).SubItems(1), "€ 60,00");
    EXPECT_EQ(w->FXContar.Text(), "7");
    EXPECT_EQ(w->FXTotal.Text(), "€ 210,00");
    EXPECT_TRUE(w->Toolbar1.Buttons()("btEliminarBem").Enabled());
    // A link that is not listed selects nothing.
    w->Fill_Bens(999999);
    EXPECT_EQ(Selected(), "");
    ui::Unload(*w);

    // No links at all.
    const long empty = Term("125");
    Open(empty);
    EXPECT_EQ(w->FXContar.Text(), "0");
    EXPECT_EQ(w->FXTotal.Text(), "€ 0,00");
    EXPECT_FALSE(w->Toolbar1.Buttons()("btEliminarBem").Enabled());
    EXPECT_TRUE(w->Toolbar1.Buttons()("btNovoBem").Enabled());
    for (long kind = 1; kind <= 6; ++kind)
        EXPECT_FALSE(w->KindFrame(kind).Visible()) << kind;
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskWindow, OpensOnTheRequestedLinkAndShowsItsObject)
{
    const long term = Term();
    Link(term, 1, "Renault Clio", "100", "1");
    const long person = Link(term, 4, "Joaquim", "200");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Pessoa SET nome = 'Joaquim Pereira', obs = 'Nota' WHERE descrit "
                      "= 'Joaquim'");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET data = CONVERT(DATETIME,'2025-03-01 00:00:00',102) "
                      "WHERE apolice_link_id = " +
                      S(person));
    Open(term, person);
    EXPECT_EQ(Selected(), "#" + S(person));
    EXPECT_EQ(w->CurrentKind, 4);
    EXPECT_EQ(w->ShownLink_ID, person);
    EXPECT_TRUE(w->Frame_Pessoa.Visible());
    EXPECT_FALSE(w->Frame_Automovel.Visible());
    EXPECT_EQ(dynamic_cast<ui::TextBox&>(*w->PanelControl("FX4Nome")).Text(), "Joaquim Pereira");
    EXPECT_EQ(w->FXObs.Text(), "Nota");
    EXPECT_EQ(w->FXData.Text(), "01-03-2025");
    EXPECT_TRUE(w->FXCapitais.Visible());
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(SaveImage(), 1);

    // Sorting by the capital's text, twice, stays ascending.
    tk::ClickColumnHeader(w->ListView4, 2);
    tk::ClickColumnHeader(w->ListView4, 2);
    EXPECT_EQ(w->ListView4.SortKey(), 1);
    EXPECT_EQ(w->ListView4.SortOrder(), ui::lvwAscending);
    EXPECT_EQ(w->ListView4.ListItems()(1).SubItems(1), "€ 100,00");
}

TEST_F(RiskWindow, TheChangeStateMarksTheKindShown)
{
    const long empty = Term("125");
    Open(empty);
    // Before any object is shown: the image says unsaved, yet no kind is marked.
    w->SetChanged(true);
    EXPECT_EQ(SaveImage(), 7);
    EXPECT_FALSE(w->Changed());
    w->SetChanged(false);
    EXPECT_EQ(SaveImage(), 1);
    ui::Unload(*w);

    const long term = Term();
    Link(term, 1, "Renault Clio", "100", "1");
    Open(term);
    tk::FocusTo(*w->PanelControl("FX1Modelo"));
    tk::Type(*w->PanelControl("FX1Modelo"), "Megane");
    EXPECT_TRUE(w->KindChanged(1));
    for (long kind = 2; kind <= 7; ++kind)
        EXPECT_FALSE(w->KindChanged(kind)) << kind;
    EXPECT_EQ(SaveImage(), 7);
    w->SetChanged(false);
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(SaveImage(), 1);
}

TEST_F(RiskWindow, TheMenuFollowsTheClickAndTheRights)
{
    const long term = Term();
    const long def = Link(term, 1, "Renault Clio", "100", "1");
    const long other = Link(term, 3, "Casa", "200");
    Open(term);
    auto& menus = *w->FrmMenus;
    const struct
    {
        long link; // 0: empty space
        bool eliminar, definido;
    } cases[] = {{def, true, false}, {other, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        prompts.ChoosePopup("mnBem", "");
        if (c.link) {
            tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(c.link)), ui::vbRightButton);
        } else {
            w->ListView4.MouseUp(ui::vbRightButton, 0, 100, 5000);
        }
        EXPECT_EQ(menus.mnEliminar.Enabled(), c.eliminar) << c.link;
        EXPECT_EQ(menus.mnDefinido.Enabled(), c.definido) << c.link;
        EXPECT_EQ(w->ItemClicked, 0);
    }
    // A key onto a row clicks it too: a right click on empty space after it still tells afresh.
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(def)));
    tk::PressKey(w->ListView4, ui::vbKeyDown);
    ASSERT_EQ(Selected(), "#" + S(other));
    const double emptyY = w->ListView4.Height() - 300;
    ASSERT_EQ(w->ListView4.HitTest(100, emptyY), nullptr);
    prompts.ChoosePopup("mnBem", "");
    tk::ClickAt(w->ListView4, 100, emptyY, ui::vbRightButton);
    EXPECT_FALSE(menus.mnEliminar.Enabled());
    EXPECT_FALSE(menus.mnDefinido.Enabled());
    EXPECT_EQ(prompts.Pending(), 0u);
    ui::Unload(*w);

    // An empty list.
    Open(Term("126"));
    prompts.ChoosePopup("mnBem", "");
    w->ListView4.MouseUp(ui::vbRightButton, 0, 100, 100);
    EXPECT_FALSE(w->FrmMenus->mnEliminar.Enabled());
    EXPECT_FALSE(w->FrmMenus->mnDefinido.Enabled());
    ui::Unload(*w);

    // A holder of "#0088", and a user whose rights cannot be read: no new, delete or print, no menu.
    Grant("#0088");
    for (const std::string& user : {component.user, std::string()}) {
        Data.strCurrentUser = user;
        Open(term);
        for (const char* key : {"btNovoBem", "btEliminarBem", "btImprimir"})
            EXPECT_FALSE(w->Toolbar1.Buttons()(key).Visible()) << key;
        EXPECT_TRUE(w->Toolbar1.Buttons()("btGravar").Visible());
        tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(other)), ui::vbRightButton);
        ui::Unload(*w);
    }
    Data.strCurrentUser = component.user;
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskWindow, MakingALinkTheDefault)
{
    const long term = Term();
    const long def = Link(term, 1, "Renault Clio", "100", "1");
    const long other = Link(term, 3, "Casa", "200");
    const auto defaults = [&] {
        return Scalar("SELECT MIN(apolice_link_id) FROM tbClientes_Rarireze_Bem_Links WHERE predefinido <> 0 AND "
                      "apolice_id = " +
                      S(term)) +
               "/" + S(Defaults(term));
    };
    Open(term);
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(other)));
    ASSERT_EQ(Selected(), "#" + S(other));

    prompts.AnswerMsgBox(ui::vbNo, "Deseja definir Casa como predefinido objecto predefinido para esta apolice?");
    w->mnDefinido_Click();
    EXPECT_EQ(defaults(), S(def) + "/1");
    EXPECT_FALSE(w->HasSaved);

    // Refused at the second statement: the old default stays.
    UseRefusingBackend();
    refusedFragment = "SET predefinido=1";
    prompts.AnswerMsgBox(ui::vbYes, "Deseja definir");
    w->mnDefinido_Click();
    refusedFragment.clear();
    EXPECT_EQ(defaults(), S(def) + "/1");
    EXPECT_FALSE(w->HasSaved);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "mnDefinido_Click");

    prompts.AnswerMsgBox(ui::vbYes, "Deseja definir Casa");
    w->mnDefinido_Click();
    EXPECT_EQ(defaults(), S(other) + "/1");
    EXPECT_TRUE(w->HasSaved);
    EXPECT_EQ(Selected(), "#" + S(other));
    EXPECT_EQ(w->CurrentKind, 3);
    ui::Unload(*w);

    // Without the change right on the contract.
    const long locked = Term("127", "1000");
    Link(locked, 1, "Fiat", "1", "1");
    Open(locked);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    w->mnDefinido_Click();
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(RiskWindow, ARowClickAsksAboutTheObjectBeingLeft)
{
    const long term = Term();
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long payroll = Link(term, 7, "AT Prémio Variável (Folha de Férias)", "200");
    const long house = Link(term, 3, "Casa", "300");
    Open(term);
    const struct
    {
        long from, to;
        const char* box;
        const char* line;
    } cases[] = {
        {car, house, "FX1Modelo", "Foram feitas alterações aos detalhes do bem segurado.\n\r\n\r"},
        {payroll, car, "FX7capital_previsional", "Foram feitas alterações aos detalhes do bem segurado.\n\r\n\r"},
        {house, car, "FX3Morada", "Foram feitas alterações aos detalhes do bem segurado Imóvel.\n\r\n\r"},
    };
    for (const auto& c : cases) {
        tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(c.from)));
        ASSERT_EQ(w->ShownLink_ID, c.from);
        tk::FocusTo(*w->PanelControl(c.box));
        tk::Type(*w->PanelControl(c.box), "1");
        ASSERT_TRUE(w->Changed()) << c.box;
        const size_t before = prompts.Shown().size();
        prompts.AnswerMsgBox(ui::vbNo, c.line);
        tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(c.to)));
        EXPECT_EQ(prompts.Shown().size(), before + 1) << "asked once";
        EXPECT_EQ(prompts.Shown().back().title, "Risco");
        EXPECT_EQ(w->ShownLink_ID, c.to);
        EXPECT_FALSE(w->Changed());
    }

    // Yes with a save that does not go through: the object being left stays, with its edits.
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(car)));
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    tk::FocusTo(*w->PanelControl("FX1Modelo"));
    tk::Type(*w->PanelControl("FX1Modelo"), "Megane");
    prompts.AnswerMsgBox(ui::vbYes, "Foram feitas alterações aos detalhes do bem segurado.");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(house)));
    EXPECT_EQ(w->ShownLink_ID, car);
    EXPECT_EQ(Selected(), "#" + S(car));
    EXPECT_TRUE(w->KindChanged(1));
    EXPECT_EQ(dynamic_cast<ui::TextBox&>(*w->PanelControl("FX1Modelo")).Text(), "Megane");
    EXPECT_EQ(prompts.Pending(), 0u);
}

// A key or a right click moves the highlight as a left click does: the object being left is asked
// about, the highlighted one is shown, and the save writes that one.
TEST_F(RiskWindow, AKeyOrARightClickShowsTheHighlightedObjectAndTheSaveWritesIt)
{
    long clio = 0, punto = 0;
    const auto modelo = [&](long link) {
        return Scalar("SELECT modelo FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = (SELECT bem_id FROM "
                      "tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                      S(link) + ")");
    };
    const auto box = [&] { return dynamic_cast<ui::TextBox*>(w->PanelControl("FX1Modelo")); };
    const struct
    {
        const char* what;
        std::function<void()> move;
    } moves[] = {
        {"Down", [&] { tk::PressKey(w->ListView4, ui::vbKeyDown); }},
        {"a right click",
         [&] {
             prompts.ChoosePopup("mnBem", "");
             tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(punto)), ui::vbRightButton);
         }},
    };
    int number = 200;
    for (const auto& m : moves) {
        const long term = Term(S(++number));
        clio = Link(term, 1, "Clio", "100", "1");
        punto = Link(term, 1, "Punto", "200");
        component.Execute("UPDATE tbClientes_Rarireze_Bem_Automovel SET modelo = descrit");
        Open(term);
        ASSERT_EQ(w->ShownLink_ID, clio) << m.what;
        tk::FocusTo(*box());
        tk::Type(*box(), " RS");
        ASSERT_TRUE(w->KindChanged(1)) << m.what;
        prompts.AnswerMsgBox(ui::vbNo, "Foram feitas alterações aos detalhes do bem segurado.");
        tk::FocusTo(w->ListView4);
        m.move();
        EXPECT_EQ(prompts.Pending(), 0u) << m.what << ": the object being left is asked about";
        EXPECT_EQ(Selected(), "#" + S(punto)) << m.what;
        EXPECT_EQ(w->ShownLink_ID, punto) << m.what;
        EXPECT_EQ(box()->Text(), "Punto") << m.what;
        EXPECT_FALSE(w->Changed()) << m.what;

        tk::FocusTo(*box());
        box()->SetSelStart(0);
        box()->SetSelLength(static_cast<long>(box()->Text().size()));
        tk::Type(*box(), "Panda");
        tk::ClickButton(w->Toolbar1, "btGravar");
        tk::ProcessEvents(10);
        EXPECT_EQ(modelo(punto), "Panda") << m.what;
        EXPECT_EQ(modelo(clio), "Clio") << m.what;
        w->SetChanged(false);
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// A press slid over another object, or a middle click, leaves the highlight on the object shown:
// the save writes it and "Eliminar" deletes it. With another object highlighted from code than the
// one shown, both are refused, naming the two.
TEST_F(RiskWindow, ASlideOrAMiddleClickLeavesTheShownObjectHighlightedAndTheCommandsActOnIt)
{
    const auto modelo = [&](long link) {
        return Scalar("SELECT modelo FROM tbClientes_Rarireze_Bem_Automovel WHERE bem_id = (SELECT bem_id FROM "
                      "tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " +
                      S(link) + ")");
    };
    const auto linked = [&](long link) {
        return Scalar("SELECT COUNT(*) FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(link)) == "1";
    };
    const auto box = [&] { return dynamic_cast<ui::TextBox*>(w->PanelControl("FX1Modelo")); };
    enum Gesture { Slide, Middle, FromCode };
    const struct
    {
        const char* what;
        Gesture gesture;
    } cases[] = {{"a press on the Clio slid over the Punto", Slide},
                 {"a middle click on the Punto", Middle},
                 {"the Punto highlighted from code", FromCode}};
    int number = 300;
    for (const auto& c : cases) {
        const long term = Term(S(++number));
        const long clio = Link(term, 1, "Clio", "100", "1");
        const long punto = Link(term, 1, "Punto", "200");
        component.Execute("UPDATE tbClientes_Rarireze_Bem_Automovel SET modelo = descrit");
        Open(term);
        ASSERT_EQ(w->ShownLink_ID, clio) << c.what;
        ui::ListItem& clioRow = w->ListView4.ListItems()("#" + S(clio));
        ui::ListItem& puntoRow = w->ListView4.ListItems()("#" + S(punto));
        if (c.gesture == Slide) tk::SlideItem(w->ListView4, clioRow, puntoRow);
        if (c.gesture == Middle) tk::ClickItem(w->ListView4, puntoRow, ui::vbMiddleButton);
        if (c.gesture == FromCode) w->ListView4.SetSelectedItem(&puntoRow);
        EXPECT_EQ(w->ShownLink_ID, clio) << c.what;
        tk::FocusTo(*box());
        box()->SetSelStart(0);
        box()->SetSelLength(static_cast<long>(box()->Text().size()));
        tk::Type(*box(), "Corsa");
        const char* refusal = "não é o que está seleccionado na lista (risco Punto";
        if (c.gesture == FromCode) prompts.AnswerMsgBox(ui::vbOK, refusal);
        tk::ClickButton(w->Toolbar1, "btGravar");
        tk::ProcessEvents(10);
        EXPECT_EQ(modelo(clio), c.gesture == FromCode ? "Clio" : "Corsa") << c.what;
        EXPECT_EQ(modelo(punto), "Punto") << c.what;
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;

        if (c.gesture == FromCode) {
            w->ListView4.SetSelectedItem(&w->ListView4.ListItems()("#" + S(punto)));
            prompts.AnswerMsgBox(ui::vbOK, refusal);
        } else {
            prompts.AnswerMsgBox(ui::vbYes, "Deseja eliminar o risco selecionado?");
        }
        w->mnEliminar_Click();
        EXPECT_EQ(prompts.Pending(), 0u) << c.what;
        EXPECT_EQ(linked(clio), c.gesture == FromCode) << c.what;
        EXPECT_TRUE(linked(punto)) << c.what;
        w->SetChanged(false);
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskWindow, RefreshingTheContactKeepsTheHolderAndTheChangeState)
{
    const long term = Term();
    Link(term, 1, "Renault Clio", "100", "1");
    const struct
    {
        long id;
        bool dirty;
    } cases[] = {{1, false}, {1, true}, {2, false}, {2, true}};
    for (const auto& c : cases) {
        Open(term);
        if (c.dirty) {
            tk::FocusTo(*w->PanelControl("FX1Modelo"));
            tk::Type(*w->PanelControl("FX1Modelo"), "x");
        }
        // The caption is read again for any contact, the holder's own included.
        component.Execute("UPDATE tbContactos_Singulares SET titulo = 'Eng.' WHERE contacto_id = 1");
        w->RefreshContacto(c.id);
        EXPECT_EQ(w->Contacto_ID, 1);
        EXPECT_EQ(w->Descrit1.Caption(), "Eng. Silva, Ana Maria");
        EXPECT_EQ(SaveImage(), c.dirty ? 7 : 1);
        EXPECT_EQ(w->KindChanged(1), c.dirty);
        component.Execute("UPDATE tbContactos_Singulares SET titulo = 'Dra.' WHERE contacto_id = 1");
        w->SetChanged(false);
        ui::Unload(*w);
    }
}

TEST_F(RiskWindow, ClosingAsksAboutEachKindInItsOrder)
{
    const long term = Term();
    Link(term, 1, "Renault Clio", "100", "1");
    Open(term);
    for (long kind : {7L, 5L, 4L, 2L, 3L, 6L, 1L}) {
        w->CurrentKind = kind;
        w->SetChanged(true);
    }
    const size_t before = prompts.Shown().size();
    for (int i = 0; i < 7; ++i)
        prompts.AnswerMsgBox(ui::vbNo);
    tk::CloseWindow(*w);
    ASSERT_EQ(prompts.Shown().size(), before + 7);
    const char* lines[] = {"Foram feitas alterações aos detalhes do bem segurado.",
                           "Foram feitas alterações aos detalhes do bem segurado.",
                           "Foram feitas alterações aos detalhes do bem segurado Imovel.",
                           "Foram feitas alterações aos detalhes do bem segurado Embarcação.",
                           "Foram feitas alterações aos detalhes desta Pessoa.",
                           "Foram feitas alterações aos detalhes do bem segurado.",
                           "Foram feitas alterações aos detalhes do bem segurado."};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(prompts.Shown()[before + i].text,
                  std::string(lines[i]) + "\n\r\n\rDeseja gravar as alterações efectuadas?");
        EXPECT_EQ(prompts.Shown()[before + i].buttons, ui::vbYesNoCancel | ui::vbQuestion);
    }
    EXPECT_FALSE(w->IsLoaded());

    // The vehicle and the person: No, then Cancel keeps the window open.
    Open(term);
    w->CurrentKind = 4;
    w->SetChanged(true);
    w->CurrentKind = 1;
    w->SetChanged(true);
    prompts.AnswerMsgBox(ui::vbNo, "bem segurado.");
    prompts.AnswerMsgBox(ui::vbCancel, "desta Pessoa.");
    tk::CloseWindow(*w);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->KindChanged(4));
    EXPECT_FALSE(w->KindChanged(1));
    EXPECT_EQ(w->Apolice_ID, term);

    // A save after Yes that does not go through keeps it open too.
    component.Execute("DELETE FROM tbClientes_Rarireze_Permitions");
    prompts.AnswerMsgBox(ui::vbYes, "desta Pessoa.");
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar (ou gravar) este registo");
    tk::CloseWindow(*w);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->KindChanged(4));
    EXPECT_EQ(prompts.Pending(), 0u);
}

} // namespace
