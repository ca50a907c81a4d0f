// The link frame (dates, exclusion, notes), the capital-breakdown button and deleting a risk, driven
// as a user does on a fixture database.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/DateFunctions.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/host/testing/DateLeaves.h"
#include "policies/risks/frmRisco_Capitais.h"

using namespace policies;
using policies::testing::refusedFragment;
using core::Variant;
namespace tk = ui::testkit;

namespace {

constexpr const char* Refusal = "Não tem permissões para alterar (ou gravar) este registo";
constexpr const char* FirstQuestion = "Deseja eliminar o risco selecionado?";

class RiskLinkFrame : public policies::testing::RiskWindowFixture
{
protected:
    std::string Today() const { return core::Format(Variant(core::Now()), "dd-mm-yyyy"); }
    long Count(const std::string& table, const std::string& where)
    {
        return core::CLng(component.Scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where));
    }
    long BemOf(long link)
    {
        return core::CLng(
            component.Scalar("SELECT bem_id FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(link)));
    }
    // Another term of the contract of main, linked to the object of link.
    long SameObjectIn(long main, long link, const std::string& number = "123")
    {
        const long term = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, tipo_id, "
                                           "apolice_no, apolice_main_id) VALUES (1, 101, 2, '" +
                                           number + "', " + S(main) + ")");
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id, descrit) SELECT " +
                          S(term) + ", tipo_bem_id, bem_id, descrit FROM tbClientes_Rarireze_Bem_Links WHERE "
                                    "apolice_link_id = " +
                          S(link));
        return term;
    }
    void Part(long link, const std::string& descrit, const std::string& capital)
    {
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital) VALUES (" +
                          S(link) + ", '" + descrit + "', " + capital + ")");
    }
    void Choose(long link) { tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(link))); }
    static ui::Form* Active()
    {
        tk::ProcessEvents(20);
        return ui::Screen.ActiveForm();
    }
};

TEST_F(RiskLinkFrame, TheExclusionAndTheDateBoxes)
{
    const long term = Term();
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long boat = Link(term, 2, "Barco", "50", "0", "1");
    component.Execute("UPDATE tbClientes_Rarireze_Bem_Links SET excluido_data = '2009-02-28' WHERE apolice_link_id = " +
                      S(boat));
    Open(term);
    ASSERT_EQ(w->ShownLink_ID, car);
    EXPECT_EQ(w->FXExcluido_Data.Text(), w->FXExcluido_Data.EmptyText());
    EXPECT_FALSE(w->FXExcluido_Data.Enabled());

    // Ticking: the server's date in an enabled box; unticking: empty and disabled.
    tk::Click(w->FXExcluido);
    EXPECT_EQ(w->FXExcluido.Value(), 1);
    EXPECT_EQ(w->FXExcluido_Data.Text(), Today());
    EXPECT_TRUE(w->FXExcluido_Data.Enabled());
    EXPECT_EQ(w->FXExcluido_Data.BackColor(), ui::vbWindowBackground);
    EXPECT_EQ(SaveImage(), 7);
    EXPECT_TRUE(w->Changed());
    tk::Click(w->FXExcluido);
    EXPECT_EQ(w->FXExcluido.Value(), 0);
    EXPECT_EQ(w->FXExcluido_Data.Text(), w->FXExcluido_Data.EmptyText());
    EXPECT_FALSE(w->FXExcluido_Data.Enabled());
    EXPECT_EQ(w->FXExcluido_Data.BackColor(), ui::vbButtonFace);
    w->SetChanged(false);

    // A stored exclusion shows its own date, and the window stays clean.
    Choose(boat);
    EXPECT_EQ(w->FXExcluido.Value(), 1);
    EXPECT_EQ(w->FXExcluido_Data.Text(), "28-02-2009");
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(SaveImage(), 1);

    // Leaving a box with text that is no date keeps the focus there; an empty box leaves.
    policies::testing::CheckDateLeaves(*w, prompts,
                                       {{&w->FXData, "31022009", true},
                                        {&w->FXExcluido_Data, "1203", true},
                                        {&w->FXData, "", false},
                                        {&w->FXExcluido_Data, "15032024", false}},
                                       [&] { tk::FocusTo(*w->PanelControl("FX2Nome")); });
    EXPECT_TRUE(w->Changed());

    // Delete released on a box holding a date empties it; with Shift, or locked, nothing.
    const struct
    {
        int shift;
        bool locked;
        bool cleared;
    } deletes[] = {{0, false, true}, {ui::vbShiftMask, false, false}, {0, true, false}};
    for (const auto& d : deletes) {
        SCOPED_TRACE(std::to_string(d.shift) + (d.locked ? " locked" : ""));
        w->FXData.SetText("01-02-2024");
        tk::FocusTo(w->FXData);
        w->FXData.SetLocked(d.locked);
        w->FXData.SetSelLength(0);
        w->FXData.SetSelStart(10);
        tk::PressKey(w->FXData, ui::vbKeyDelete, d.shift);
        EXPECT_EQ(w->FXData.Text(), d.cleared ? w->FXData.EmptyText() : "01-02-2024");
        w->FXData.SetLocked(false);
    }
    // A disabled box is left alone by its key-up handler too.
    w->FXExcluido_Data.SetText("01-02-2024");
    w->FXExcluido_Data.SetEnabled(false);
    int key = ui::vbKeyDelete;
    w->FXExcluido_Data.KeyUp(key, 0);
    EXPECT_EQ(w->FXExcluido_Data.Text(), "01-02-2024");

    // The notes mark the window, unless a box is being formatted or the window is hidden.
    const struct
    {
        bool formatting, hidden, marks;
    } notes[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& n : notes) {
        w->SetChanged(false);
        w->FormatInProgress = n.formatting;
        if (n.hidden) w->Hide();
        w->FXObs.SetText("Nota " + std::to_string(n.formatting) + std::to_string(n.hidden));
        EXPECT_EQ(w->Changed(), n.marks);
        w->FormatInProgress = false;
        if (n.hidden) w->Show(ui::vbModeless);
    }
    w->SetChanged(false);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskLinkFrame, TheCapitalButtonOpensTheBreakdownOfTheSelectedLink)
{
    const long empty = Term();
    Open(empty);
    w->FXCapitais.SetVisible(true);
    tk::ClickButton(w->FXCapitais, "btCapitais");
    EXPECT_EQ(Active(), w.get()) << "an empty list opens nothing";
    ui::Unload(*w);

    const long term = Term();
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long house = Link(term, 3, "Casa", "300");
    const long payroll = Link(term, 7, "AT Prémio Variável (Folha de Férias)", "200");
    Part(car, "Viatura", "90");
    Part(car, "Equipamento", "10.5");
    Open(term);
    const struct
    {
        long link;
        const char* box; // "" when no panel of kinds 1 to 6 is shown
        int parts;
    } cases[] = {{car, "FX1Valor_Seguro", 2}, {house, "FX3valor_recheio", 0}, {payroll, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        Choose(c.link);
        EXPECT_EQ(w->FXCapitais.Visible(), *c.box != '\0');
        w->FXCapitais.SetVisible(true);
        tk::ClickButton(w->FXCapitais, "btCapitais");
        auto* breakdown = dynamic_cast<frmRisco_Capitais*>(Active());
        ASSERT_TRUE(breakdown);
        EXPECT_EQ(breakdown->Caption(), "Detalhes do Capital");
        EXPECT_EQ(breakdown->ID, c.link);
        EXPECT_EQ(breakdown->obTextBox, *c.box ? w->PanelControl(c.box) : nullptr);
        EXPECT_EQ(breakdown->Main.lock(), w);
        ASSERT_EQ(breakdown->ListView1.ListItems().Count(), c.parts);
        if (c.parts) {
            EXPECT_EQ(breakdown->ListView1.ListItems()(1).Text(), "Viatura");
            EXPECT_EQ(breakdown->ListView1.ListItems()(2).SubItems(1), "€ 10,50");
        }
        ui::Unload(*breakdown);
    }
    // Two clicks, two windows.
    Choose(car);
    tk::ClickButton(w->FXCapitais, "btCapitais");
    ui::Form* first = Active();
    tk::FocusTo(w->FXData);
    tk::ClickButton(w->FXCapitais, "btCapitais");
    ui::Form* second = Active();
    ASSERT_TRUE(dynamic_cast<frmRisco_Capitais*>(first) && dynamic_cast<frmRisco_Capitais*>(second));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->Visible() && second->Visible());
    ui::Unload(*first);
    ui::Unload(*second);
    EXPECT_FALSE(w->Changed()) << "the breakdown writes nothing back";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskLinkFrame, DeletingARisk)
{
    // Without the right: the refusal, before anything else, also on an empty list.
    for (bool rows : {false, true}) {
        const long locked = Term("9", "1000");
        if (rows) Link(locked, 1, "Fiat", "1", "1");
        Open(locked);
        prompts.AnswerMsgBox(ui::vbOK, Refusal);
        // An empty list disables the button and the menu entry: the command is called as they would.
        if (rows)
            tk::ClickButton(w->Toolbar1, "btEliminarBem");
        else
            w->mnEliminar_Click();
        ASSERT_FALSE(prompts.Shown().empty());
        EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
        EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links", "apolice_id = " + S(locked)), rows ? 1 : 0);
        ui::Unload(*w);
    }
    // An empty list: no question.
    const long empty = Term();
    Open(empty);
    const size_t asked = prompts.Shown().size();
    w->mnEliminar_Click();
    EXPECT_EQ(prompts.Shown().size(), asked);
    ui::Unload(*w);

    const long term = Term();
    const long car = Link(term, 1, "Renault Clio", "100", "1");
    const long house = Link(term, 3, "Casa", "300");
    const long carBem = BemOf(car), houseBem = BemOf(house);
    Part(car, "Viatura", "90");
    Open(term);

    // No to the first question; a link gone meanwhile: nothing happens, the list stays.
    prompts.AnswerMsgBox(ui::vbNo, FirstQuestion);
    w->mnEliminar_Click();
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links", "apolice_id = " + S(term)), 2);
    Choose(house);
    component.Execute("DELETE FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(house));
    prompts.AnswerMsgBox(ui::vbYes, FirstQuestion);
    w->mnEliminar_Click();
    EXPECT_EQ(w->ListView4.ListItems().Count(), 2) << "not rebuilt";
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Imovel", "bem_id = " + S(houseBem)), 1);
    EXPECT_FALSE(w->HasSaved);

    // Linked once: the link, its capital parts and the object go, with no second question.
    Choose(car);
    prompts.AnswerMsgBox(ui::vbYes, FirstQuestion);
    tk::ClickButton(w->Toolbar1, "btEliminarBem");
    EXPECT_EQ(prompts.Shown().back().text, FirstQuestion);
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links", "apolice_link_id = " + S(car)), 0);
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Automovel", "bem_id = " + S(carBem)), 0);
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links_Capitais", "apolice_link_id = " + S(car)), 0);
    EXPECT_EQ(w->ListView4.ListItems().Count(), 0);
    EXPECT_FALSE(w->Frame2.Visible() || w->FXObs.Visible() || w->FXObs_Label.Visible() || w->FXCapitais.Visible());
    EXPECT_TRUE(w->HasSaved);
    EXPECT_FALSE(w->Toolbar1.Buttons()("btEliminarBem").Enabled());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskLinkFrame, AnObjectInSeveralTerms)
{
    const std::string second =
        "Este risco existe em 3 anuidades diferentes.\r\n\r\nDeseja remover completamente este risco em TODAS as "
        "anuidades onde ele existe ou pretende apenas remover na atual?\r\n\r\nClique em 'Sim' para a remover "
        "completamente este risco ou clique em 'Não' para apenas remover o risco desta anuidade.";
    const struct
    {
        int answer;
        bool otherContractLocked;
        long linksLeft; // of the object, in every term
        bool objectLeft;
        bool saved;
    } cases[] = {
        {ui::vbCancel, false, 3, true, false},
        {ui::vbNo, false, 2, true, true},
        {ui::vbYes, false, 0, false, true},
        {ui::vbYes, true, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.otherContractLocked ? " locked" : ""));
        const long term = Term();
        const long other = Link(term, 4, "Pessoa", "10");
        const long link = Link(term, 5, "Grua", "100", "1");
        const long bem = BemOf(link);
        Part(link, "Grua", "100");
        SameObjectIn(term, link);
        // The third term belongs to another contract, which the user may or may not change.
        const long foreign = Term("77", c.otherContractLocked ? "1000" : "1111");
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, tipo_bem_id, bem_id) VALUES (" +
                          S(foreign) + ", 5, " + S(bem) + ")");
        Open(term);
        Choose(link);
        prompts.AnswerMsgBox(ui::vbYes, FirstQuestion);
        prompts.AnswerMsgBox(c.answer, "Este risco existe em 3");
        if (c.otherContractLocked) prompts.AnswerMsgBox(ui::vbOK, Refusal);
        w->mnEliminar_Click();
        const auto& q = prompts.Shown()[prompts.Shown().size() - (c.otherContractLocked ? 2 : 1)];
        EXPECT_EQ(q.text, second);
        EXPECT_EQ(q.title, "Remover Risco");
        EXPECT_EQ(q.buttons, ui::vbYesNoCancel | ui::vbQuestion | ui::vbDefaultButton2);
        EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links", "tipo_bem_id = 5 AND bem_id = " + S(bem)), c.linksLeft);
        EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links", "apolice_link_id = " + S(link)), c.linksLeft == 3 ? 1 : 0);
        EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Outro", "bem_id = " + S(bem)), c.objectLeft ? 1 : 0);
        EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links_Capitais", "apolice_link_id = " + S(link)), c.linksLeft == 3 ? 1 : 0);
        EXPECT_EQ(w->HasSaved, c.saved);
        if (c.saved) {
            EXPECT_EQ(Selected(), "#" + S(other)) << "the default shown";
        }
        EXPECT_EQ(prompts.Pending(), 0u);
        ui::Unload(*w);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskLinkFrame, APayrollObjectGoesWithItsSheetsAndEveryDeleteOrNone)
{
    const auto payroll = [&](long term) {
        const long link = Link(term, 7, "AT Prémio Variável (Folha de Férias)", "200", "1");
        const long bem = BemOf(link);
        const long doc = component.Insert("INSERT INTO tbArquivo_Documental (tipo_id, related_id, descrit) VALUES (15, " +
                                          S(bem) + ", 'Folha')");
        for (int month : {1, 2})
            component.Execute("INSERT INTO tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias (bem_id, doc_folha_ferias_id, ano, "
                              "mes, massa_salarial) VALUES (" +
                              S(bem) + ", " + S(doc) + ", 2025, " + std::to_string(month) + ", 1000)");
        Part(link, "Massa salarial", "200");
        return std::pair{link, bem};
    };
    const auto intact = [&](long link, long bem) {
        return Count("tbClientes_Rarireze_Bem_Links", "apolice_link_id = " + S(link)) == 1 &&
               Count("tbClientes_Rarireze_Bem_ATVar", "bem_id = " + S(bem)) == 1 &&
               Count("tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias", "bem_id = " + S(bem)) == 2 &&
               Count("tbClientes_Rarireze_Bem_Links_Capitais", "apolice_link_id = " + S(link)) == 1;
    };
    UseRefusingBackend();
    for (const char* fragment :
         {"DELETE FROM tbClientes_Rarireze_Bem_Links_Capitais", "DELETE FROM tbClientes_Rarireze_Bem_Links WHERE",
          "DELETE FROM tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias", "DELETE FROM tbClientes_Rarireze_Bem_ATVar WHERE"}) {
        SCOPED_TRACE(fragment);
        const long term = Term();
        const auto [link, bem] = payroll(term);
        Open(term);
        refusedFragment = fragment;
        prompts.AnswerMsgBox(ui::vbYes, FirstQuestion);
        w->mnEliminar_Click();
        refusedFragment.clear();
        EXPECT_TRUE(intact(link, bem));
        EXPECT_FALSE(w->HasSaved);
        const auto reports = capture.Reports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().procedure, "mnEliminar_Click");
        EXPECT_NE(reports.back().text.find("| apolice_id = " + S(term)), std::string::npos);
        ui::Unload(*w);
    }
    // Nothing refused: the link, the object, its sheets and capital parts go; the archive keeps its file.
    const long term = Term();
    const auto [link, bem] = payroll(term);
    Open(term);
    prompts.AnswerMsgBox(ui::vbYes, FirstQuestion);
    w->mnEliminar_Click();
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links", "apolice_link_id = " + S(link)), 0);
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_ATVar", "bem_id = " + S(bem)), 0);
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_ATVar_Folhas_Ferias", "bem_id = " + S(bem)), 0);
    EXPECT_EQ(Count("tbClientes_Rarireze_Bem_Links_Capitais", "apolice_link_id = " + S(link)), 0);
    EXPECT_EQ(Count("tbArquivo_Documental", "related_id = " + S(bem)), 1);
    EXPECT_TRUE(w->HasSaved);
}

} // namespace
