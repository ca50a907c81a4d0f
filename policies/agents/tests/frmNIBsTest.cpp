// A contact's bank accounts and one account, driven headless as a user does.
#include "policies/agents/frmNIBs.h"
#include "policies/agents/frmNIBs_Details.h"

#include "db/testing/ForwardingSession.h"
#include "platform/com/standins/testing/ErrorCapture.h"
#include "platform/core/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/testing/Driver.h"
#include "platform/ui/testing/PromptScript.h"
#include "policies/host/Data.h"
#include "policies/host/testing/ConnectedComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using core::Variant;
using policies::Data;
using policies::frmNIBs;
using policies::frmNIBs_Details;
namespace tk = ui::testkit;

namespace {

std::string refused;

// The window that opens the accounts: its NIB field is found by name.
class Opener : public ui::Form
{
public:
    Opener() : ui::Form("frmOpener", "Apólice", ui::Rect{0, 0, 9000, 6000}) {}
    ui::TextBox FXNIB{*this, "FXNIB", ui::Rect{240, 240, 3000, 315}};
};

const std::string N1 = "003500970000123456789";
const std::string N2 = "004500120004567890123";

class Accounts : public ::testing::Test
{
protected:
    policies::testing::ConnectedComponent component;
    tk::PromptScript prompts;
    com::standins::testkit::ErrorCapture capture;
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();
    std::shared_ptr<frmNIBs> accounts;
    std::unique_ptr<dbschema::BackendWrap> refusing;
    long bank = 0;

    void SetUp() override
    {
        refused.clear();
        bank = component.Insert("INSERT INTO tbContas_Bancarias_Bancos (descrit) VALUES ('Banco Atlântico')");
        component.Insert("INSERT INTO tbContas_Bancarias_Bancos (descrit) VALUES ('Caixa do Norte')");
        opener->Show();
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || (f->Name() != "frmNIBs_Details" && f->Name() != "frmNIBs")) break;
            ui::Unload(*f);
        }
        if (accounts && accounts->IsLoaded()) ui::Unload(*accounts);
        ui::Unload(*opener);
        tk::ProcessEvents(0);
    }
    long Account(const std::string& nib, const std::string& more = "", const std::string& values = "")
    {
        return component.Insert("INSERT INTO tbContactos_Nibs (contacto_id, nib" + more + ") VALUES (1, " + nib +
                                values + ")");
    }
    void Open(const std::string& nib)
    {
        accounts = std::make_shared<frmNIBs>();
        accounts->Main = opener;
        accounts->Contacto_ID = 1;
        accounts->NIB = nib;
        accounts->Show(ui::vbModeless, opener.get());
        tk::ProcessEvents(10);
    }
    frmNIBs_Details* Details()
    {
        tk::ProcessEvents(10);
        ui::Form* f = ui::Screen.ActiveForm();
        return f && f->Name() == "frmNIBs_Details" && f->Visible() ? static_cast<frmNIBs_Details*>(f) : nullptr;
    }
    long Count() { return core::CLng(component.Scalar("SELECT COUNT(*) FROM tbContactos_Nibs")); }
    std::string Stored(long id)
    {
        db::Recordset rs(component.database.Connection(),
                         "SELECT * FROM tbContactos_Nibs WHERE nib_id = " + std::to_string(id));
        if (rs.EOF()) return "none";
        std::string out;
        for (const char* c : {"contacto_id", "banco_id", "nib", "iban", "swift", "bic", "sucursal", "gestor_conta"}) {
            const Variant v = rs[c].Value();
            out += (out.empty() ? "" : "|") + (v.IsNull() ? std::string("Null") : core::CStr(v));
        }
        return out;
    }
    std::vector<std::string> Bold()
    {
        std::vector<std::string> out;
        auto& items = accounts->ListView1.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            if (items(i).Bold() && items(i).SubItemBold(1) && items(i).SubItemBold(3)) out.push_back(items(i).Key());
        return out;
    }
    std::string Selected() const
    {
        const ui::ListItem* item = accounts->ListView1.SelectedItem();
        return item ? item->Key() : "";
    }
    void UseRefusingBackend()
    {
        refusing = std::make_unique<dbschema::BackendWrap>(
            dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                return std::unique_ptr<db::Session>(
                    std::make_unique<dbschema::RefusingSession>(engine.Open(settings), refused));
            });
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
    }
    static std::string Key(long id) { return "#" + std::to_string(id); }
};

TEST_F(Accounts, TheOpenersNibIsMarkedOrRecordedOnce)
{
    const struct
    {
        const char* what;
        std::vector<std::string> stored; // NIB literals of the contact's accounts
        std::string opener;
        std::vector<int> marked; // positions among stored
        bool records;
    } cases[] = {
        {"blanks in the opener's NIB", {"'" + N1 + "'", "'" + N2 + "'"}, "0035 0097 0000 1234 5678 9", {0}, false},
        {"blanks in the stored NIB", {"'0035 0097 0000 1234 5678 9'", "NULL"}, N1, {0}, false},
        {"two accounts with it", {"'" + N1 + "'", "'0035 0097 0000 1234 5678 9'"}, N1, {0, 1}, false},
        {"an unknown 21-digit NIB", {"'" + N2 + "'"}, "0035 0097 0000 1234 5678 9", {}, true},
        {"an empty NIB", {"'" + N2 + "'"}, "", {}, false},
        {"20 digits", {"'" + N2 + "'"}, "00350097000012345678", {}, false},
        {"21 characters with letters", {"'" + N2 + "'"}, "0035009700001234567AB", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        component.Execute("DELETE FROM tbContactos_Nibs");
        std::vector<long> ids;
        for (const auto& nib : c.stored) ids.push_back(Account(nib));
        Open(c.opener);
        std::vector<std::string> expected;
        for (int i : c.marked) expected.push_back(Key(ids[std::size_t(i)]));
        if (c.records) {
            ASSERT_EQ(Count(), long(ids.size()) + 1);
            const long added = core::CLng(component.Scalar("SELECT MAX(nib_id) FROM tbContactos_Nibs"));
            EXPECT_EQ(Stored(added), "1|Null|" + N1 + "|PT50" + N1 + "|Null|Null|Null|Null");
            expected.push_back(Key(added));
            const ui::ListItem& row = accounts->ListView1.ListItems()(Key(added));
            EXPECT_EQ(row.Text(), " ");
            EXPECT_EQ(row.SubItems(1), c.opener);
            EXPECT_EQ(row.SubItems(2), "PT50" + c.opener);
            EXPECT_EQ(Selected(), Key(added));
        } else {
            EXPECT_EQ(Count(), long(ids.size()));
        }
        EXPECT_EQ(Bold(), expected);
        ui::Unload(*accounts);
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Accounts, FillSelectsAnAccountAndARefillRecordsNothing)
{
    const long a = Account("'" + N1 + "'");
    const long b = Account("'" + N2 + "'");
    Open(N1);
    EXPECT_EQ(Selected(), Key(a));
    long id = b;
    accounts->Fill(id);
    EXPECT_EQ(Selected(), Key(b));
    id = 0;
    accounts->Fill(id);
    EXPECT_EQ(Selected(), Key(b)) << "0 keeps the selection";

    // The marked account's NIB changed in its window: the refill marks nothing and records nothing.
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(a)));
    tk::ClickButton(accounts->Toolbar3, "abrir");
    frmNIBs_Details* details = Details();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->NIB_ID, a);
    EXPECT_EQ(details->FXNIB.Text(), N1);
    details->FXNIB.SetText("001000001111222233334");
    tk::Click(details->OK);
    EXPECT_FALSE(details->IsLoaded());
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Bold().empty());
    EXPECT_EQ(Selected(), Key(a));
    EXPECT_EQ(accounts->ListView1.ListItems()(Key(a)).SubItems(1), "001000001111222233334");
}

TEST_F(Accounts, OkWritesTheChosenNibIntoTheOpener)
{
    Open(N1);
    ASSERT_EQ(accounts->ListView1.ListItems().Count(), 1) << "the opener's NIB recorded";
    component.Execute("DELETE FROM tbContactos_Nibs");
    long none = 0;
    accounts->Fill(none);
    ASSERT_EQ(accounts->ListView1.ListItems().Count(), 0);
    tk::Click(accounts->OK);
    tk::DoubleClick(accounts->ListView1);
    tk::ClickButton(accounts->Toolbar3, "abrir");
    tk::ClickButton(accounts->Toolbar3, "remover");
    EXPECT_TRUE(accounts->IsLoaded()) << "an empty list does nothing";
    EXPECT_EQ(opener->FXNIB.Text(), "");

    const long nameless = Account("NULL");
    accounts->Fill(none);
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(nameless)));
    tk::Click(accounts->OK);
    EXPECT_FALSE(accounts->IsLoaded());
    EXPECT_EQ(opener->FXNIB.Text(), " ") << "a Null NIB writes one blank";

    const long b = Account("'" + N2 + "'");
    Open("");
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(b)));
    tk::DoubleClick(accounts->ListView1);
    EXPECT_EQ(opener->FXNIB.Text(), N2);

    opener->FXNIB.SetText("x");
    Open("");
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(b)));
    tk::Click(accounts->Cancelar);
    EXPECT_FALSE(accounts->IsLoaded());
    EXPECT_EQ(opener->FXNIB.Text(), "x");
}

TEST_F(Accounts, RemovingAsksFirst)
{
    const long a = Account("'" + N1 + "'");
    const long b = Account("'" + N2 + "'");
    Open("");
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(b)));
    prompts.AnswerMsgBox(ui::vbNo, "Deseja remover o NIB selecionado?");
    tk::ClickButton(accounts->Toolbar3, "remover");
    EXPECT_EQ(prompts.Shown().back().title, "Remover NIB");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(accounts->ListView1.ListItems().Count(), 2);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja remover o NIB selecionado?");
    tk::ClickButton(accounts->Toolbar3, "remover");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Stored(b), "none");
    EXPECT_NE(Stored(a), "none");
    ASSERT_EQ(accounts->ListView1.ListItems().Count(), 1);
    EXPECT_EQ(accounts->Toolbar3.Buttons()("adicionar").ToolTipText(), "Inserir novo registo");
    EXPECT_EQ(accounts->Toolbar3.Buttons()("abrir").ToolTipText(), "Abrir registo");
    EXPECT_EQ(accounts->Toolbar3.Buttons()("remover").ToolTipText(), "Apagar registo selecionado");
}

TEST_F(Accounts, TheNibChecksKeepTheWindowOpenWithTheFocusInTheNib)
{
    component.Execute("CREATE TABLE tbProcessos (processo_id int)");
    Open("");
    tk::ClickButton(accounts->Toolbar3, "adicionar");
    frmNIBs_Details* w = Details();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "NIB");
    EXPECT_TRUE(w->FXBanco_ID.Visible());
    const std::string numeric = "ERRO: Tem de indicar um NIB numerico válido.";
    const struct
    {
        const char* typed;
        std::string message;
    } cases[] = {{"", numeric},
                 {"0035ABCD", numeric},
                 {"1.234.567", numeric},
                 {"-1035009700001234567", numeric},
                 {"1e20", numeric},
                 {"00350097000012345678", "ERRO: O NIB tem de ter 21 números."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->FXNIB.SetText(c.typed);
        tk::FocusTo(w->FXContacto);
        prompts.AnswerMsgBox(ui::vbOK, c.message);
        tk::Click(w->OK);
        EXPECT_EQ(prompts.Pending(), 0u);
        EXPECT_EQ(prompts.Shown().back().buttons, ui::vbInformation);
        EXPECT_TRUE(w->IsLoaded());
        EXPECT_EQ(w->ActiveControl(), &w->FXNIB);
        EXPECT_EQ(Count(), 0);
    }

    // The IBAN prefill, on entering the box.
    w->FXNIB.SetText("");
    tk::FocusTo(w->FXIBAN);
    EXPECT_EQ(w->FXIBAN.Text(), "PT50");
    w->FXIBAN.SetText("");
    tk::FocusTo(w->FXNIB);
    tk::Type(w->FXNIB, N1);
    tk::FocusTo(w->FXIBAN);
    EXPECT_EQ(w->FXIBAN.Text(), "PT50" + N1);
    EXPECT_EQ(w->FXIBAN.SelLength(), 25);
    tk::FocusTo(w->FXNIB);
    w->FXNIB.SetText(N2);
    tk::FocusTo(w->FXIBAN);
    EXPECT_EQ(w->FXIBAN.Text(), "PT50" + N1) << "an IBAN with text is untouched";

    // The Delete key clears the bank.
    tk::ChooseItem(w->FXBanco_ID, 0);
    tk::PressKey(w->FXBanco_ID, ui::vbKeyDelete);
    EXPECT_EQ(w->FXBanco_ID.ListIndex(), -1);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenshot(*w, std::string(LUMENO_ARTIFACTS_DIR) + "/frmNIBs_Details.png"));
}

TEST_F(Accounts, SavingAnAccount)
{
    const long stored = Account("'" + N1 + "'", ", banco_id, swift", ", " + std::to_string(bank) + ", 'BAPTPTPL'");
    const long missingBank = Account("'" + N2 + "'", ", banco_id", ", 999");
    // Without tbProcessos the bank is not offered, and saving leaves the stored bank.
    Open("");
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(stored)));
    tk::ClickButton(accounts->Toolbar3, "abrir");
    frmNIBs_Details* w = Details();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->FXBanco_ID.Visible());
    EXPECT_FALSE(w->lbBanco.Visible());
    w->FXBalcao.SetText("Porto");
    tk::Click(w->OK);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Stored(stored), "1|" + std::to_string(bank) + "|" + N1 + "|Null|BAPTPTPL|Null|Porto|Null");

    // With the list: a stored bank missing from it shows none, and saving writes null.
    component.Execute("CREATE TABLE tbProcessos (processo_id int)");
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(missingBank)));
    tk::ClickButton(accounts->Toolbar3, "abrir");
    w = Details();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FXBanco_ID.ListIndex(), -1);
    tk::Click(w->OK);
    EXPECT_EQ(Stored(missingBank), "1|Null|" + N2 + "|Null|Null|Null|Null|Null");

    // A new account: one row, the list refreshed with it selected, the window closed; an IBAN never
    // entered stays null.
    tk::ClickButton(accounts->Toolbar3, "adicionar");
    w = Details();
    ASSERT_TRUE(w);
    tk::ChooseItem(w->FXBanco_ID, 1);
    w->FXNIB.SetText("001000001111222233334");
    w->FXContacto.SetText("O'Neil");
    tk::Click(w->OK);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Count(), 3);
    const long added = core::CLng(component.Scalar("SELECT MAX(nib_id) FROM tbContactos_Nibs"));
    EXPECT_EQ(Stored(added).substr(0, 2), "1|");
    EXPECT_NE(Stored(added).find("|001000001111222233334|Null|Null|Null|Null|O'Neil"), std::string::npos);
    EXPECT_EQ(Selected(), Key(added));
    EXPECT_EQ(accounts->ListView1.ListItems()(Key(added)).Text(), "Caixa do Norte");

    // An account removed meanwhile: nothing updated, the window closes.
    tk::ClickButton(accounts->Toolbar3, "abrir");
    w = Details();
    ASSERT_TRUE(w);
    component.Execute("DELETE FROM tbContactos_Nibs WHERE nib_id = " + std::to_string(added));
    tk::Click(w->OK);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(capture.Reports().empty());
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(stored)));
    accounts->NIB = N1;
    long none = 0;
    accounts->Fill(none);
    EXPECT_TRUE(tk::SaveScreenshot(*accounts, std::string(LUMENO_ARTIFACTS_DIR) + "/frmNIBs.png"));
}

TEST_F(Accounts, AStoredNibWithBlanksOpensWholeAndSavesAsItsDigits)
{
    const long grouped = Account("'0035 0123 00001234567 89'");
    const long wrong = Account("'0035 0123 0000 1234 5678'");
    Open("");
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(grouped)));
    tk::ClickButton(accounts->Toolbar3, "abrir");
    frmNIBs_Details* w = Details();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FXNIB.Text(), "003501230000123456789");
    tk::Click(w->OK);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Stored(grouped), "1|Null|003501230000123456789|Null|Null|Null|Null|Null");

    // Not 21 digits without its blanks: shown as stored, whole, and refused on OK.
    tk::ClickItem(accounts->ListView1, accounts->ListView1.ListItems()(Key(wrong)));
    tk::ClickButton(accounts->Toolbar3, "abrir");
    w = Details();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FXNIB.Text(), "0035 0123 0000 1234 5678");
    prompts.AnswerMsgBox(ui::vbOK, "ERRO: O NIB tem de ter 21 números.");
    tk::Click(w->OK);
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_EQ(Stored(wrong), "1|Null|0035 0123 0000 1234 5678|Null|Null|Null|Null|Null");
}

TEST_F(Accounts, ARefusedUpdateOfANewAccountLeavesNoRow)
{
    Open("");
    UseRefusingBackend();
    tk::ClickButton(accounts->Toolbar3, "adicionar");
    frmNIBs_Details* w = Details();
    ASSERT_TRUE(w);
    w->FXNIB.SetText(N1);
    refused = "UPDATE tbContactos_Nibs";
    tk::Click(w->OK);
    refused.clear();
    EXPECT_TRUE(w->IsLoaded());
    EXPECT_EQ(w->NIB_ID, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "OK_Click");
    tk::Click(w->OK);
    EXPECT_FALSE(w->IsLoaded());
    EXPECT_EQ(Count(), 1) << "a second OK creates the account";
}

} // namespace
