// The new-receipt wizard, headless: the client search with none, one or several matches (the
// picker), the policy-number search, the rule of "&Finalizar", the total box, Finalizar handing its
// choices to a policy window that starts the receipt, and the entry cycle.
#include "policies/receipts/frmReciboNovo.h"
#include "ReceiptFixture.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/HostState.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmReciboNovo_Cliente.h"

#include <functional>

using namespace receiptstest;
using namespace policies;
using core::Variant;

namespace {

// Stands for the public class that asked for the wizard.
struct Opener : core::Object
{
};

class Wizard : public ReceiptFixture
{
protected:
    ui::testkit::PromptScript script;
    std::shared_ptr<frmMainChilds> parent = std::make_shared<frmMainChilds>();
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<frmReciboNovo> wizard;
    long mario = 0, marta = 0, marioAuto = 0, marioCasa = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        HostState.Reset();
        const long forma = component.Insert("INSERT INTO tbClientes_Rarireze_Formas_Pagamento (descrit, "
                                            "fraccionamento, mes_interval) VALUES ('Anual', 1, 12)");
        component.Execute("UPDATE tbClientes_Rarireze SET data_inicio = '2024-01-01', data_termo = '2024-12-31', "
                          "premio_simples = 400, premio = 480, premio_total = 500, forma_pagamento_id = " +
                          S(forma) + " WHERE apolice_id = " + S(term));
        mario = Contact("tbClientes", "cliente_id", 124, "'Mario Santos'");
        component.Execute("UPDATE tbContactos SET nif = '245000111' WHERE contacto_id = " + S(mario));
        marta = Contact("tbClientes", "cliente_id", 125, "'Marta Santos'");
        marioAuto = Term(mario, "AU-20", true);
        // A contract the user holds no right on.
        marioCasa = Term(mario, "MR-30", false);
    }
    void TearDown() override
    {
        for (int i = 0; i < 10; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f) break;
            if (auto* w = dynamic_cast<frmApolice*>(f)) w->RcChanged = w->EsChanged = w->Recibos.SnChanged = false;
            if (!ui::Unload(*f)) break;
        }
        if (wizard && wizard->IsLoaded()) ui::Unload(*wizard);
        ui::testkit::ProcessEvents(10);
    }
    long Term(long contacto, const std::string& numero, bool granted)
    {
        const long id =
            component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no, "
                             "data_inicio, data_termo, nvigor) VALUES (" +
                             S(contacto) + ", " + S(insurer) + ", '" + numero + "', '2025-01-01', '2025-12-31', 0)");
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " + S(id));
        if (granted) component.GrantContract(id);
        return id;
    }
    frmReciboNovo& Open()
    {
        wizard = std::make_shared<frmReciboNovo>();
        wizard->MainClass = Variant(std::static_pointer_cast<core::Object>(opener));
        wizard->CallbackClass = Variant::Nothing();
        wizard->clCurrentIndex = 2;
        wizard->clCurrentObject = 3;
        wizard->clLast_Related_ID = 4;
        wizard->frmParent = parent;
        wizard->Show(ui::vbModeless, parent.get());
        ui::testkit::ProcessEvents(10);
        return *wizard;
    }
    // Types into a box and leaves it for the receipt number, as a user tabs on.
    void Enter(ui::TextBox& box, const std::string& text)
    {
        ui::testkit::FocusTo(box);
        box.SetText(text);
        ui::testkit::FocusTo(wizard->FXRecibo_No);
    }
    static std::string Rows(ui::ListView& list)
    {
        std::string out;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            out += (i > 1 ? "; " : "") + list.ListItems()(i).Text() + (list.ListItems()(i).Selected() ? "*" : "");
        return out;
    }
    // The picker, answered by clicking one of its buttons (or double-clicking a row) after choosing row.
    void Picker(std::string* names, int row, const char* how)
    {
        script.OnModal("frmReciboNovo_Cliente", [=, this](ui::Form& f) {
            auto& p = dynamic_cast<frmReciboNovo_Cliente&>(f);
            EXPECT_FALSE(wizard->Enabled()) << "the wizard waits for the picker";
            if (names) *names = Rows(p.ListView1);
            if (row > 0) ui::testkit::ClickItem(p.ListView1, p.ListView1.ListItems()(row));
            if (std::string(how) == "Selecionar") ui::testkit::Click(p.Command1);
            if (std::string(how) == "Cancelar") ui::testkit::Click(p.Command2);
            if (std::string(how) == "DblClick") ui::testkit::DoubleClick(p.ListView1);
            // The window's own close box does not leave it.
            if (std::string(how) == "Close") {
                ui::testkit::CloseWindow(p);
                EXPECT_TRUE(p.Visible());
                ui::testkit::Click(p.Command1);
            }
        });
    }
    std::vector<std::string> Reports()
    {
        std::vector<std::string> out;
        for (const auto& r : capture.Reports())
            out.push_back(r.object + "." + r.procedure + ": " + r.text);
        return out;
    }
};

TEST_F(Wizard, LoadingOffersTheFourKindsAndStartsEmpty)
{
    frmReciboNovo& w = Open();
    ASSERT_EQ(w.FXTipo_ID.ListCount(), 4);
    std::string kinds;
    for (int i = 0; i < 4; ++i)
        kinds += S(w.FXTipo_ID.ItemData(i)) + " ";
    EXPECT_EQ(kinds, "1 3 5 9 ");
    EXPECT_EQ(w.FXTipo_ID.ListIndex(), 0);
    EXPECT_EQ(w.FXCliente_ID.Tag(), "0");
    EXPECT_EQ(w.FXPremio_Total.Tag(), "0");
    EXPECT_EQ(w.FXPremio_Total.Text(), "€ 0,00");
    EXPECT_FALSE(w.Command3.Enabled());
    EXPECT_EQ(w.Caption(), "Novo Recibo");
}

TEST_F(Wizard, ClientSearchTakesNoneOneOrThePickersChoice)
{
    const struct
    {
        const char* text;
        int pickerRow; // 0: no picker expected
        const char* how;
        std::string cliente;
        long tag;
        const char* rows;
    } cases[] = {
        {"nobody here", 0, "", "", 0, ""},
        {"O'Neil", 0, "", "Maria O'Neil", client, "AU-1 (01-01-2024)*"},
        {"245000111", 0, "", "Mario Santos", mario, "AU-20 (01-01-2025)*; MR-30 (01-01-2025)"},
        // Several: the picker lists them by name; its choice, its first row, or nothing.
        {"Santos", 2, "Selecionar", "Marta Santos", marta, ""},
        {"Santos", -1, "Selecionar", "Mario Santos", mario, "AU-20 (01-01-2025)*; MR-30 (01-01-2025)"},
        {"santos", 1, "DblClick", "Mario Santos", mario, "AU-20 (01-01-2025)*; MR-30 (01-01-2025)"},
        {"Santos", 2, "Cancelar", "", 0, ""},
        {"Santos", 2, "Close", "Marta Santos", marta, ""},
    };
    for (const auto& c : cases) {
        frmReciboNovo& w = Open();
        w.FXRecibo_No.SetText("R-1");
        std::string names;
        if (c.pickerRow != 0) Picker(&names, c.pickerRow, c.how);
        Enter(w.FXCliente_ID, c.text);
        if (c.pickerRow != 0) {
            EXPECT_EQ(names, "Mario Santos*; Marta Santos") << c.text;
        }
        EXPECT_TRUE(w.Enabled());
        EXPECT_EQ(w.FXCliente_ID.Text(), c.cliente) << c.text << " " << c.how;
        EXPECT_EQ(w.FXCliente_ID.Tag(), S(c.tag)) << c.text << " " << c.how;
        EXPECT_EQ(Rows(w.ListView1), c.rows) << c.text << " " << c.how;
        EXPECT_EQ(w.Command3.Enabled(), c.tag != 0 && *c.rows) << c.text << " " << c.how;
        if (w.ListView1.ListItems().Count() > 0) {
            ui::ListItem& first = w.ListView1.ListItems()(1);
            EXPECT_EQ(first.SubItems(2), "Atlântida Seguros");
            EXPECT_EQ(first.SubItems(1), " ") << "a term without a branch";
        }
        // Leaving the box again with the client chosen searches nothing (no picker, list kept).
        Enter(w.FXCliente_ID, w.FXCliente_ID.Text());
        EXPECT_EQ(Rows(w.ListView1), c.rows);
        ui::Unload(w);
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Wizard, PolicyNumberSearchListsEveryClientsTermsAndTakesTheRowsClient)
{
    frmReciboNovo& w = Open();
    Enter(w.FXApolice_ID, "U-");
    EXPECT_EQ(Rows(w.ListView1), "AU-1 (01-01-2024)*; AU-20 (01-01-2025)");
    EXPECT_EQ(w.FXApolice_ID.Text(), "") << "emptied after the search";
    EXPECT_EQ(w.FXCliente_ID.Text(), "Maria O'Neil");
    EXPECT_EQ(w.FXCliente_ID.Tag(), S(client));

    // A click on another row switches to that row's client.
    ui::testkit::ClickItem(w.ListView1, w.ListView1.ListItems()(2));
    EXPECT_EQ(w.FXCliente_ID.Text(), "Mario Santos");
    EXPECT_EQ(w.FXCliente_ID.Tag(), S(mario));

    // An apostrophe is searched like any other character; nothing matches, the client goes too.
    Enter(w.FXApolice_ID, "AU'1");
    EXPECT_EQ(Rows(w.ListView1), "");
    // So are "%" and "_": numbers that hold them, and there are none.
    for (const char* typed : {"AU%1", "AU_1", "A[U]"}) {
        Enter(w.FXApolice_ID, typed);
        EXPECT_EQ(Rows(w.ListView1), "") << typed;
    }
    EXPECT_EQ(w.FXCliente_ID.Tag(), "0");
    EXPECT_EQ(w.FXCliente_ID.Text(), "");

    // A client without terms, then the empty number box left: the client box is emptied as well.
    Enter(w.FXCliente_ID, "Marta");
    EXPECT_EQ(w.FXCliente_ID.Tag(), S(marta));
    Enter(w.FXApolice_ID, "");
    EXPECT_EQ(w.FXCliente_ID.Tag(), "0");
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Wizard, FinalizarNeedsAClientATermAndANumberWhateverTheKindAndTotal)
{
    frmReciboNovo& w = Open();
    const struct
    {
        const char* tag;
        bool row;
        const char* numero;
        bool enabled;
    } cases[] = {
        {"12", true, "R-1", true},   {"0", true, "R-1", false}, {"", true, "R-1", false},
        {"12", false, "R-1", false}, {"12", true, "", false},   {"0", false, "", false},
    };
    for (const auto& c : cases) {
        for (const char* total : {"0", "12,5", "abc"}) {
            for (int kind = 0; kind < w.FXTipo_ID.ListCount(); ++kind) {
                w.ListView1.ListItems().Clear();
                if (c.row) w.ListView1.ListItems().Add(-1, "#1", "AU-1");
                w.FXTipo_ID.SetListIndex(kind);
                w.FXPremio_Total.SetTag(total);
                w.FXRecibo_No.SetText(c.numero);
                w.FXCliente_ID.SetTag(c.tag);
                w.CanFinalizar();
                EXPECT_EQ(w.Command3.Enabled(), c.enabled) << c.tag << " " << c.row << " " << c.numero;
            }
        }
    }
    // The number box runs the rule itself.
    w.ListView1.ListItems().Add(-1, "#1", "AU-1");
    w.FXCliente_ID.SetTag("12");
    w.FXRecibo_No.SetText("R-2");
    EXPECT_TRUE(w.Command3.Enabled());
    w.FXRecibo_No.SetText("");
    EXPECT_FALSE(w.Command3.Enabled());
}

TEST_F(Wizard, TheTotalBoxShowsTheRawValueWhileTypedAndTheAmountOtherwise)
{
    frmReciboNovo& w = Open();
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {{"123,45", "€ 123,45"}, {"1234567,891", "€ 1.234.567,89"}, {"abc", "abc"}, {"", ""}};
    for (const auto& c : cases) {
        ui::testkit::FocusTo(w.FXPremio_Total);
        EXPECT_EQ(w.FXPremio_Total.Text(), w.FXPremio_Total.Tag()) << "the raw value while typing";
        EXPECT_EQ(w.FXPremio_Total.SelLength(), static_cast<long>(w.FXPremio_Total.Tag().size()));
        w.FXPremio_Total.SetText(c.typed);
        ui::testkit::FocusTo(w.FXRecibo_No);
        EXPECT_EQ(w.FXPremio_Total.Tag(), c.typed);
        EXPECT_EQ(w.FXPremio_Total.Text(), c.shown);
    }
}

TEST_F(Wizard, FinalizarOpensThePolicyWindowWhichStartsTheReceiptWithThePresets)
{
    const struct
    {
        int kind; // index in the kinds list
        long tipo;
        const char* tabela;
        bool inactivos;
    } cases[] = {{0, 1, "Inactivos", true}, {1, 3, "inactivos", false}, {2, 5, "", false}, {3, 9, "Outra", false}};
    for (const auto& c : cases) {
        HostState.Tabela = c.tabela;
        frmReciboNovo& w = Open();
        Enter(w.FXCliente_ID, "Maria");
        ui::testkit::ChooseItem(w.FXTipo_ID, c.kind);
        ui::testkit::FocusTo(w.FXPremio_Total);
        w.FXPremio_Total.SetText("123,45");
        ui::testkit::FocusTo(w.FXRecibo_No);
        w.FXRecibo_No.SetText("W-" + S(c.tipo));
        ASSERT_TRUE(w.Command3.Enabled());
        // Read as the window's loading leaves it, before its start-up step runs.
        ui::testkit::Click(w.Command3);

        EXPECT_FALSE(w.IsLoaded()) << "the wizard closes";
        auto* p = dynamic_cast<frmApolice*>(ui::Screen.ActiveForm());
        ASSERT_TRUE(p) << c.tipo;
        EXPECT_TRUE(p->Visible());
        EXPECT_EQ(p->Apolice_ID, term);
        EXPECT_EQ(p->Contacto_ID, client);
        EXPECT_EQ(p->Username, component.user);
        EXPECT_FALSE(p->IsNew || p->OpenWithCliente);
        EXPECT_EQ(p->Inactivos, c.inactivos) << c.tabela;
        EXPECT_EQ(p->NovoRecibo_Tipo_ID, c.tipo);
        EXPECT_TRUE(p->InsertReciboWizard);
        EXPECT_EQ(p->MainClass.ObjectValue().get(), opener.get());
        EXPECT_TRUE(p->CallbackClass.IsNothing());
        EXPECT_EQ(S(p->clCurrentIndex) + S(p->clCurrentObject) + S(p->clLast_Related_ID), "234");
        EXPECT_EQ(p->frmParent, parent);
        EXPECT_EQ(p->Owner(), parent.get());
        // The receipt of the kind is started with the number and the exact total.
        const struct
        {
            ui::ListView& list;
            ui::TextBox& numero;
            ui::TextBox& total;
        } pane = c.tipo == 1   ? decltype(pane){p->ListView1, p->RcRecibo_No, p->RcPremio_Total}
                 : c.tipo == 3 ? decltype(pane){p->ListView3, p->EsRecibo_No, p->EsPremio_Total}
                               : decltype(pane){p->ListView5, p->SnRecibo_No, p->SnValor};
        ASSERT_EQ(pane.list.ListItems().Count(), 1) << c.tipo;
        EXPECT_EQ(pane.numero.Text(), "W-" + S(c.tipo));
        EXPECT_EQ(pane.total.Tag(), "123,45") << c.tipo;
        EXPECT_EQ(pane.total.Text(), "€ 123,45") << c.tipo;

        p->SetRecibo_Changed(false);
        p->SetEstorno_Changed(false);
        p->SetSinistro_Changed(false);
        p->InsertReciboWizard = false;
        ui::Unload(*p);
        ui::testkit::ProcessEvents(10);
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Wizard, FinalizarRefusesATermOnAContractTheUserMayNotOpen)
{
    frmReciboNovo& w = Open();
    Enter(w.FXApolice_ID, "MR-30");
    w.FXRecibo_No.SetText("R-9");
    ASSERT_TRUE(w.Command3.Enabled());
    script.AnswerMsgBox(ui::vbOK, "Não tem permissões para abrir este registo");
    ui::testkit::Click(w.Command3);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].title, "Sistema de Segurança");
    EXPECT_EQ(script.Shown()[0].buttons, ui::vbSystemModal + ui::vbCritical);
    EXPECT_TRUE(w.Visible()) << "the wizard stays with its inputs";
    EXPECT_EQ(w.FXRecibo_No.Text(), "R-9");
    EXPECT_EQ(ui::Screen.MousePointer(), ui::vbDefault);
    EXPECT_EQ(dynamic_cast<frmApolice*>(ui::Screen.ActiveForm()), nullptr);
}

TEST_F(Wizard, ATotalThatIsNoNumberIsReportedAndTheWizardStays)
{
    frmReciboNovo& w = Open();
    Enter(w.FXCliente_ID, "O'Neil");
    ui::testkit::FocusTo(w.FXPremio_Total);
    w.FXPremio_Total.SetText("doze");
    ui::testkit::FocusTo(w.FXRecibo_No);
    w.FXRecibo_No.SetText("R-1");
    ui::testkit::Click(w.Command3);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(dynamic_cast<frmApolice*>(ui::Screen.ActiveForm()), nullptr);
    EXPECT_EQ(ui::Screen.MousePointer(), ui::vbDefault);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].object, "frmReciboNovo");
    EXPECT_EQ(capture.Reports()[0].procedure, "Command3_Click");
}

TEST_F(Wizard, ClosingThePolicyWindowBringsAFreshWizardAndCancellingEndsTheCycle)
{
    frmReciboNovo& first = Open();
    Enter(first.FXCliente_ID, "O'Neil");
    first.FXRecibo_No.SetText("C-1");
    ui::testkit::Click(first.Command3);
    ui::testkit::ProcessEvents(10);
    auto* p = dynamic_cast<frmApolice*>(ui::Screen.ActiveForm());
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->RcNew);
    // The user works on the new receipt.
    p->SetRecibo_Changed(true);

    // Cancelling the close in its save prompt keeps the window and opens no wizard.
    script.AnswerMsgBox(ui::vbCancel, "Deseja gravar");
    ui::testkit::CloseWindow(*p);
    ui::testkit::ProcessEvents(10);
    EXPECT_TRUE(p->Visible());
    EXPECT_EQ(ui::Screen.ActiveForm(), p);

    // Closed without saving: a new, empty wizard with the same host values and owner.
    script.AnswerMsgBox(ui::vbNo, "Deseja gravar");
    ui::testkit::CloseWindow(*p);
    ui::testkit::ProcessEvents(10);
    auto* next = dynamic_cast<frmReciboNovo*>(ui::Screen.ActiveForm());
    ASSERT_TRUE(next);
    EXPECT_NE(next, &first);
    EXPECT_TRUE(next->Visible());
    EXPECT_EQ(next->FXCliente_ID.Text(), "");
    EXPECT_EQ(next->ListView1.ListItems().Count(), 0);
    EXPECT_FALSE(next->Command3.Enabled());
    EXPECT_EQ(next->MainClass.ObjectValue().get(), opener.get());
    EXPECT_EQ(S(next->clCurrentIndex) + S(next->clCurrentObject) + S(next->clLast_Related_ID), "234");
    EXPECT_EQ(next->frmParent, parent);
    EXPECT_EQ(next->Owner(), parent.get());
    EXPECT_EQ(Count("FROM tbClientes_Rarireze_Recibos"), 0) << "nothing saved";

    // Cancel ends the cycle: the wizard goes, no other opens, and its owner window is let go.
    std::weak_ptr<frmMainChilds> owner = parent;
    parent.reset();
    ui::testkit::Click(next->Command2);
    ui::testkit::ProcessEvents(10);
    EXPECT_EQ(ui::Screen.ActiveForm(), nullptr);
    EXPECT_TRUE(owner.expired());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Wizard, AWizardEndedByCancelarOrItsCloseBoxEndsTheCycle)
{
    const struct
    {
        const char* how;
        std::function<void(frmReciboNovo&)> end;
    } cases[] = {
        {"Cancelar", [](frmReciboNovo& w) { ui::testkit::Click(w.Command2); }},
        {"close box", [](frmReciboNovo& w) { ui::testkit::CloseWindow(w); }},
    };
    for (const auto& c : cases) {
        parent = std::make_shared<frmMainChilds>();
        frmReciboNovo& first = Open();
        Enter(first.FXCliente_ID, "O'Neil");
        first.FXRecibo_No.SetText("C-1");
        ui::testkit::Click(first.Command3);
        ui::testkit::ProcessEvents(10);
        auto* p = dynamic_cast<frmApolice*>(ui::Screen.ActiveForm());
        ASSERT_TRUE(p) << c.how;
        // Left untouched: the window closes without a prompt.
        p->SetRecibo_Changed(false);
        ui::testkit::CloseWindow(*p);
        ui::testkit::ProcessEvents(10);
        auto* next = dynamic_cast<frmReciboNovo*>(ui::Screen.ActiveForm());
        ASSERT_TRUE(next) << c.how;

        std::weak_ptr<frmMainChilds> owner = parent;
        parent.reset();
        c.end(*next);
        ui::testkit::ProcessEvents(10);
        EXPECT_EQ(ui::Screen.ActiveForm(), nullptr) << c.how;
        EXPECT_TRUE(owner.expired()) << c.how;
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Wizard, PickerScreenshot)
{
    frmReciboNovo& w = Open();
    bool saved = false;
    script.OnModal("frmReciboNovo_Cliente", [&](ui::Form& f) {
        ui::testkit::ProcessEvents(20);
        saved = ui::testkit::SaveScreenshot(f, std::string(LUMENO_ARTIFACTS_DIR) + "/frmReciboNovo_Cliente.png");
        ui::testkit::Click(dynamic_cast<frmReciboNovo_Cliente&>(f).Command1);
    });
    Enter(w.FXCliente_ID, "Santos");
    EXPECT_TRUE(saved);
    EXPECT_EQ(w.FXCliente_ID.Text(), "Mario Santos");
}

} // namespace
