// The system and commercial verification of premium, refund and claim receipts against the insurers'
// control guides, in the policy window opened on a term: the user shows a receipt by clicking its
// row and clicks the boxes. Each table runs over the three panes.
#include "ReceiptFixture.h"
#include "platform/com/standins/StandIns.h"
#include "platform/core/Format.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmApoliceVerificacoes.h"

using namespace receiptstest;
using namespace policies;

namespace {

// The prompts of the window; each message box is noted among the statements the data layer saw.
class NotedPrompts : public ui::testkit::PromptScript
{
public:
    FaultInjection* faults = nullptr;
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override
    {
        if (faults) faults->Note("?");
        return PromptScript::MsgBox(prompt, buttons, title);
    }
};

struct Pane
{
    const char* name;
    ui::CheckBox frmApolice::*system;
    ui::CheckBox frmApolice::*commercial;
    ui::TextBox frmApolice::*number;
    ui::ListView frmApolice::*list;
    const char* tab;
    int tipo;
    const char* emptyRefusal;
    bool focusNumber;
};

const Pane Panes[] = {
    {"premium", &frmApolice::RcRecibo_Verified, &frmApolice::RcRecibo_Comercial_Verified, &frmApolice::RcRecibo_No,
     &frmApolice::ListView1, "tabPremios", 1, "Não pode verificar o recibo sem indicar o número de recibo.", true},
    {"refund", &frmApolice::EsRecibo_Verified, &frmApolice::EsRecibo_Comercial_Verified, &frmApolice::EsRecibo_No,
     &frmApolice::ListView3, "tabEstornos", 3, "Não pode verificar o recibo sem indicar um número.", false},
    {"claim", &frmApolice::SnRecibo_Verified, &frmApolice::SnRecibo_Comercial_Verified, &frmApolice::SnRecibo_No,
     &frmApolice::ListView5, "tabSinistros", 5, "Não pode verificar o recibo sem indicar um número.", false},
};

const core::DateTime Clock = core::DateTime(core::DateSerial(2025, 3, 10).Serial() + core::TimeSerial(10, 5, 0).Serial());
const char* const ClockStamp = "10-03-2025 10:05";

class ReceiptPaneVerification : public ReceiptFixture
{
protected:
    NotedPrompts prompts;
    std::shared_ptr<frmApolice> window = std::make_shared<frmApolice>();
    long guide = 0;

    void SetUp() override
    {
        ReceiptFixture::SetUp();
        com::standins::RegisterStandIns();
        component.PinClock(&Clock);
        prompts.faults = &faults;
        guide = component.Insert("INSERT INTO tbGuias (seguradora_id, guia_no, data) VALUES (" + S(insurer) +
                                 ", 'G1', '2025-03-01')");
    }
    void TearDown() override
    {
        window->AbortExit = true;
        if (window->IsLoaded()) ui::Unload(*window);
        component.PinClock(nullptr);
    }

    frmApolice& W() { return *window; }
    ui::CheckBox& System(const Pane& p) { return W().*p.system; }
    ui::CheckBox& Commercial(const Pane& p) { return W().*p.commercial; }
    ui::TextBox& Number(const Pane& p) { return W().*p.number; }

    // A stored receipt of the pane's kind, its dates within the term and recent by the clock.
    long Receipt(const Pane& p, const std::string& number, const std::string& columns = "",
                 const std::string& values = "")
    {
        return StoredReceipt("tipo_id, recibo_no, data_emissao, data_vencimento, data_resolucao, data_inicio, data_fim" +
                                 columns,
                             S(p.tipo) + ", '" + number +
                                 "', '2025-03-01', '2025-03-01', '2025-03-31', '2025-03-01', '2025-08-31'" + values);
    }
    // A guide line of the term's insurer.
    long Line(const std::string& number, const std::string& columns = "", const std::string& values = "")
    {
        return component.Insert("INSERT INTO tbGuias_Details (guia_id, recibo_no" + columns + ") VALUES (" + S(guide) +
                                ", '" + number + "'" + values + ")");
    }
    // The policy window opened on the term, as the user opens it.
    void Open()
    {
        W().Working = false;
        W().Apolice_ID = term;
        W().Username = component.user;
        ASSERT_TRUE(W().Fill());
        W().Show();
        ui::testkit::ProcessEvents(20);
        for (ui::Timer* t : {&W().Timer1, &W().Timer2, &W().Timer3})
            t->SetEnabled(false);
        W().SetChanged(false);
    }
    // The receipt's row clicked in its list, on its tab.
    ui::ListItem& Show(const Pane& p, long id)
    {
        W().TabStrip2.Tabs()(p.tab).SetSelected(true);
        ui::ListView& list = W().*p.list;
        ui::ListItem* row = nullptr;
        for (int i = 1; i <= list.ListItems().Count(); ++i)
            if (list.ListItems()(i).Key() == "#" + S(id)) row = &list.ListItems()(i);
        EXPECT_NE(row, nullptr) << p.name << " " << id;
        if (!row) return list.ListItems()(1);
        ui::testkit::ClickItem(list, *row);
        EXPECT_EQ(W().CurrentRecibo_ID, id) << p.name;
        return *row;
    }
    void ClickBox(ui::CheckBox& box)
    {
        faults.Arm(0);
        ui::testkit::Click(box);
    }

    // What is stored of a receipt's verification and of every guide line, as one text.
    std::string Stored(long id)
    {
        std::string out = Text("SELECT recibo_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)) +
                          "," + Text("SELECT recibo_verified_by FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id)) +
                          "," + Text("SELECT recibo_comercial_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(id));
        db::Recordset rs(component.database.Connection(),
                         "SELECT guia_detail_id, recibo_id, recibo_no, recibo_verified, recibo_verified_by, "
                         "recibo_verified_date, recibo_comercial_verified, recibo_comercial_verified_by FROM "
                         "tbGuias_Details ORDER BY guia_detail_id");
        for (; !rs.EOF(); rs.MoveNext()) {
            out += " |";
            for (long i = 0; i < rs.Fields().Count(); ++i) {
                const core::Variant v = rs.Fields(i).Value();
                out += " " + (v.IsNull() ? std::string("Null") : core::CStr(v));
            }
        }
        return out;
    }
    std::string LineText(long line)
    {
        db::Recordset rs(component.database.Connection(),
                         "SELECT recibo_id, recibo_no, recibo_verified, recibo_verified_by, recibo_verified_date, "
                         "recibo_comercial_verified, recibo_comercial_verified_by FROM tbGuias_Details WHERE "
                         "guia_detail_id = " + S(line));
        std::string out;
        for (long i = 0; i < rs.Fields().Count(); ++i) {
            const core::Variant v = rs.Fields(i).Value();
            out += (i ? " " : "") + (v.IsNull() ? std::string("Null")
                                                : v.IsDate() ? core::Format(v, "dd-mm-yyyy Hh:Nn") : core::CStr(v));
        }
        return out;
    }
    const std::string& User() const { return Data.strCurrentUser; }
    std::string OnLine() const { return "Verificado por " + Data.strCurrentUser + " (" + ClockStamp + ")."; }
    std::string OnReceipt() const
    {
        return "Verificado por " + Data.strCurrentUser + ", sem guia associada (" + ClockStamp + ").";
    }
    // The statements of the last click, as letters: P probe, S the check of the right on the contract
    // (with its own probe), L guide lookup, G line read, R receipt read, F the receipt's line for a
    // removal, U update, ? a message box. probeAt: the handler's probes, by their place among all.
    std::vector<int> probeAt;
    std::string Trail()
    {
        std::string out;
        probeAt.clear();
        const std::vector<std::string>& all = faults.Statements();
        int probes = 0;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::string& s = all[i];
            if (s == "?") {
                out += "?";
            } else if (s.find("@@TRANCOUNT") != std::string::npos) {
                ++probes;
                // The right's check reads the user's groups, then the contract's rights.
                std::size_t last = i;
                for (std::size_t j = i + 1; j < all.size() && all[j] != "?" &&
                                            all[j].find("@@TRANCOUNT") == std::string::npos;
                     ++j)
                    if (all[j].find("Permitions") != std::string::npos) last = j;
                if (last != i) {
                    out += "S";
                    i = last;
                } else {
                    out += "P";
                    probeAt.push_back(probes);
                }
            }
            else if (s.rfind("UPDATE", 0) == 0)
                out += "U";
            else if (s.find("FROM tbGuias_Details LEFT JOIN") != std::string::npos)
                out += "L";
            else if (s.rfind("SELECT recibo_id, recibo_no FROM tbGuias_Details", 0) == 0)
                out += "G";
            else if (s.rfind("SELECT guia_detail_id FROM tbGuias_Details WHERE recibo_id", 0) == 0)
                out += "F";
            else if (s.find("FROM tbClientes_Rarireze_Recibos WHERE recibo_id") != std::string::npos &&
                     s.rfind("SELECT recibo_", 0) == 0)
                out += "R";
        }
        return out;
    }
    // Chooses the chooser's row whose receipt number is given, and confirms.
    void PickInChooser(const std::string& number)
    {
        prompts.OnModal("frmApoliceVerificacoes", [number](ui::Form& form) {
            auto& chooser = dynamic_cast<frmApoliceVerificacoes&>(form);
            for (int i = 1; i <= chooser.ListView1.ListItems().Count(); ++i)
                if (chooser.ListView1.ListItems()(i).SubItems(1) == number)
                    chooser.ListView1.SetSelectedItem(&chooser.ListView1.ListItems()(i));
            EXPECT_EQ(chooser.ListView1.SelectedItem()->SubItems(1), number);
            ui::testkit::Click(chooser.Command2);
        });
    }
    void Reconnected()
    {
        faults.Arm(0);
        if (Data.SqlServer().State() != db::adStateOpen) Data.SqlServer().Open(component.database.ConnectionString());
    }
};

TEST_F(ReceiptPaneVerification, SettingOnEachPane)
{
    struct Ids
    {
        long empty, free, linked, two, chosen, cancelled, closed, none, other, moved;
    };
    std::vector<Ids> ids;
    std::vector<std::vector<long>> lines;
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        const std::string n = S(k + 1) + "0000";
        Ids r{};
        r.empty = Receipt(p, "A/" + n + "1");
        r.free = Receipt(p, "A/" + n + "2");
        r.linked = Receipt(p, "A/" + n + "3");
        r.two = Receipt(p, "A/" + n + "4");
        r.chosen = Receipt(p, "A/" + n + "5");
        r.cancelled = Receipt(p, "A/" + n + "6");
        r.closed = Receipt(p, "A/" + n + "7");
        r.none = Receipt(p, "A/" + n + "8");
        r.other = Receipt(p, "O/" + n + "0");
        r.moved = Receipt(p, "B/" + n + "9");
        ids.push_back(r);
        lines.push_back({
            Line("A/" + n + "2"),
            Line("A/" + n + "3", ", recibo_id, recibo_verified, recibo_verified_by, recibo_verified_date",
                 ", " + S(r.linked) + ", 1, 'outro', '2025-01-05 08:00:00'"),
            Line("A/" + n + "4"),
            Line("A/" + n + "4"),
            Line("ZZ " + n + "5"),
            Line("ZZ " + n + "6"),
            Line("ZZ " + n + "7"),
            // Linked to another receipt and not verified: the chooser lists it.
            Line("X" + n + "9", ", recibo_id", ", " + S(r.empty)),
        });
    }
    Open();
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        SCOPED_TRACE(p.name);
        const Ids& r = ids[k];
        const std::vector<long>& l = lines[k];
        const std::string n = S(k + 1) + "0000";

        // An empty number is refused; the premium pane moves the focus to its number.
        Show(p, r.empty);
        Number(p).SetText("  ");
        std::string before = Stored(r.empty);
        prompts.AnswerMsgBox(ui::vbOK, p.emptyRefusal);
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        EXPECT_EQ(Stored(r.empty), before);
        EXPECT_EQ(W().ActiveControl() == &Number(p), p.focusNumber);
        W().RcChanged = W().EsChanged = W().Recibos.SnChanged = false;

        // A free line with the receipt's number: verified at once, linked to the receipt.
        ui::ListItem& freeRow = Show(p, r.free);
        W().HasSaved = false;
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(LineText(l[0]), S(r.free) + " A/" + n + "2 1 " + User() + " " + ClockStamp + " 0 Null");
        EXPECT_EQ(System(p).ToolTipText(), OnLine());
        EXPECT_EQ(freeRow.SubItems(30), " ");
        EXPECT_TRUE(W().HasSaved);

        // A line already linked to this receipt is verified again with the new user and date.
        Show(p, r.linked);
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(System(p).ToolTipText(), "Verificado por outro (05-01-2025 08:00)");
        component.Execute("UPDATE tbGuias_Details SET recibo_verified = 0 WHERE guia_detail_id = " + S(l[1]));
        Show(p, r.linked);
        ClickBox(System(p));
        EXPECT_EQ(LineText(l[1]), S(r.linked) + " A/" + n + "3 1 " + User() + " " + ClockStamp + " 0 Null");

        // Two free matching lines: the first returned is verified, the other stays free.
        Show(p, r.two);
        ClickBox(System(p));
        EXPECT_EQ(LineText(l[2]), S(r.two) + " A/" + n + "4 1 " + User() + " " + ClockStamp + " 0 Null");
        EXPECT_EQ(LineText(l[3]), "Null A/" + n + "4 0 Null Null 0 Null");

        // The chooser: a line with another number asks; No unchecks, Yes writes the pane's number.
        Show(p, r.chosen);
        before = Stored(r.chosen);
        PickInChooser("ZZ " + n + "5");
        prompts.AnswerMsgBox(ui::vbNo, "O número de recibo não coincide com o número registado na Guia de Controlo.");
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        EXPECT_EQ(Stored(r.chosen), before);
        PickInChooser("ZZ " + n + "5");
        prompts.AnswerMsgBox(ui::vbYes, "O número de recibo não coincide com o número registado na Guia de Controlo.");
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(LineText(l[4]), S(r.chosen) + " A/" + n + "5 1 " + User() + " " + ClockStamp + " 0 Null");

        // The chooser cancelled, or closed by its box: unchecked, nothing written.
        Show(p, r.cancelled);
        before = Stored(r.cancelled);
        prompts.OnModal("frmApoliceVerificacoes",
                        [](ui::Form& form) { ui::testkit::Click(dynamic_cast<frmApoliceVerificacoes&>(form).Command1); });
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        Show(p, r.closed);
        prompts.OnModal("frmApoliceVerificacoes", [](ui::Form& form) { ui::testkit::CloseWindow(form); });
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        EXPECT_EQ(Stored(r.cancelled), before);

        // No line of the insurer holds the key: verified on the receipt.
        ui::ListItem& noneRow = Show(p, r.none);
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(System(p).ToolTipText(), OnReceipt());
        EXPECT_EQ(noneRow.SubItems(30) + "|" + noneRow.SubItems(31) + "|" + noneRow.SubItems(32),
                  "1|" + User() + "|" + ClockStamp);
        EXPECT_EQ(Text("SELECT recibo_verified_by FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(r.none)),
                  User());

        // Verified on the receipt meanwhile by another user: shown, nothing written, HasSaved set.
        ui::ListItem& otherRow = Show(p, r.other);
        component.Execute("UPDATE tbClientes_Rarireze_Recibos SET recibo_verified = 1, recibo_verified_by = 'outro', "
                          "recibo_verified_date = '2025-03-09 17:45:00' WHERE recibo_id = " + S(r.other));
        W().HasSaved = false;
        ClickBox(System(p));
        EXPECT_EQ(faults.Writes(), 0);
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(System(p).ToolTipText(), "Verificado por outro, sem guia associada (09-03-2025 17:45).|");
        EXPECT_EQ(otherRow.SubItems(30) + "|" + otherRow.SubItems(31) + "|" + otherRow.SubItems(32),
                  "1|outro|09-03-2025 17:45");
        EXPECT_TRUE(W().HasSaved);

        // A line linked to another receipt is only taken over when the user says so.
        Show(p, r.moved);
        before = Stored(r.moved);
        PickInChooser("X" + n + "9");
        prompts.AnswerMsgBox(ui::vbNo, "Esta linha da Guia de Controlo está associada a outro recibo.\r\n\r\n"
                                       "Deseja associá-la a este recibo?");
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        EXPECT_EQ(Stored(r.moved), before);
        EXPECT_EQ(prompts.Shown().back().title, "Verificação de Recibo");
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2);
        PickInChooser("X" + n + "9");
        prompts.AnswerMsgBox(ui::vbYes, "está associada a outro recibo");
        prompts.AnswerMsgBox(ui::vbYes, "O número de recibo não coincide");
        ClickBox(System(p));
        EXPECT_EQ(LineText(l[7]), S(r.moved) + " B/" + n + "9 1 " + User() + " " + ClockStamp + " 0 Null");
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptPaneVerification, PremiumDateWarningsInTheWindow)
{
    const Pane& p = Panes[0];
    const long id = Receipt(p, "D-1");
    const long line = Line("D-1");
    component.Execute("UPDATE tbClientes_Rarireze_Recibos SET data_vencimento = '2024-12-01', data_fim = '2025-02-01' "
                      "WHERE recibo_id = " + S(id));
    Open();
    Show(p, id);
    const std::string before = Stored(id);
    const int warning = ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2;
    // No to the first warning: the due date takes the focus, the box is clear, nothing written.
    prompts.AnswerMsgBox(ui::vbNo, "A data de devido do recibo parece ser inválida (tem mais de 60 dias). Verifique a "
                                   "informação.\n\r\n\rDeseja continuar mesmo assim?");
    ClickBox(System(p));
    EXPECT_EQ(System(p).Value(), 0);
    EXPECT_EQ(W().ActiveControl(), &W().RcData_Vencimento);
    EXPECT_EQ(Stored(id), before);
    EXPECT_EQ(prompts.Shown().back().title, "Verificação de Recibos");
    EXPECT_EQ(prompts.Shown().back().buttons, warning);
    // No to the second: the end date takes the focus.
    prompts.AnswerMsgBox(ui::vbYes, "A data de devido");
    prompts.AnswerMsgBox(ui::vbNo, "A data fim do recibo não deve ser inferior à data de início do recibo.");
    ClickBox(System(p));
    EXPECT_EQ(W().ActiveControl(), &W().RcData_Fim);
    EXPECT_EQ(System(p).Value(), 0);
    // Yes to every warning reaches the look-up.
    prompts.AnswerMsgBox(ui::vbYes, "A data de devido");
    prompts.AnswerMsgBox(ui::vbYes, "A data fim do recibo não deve ser inferior à data de início do recibo.");
    ClickBox(System(p));
    EXPECT_EQ(System(p).Value(), 1);
    EXPECT_EQ(LineText(line), S(id) + " D-1 1 " + User() + " " + ClockStamp + " 0 Null");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(ReceiptPaneVerification, ClearingOnEachPane)
{
    struct Ids
    {
        long commercial, onReceipt, onLine, zero;
        long line, zeroLine;
    };
    std::vector<Ids> ids;
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        const std::string n = S(k + 1) + "0000";
        Ids r{};
        const std::string mine = ", 1, 'outro', '2025-03-02 09:00:00'";
        r.commercial = Receipt(p, "C/" + n + "1", ", recibo_verified, recibo_verified_by, recibo_verified_date, "
                                                  "recibo_comercial_verified",
                               mine + ", 2");
        r.onReceipt = Receipt(p, "C/" + n + "2", ", recibo_verified, recibo_verified_by, recibo_verified_date", mine);
        r.onLine = Receipt(p, "C/" + n + "3");
        r.zero = Receipt(p, "C/" + n + "4", ", recibo_verified", ", 0");
        r.line = Line("C/" + n + "3", ", recibo_id, recibo_verified, recibo_verified_by, recibo_verified_date",
                      ", " + S(r.onLine) + mine);
        r.zeroLine = Line("C/" + n + "4", ", recibo_id, recibo_verified, recibo_verified_by, recibo_verified_date",
                          ", " + S(r.zero) + mine);
        ids.push_back(r);
    }
    Open();
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        SCOPED_TRACE(p.name);
        const Ids& r = ids[k];
        const std::string n = S(k + 1) + "0000";

        // Refused while the commercial verification stands, whatever it holds but blank or "0".
        Show(p, r.commercial);
        EXPECT_EQ(System(p).Value(), 1);
        std::string before = Stored(r.commercial);
        prompts.AnswerMsgBox(ui::vbOK, "Não pode alterar a verificação de sistema deste recibo sem primeiro remover a "
                                       "verificação comercial.");
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(Stored(r.commercial), before);

        // On the receipt: the receipt and the row's sub-items are emptied.
        ui::ListItem& row = Show(p, r.onReceipt);
        EXPECT_EQ(System(p).ToolTipText(), "Verificado por outro, sem guia associada (02-03-2025 09:00:00)");
        prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza que pretende remover a verificação deste recibo?");
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        EXPECT_EQ(System(p).ToolTipText(), "");
        EXPECT_EQ(row.SubItems(30) + "|" + row.SubItems(31) + "|" + row.SubItems(32), "||");
        EXPECT_EQ(Text("SELECT recibo_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(r.onReceipt)) +
                      Text("SELECT recibo_verified_by FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                           S(r.onReceipt)),
                  "0Null");

        // On a guide line: the line stays linked, and setting again finds it without the chooser.
        Show(p, r.onLine);
        EXPECT_EQ(System(p).ToolTipText(), "Verificado por outro (02-03-2025 09:00)");
        prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza");
        ClickBox(System(p));
        EXPECT_EQ(System(p).Value(), 0);
        EXPECT_EQ(LineText(r.line), S(r.onLine) + " C/" + n + "3 0 Null Null 0 Null");
        ClickBox(System(p));
        EXPECT_EQ(LineText(r.line), S(r.onLine) + " C/" + n + "3 1 " + User() + " " + ClockStamp + " 0 Null");

        // A row whose flag reads "0" clears its guide line.
        Show(p, r.zero);
        EXPECT_EQ(System(p).Value(), 1);
        prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza");
        ClickBox(System(p));
        EXPECT_EQ(LineText(r.zeroLine), S(r.zero) + " C/" + n + "4 0 Null Null 0 Null");
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(ReceiptPaneVerification, CommercialOnEachPane)
{
    Grant("#0100");
    struct Ids
    {
        long onLine, onReceipt, line;
    };
    std::vector<Ids> ids;
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        const std::string n = S(k + 1) + "0000";
        Ids r{};
        r.onLine = Receipt(p, "M/" + n + "1");
        r.line = Line("M/" + n + "1", ", recibo_id, recibo_verified, recibo_verified_by",
                      ", " + S(r.onLine) + ", 1, 'outro'");
        r.onReceipt = Receipt(p, "M/" + n + "2", ", recibo_verified, recibo_verified_by", ", 1, 'outro'");
        ids.push_back(r);
    }
    const long unverified = Receipt(Panes[0], "M/9");
    Open();
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        SCOPED_TRACE(p.name);
        const Ids& r = ids[k];
        const std::string n = S(k + 1) + "0000";
        ASSERT_TRUE(Commercial(p).Enabled());

        // Recording and removal on the linked line; the receipt and its row stay as they were.
        ui::ListItem& lineRow = Show(p, r.onLine);
        W().HasSaved = false;
        ClickBox(Commercial(p));
        EXPECT_EQ(Commercial(p).Value(), 1);
        EXPECT_EQ(Commercial(p).ToolTipText(), OnLine());
        EXPECT_EQ(LineText(r.line), S(r.onLine) + " M/" + n + "1 1 outro Null 1 " + User());
        EXPECT_EQ(lineRow.SubItems(33), " ");
        EXPECT_TRUE(W().HasSaved);
        prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza que pretende remover a verificação deste recibo?");
        ClickBox(Commercial(p));
        EXPECT_EQ(Commercial(p).Value(), 0);
        EXPECT_EQ(LineText(r.line), S(r.onLine) + " M/" + n + "1 1 outro Null 0 Null");

        // Recording and removal on the receipt.
        ui::ListItem& row = Show(p, r.onReceipt);
        ClickBox(Commercial(p));
        EXPECT_EQ(Commercial(p).ToolTipText(), OnReceipt());
        EXPECT_EQ(row.SubItems(33) + "|" + row.SubItems(34) + "|" + row.SubItems(35), "1|" + User() + "|" + ClockStamp);
        EXPECT_EQ(Text("SELECT recibo_comercial_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                       S(r.onReceipt)),
                  "1");
        prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza");
        ClickBox(Commercial(p));
        EXPECT_EQ(row.SubItems(33) + "|" + row.SubItems(34) + "|" + row.SubItems(35), "||");
        EXPECT_EQ(Text("SELECT recibo_comercial_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                       S(r.onReceipt)) +
                      Text("SELECT recibo_comercial_verified_by FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " +
                           S(r.onReceipt)),
                  "0Null");

        // Without "#0100" (taken away while the window is open) both are refused.
        component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '#0100'");
        Data.namedRights.clear();
        std::string before = Stored(r.onReceipt);
        prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para registar a verificação comercial de recibos.");
        ClickBox(Commercial(p));
        EXPECT_EQ(Commercial(p).Value(), 0);
        EXPECT_EQ(Stored(r.onReceipt), before);
        component.Execute("UPDATE tbGuias_Details SET recibo_comercial_verified = 1, recibo_comercial_verified_by = "
                          "'outro' WHERE guia_detail_id = " + S(r.line));
        Show(p, r.onLine);
        EXPECT_EQ(Commercial(p).Value(), 1);
        before = Stored(r.onLine);
        prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar a verificação comercial de recibos.");
        ClickBox(Commercial(p));
        EXPECT_EQ(Commercial(p).Value(), 1);
        EXPECT_EQ(Stored(r.onLine), before);
        Grant("#0100");
        Data.namedRights.clear();
    }
    // The system box clear gives the first refusal, before the number and the right are tested.
    component.Execute("DELETE FROM tbSecurityPolicies WHERE code = '#0100'");
    Data.namedRights.clear();
    Show(Panes[0], unverified);
    W().RcRecibo_No.SetText("");
    prompts.AnswerMsgBox(ui::vbOK, "Não pode registar a verificação comercial sem registar a verificação do sistema.");
    ClickBox(W().RcRecibo_Comercial_Verified);
    EXPECT_EQ(W().RcRecibo_Comercial_Verified.Value(), 0);
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

// Where each click runs its connection probes among its statements and questions, and a link lost
// just before each probe: the probe sees it, the box shows what is stored, nothing is written.
TEST_F(ReceiptPaneVerification, ProbesAndFailuresOnEachPane)
{
    Grant("#0100");
    struct Path
    {
        const char* name;
        bool commercial;
        bool setting;
        const char* trail[3]; // premium, refund, claim
    };
    const Path paths[] = {
        {"system set on a line", false, true, {"PSPLPGU", "PSLGU", "PSPLPGU"}},
        {"system cleared on a line", false, false, {"PS?PFU", "PSP?FU", "PS?PFU"}},
        {"commercial set on a line", true, true, {"PPLPGU", "PLPGU", "PLPGU"}},
        {"commercial cleared on a line", true, false, {"P?PFU", "?PFU", "P?PFU"}},
        {"commercial refused, system clear", true, true, {"P?", "?", "P?"}},
    };
    std::vector<long> receipts, lines;
    for (int k = 0; k < 3; ++k) {
        receipts.push_back(Receipt(Panes[k], "F-" + S(k)));
        lines.push_back(Line("F-" + S(k)));
    }
    Open();
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        const long id = receipts[k];
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(p.name) + ", " + path.name);
            const bool refused = std::string(path.name).find("refused") != std::string::npos;
            // The state before the click: system verified on the line for the commercial paths, and
            // the box's own verification set when it is to be cleared.
            const bool systemOn = path.commercial ? !refused : !path.setting;
            const bool commercialOn = path.commercial && !path.setting;
            component.Execute("UPDATE tbGuias_Details SET recibo_id = " + S(id) +
                              ", recibo_verified = " + S(systemOn) + ", recibo_comercial_verified = " +
                              S(commercialOn) + " WHERE guia_detail_id = " + S(lines[k]));
            ui::CheckBox& box = path.commercial ? Commercial(p) : System(p);
            const auto answer = [&] {
                if (refused)
                    prompts.AnswerMsgBox(ui::vbOK, "sem registar a verificação do sistema");
                else if (!path.setting)
                    prompts.AnswerMsgBox(ui::vbYes, "Tem a certeza");
            };
            Show(p, id);
            const int shown = box.Value();
            answer();
            ClickBox(box);
            EXPECT_EQ(Trail(), path.trail[k]);
            const std::string trail = path.trail[k];
            const std::vector<int> places = probeAt;
            // Every probe of the click, the link lost just before it.
            for (int at = 1; at <= static_cast<int>(places.size()); ++at) {
                SCOPED_TRACE("probe " + S(at));
                component.Execute("UPDATE tbGuias_Details SET recibo_id = " + S(id) + ", recibo_verified = " +
                                  S(systemOn) + ", recibo_comercial_verified = " + S(commercialOn) +
                                  ", recibo_verified_by = NULL, recibo_verified_date = NULL, "
                                  "recibo_comercial_verified_by = NULL, recibo_comercial_verified_date = NULL "
                                  "WHERE guia_detail_id = " + S(lines[k]));
                Show(p, id);
                const std::string stored = Stored(id);
                const std::size_t calls = capture.ReconnectCalls().size();
                // The question comes before the probe that fails only where the trail says so.
                std::size_t seen = 0;
                int n = 0;
                for (; seen < trail.size(); ++seen)
                    if (trail[seen] == 'P' && ++n == at) break;
                if (trail.substr(0, seen).find('?') != std::string::npos) answer();
                faults.DropBefore("@@TRANCOUNT", places[at - 1]);
                ui::testkit::Click(box);
                Reconnected();
                EXPECT_GT(capture.ReconnectCalls().size(), calls);
                EXPECT_EQ(box.Value(), shown);
                EXPECT_EQ(Stored(id), stored);
            }
            // A refused UPDATE: the box shows what is stored and the error is reported.
            if (trail.find('U') != std::string::npos) {
                component.Execute("UPDATE tbGuias_Details SET recibo_verified = " + S(systemOn) +
                                  ", recibo_comercial_verified = " + S(commercialOn) +
                                  " WHERE guia_detail_id = " + S(lines[k]));
                Show(p, id);
                const std::string stored = Stored(id);
                const std::size_t reports = capture.Reports().size();
                answer();
                faults.Arm(1);
                ui::testkit::Click(box);
                faults.Arm(0);
                EXPECT_EQ(box.Value(), shown);
                EXPECT_EQ(Stored(id), stored);
                ASSERT_EQ(capture.Reports().size(), reports + 1);
                EXPECT_EQ(capture.Reports().back().procedure,
                          std::string(k == 0 ? "Rc" : k == 1 ? "Es" : "Sn") +
                              (path.commercial ? "Recibo_Comercial_Verified_Click" : "Recibo_Verified_Click"));
            }
        }
    }
    EXPECT_EQ(prompts.Pending(), 0u);
}

// A link lost right after the write: nothing is left to fail but the read-back of the server's
// clock, and the box stays as written.
TEST_F(ReceiptPaneVerification, ALinkLostAfterTheWriteLeavesTheBoxAsWritten)
{
    std::vector<long> receipts;
    for (int k = 0; k < 3; ++k)
        receipts.push_back(Receipt(Panes[k], "W-" + S(k)));
    Open();
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        SCOPED_TRACE(p.name);
        Show(p, receipts[k]);
        faults.DropAfter(1);
        ui::testkit::Click(System(p));
        Reconnected();
        EXPECT_EQ(System(p).Value(), 1);
        EXPECT_EQ(Text("SELECT recibo_verified FROM tbClientes_Rarireze_Recibos WHERE recibo_id = " + S(receipts[k])),
                  "1");
    }
}

TEST_F(ReceiptPaneVerification, DisplayOnEachPane)
{
    struct Ids
    {
        long onReceipt, onLine, unverified;
    };
    std::vector<Ids> ids;
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        Ids r{};
        r.onReceipt = Receipt(p, "V-" + S(k) + "1",
                              ", recibo_verified, recibo_verified_by, recibo_verified_date, recibo_comercial_verified, "
                              "recibo_comercial_verified_by, recibo_comercial_verified_date",
                              ", 1, 'ana.sistema', '2025-03-02 09:00:00', 1, 'rui.comercial', NULL");
        r.onLine = Receipt(p, "V-" + S(k) + "2");
        Line("V-" + S(k) + "2",
             ", recibo_id, recibo_verified, recibo_verified_by, recibo_verified_date, recibo_comercial_verified, "
             "recibo_comercial_verified_by, recibo_comercial_verified_date",
             ", " + S(r.onLine) + ", 1, 'ana.sistema', '2025-03-02 09:15:30', 1, 'rui.comercial', NULL");
        r.unverified = Receipt(p, "V-" + S(k) + "3");
        ids.push_back(r);
    }
    Open();
    for (int k = 0; k < 3; ++k) {
        const Pane& p = Panes[k];
        SCOPED_TRACE(p.name);
        const Ids& r = ids[k];
        const auto state = [&] {
            return S(System(p).Visible()) + S(System(p).Value()) + " " + System(p).ToolTipText() + " | " +
                   S(Commercial(p).Visible()) + S(Commercial(p).Value()) + " " + Commercial(p).ToolTipText();
        };
        faults.Arm(0);
        W().HasSaved = false;
        Show(p, r.onReceipt);
        EXPECT_EQ(state(), "11 Verificado por ana.sistema, sem guia associada (02-03-2025 09:00:00) | "
                           "11 Verificado por rui.comercial, sem guia associada");
        Show(p, r.onLine);
        EXPECT_EQ(state(), "11 Verificado por ana.sistema (02-03-2025 09:15) | 11 Verificado por rui.comercial");
        Show(p, r.unverified);
        EXPECT_EQ(state(), "10  | 10 ");
        // Showing runs no handler and writes nothing.
        EXPECT_EQ(faults.Writes(), 0);
        EXPECT_FALSE(W().HasSaved);
        EXPECT_EQ(Trail().find_first_of("U?"), std::string::npos);

        // A new receipt hides both boxes.
        ui::ListView& list = W().*p.list;
        ui::ListItem& fresh = list.ListItems().Add(-1, "", "novo");
        (k == 0 ? W().RcNew : k == 1 ? W().EsNew : W().SnNew) = true;
        ui::testkit::ClickItem(list, fresh);
        EXPECT_EQ(S(System(p).Visible()) + S(Commercial(p).Visible()), "00");
        (k == 0 ? W().RcNew : k == 1 ? W().EsNew : W().SnNew) = false;
        list.ListItems().Remove(fresh.Index());
        Show(p, r.unverified);
        EXPECT_EQ(S(System(p).Visible()) + S(Commercial(p).Visible()), "11");
    }
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
