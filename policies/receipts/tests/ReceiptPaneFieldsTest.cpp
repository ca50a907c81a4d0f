// The fields the three receipt panes share, driven as the user does: the receipt number's
// duplicate warning, the date boxes, the state caption that opens the receipt's settlement, and the
// claim pane's guide, reason, amount and claim process.
#include "ReceiptFixture.h"

#include "common/modControls.h"
#include "platform/com/standins/StandIns.h"
#include "platform/com/standins/StandInLog.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/Gravar_Recibos.h"

#include <filesystem>
#include <fstream>

using namespace receiptstest;
using namespace policies;
namespace tk = ui::testkit;

namespace {

const char* const Duplicate = "Atenção: o número deste recibo já existe na base de dados.";
const char* const BadDate = "O valor que introduziu não é uma data válida.";
const char* const BadAmount = "Tem de indicar um valor numérico válido para o valor da indemnização/reembolso.";

class ReceiptPaneFields : public ReceiptFixture
{
protected:
    ui::testkit::PromptScript prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long otherInsurer = 0, otherTerm = 0, otherClientTerm = 0;
    long premium = 0, refund = 0, claim = 0, process = 0, unnumbered = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        com::standins::RegisterStandIns();
        otherInsurer = Contact("tbSeguradoras", "seguradora_id", 8, "'Outra'");
        otherTerm = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no) VALUES (" +
                                     S(client) + ", " + S(otherInsurer) + ", 'X-1')");
        const long otherClient = Contact("tbClientes", "cliente_id", 9, "'Rui'");
        otherClientTerm = component.Insert("INSERT INTO tbClientes_Rarireze (contacto_id, seguradora_id, apolice_no) VALUES (" +
                                           S(otherClient) + ", " + S(insurer) + ", 'Y-1')");
        process = component.Insert("INSERT INTO tbClientes_Sinistros (apolice_id, processo_no) VALUES (" + S(term) +
                                   ", 'SIN-1')");
        unnumbered = component.Insert("INSERT INTO tbClientes_Sinistros (apolice_id, processo_no) VALUES (" + S(term) +
                                      ", NULL)");
        premium = StoredReceipt("tipo_id, recibo_no, premio_total, data_inicio, data_vencimento",
                                "1, 'P-1', 100, '2025-02-01', '2025-02-01'");
        refund = StoredReceipt("tipo_id, recibo_no, premio_total, data_emissao", "3, 'E-1', 10, '2025-03-01'");
        claim = StoredReceipt("tipo_id, recibo_no, premio_total, data_emissao, guia_no, motivo, sinistro_id",
                              "5, 'S-1', 250, '2025-04-01', 'G-1', 'Colisão', " + S(process));
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no) VALUES (" +
                         S(otherTerm) + ", " + S(client) + ", 1, 'Q-1')");
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no) VALUES (" +
                         S(otherClientTerm) + ", " + S(otherClient) + ", 5, 'C-1')");
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no) VALUES (" +
                         S(otherClientTerm) + ", " + S(otherClient) + ", 4, 'Recibo Provisório')");
        component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, tipo_id, recibo_no) VALUES (" +
                         S(otherClientTerm) + ", " + S(otherClient) + ", 1, 'O''Neil-1')");
        component.Execute("INSERT INTO tbClientes_Rarireze_Recibos_Motivos_Sinistros (descrit) VALUES ('Furto')");
        frmApolice& w = *window;
        w.Apolice_ID = term;
        w.Apolice_Main_ID = termMain;
        w.Contacto_ID = client;
        w.Username = "ana";
        w.FXSeguradora_ID.AddItem("Atlântida Seguros");
        w.FXSeguradora_ID.SetItemData(0, insurer);
        w.FXSeguradora_ID.AddItem("Outra");
        w.FXSeguradora_ID.SetItemData(1, otherInsurer);
        w.FXSeguradora_ID.SetListIndex(0);
        w.FXapolice_no.SetText("AU-1");
        w.Show();
        w.SetWindowState(ui::vbNormal);
        w.Move(0, 0, 1024 * 15, 768 * 15);
    }
    void TearDown() override
    {
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
    }

    // Shows the pane's page with its list filled and its first receipt shown.
    void Page(int tab)
    {
        frmApolice& w = *window;
        ClearFlags();
        tk::ClickTab(w.TabStrip2, tab);
        tk::ProcessEvents();
        ui::ListView& list = tab == 1 ? w.ListView1 : tab == 2 ? w.ListView3 : w.ListView5;
        if (tab == 1) w.Fill_Recibos();
        else if (tab == 2) w.Fill_Estornos();
        else w.Fill_Sinistros();
        if (list.ListItems().Count() > 0) tk::ClickItem(list, list.ListItems()(1));
    }
    std::size_t Lookups() const
    {
        std::size_t n = 0;
        for (const std::string& s : faults.Statements())
            if (s.find("SELECT recibo_id FROM tbClientes_Rarireze_Recibos LEFT JOIN") != std::string::npos) ++n;
        return n;
    }
    void ClearFlags()
    {
        window->RcChanged = false;
        window->EsChanged = false;
        window->Recibos.SnChanged = false;
    }
};

TEST_F(ReceiptPaneFields, DuplicateNumberCheckAsOneTable)
{
    frmApolice& w = *window;
    const struct
    {
        int tab;
        const char* number;
        bool changed; // the premium pane holds an unsaved change
        int insurer;  // the header's choice (-1: none)
        bool lookup, warned;
        const char* what;
    } cases[] = {
        {1, "S-1", false, 0, false, false, "premium pane without a change runs no query"},
        {1, "S-1", true, 0, true, true, "a claim's number from the premium pane"},
        {1, "P-1", true, 0, true, false, "the receipt itself"},
        {1, "Recibo Provisório", true, -1, false, false, "provisional number skipped in the premium pane"},
        {1, "", true, 0, false, false, "an empty box"},
        {2, "P-1", false, 0, true, true, "a premium's number from the refund pane"},
        {2, "E-1", false, 0, true, false, "the refund itself"},
        {2, "Q-1", false, 0, true, false, "another insurer's number with an insurer chosen"},
        {2, "Q-1", false, -1, true, true, "another insurer's number with none chosen"},
        {2, "Recibo Provisório", false, 0, true, true, "provisional number looked up in the refund pane"},
        {2, "O'Neil-1", false, 0, true, true, "an apostrophe"},
        {3, "C-1", false, 0, true, true, "another client's claim"},
        {3, "C-1", false, 0, true, true, "leaving again warns again"},
        {3, "Q-1", false, 1, true, true, "the other insurer chosen"},
        {3, "P-1", false, 1, true, false, "the other insurer chosen, this insurer's number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page(c.tab);
        ui::TextBox& box = c.tab == 1 ? w.RcRecibo_No : c.tab == 2 ? w.EsRecibo_No : w.SnRecibo_No;
        w.FXSeguradora_ID.SetListIndex(c.insurer);
        tk::FocusTo(box);
        box.SetSelStart(0);
        box.SetSelLength(static_cast<long>(box.Text().size()));
        tk::PressKey(box, ui::vbKeyDelete);
        // The window system types ASCII keys only.
        if (std::string(c.number).find("ó") != std::string::npos)
            box.SetText(c.number);
        else if (*c.number)
            tk::Type(box, c.number);
        if (!c.changed) w.RcChanged = false;
        faults.Arm(0);
        if (c.warned) prompts.AnswerMsgBox(ui::vbOK, Duplicate);
        tk::FocusTo(c.tab == 1 ? w.RcGuia_No : c.tab == 2 ? static_cast<ui::Control&>(w.EsGuia_No) : w.SnGuia_No);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(Lookups(), c.lookup ? 1u : 0u);
        EXPECT_EQ(box.Text(), c.number);
    }
    w.FXSeguradora_ID.SetListIndex(0);
    // No row selected: compared as a new receipt's number, its own included.
    Page(2);
    w.ListView3.SetSelectedItem(nullptr);
    w.EsRecibo_No.SetText("E-1");
    prompts.AnswerMsgBox(ui::vbOK, Duplicate);
    w.EsRecibo_No.LostFocus();
    EXPECT_EQ(prompts.Pending(), 0u);
    // An empty list: no query.
    w.ListView3.ListItems().Clear();
    faults.Arm(0);
    w.EsRecibo_No.LostFocus();
    EXPECT_EQ(Lookups(), 0u);
    // A lost link at the probe is silent.
    Page(3);
    w.SnRecibo_No.SetText("C-1");
    faults.DropBefore("@@TRANCOUNT");
    w.SnRecibo_No.LostFocus();
    faults.Arm(0);
    if (Data.SqlServer().State() != db::adStateOpen) Data.SqlServer().Open(component.database.ConnectionString());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptPaneFields, DateBoxesAsOneTable)
{
    frmApolice& w = *window;
    const struct
    {
        int tab;
        ui::MaskEdBox* box;
        bool keyDown; // Delete empties the whole date on key down
    } boxes[] = {
        {1, &w.RcData_Emissao, true}, {1, &w.RcData_Vencimento, true}, {1, &w.RcData_Resolucao, true},
        {1, &w.RcData_Inicio, true},  {1, &w.RcData_Fim, true},        {2, &w.EsData_Emissao, true},
        {2, &w.EsData_Inicio, true},  {2, &w.EsData_Fim, true},        {3, &w.SnData_Emissao, false},
    };
    const auto flags = [&] {
        return std::string(w.Recibo_Changed() ? "R" : "-") + (w.Estorno_Changed() ? "E" : "-") +
               (w.Sinistro_Changed() ? "S" : "-");
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box->Name());
        Page(b.tab);
        ui::MaskEdBox& box = *b.box;
        ui::Control& away = b.tab == 1 ? static_cast<ui::Control&>(w.RcGuia_No) : b.tab == 2 ? w.EsGuia_No : w.SnGuia_No;
        ClearFlags();
        // Showing a receipt marks nothing; a typed date marks its own pane only.
        EXPECT_EQ(flags(), "---");
        tk::FocusTo(box);
        EXPECT_EQ(box.SelLength(), static_cast<long>(box.Text().size()));
        tk::PressKey(box, ui::vbKeyHome);
        tk::Type(box, "15032009");
        EXPECT_EQ(box.Text(), "15-03-2009");
        EXPECT_EQ(flags(), b.tab == 1 ? "R--" : b.tab == 2 ? "-E-" : "--S");
        // Shift+Delete leaves the date; Delete empties it on key down wherever the caret is, or
        // on the claim box through its own editing of the whole selection.
        box.SetSelStart(3);
        box.SetSelLength(0);
        tk::PressKey(box, ui::vbKeyDelete, ui::vbShiftMask);
        EXPECT_EQ(box.Text(), "15-_3-2009");
        box.SetText("15-03-2009");
        box.SetSelStart(3);
        box.SetSelLength(0);
        if (!b.keyDown) {
            box.SetSelStart(0);
            box.SetSelLength(10);
        }
        tk::PressKey(box, ui::vbKeyDelete);
        EXPECT_EQ(box.Text(), "__-__-____");
        // A wrong date or a part of one is refused and keeps the focus; empty always leaves.
        for (const char* typed : {"31022009", "1503"}) {
            box.SetText("__-__-____");
            tk::PressKey(box, ui::vbKeyHome);
            tk::Type(box, typed);
            prompts.AnswerMsgBox(ui::vbOK, BadDate);
            tk::FocusTo(away);
            EXPECT_EQ(prompts.Pending(), 0u) << typed;
            EXPECT_EQ(w.ActiveControl(), &box) << typed;
        }
        box.SetText("__-__-____");
        tk::FocusTo(away);
        EXPECT_EQ(w.ActiveControl(), &away);
        // Locked: Delete leaves the date.
        box.SetText("15-03-2009");
        box.SetLocked(true);
        tk::FocusTo(box);
        tk::PressKey(box, ui::vbKeyDelete);
        EXPECT_EQ(box.Text(), "15-03-2009");
        box.SetLocked(false);
        tk::FocusTo(away);
    }
    // Hidden, the window marks nothing.
    ClearFlags();
    w.Hide();
    w.RcData_Emissao.SetText("16-03-2009");
    w.SnData_Emissao.SetText("16-03-2009");
    EXPECT_EQ(flags(), "---");
    w.Show();
    // Leaving the due date fills an empty resolution date.
    Page(1);
    const struct
    {
        const char *due, *resolution, *after;
        bool marks;
    } fills[] = {
        {"15-03-2009", "__-__-____", "15-03-2009", true},
        {"15-03-2009", "20-03-2009", "20-03-2009", false},
        {"15-03-2009", "01-01-1900", "15-03-2009", true},
        {"__-__-____", "__-__-____", "__-__-____", false},
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(std::string(f.due) + " / " + f.resolution);
        w.RcData_Vencimento.SetText(f.due);
        w.RcData_Resolucao.SetText(f.resolution);
        tk::FocusTo(w.RcData_Vencimento);
        ClearFlags();
        tk::FocusTo(w.RcGuia_No);
        EXPECT_EQ(w.RcData_Resolucao.Text(), f.after);
        EXPECT_EQ(w.Recibo_Changed(), f.marks);
    }
}

TEST_F(ReceiptPaneFields, SettlementLinksAsOneTable)
{
    frmApolice& w = *window;
    // Every link that comes to open a viewer: the service's values are set, never logged.
    Data.strCurrentUser = "ana";
    Data.strCurrentPassword = "segredo-ana";
    Data.strSQLUser = "servico";
    Data.strSQLPassword = "segredo-servico";
    const long settlement = component.Insert("INSERT INTO tbSeguradoras_P_Contas (seguradora_id) VALUES (" + S(insurer) + ")");
    const long orphan = StoredReceipt("tipo_id, recibo_no, pcontas", "1, 'P-2', 1");
    component.Execute("INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id) VALUES (99999, " + S(orphan) + ")");
    const struct
    {
        int tab;
        ui::Label* link;
        long id;
        const char* connect;
    } panes[] = {{1, &w.PContas, premium, "SQLConnect"}, {2, &w.EsPContas, refund, "Login"}, {3, &w.SnPContas, claim, "Login"}};
    for (const auto& p : panes) {
        SCOPED_TRACE(p.link->Name());
        EXPECT_EQ(p.link->ToolTipText(), "Clique aqui para abrir a Prestação de Contas onde este recibo foi liquidado.");
        EXPECT_EQ(p.link->MousePointer(), ui::vbArrowQuestion);
        com::standins::CallCapture calls;
        ui::ListView& list = p.tab == 1 ? w.ListView1 : p.tab == 2 ? w.ListView3 : w.ListView5;
        const int column = p.tab == 1 ? 15 : 8;
        Page(p.tab);
        ui::ListItem& row = list.ListItems()("#" + S(p.id));
        list.SetSelectedItem(&row);
        // Not settled: the message and no query.
        for (const char* mark : {"0", "   "}) {
            row.SetSubItems(column, mark);
            faults.Arm(0);
            prompts.AnswerMsgBox(ui::vbOK, "Não é possível abrir a Liquidação porque este recibo ainda não foi Liquidado.");
            p.link->Click();
            EXPECT_EQ(prompts.Pending(), 0u) << mark;
            EXPECT_TRUE(faults.Statements().empty()) << mark;
        }
        // Settled without a settlement line.
        row.SetSubItems(column, "1");
        prompts.AnswerMsgBox(ui::vbOK, "não existe nota de liquidação associada.");
        p.link->Click();
        EXPECT_EQ(prompts.Pending(), 0u);
        // Settled in a settlement: the viewer opens it, connected or logged in as the pane says.
        component.Execute("INSERT INTO tbSeguradoras_P_Contas_Details (p_contas_id, recibo_id) VALUES (" + S(settlement) +
                          ", " + S(p.id) + ")");
        tk::Click(*p.link);
        const auto opened = calls.CallsTo("AbrirPrestacaoContas");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].args, (std::vector<std::string>{"Recordset", S(settlement), S(p.id), "", "", "Nothing"}));
        const auto calls_ = calls.Calls();
        ASSERT_EQ(calls_.size(), 2u);
        EXPECT_EQ(calls_[0].member, p.connect);
        if (std::string(p.connect) == "SQLConnect")
            EXPECT_EQ(calls_[0].args, (std::vector<std::string>{"ana", "servico", "1"}));
        else
            EXPECT_EQ(calls_[0].args, (std::vector<std::string>{"ana"}));
        for (const auto& call : calls_)
            for (const std::string& arg : call.args)
                EXPECT_EQ(arg.find("segredo"), std::string::npos) << call.member;
        // A line whose settlement row is missing opens nothing and says nothing.
        if (p.tab == 1) {
            tk::ProcessEvents();
            Page(1);
            ui::ListItem& other = w.ListView1.ListItems()("#" + S(orphan));
            w.ListView1.SetSelectedItem(&other);
            other.SetSubItems(15, "1");
            p.link->Click();
            EXPECT_EQ(calls.CallsTo("AbrirPrestacaoContas").size(), 1u);
        }
        // An empty list: nothing at all.
        list.ListItems().Clear();
        faults.Arm(0);
        p.link->Click();
        EXPECT_TRUE(faults.Statements().empty());
    }
    EXPECT_TRUE(capture.Reports().empty());
    // The viewer's log holds no password.
    const std::filesystem::path log = std::filesystem::path(std::getenv("LUMENO_HOME")) / "logs" / "SettlementViewer.log";
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logged.find("segredo"), std::string::npos);
}

TEST_F(ReceiptPaneFields, StateCaptionsOfShownReceipts)
{
    frmApolice& w = *window;
    const long provisional = StoredReceipt("tipo_id, recibo_no, premio_total, data_inicio", "4, 'Recibo Provisório', 50, '2025-05-01'");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET pcontas = 1, tipo_premio_id = 2 WHERE recibo_id = " + S(premium));
    Page(1);
    // The state comes from the row's picture; settled and additional marks follow it.
    ui::ListItem& row = w.ListView1.ListItems()("#" + S(premium));
    tk::ClickItem(w.ListView1, row);
    EXPECT_TRUE(w.PContas.Visible());
    EXPECT_NE(w.PContas.Caption().find(" e Liquidado (Adicional)"), std::string::npos) << w.PContas.Caption();
    EXPECT_FALSE(w.RcRecibo_No.Locked());
    tk::ClickItem(w.ListView1, w.ListView1.ListItems()("#" + S(provisional)));
    EXPECT_EQ(w.RcRecibo_No.Text(), "Recibo Provisório");
    EXPECT_TRUE(w.RcRecibo_No.Locked());
    EXPECT_EQ(w.RcRecibo_No.BackColor(), ui::vbButtonFace);
    EXPECT_EQ(w.PContas.Caption().rfind("Recibo Provisório ou Antecipado", 0), 0u) << w.PContas.Caption();
    // Back to an ordinary receipt: the number opens again.
    tk::ClickItem(w.ListView1, row);
    EXPECT_FALSE(w.RcRecibo_No.Locked());
}

TEST_F(ReceiptPaneFields, ClaimFieldsAsOneTable)
{
    frmApolice& w = *window;
    Page(3);
    const struct
    {
        const char* typed;
        bool accepted;
        const char *tag, *text;
    } amounts[] = {
        {"1234.5", true, "1234,5", "€ 1.234,50"},
        {"1.234,5", true, "1234,5", "€ 1.234,50"},
        {"-75,25", true, "-75,25", "€ -75,25"},
        {"", false, "", ""},
        {"doze", false, "", ""},
    };
    for (const auto& a : amounts) {
        SCOPED_TRACE(a.typed);
        ClearFlags();
        tk::FocusTo(w.SnValor);
        EXPECT_EQ(w.SnValor.Text(), w.SnValor.Tag());
        w.SnValor.SetSelStart(0);
        w.SnValor.SetSelLength(static_cast<long>(w.SnValor.Text().size()));
        tk::PressKey(w.SnValor, ui::vbKeyDelete);
        if (*a.typed) tk::Type(w.SnValor, a.typed);
        EXPECT_TRUE(w.Sinistro_Changed());
        if (!a.accepted) prompts.AnswerMsgBox(ui::vbOK, BadAmount);
        tk::FocusTo(w.SnGuia_No);
        EXPECT_EQ(prompts.Pending(), 0u);
        if (a.accepted) {
            EXPECT_EQ(w.SnValor.Tag() + " | " + w.SnValor.Text(), std::string(a.tag) + " | " + a.text);
        } else {
            EXPECT_EQ(w.ActiveControl(), &w.SnValor);
            w.SnValor.SetText("10");
            tk::FocusTo(w.SnGuia_No);
        }
    }
    // The process: Delete clears the choice and marks the pane; Shift+Delete does not.
    tk::ChooseItem(w.SnProcessoNo, 0);
    ClearFlags();
    tk::FocusTo(w.SnProcessoNo);
    tk::PressKey(w.SnProcessoNo, ui::vbKeyDelete, ui::vbShiftMask);
    EXPECT_NE(w.SnProcessoNo.ListIndex(), -1);
    EXPECT_FALSE(w.Sinistro_Changed());
    tk::PressKey(w.SnProcessoNo, ui::vbKeyDelete);
    EXPECT_EQ(w.SnProcessoNo.ListIndex(), -1);
    EXPECT_TRUE(w.Sinistro_Changed());
    // Locked fields mark nothing and a locked amount is not validated.
    ClearFlags();
    for (ui::TextBox* box : {&w.SnGuia_No, &w.SnValor, &w.SnRecibo_No})
        box->SetLocked(true);
    w.SnMotivo_Sinistro.SetLocked(true);
    w.SnProcessoNo.SetLocked(true);
    w.SnGuia_No.SetText("G-9");
    w.SnValor.SetText("abc");
    w.SnRecibo_No.SetText("S-9");
    w.SnMotivo_Sinistro.SetText("Outro");
    w.SnProcessoNo.SetListIndex(0);
    bool cancel = false;
    w.SnValor.Validate(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(w.Sinistro_Changed());
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(ReceiptPaneFields, ClaimShownChoosesItsProcessAndSavesWhatWasTyped)
{
    frmApolice& w = *window;
    const long settled = StoredReceipt("tipo_id, recibo_no, premio_total, pcontas, sinistro_id", "5, 'S-2', 40, 1, " + S(process));
    const long reimbursement = StoredReceipt("tipo_id, recibo_no, premio_total", "9, 'R-1', 30");
    Page(3);
    const auto show = [&](long id) { tk::ClickItem(w.ListView5, w.ListView5.ListItems()("#" + S(id))); };
    show(claim);
    ASSERT_NE(w.SnProcessoNo.ListIndex(), -1);
    EXPECT_EQ(w.SnProcessoNo.ItemData(w.SnProcessoNo.ListIndex()), process);
    EXPECT_EQ(w.Frame10.Caption(), "Detalhes do Recibo de Indemnização:");
    EXPECT_EQ(w.Label_Valor.Caption(), "Valor Indeminização:");
    EXPECT_FALSE(w.SnValor.Locked());
    EXPECT_FALSE(w.Sinistro_Changed());
    show(settled);
    for (ui::Control* box : std::initializer_list<ui::Control*>{&w.SnValor, &w.SnGuia_No, &w.SnRecibo_No})
        EXPECT_TRUE(dynamic_cast<ui::TextBox*>(box)->Locked()) << box->Name();
    EXPECT_TRUE(w.SnProcessoNo.Locked());
    EXPECT_NE(w.SnPContas.Caption().find(" e Liquidado"), std::string::npos) << w.SnPContas.Caption();
    show(reimbursement);
    EXPECT_EQ(w.SnProcessoNo.ListIndex(), -1);
    EXPECT_EQ(w.Label_Motivo.Caption(), "Motivo Reembolso:");
    EXPECT_FALSE(w.SnValor.Locked());
    // The unnumbered process, a free reason and an amount, saved and shown again.
    show(claim);
    int unnumberedEntry = -1;
    for (int i = 0; i < w.SnProcessoNo.ListCount(); ++i)
        if (w.SnProcessoNo.ItemData(i) == unnumbered) unnumberedEntry = i;
    ASSERT_NE(unnumberedEntry, -1);
    EXPECT_EQ(w.SnProcessoNo.List(unnumberedEntry), "(não especificado)");
    tk::ChooseItem(w.SnProcessoNo, unnumberedEntry);
    tk::FocusTo(w.SnMotivo_Sinistro);
    w.SnMotivo_Sinistro.SetText("Granizo no parque");
    tk::FocusTo(w.SnValor);
    tk::Type(w.SnValor, "321.75");
    tk::FocusTo(w.SnGuia_No);
    EXPECT_TRUE(w.Sinistro_Changed());
    ASSERT_TRUE(Gravar_Sinistros(w));
    EXPECT_EQ(Text("SELECT sinistro_id FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(claim)), S(unnumbered));
    EXPECT_EQ(Text("SELECT motivo FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(claim)), "Granizo no parque");
    EXPECT_EQ(Money("SELECT premio_total FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(claim)), Eur(32175));
    Page(3);
    show(claim);
    EXPECT_EQ(w.SnProcessoNo.ListIndex(), unnumberedEntry);
    EXPECT_EQ(w.SnValor.Text(), "€ 321,75");
}

} // namespace
