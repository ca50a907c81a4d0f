// The policy finder driven as a user does, from the policy window's toolbar on a fixture database:
// which term each key finds, the messages that keep it open, the reload of the window in place, and
// its focus rules.
#include "policies/documents/frmApoliceProcurar.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/standins/StandIns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/Screen.h"
#include "policies/host/Data.h"
#include "policies/policy_window/tests/PolicyWindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

// Every statement fails while down is set, as on a lost link, and no new link opens.
bool down = false;

class LinkSession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (down) throw db::DbError(3709, "A ligação ao servidor foi perdida (teste).");
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
};

constexpr const char* NotFound = "Não foi encontrada nenhuma apólice com a chave fornecida.";
constexpr const char* Refused = "Não tem permissões para abrir este registo, contacte o administrador do sistema";

// Client 1 (and client 2, who holds the newest "…5678"), insurer 101, and the terms the keys find.
class Finder : public policies::testing::PolicyWindowFixture<>
{
protected:
    policies::testing::InstalledWindows installed{"frmApoliceProcurar"};
    dbschema::BackendWrap wrap{dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
                                   if (down) throw db::DbError(3709, "O servidor não responde (teste).");
                                   return std::unique_ptr<db::Session>(std::make_unique<LinkSession>(engine.Open(settings)));
                               }};
    long start = 0, newest5678 = 0, older5678 = 0, object = 0, lowTie = 0, highTie = 0, quoted = 0, refused = 0;
    long sharedOld = 0, sharedNew = 0;

    void SetUp() override
    {
        down = false;
        com::standins::RegisterStandIns();
        Data.SqlServer().Close();
        Data.SqlServer().Open(component.database.ConnectionString());
        Contacts({{1, "Maria Santos"}, {2, "João Lima"}, {101, "Atlântida"}}, {101});
        start = Dated("'S-1'", "NULL", "2019-01-01");
        newest5678 = Dated("'AP-2024-5678'", "'PR-24-0802'", "2024-01-01", 2);
        older5678 = Dated("'AP-2023-5678'", "'PR-23-0110'", "2023-01-01");
        object = Dated("'MR-2022-1'", "NULL", "2022-06-01");
        lowTie = Dated("'XX-7'", "NULL", "2020-01-01");
        highTie = Dated("'YY-7'", "NULL", "2020-01-01");
        quoted = Dated("'O''B-9'", "NULL", "2018-01-01");
        refused = Dated("'NR-1'", "NULL", "2017-01-01", 1, false);
        Dated("NULL", "NULL", "2026-01-01"); // newer than all, but with no number
        component.Execute("INSERT INTO tbClientes_Rarireze_Bem_Links (apolice_id, descrit) VALUES (" +
                          std::to_string(object) + ", 'Quinta d''Aguiar, Rua Nova 5')");
        sharedOld = Receipt(older5678, "R-0077", "2023-02-01");
        sharedNew = Receipt(object, "R-0077", "2024-03-01");
        Receipt(newest5678, "R-0100", "2024-01-01");
    }
    void TearDown() override
    {
        down = false;
        for (int i = 0; i < 5; ++i) {
            ui::Form* f = ui::Screen.ActiveForm();
            if (!f || f == window.get() || !ui::Unload(*f)) break;
        }
        PolicyWindowFixture::TearDown();
    }
    long Dated(const std::string& number, const std::string& proposal, const std::string& date, int client = 1,
               bool grant = true)
    {
        const long id = Term(", apolice_no, proposta_no, data_inicio",
                             ", " + number + ", " + proposal + ", '" + date + "'", 0, grant);
        component.Execute("UPDATE tbClientes_Rarireze SET contacto_id = " + std::to_string(client) +
                          " WHERE apolice_id = " + std::to_string(id));
        return id;
    }
    long Receipt(long term, const std::string& number, const std::string& date)
    {
        return component.Insert("INSERT INTO tbClientes_Rarireze_Recibos (apolice_id, contacto_id, recibo_no, tipo_id, "
                                "premio_total, data_inicio, data_emissao) SELECT apolice_id, contacto_id, '" +
                                number + "', 1, 100, '" + date + "', '" + date +
                                "' FROM tbClientes_Rarireze WHERE apolice_id = " + std::to_string(term));
    }
    // The finder the policy window's toolbar opens.
    frmApoliceProcurar& Open()
    {
        tk::ClickButton(window->Toolbar1, "btProcurar");
        tk::ProcessEvents(20);
        auto* finder = dynamic_cast<frmApoliceProcurar*>(ui::Screen.ActiveForm());
        if (!finder) throw std::runtime_error("the finder did not open");
        return *finder;
    }
    ui::TextBox& Box(frmApoliceProcurar& f, int index)
    {
        ui::TextBox* boxes[] = {&f.FXApolice_No, &f.FXProposta_No, &f.FXRisco, &f.FXRecibo_No};
        return *boxes[index];
    }
    // Clicks into the box, types the key over what it held and presses Enter there.
    void Search(frmApoliceProcurar& f, int box, const std::string& key)
    {
        Box(f, box).SetText("");
        tk::Click(Box(f, box));
        tk::Type(Box(f, box), key);
        tk::PressKey(Box(f, box), ui::vbKeyReturn);
        tk::ProcessEvents(20);
    }
    // The finder is still there, and the window on the term it showed.
    void ExpectKept(const std::shared_ptr<frmApoliceProcurar>& finder, const std::string& what)
    {
        EXPECT_TRUE(finder->IsLoaded()) << what;
        EXPECT_EQ(window->Apolice_ID, start) << what;
        EXPECT_EQ(finder->MousePointer(), ui::vbDefault) << what;
    }
};

} // namespace

TEST_F(Finder, EachBoxFindsTheNewestMatchingTermAndReloadsTheWindowOnIt)
{
    const struct
    {
        const char* what;
        int box;
        std::string key;
        long term;
        long receipt;
    } cases[] = {
        {"policy number, exact", 0, "AP-2023-5678", older5678, 0},
        {"policy number by its end: the newest", 0, "5678", newest5678, 0},
        {"same start: the highest id", 0, "-7", highTie, 0},
        {"apostrophe, exact", 0, "O'B-9", quoted, 0},
        {"apostrophe, by its end", 0, "'B-9", quoted, 0},
        {"blanks around: the exact step trims", 0, "  AP-2023-5678  ", older5678, 0},
        {"empty: the newest term with a number", 0, "", newest5678, 0},
        {"proposal by its end", 1, "0110", older5678, 0},
        {"object, exact", 2, "Quinta d'Aguiar, Rua Nova 5", object, 0},
        {"object, a word inside", 2, "Rua Nova", object, 0},
        {"object, apostrophe inside", 2, "d'Aguiar", object, 0},
        {"receipt shared: the later start", 3, "R-0077", object, sharedNew},
        {"receipt by its end", 3, "0100", newest5678, 0},
    };
    // The receipt of the last case comes from the fixture.
    const long r0100 = core::CLng(component.Scalar("SELECT recibo_id FROM tbClientes_Rarireze_Recibos "
                                                   "WHERE recibo_no = 'R-0100'"));
    window->CallbackClass = Variant("(host)");
    window->MainClass = Variant("(classe)");
    window->clCurrentIndex = 3;
    window->clCurrentObject = 4;
    window->clLast_Related_ID = 5;
    for (const auto& c : cases) {
        const long receipt = c.key == "0100" ? r0100 : c.receipt;
        Show(start);
        window->NovoRecibo_No = "X";
        window->Apolice_Main_ID = start;
        window->OpenedRecibo_ID = 0;
        const auto finder = std::dynamic_pointer_cast<frmApoliceProcurar>(Open().shared_from_this());
        Search(*finder, c.box, c.key);
        EXPECT_FALSE(finder->IsLoaded()) << c.what;
        EXPECT_EQ(window->Apolice_ID, c.term) << c.what;
        EXPECT_EQ(window->Contacto_ID, c.term == newest5678 ? 2 : 1) << c.what;
        // The receipt, when the key was one, is opened once the window has loaded.
        EXPECT_TRUE(tk::ProcessEventsUntil([&] { return window->OpenInRecibo == 0; })) << c.what;
        EXPECT_EQ(window->OpenedRecibo_ID, receipt) << c.what;
        EXPECT_EQ(window->Apolice_Main_ID, c.term) << c.what << ": read again from the term";
        EXPECT_EQ(window->NovoRecibo_No, "") << c.what;
        EXPECT_TRUE(window->Force_Activate) << c.what;
        EXPECT_EQ(core::CStr(window->CallbackClass), "(host)") << c.what;
        EXPECT_EQ(core::CStr(window->MainClass), "(classe)") << c.what;
        EXPECT_EQ(window->clCurrentIndex, 3) << c.what;
        EXPECT_EQ(window->clCurrentObject, 4) << c.what;
        EXPECT_EQ(window->clLast_Related_ID, 5) << c.what;
        EXPECT_EQ(ui::Screen.ActiveForm(), window.get()) << c.what;
    }
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(prompts.Shown().empty());
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Finder, AReceiptFoundIsOpenedOnItsTabOnceTheWindowHasLoaded)
{
    Show(start);
    Search(Open(), 3, "R-0077");
    ASSERT_EQ(window->Apolice_ID, object);
    ASSERT_TRUE(tk::ProcessEventsUntil([&] { return window->OpenInRecibo == 0; }));
    EXPECT_EQ(window->OpenedRecibo_ID, sharedNew);
    ASSERT_TRUE(window->ListView1.SelectedItem());
    EXPECT_EQ(window->ListView1.SelectedItem()->Key(), "#" + std::to_string(sharedNew));
    EXPECT_NE(sharedOld, sharedNew);
}

TEST_F(Finder, NothingFoundARefusedRightOrALostLinkLeaveTheFinderOpenAndTheWindowAsItWas)
{
    Show(start);
    const auto finder = std::dynamic_pointer_cast<frmApoliceProcurar>(Open().shared_from_this());

    prompts.AnswerMsgBox(ui::vbOK, NotFound);
    Search(*finder, 0, "2024");
    ExpectKept(finder, "a number holding the digits only inside");
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(prompts.Shown()[0].title, "Procurar Apólice");
    EXPECT_EQ(prompts.Shown()[0].buttons, ui::vbInformation);
    EXPECT_EQ(finder->FXApolice_No.Text(), "2024");

    // Blanks typed after the digits stay in the pattern.
    prompts.AnswerMsgBox(ui::vbOK, NotFound);
    Search(*finder, 0, "5678 ");
    ExpectKept(finder, "digits and a blank");

    // "%", "_" and "[" typed are those characters, not patterns: no number ends with them.
    for (const char* key : {"%678", "_678", "[5]678"}) {
        prompts.AnswerMsgBox(ui::vbOK, NotFound);
        Search(*finder, 0, key);
        ExpectKept(finder, key);
    }
    prompts.AnswerMsgBox(ui::vbOK, NotFound);
    Search(*finder, 2, "Rua_Nova");
    ExpectKept(finder, "an underscore in a word");

    prompts.AnswerMsgBox(ui::vbOK, Refused);
    Search(*finder, 0, "NR-1");
    ExpectKept(finder, "refused right");
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical + ui::vbSystemModal);

    down = true;
    tk::PressKey(finder->FXApolice_No, ui::vbKeyReturn);
    tk::ProcessEvents(20);
    down = false;
    ExpectKept(finder, "lost link");
    EXPECT_EQ(prompts.Pending(), 0u);
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Finder, TheBoxWithTheFocusIsSearchedAndOnlyItsBackgroundSaysSo)
{
    Show(start);
    frmApoliceProcurar& f = Open();
    const auto backgrounds = [&] {
        std::string shown;
        for (int i = 0; i < 4; ++i)
            shown += Box(f, i).BackColor() == ui::vbWindowBackground ? 'W' : Box(f, i).BackColor() == ui::vbButtonFace ? 'F' : '?';
        return shown;
    };
    EXPECT_EQ(f.ActiveControl(), &f.FXApolice_No);
    EXPECT_EQ(backgrounds(), "WFFF");
    // The tab order runs down the boxes, then to the buttons.
    const ui::Control* order[] = {&f.FXProposta_No, &f.FXRisco, &f.FXRecibo_No, &f.Command2, &f.Command1};
    const char* const colours[] = {"FWFF", "FFWF", "FFFW", "FFFW", "FFFW"};
    for (int i = 0; i < 5; ++i) {
        tk::PressKey(*f.ActiveControl(), ui::vbKeyTab);
        tk::ProcessEvents(10);
        EXPECT_EQ(f.ActiveControl(), order[i]) << i;
        EXPECT_EQ(backgrounds(), colours[i]) << i;
    }
    // Esc does nothing.
    tk::PressKey(*f.ActiveControl(), ui::vbKeyEscape);
    tk::ProcessEvents(10);
    ASSERT_TRUE(f.IsLoaded());

    // Text in the policy box, then a click into the object box: Enter there searches the object.
    tk::Click(f.FXApolice_No);
    tk::Type(f.FXApolice_No, "5678");
    Search(f, 2, "Aguiar");
    EXPECT_EQ(window->Apolice_ID, object);
}

TEST_F(Finder, CancelLeavesTheWindowAndClosingTheWindowClosesTheFinder)
{
    Show(start);
    auto finder = std::dynamic_pointer_cast<frmApoliceProcurar>(Open().shared_from_this());
    tk::Type(finder->FXApolice_No, "5678");
    tk::Click(finder->Command1);
    tk::ProcessEvents(20);
    EXPECT_FALSE(finder->IsLoaded());
    EXPECT_EQ(window->Apolice_ID, start);

    finder = std::dynamic_pointer_cast<frmApoliceProcurar>(Open().shared_from_this());
    EXPECT_EQ(finder->Owner(), window.get());
    window->SetFocus();
    tk::CloseWindow(*window);
    tk::ProcessEvents(20);
    EXPECT_FALSE(window->IsLoaded());
    EXPECT_FALSE(finder->IsLoaded());
}

TEST_F(Finder, TheDialogOverThePolicyWindow)
{
    Show(start);
    frmApoliceProcurar& f = Open();
    tk::Type(f.FXApolice_No, "5678");
    EXPECT_LE(f.Command1.Left() + f.Command1.Width(), f.ScaleWidth());
    EXPECT_LE(f.Command1.Top() + f.Command1.Height(), f.ScaleHeight());
    // The offscreen screen is 800 x 600 pixels: the window made to fill it, the finder centred again.
    window->Move(0, 0, 12000, 9000);
    f.Move((12000 - f.Width()) / 2, (9000 - f.Height()) / 2);
    tk::ProcessEvents(20);
    std::filesystem::create_directories(LUMENO_ARTIFACTS_DIR);
    EXPECT_TRUE(tk::SaveScreenScreenshot(std::string(LUMENO_ARTIFACTS_DIR) + "/procurar.png"));
}
