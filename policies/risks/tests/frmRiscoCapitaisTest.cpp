// The capital breakdown window, opened from the insured-risk window's capital button and driven as a
// user does: prompts answered by the script, keys on the list, the window closed.
#include "policies/risks/tests/RiskWindowFixture.h"

#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/risks/frmRisco_Capitais.h"

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

constexpr const char* Exists = "O item que pretende incluir já existe.";
constexpr const char* NotTransferred = "O total dos capitais não foi transferido para o capital seguro";
constexpr const char* Security = "Não tem permissões para alterar (ou gravar) este registo";

class RiskCapitais : public policies::testing::RiskWindowFixture
{
protected:
    void Part(long link, const std::string& descrit, const std::string& capital)
    {
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital) VALUES (" +
                          S(link) + ", '" + descrit + "', " + capital + ")");
    }
    // The breakdown of the link, opened from the risk window showing it.
    frmRisco_Capitais& Breakdown(long link)
    {
        if (w->ShownLink_ID != link) tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(link)));
        w->FXCapitais.SetVisible(true);
        tk::ClickButton(w->FXCapitais, "btCapitais");
        tk::ProcessEvents(20);
        auto* opened = dynamic_cast<frmRisco_Capitais*>(ui::Screen.ActiveForm());
        if (!opened) throw std::runtime_error("no breakdown window");
        return *opened;
    }
    // The stored parts of the link as "descrit=capital", in the order of their ids.
    std::vector<std::string> Stored(long link)
    {
        std::vector<std::string> out;
        db::Connection cn;
        cn.Open(component.database.ConnectionString());
        db::Recordset rs(cn, "SELECT descrit, capital FROM tbClientes_Rarireze_Bem_Links_Capitais "
                                               "WHERE apolice_link_id = " +
                                                   S(link) + " ORDER BY capital_id");
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant c = rs["capital"].Value();
            out.push_back(core::CStr(rs["descrit"].Value()) + "=" + (c.IsNull() ? "NULL" : core::CStr(c)));
        }
        return out;
    }
    static std::vector<std::string> Rows(frmRisco_Capitais& b)
    {
        std::vector<std::string> out;
        auto& items = b.ListView1.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            out.push_back(items(i).Text() + "|" + items(i).SubItems(1) + "|" + items(i).SubItemTag(1));
        return out;
    }
    static void Select(frmRisco_Capitais& b, const std::string& text)
    {
        auto& items = b.ListView1.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).Text() == text) tk::ClickItem(b.ListView1, items(i));
    }
    // A part added through the toolbar, the capital answered with each text in turn.
    void Add(frmRisco_Capitais& b, const std::string& descrit, const std::vector<std::string>& capitals)
    {
        prompts.AnswerInputBox(descrit, "Indique um valor para a descrição:");
        for (const std::string& c : capitals)
            prompts.AnswerInputBox(c, "Indique o capital:");
        tk::ClickButton(b.Toolbar2, "btNova");
    }
    std::string Box(const char* name) { return w->PanelControl(name)->Tag(); }
};

TEST_F(RiskCapitais, TheHeaderTheCapitalAnswersAndTheirTotal)
{
    const long term = Term("MR-77");
    const long house = Link(term, 3, "Casa da Praia", "1000", "1");
    Open(term);
    frmRisco_Capitais& b = Breakdown(house);
    EXPECT_EQ(b.FXdescrit.Caption(), "Casa da Praia");
    EXPECT_EQ(b.FXnome_union.Caption(), "Ana Silva");
    EXPECT_EQ(b.FXapolice_no.Caption(), "Apólice nº MR-77");
    EXPECT_EQ(b.FXSUM.Text(), "€ 0,00");

    // Each answer read by the one rule of typed amounts and rounded half to even to cents.
    const struct
    {
        const char* typed;
        const char* stored;
    } cases[] = {{"10.555", "10,56"},     {"10,555", "10,56"},         {"2,675", "2,68"}, {"0,125", "0,12"},
                 {"200000,07", "200000,07"}, {"1.234.567,89", "1234567,89"}, {"0", "0"}};
    std::vector<std::string> expected;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string name = "Parte " + std::to_string(++n);
        Add(b, name, {c.typed});
        expected.push_back(name + "=" + c.stored);
        EXPECT_EQ(Stored(house), expected);
        ASSERT_TRUE(b.ListView1.SelectedItem());
        EXPECT_EQ(b.ListView1.SelectedItem()->SubItemTag(1), c.stored);
        EXPECT_EQ(b.ListView1.SelectedItem()->Key(), "#" + Scalar("SELECT MAX(capital_id) FROM "
                                                                  "tbClientes_Rarireze_Bem_Links_Capitais"));
    }
    EXPECT_EQ(b.FXSUM.Text(), "€ 1.434.591,88");
    EXPECT_EQ(b.FXSUM.Tag(), "1434591,88");

    // A negative answer is refused and asked again as at first; letters are refused and asked with
    // an empty default; zero would be taken, 7 is.
    prompts.AnswerInputBox("Parte final", "descrição")
        .AnswerInputBox("-5", "Indique o capital:")
        .AnswerMsgBox(ui::vbOK, "O capital tem de ser um valor positivo.")
        .AnswerInputBox("abc", "Indique o capital:")
        .AnswerMsgBox(ui::vbOK, "O capital indicado não é valido.")
        .AnswerInputBox("7", "Indique o capital:");
    tk::ClickButton(b.Toolbar2, "btNova");
    const auto& shown = prompts.Shown();
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[shown.size() - 4].title, "Capital");
    EXPECT_EQ(shown[shown.size() - 4].buttons & 0x70, ui::vbCritical);
    EXPECT_EQ(shown[shown.size() - 2].title, "Capital");
    EXPECT_EQ(Stored(house).back(), "Parte final=7");
    EXPECT_EQ(b.FXSUM.Text(), "€ 1.434.598,88");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
    ui::Unload(b);
}

TEST_F(RiskCapitais, TheCommandsOnTheList)
{
    const long term = Term();
    const long boat = Link(term, 2, "Barco", "50", "1");
    Open(term);
    {
        // F1 works on an empty list; F2, Enter, F3 and Delete do nothing there.
        frmRisco_Capitais& b = Breakdown(boat);
        tk::FocusTo(b.ListView1);
        for (int key : {ui::vbKeyF2, ui::vbKeyReturn, ui::vbKeyF3, ui::vbKeyDelete})
            tk::PressKey(b.ListView1, key);
        EXPECT_TRUE(prompts.Shown().empty());
        prompts.AnswerInputBox("Motor", "descrição").AnswerInputBox("1500", "capital");
        tk::PressKey(b.ListView1, ui::vbKeyF1);
        EXPECT_EQ(Stored(boat), (std::vector<std::string>{"Motor=1500"}));
        ui::Unload(b);
        EXPECT_EQ(Box("FX2Valor_Seguro"), "1500");
        w->SetChanged(false);
    }
    Part(boat, "Vela", "NULL");
    Part(boat, "Sofá", "12.5");
    frmRisco_Capitais& b = Breakdown(boat);
    // A stored part without capital shows a blank and counts 0; cents are kept.
    EXPECT_EQ(Rows(b), (std::vector<std::string>{"Motor|€ 1.500,00|1500", "Vela| |0", "Sofá|€ 12,50|12,5"}));
    EXPECT_EQ(b.FXSUM.Text(), "€ 1.512,50");

    // "(novo)" is always refused; case and spaces make another description.
    for (const char* taken : {"(novo)", "Motor"}) {
        prompts.AnswerInputBox(taken, "descrição").AnswerMsgBox(ui::vbOK, Exists);
        tk::ClickButton(b.Toolbar2, "btNova");
    }
    EXPECT_FALSE(b.ListView1.ListItems().Exists("#NEW"));
    EXPECT_EQ(b.ListView1.SelectedItem()->Text(), "Motor");
    Add(b, "motor", {"1"});
    Add(b, "Motor ", {""}); // the capital cancelled: stored and shown as 0
    EXPECT_EQ(Stored(boat), (std::vector<std::string>{"Motor=1500", "Vela=NULL", "Sofá=12,5", "motor=1", "Motor=0"}));
    EXPECT_EQ(Rows(b).back(), "Motor |€ 0,00|0");

    // Editing offers the text and the raw capital; a cancelled capital keeps it.
    Select(b, "Sofá");
    prompts.AnswerInputBox("Sofá de pele", "Indique a descrição do capital:").AnswerInputBox("", "capital");
    tk::PressKey(b.ListView1, ui::vbKeyF2);
    const auto& shown = prompts.Shown();
    EXPECT_EQ(shown[shown.size() - 1].kind, "InputBox");
    Select(b, "Sofá de pele");
    prompts.AnswerInputBox("Sofá de pele", "descrição").AnswerInputBox("20", "capital");
    tk::PressKey(b.ListView1, ui::vbKeyReturn);
    // A cancelled description changes nothing.
    prompts.AnswerInputBox("", "descrição");
    tk::DoubleClickItem(b.ListView1, *b.ListView1.SelectedItem());
    EXPECT_EQ(Stored(boat)[2], "Sofá de pele=20");

    // Renaming in place changes only the description; an empty name nothing.
    Select(b, "Vela");
    for (const char* name : {"Vela grande", ""}) {
        int cancel = 0;
        std::string text = name;
        b.ListView1.AfterLabelEdit(cancel, text);
        EXPECT_EQ(cancel, *name ? 0 : 1) << name;
    }
    EXPECT_EQ(Stored(boat)[1], "Vela grande=NULL");
    EXPECT_EQ(b.ListView1.SelectedItem()->Text(), "Vela grande");

    // Removing asks; No keeps the part.
    prompts.AnswerMsgBox(ui::vbNo, "Deseja mesmo remover o item selecionado?");
    tk::PressKey(b.ListView1, ui::vbKeyDelete);
    EXPECT_EQ(Stored(boat).size(), 5u);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja mesmo remover o item selecionado?");
    tk::ClickButton(b.Toolbar2, "btApagar");
    EXPECT_EQ(Stored(boat), (std::vector<std::string>{"Motor=1500", "Sofá de pele=20", "motor=1", "Motor=0"}));
    EXPECT_EQ(b.ListView1.ListItems().Count(), 4);
    EXPECT_EQ(b.FXSUM.Text(), "€ 1.521,00");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
    ui::Unload(b);
}

TEST_F(RiskCapitais, TheTotalGoesOnlyIntoTheBoxOfTheLinkItWasOpenedFor)
{
    const long term = Term();
    const long boat = Link(term, 2, "Barco", "50", "1");
    const long house = Link(term, 3, "Casa", "300");
    const long payroll = Link(term, 7, "Folha", "200");
    Part(boat, "Motor", "900");
    Part(house, "Recheio", "100");
    Open(term);

    // No change: the box keeps its value though it differs from the total.
    frmRisco_Capitais* b = &Breakdown(boat);
    const std::string before = Box("FX2Valor_Seguro");
    ui::Unload(*b);
    EXPECT_EQ(Box("FX2Valor_Seguro"), before);
    EXPECT_FALSE(w->Changed());

    // Every part removed: 0 into the boat's box, which marks the boat changed.
    b = &Breakdown(boat);
    Select(*b, "Motor");
    prompts.AnswerMsgBox(ui::vbYes, "remover");
    tk::PressKey(b->ListView1, ui::vbKeyF3);
    ui::Unload(*b);
    EXPECT_EQ(Box("FX2Valor_Seguro"), "0");
    EXPECT_EQ(dynamic_cast<ui::TextBox&>(*w->PanelControl("FX2Valor_Seguro")).Text(), "€ 0,00");
    EXPECT_TRUE(w->KindChanged(2));
    w->SetChanged(false);

    // A property's total goes into its contents box.
    b = &Breakdown(house);
    Add(*b, "Quadros", {"50,5"});
    ui::Unload(*b);
    EXPECT_EQ(Box("FX3valor_recheio"), "150,5");
    EXPECT_TRUE(w->KindChanged(3));
    w->SetChanged(false);

    // Opened with no capital box: nothing is written, nothing said.
    b = &Breakdown(payroll);
    EXPECT_EQ(b->obTextBox, nullptr);
    Add(*b, "Salários", {"10"});
    ui::Unload(*b);
    EXPECT_FALSE(w->Changed());

    // The risk window now showing another object, or closed: nothing written, the user told.
    b = &Breakdown(house);
    Add(*b, "Tapetes", {"9,5"});
    tk::ClickItem(w->ListView4, w->ListView4.ListItems()("#" + S(boat)));
    const std::string boatBox = Box("FX2Valor_Seguro");
    prompts.AnswerMsgBox(ui::vbOK, NotTransferred);
    ui::Unload(*b);
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(Box("FX2Valor_Seguro"), boatBox);

    b = &Breakdown(boat);
    Add(*b, "Âncora", {"40"});
    ui::Unload(*w);
    prompts.AnswerMsgBox(ui::vbOK, NotTransferred);
    ui::Unload(*b);
    EXPECT_EQ(Scalar("SELECT capital FROM tbClientes_Rarireze_Bem_Links WHERE apolice_link_id = " + S(boat)), "50");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(RiskCapitais, RefusedStatementsAndNoChangeRight)
{
    UseRefusingBackend();
    const long term = Term();
    const long boat = Link(term, 2, "Barco", "50", "1");
    Part(boat, "Motor", "900");
    Open(term);
    frmRisco_Capitais& b = Breakdown(boat);

    // A refused insert leaves no placeholder, and the next add works.
    policies::testing::refusedFragment = "INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais";
    Add(b, "Vela", {"10"});
    EXPECT_FALSE(b.ListView1.ListItems().Exists("#NEW"));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].project, "Segur_Lumn");
    EXPECT_EQ(capture.Reports()[0].procedure, "lWrite");
    policies::testing::refusedFragment.clear();
    Add(b, "Vela", {"10"});
    EXPECT_EQ(Stored(boat), (std::vector<std::string>{"Motor=900", "Vela=10"}));

    // A refused update leaves the list and the total as they were.
    policies::testing::refusedFragment = "UPDATE tbClientes_Rarireze_Bem_Links_Capitais";
    const auto rows = Rows(b);
    Select(b, "Motor");
    prompts.AnswerInputBox("Motor novo", "descrição").AnswerInputBox("1000", "capital");
    tk::PressKey(b.ListView1, ui::vbKeyF2);
    EXPECT_EQ(Rows(b), rows);
    EXPECT_EQ(b.FXSUM.Text(), "€ 910,00");
    EXPECT_EQ(capture.Reports().size(), 2u);
    policies::testing::refusedFragment.clear();
    ui::Unload(b);

    // A refused header query is reported and leaves the list empty.
    policies::testing::refusedFragment = "tbClientes_Rarireze.apolice_no FROM tbClientes_Rarireze_Bem_Links";
    frmRisco_Capitais& c = Breakdown(boat);
    EXPECT_EQ(c.ListView1.ListItems().Count(), 0);
    ASSERT_EQ(capture.Reports().size(), 3u);
    EXPECT_EQ(capture.Reports()[2].procedure, "Form_Load");
    EXPECT_EQ(capture.Reports()[2].project, "Rarireze_Lumn");
    policies::testing::refusedFragment.clear();
    ui::Unload(c);
    w->SetChanged(false);
    ui::Unload(*w);

    // Without the change right every write command says so and writes nothing.
    const long locked = Term("9", "1000");
    const long car = Link(locked, 1, "Fiat", "1", "1");
    Part(car, "Rádio", "300");
    Open(locked);
    frmRisco_Capitais& d = Breakdown(car);
    Select(d, "Rádio");
    for (int key : {ui::vbKeyF1, ui::vbKeyF2, ui::vbKeyF3}) {
        prompts.AnswerMsgBox(ui::vbOK, Security);
        tk::PressKey(d.ListView1, key);
        EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    }
    prompts.AnswerMsgBox(ui::vbOK, Security);
    int cancel = 0;
    std::string renamed = "Outro";
    d.ListView1.AfterLabelEdit(cancel, renamed);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(Stored(car), (std::vector<std::string>{"Rádio=300"}));
    ui::Unload(d);
    EXPECT_FALSE(w->Changed());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(capture.Reports().size(), 3u);
}

} // namespace
