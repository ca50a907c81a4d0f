// What reaches the policy window from its amendment and coverage toolbars and from other windows:
// new, open and delete of amendments, the coverage dialog, Reactivate, RemoteKey and the
// notification pop-up's answers.
#include "policies/policy_window/tests/CallbacksFixture.h"

#include "db/testing/ForwardingSession.h"
#include "db/testing/TestEngine.h"
#include "platform/com/CallByName.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "policies/agents/frmComissionistas.h"
#include "policies/amendments/frmActas.h"
#include "policies/coverages/frmCobertura.h"
#include "policies/host/Data.h"
#include "policies/ledger/frmPOCMovimentos.h"
#include "policies/payments/frmPlanoPag.h"

#include <functional>
#include <map>
#include <optional>

using namespace policies;
using core::Variant;
namespace tk = ui::testkit;

namespace {

constexpr long NoChangeCode = 20140928;

// Watches the amendment deletes: the transactions open when one runs, and refuses it on request.
struct DeleteWatch
{
    std::vector<int> transactions;
    bool refuse = false;
};
DeleteWatch deleteWatch;

class WatchingSession : public dbschema::ForwardingSession
{
public:
    using ForwardingSession::ForwardingSession;
    long Execute(std::string_view text, const std::vector<Variant>& p,
                 const std::function<void(std::unique_ptr<db::RowSet>)>& onRows, bool forUpdate) override
    {
        if (text.find("DELETE FROM tbClientes_Rarireze_Actas") != std::string_view::npos) {
            deleteWatch.transactions.push_back(TransactionCount());
            if (deleteWatch.refuse) throw db::DbError(50000, "Instrução recusada (teste)", 50000, std::string(text));
        }
        return ForwardingSession::Execute(text, p, onRows, forUpdate);
    }
};

class Callbacks : public policies::testing::CallbacksFixture
{
protected:
    // A term whose contract grants the user the rights given (open, change, remove, rights).
    long TermWithRights(const std::string& rights)
    {
        const long id = Term(", apolice_no", ", 'AU-7'", -1);
        component.Execute("UPDATE tbClientes_Rarireze SET apolice_main_id = apolice_id WHERE apolice_id = " +
                          std::to_string(id));
        component.GrantContract(id, rights);
        return id;
    }
    void ClickToolbar3(const std::string& key) { window->Toolbar3_ButtonClick(window->Toolbar3.Buttons()(key)); }
    long Actas(long term)
    {
        return Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Actas WHERE apolice_id = " + std::to_string(term));
    }
    std::string ActasCaption() { return window->TabStrip1.Tabs()("tabActas").Caption(); }
};

// ---- Amendments ----

TEST_F(Callbacks, NewAmendmentNeedsTheChangeRightOnTheContract)
{
    const long term = TermWithRights("1011");
    Show(term);
    EXPECT_FALSE(window->Toolbar3.Buttons()("btNova").Enabled());
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar esta apólice, contacte o administrador do sistema "
                                   "para que este lhe estabeleça as permissões necessárias.");
    ClickToolbar3("btNova");
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical | ui::vbSystemModal);
    EXPECT_EQ(Actas(term), 0) << "no amendment row is created";
    EXPECT_FALSE(Opened("frmActas"));
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Callbacks, NewAmendmentOpensTheAmendmentWindowAndItsClosingRebuildsTheList)
{
    const long term = Term(", apolice_no", ", 'AU-8'");
    Acta(term);
    Show(term);
    window->Fill_Actas();
    ASSERT_EQ(window->ListView6.ListItems().Count(), 1);
    tk::ClickButton(window->Toolbar3, "btNova");
    auto* acta = dynamic_cast<frmActas*>(Opened("frmActas"));
    ASSERT_TRUE(acta);
    EXPECT_EQ(acta->Owner(), window.get());
    EXPECT_EQ(acta->Apolice_ID, term);
    EXPECT_EQ(acta->Contacto_ID, 1);
    EXPECT_EQ(acta->Username, window->Username);
    EXPECT_EQ(Actas(term), 2) << "the amendment window created its row as it loaded";
    EXPECT_TRUE(acta->IsNew) << "until it is saved";
    const long created = acta->Acta_ID;
    EXPECT_NE(created, 0);
    EXPECT_TRUE(window->Enabled());

    // Its closing calls Reactivate by name: the list and the caption are rebuilt, no row is selected.
    window->ListView6.ListItems()(1).SetSelected(true);
    window->ListView6.SetSelectedItem(nullptr);
    ui::Unload(*acta);
    EXPECT_EQ(Keys(window->ListView6).back(), "#" + std::to_string(created));
    EXPECT_EQ(window->ListView6.ListItems().Count(), 2);
    EXPECT_EQ(SelectedIndex(window->ListView6), 0);
    EXPECT_NE(ActasCaption().find("2"), std::string::npos) << ActasCaption();
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Callbacks, AnOpenedAmendmentsRowIsSelectedAgainWhenItsWindowCloses)
{
    const long term = Term(", apolice_no", ", 'AU-9'");
    std::vector<long> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(Acta(term));
    Show(term);
    OuterTab("tabActas");
    window->Fill_Actas();
    window->ListView6.ListItems()(3).SetSelected(true);
    tk::ClickButton(window->Toolbar3, "btAbrir");
    auto* acta = dynamic_cast<frmActas*>(Opened("frmActas"));
    ASSERT_TRUE(acta);
    EXPECT_EQ(acta->Acta_ID, ids[2]);
    EXPECT_FALSE(acta->IsNew);
    EXPECT_EQ(acta->Owner(), window.get());
    EXPECT_EQ(window->ReselectIndex, 3);
    EXPECT_EQ(Actas(term), 4) << "opening creates nothing";

    // Meanwhile the user selects another row and an amendment is added elsewhere.
    window->ListView6.ListItems()(1).SetSelected(true);
    Acta(term);
    ui::Unload(*acta);
    EXPECT_EQ(window->ListView6.ListItems().Count(), 5);
    EXPECT_EQ(SelectedIndex(window->ListView6), 3);
    EXPECT_EQ(window->ReselectIndex, 0);

    // A double click opens the selected row the same way.
    window->ListView6.ListItems()(2).SetSelected(true);
    window->ListView6_DblClick();
    acta = dynamic_cast<frmActas*>(Opened("frmActas"));
    ASSERT_TRUE(acta);
    EXPECT_EQ(acta->Acta_ID, ids[1]);
    EXPECT_EQ(window->ReselectIndex, 2);
    ui::Unload(*acta);

    int cancel = 0;
    window->ListView6.BeforeLabelEdit(cancel);
    EXPECT_NE(cancel, 0) << "row captions are not edited in place";
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Callbacks, OpenOnAnEmptyListOrAnOddRowOpensNothing)
{
    const long term = Term(", apolice_no", ", 'AU-10'");
    Show(term);
    window->Fill_Actas();
    ClickToolbar3("btAbrir");
    window->ListView6_DblClick();
    EXPECT_FALSE(Opened("frmActas"));
    EXPECT_TRUE(capture.Reports().empty()) << "an empty list is no error";

    // A row whose key is not "#" and a number is reported and opens nothing.
    window->ListView6.ListItems().Add(-1, "#x1", "?").SetSelected(true);
    window->ListView6_DblClick();
    EXPECT_FALSE(Opened("frmActas"));
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Abrir_Acta");
    EXPECT_EQ(window->ReselectIndex, 0);
}

TEST_F(Callbacks, DeletingAnAmendmentAsksByItsIdAndRemovesOnlyIt)
{
    const long term = Term(", apolice_no", ", 'AU-11'");
    const long emptyTerm = Term(", apolice_no", ", 'AU-12'");
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Actas ON");
    for (long id : {56, 57, 58})
        component.Execute(
            "INSERT INTO tbClientes_Rarireze_Actas (acta_id, apolice_id, contacto_id, estado_id) VALUES (" +
            std::to_string(id) + ", " + std::to_string(term) + ", 1, 1)");
    component.Execute("SET IDENTITY_INSERT tbClientes_Rarireze_Actas OFF");

    // Without "#0033" even an empty list is refused.
    Show(emptyTerm);
    window->Fill_Actas();
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para eliminar actas , contacte o administrador do sistema "
                                   "para que este lhe estabeleça as permissões necessárias.");
    ClickToolbar3("btApagar");
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbCritical | ui::vbSystemModal);

    Grant("#0033");
    ClickToolbar3("btApagar");
    EXPECT_EQ(prompts.Shown().size(), 1u) << "with the right, an empty list asks nothing";

    window->AbortExit = true;
    ui::Unload(*window);
    window = std::make_shared<frmApolice>();
    Show(term);
    OuterTab("tabActas");
    window->Fill_Actas();
    ASSERT_EQ(Keys(window->ListView6), (std::vector<std::string>{"#56", "#57", "#58"}));
    ui::ListItem& row = window->ListView6.ListItems()(2);
    // The number column is only shown text: the key names the amendment.
    row.SetSubItems(3, "58");
    // A press on it slid over the next row leaves it highlighted: the delete is about it.
    ui::testkit::SlideItem(window->ListView6, row, window->ListView6.ListItems()(3));

    prompts.AnswerMsgBox(ui::vbNo, "Deseja apagar a acta nº57?");
    ClickToolbar3("btApagar");
    EXPECT_EQ(prompts.Shown().back().title, "Actas");
    EXPECT_EQ(prompts.Shown().back().buttons, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(Actas(term), 3) << "No leaves the database";
    EXPECT_EQ(window->ListView6.ListItems().Count(), 3) << "and the list";

    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a acta nº57?");
    ClickToolbar3("btApagar");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM tbClientes_Rarireze_Actas WHERE acta_id IN (56, 58)"), 2);
    EXPECT_EQ(Actas(term), 2);
    EXPECT_EQ(Keys(window->ListView6), (std::vector<std::string>{"#56", "#58"}));
    EXPECT_EQ(window->TabStrip1.SelectedItem()->Key(), "tabActas");
    EXPECT_NE(ActasCaption().find("2"), std::string::npos) << ActasCaption();
    EXPECT_EQ(core::CLng(component.Scalar("SELECT @@TRANCOUNT as valor")), 0);
    EXPECT_TRUE(capture.Reports().empty());

    // A row whose key is not "#" and a number is reported before anything is asked.
    window->ListView6.ListItems().Add(-1, "#5 OR 1=1", "?").SetSelected(true);
    ClickToolbar3("btApagar");
    EXPECT_EQ(Actas(term), 2);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Toolbar3_ButtonClick");
    EXPECT_EQ(prompts.Pending(), 0u);
}

TEST_F(Callbacks, DeletingAnAmendmentRunsInATransactionAndAFailureLeavesAll)
{
    Grant("#0033");
    const long term = Term(", apolice_no", ", 'AU-18'");
    const long first = Acta(term);
    const long second = Acta(term);
    deleteWatch = {};
    dbschema::BackendWrap wrap(dbschema::TestProvider(), [](db::Backend& engine, const db::ConnectionSettings& settings) {
        return std::unique_ptr<db::Session>(std::make_unique<WatchingSession>(engine.Open(settings)));
    });
    Data.SqlServer().Close();
    Data.SqlServer().Open(component.database.ConnectionString());
    Show(term);
    OuterTab("tabActas");
    window->Fill_Actas();

    deleteWatch.refuse = true;
    window->ListView6.ListItems()(1).SetSelected(true);
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a acta nº" + std::to_string(first) + "?");
    ClickToolbar3("btApagar");
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "Toolbar3_ButtonClick");
    EXPECT_EQ(Actas(term), 2);
    EXPECT_EQ(Keys(window->ListView6),
              (std::vector<std::string>{"#" + std::to_string(first), "#" + std::to_string(second)}));
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0) << "rolled back";

    deleteWatch.refuse = false;
    prompts.AnswerMsgBox(ui::vbYes, "Deseja apagar a acta nº" + std::to_string(first) + "?");
    ClickToolbar3("btApagar");
    EXPECT_EQ(Actas(term), 1);
    EXPECT_EQ(deleteWatch.transactions, (std::vector<int>{1, 1})) << "each delete inside a transaction of its own";
    EXPECT_EQ(Data.SqlServer().TransactionCount(), 0);
    EXPECT_EQ(capture.Reports().size(), 1u);
}

TEST_F(Callbacks, DeletingAnAmendmentNeedsTheChangeRightOnTheContract)
{
    Grant("#0033");
    const long term = TermWithRights("1011");
    Acta(term);
    Show(term);
    window->Fill_Actas();
    window->ListView6.ListItems()(1).SetSelected(true);
    prompts.AnswerMsgBox(ui::vbOK, "Não tem permissões para alterar esta apólice");
    ClickToolbar3("btApagar");
    EXPECT_EQ(prompts.Shown().back().title, "Sistema de Segurança");
    EXPECT_EQ(Actas(term), 1);
    EXPECT_EQ(window->ListView6.ListItems().Count(), 1);
}

TEST_F(Callbacks, TheCoverageToolbarOpensANewCoverageOfTheTermShown)
{
    const policies::testing::InstalledWindows installed{"frmCobertura"};
    const long term = Term(", apolice_no", ", 'AU-13'");
    Show(term);
    InnerTab("tabCoberturas");
    window->SetCobert_Changed(true);
    tk::ClickButton(window->Toolbar4, "btAdicionar");
    auto* dialog = dynamic_cast<frmCobertura*>(Opened("frmCobertura"));
    ASSERT_TRUE(dialog) << "even with unsaved coverage changes";
    EXPECT_EQ(dialog->Apolice_ID, term);
    EXPECT_EQ(dialog->ID, 0);
    EXPECT_EQ(dialog->Main.lock(), window);
    EXPECT_EQ(dialog->Owner(), window.get());
    EXPECT_TRUE(window->Enabled());
    EXPECT_TRUE(window->Cobert_Changed());
    ui::Unload(*dialog);
}

// ---- Reactivate ----

TEST_F(Callbacks, ReactivateEnablesTheWindowAndRebuildsWhatItsCodeSays)
{
    const long term = Term(", apolice_no", ", 'AU-14'");
    Acta(term);
    // Two receipts of each kind: 1 premium, 3 refund, 5 claim.
    for (int tipo : {1, 3, 5})
        for (int n = 1; n <= 2; ++n)
            Receipt(term, tipo, std::to_string(tipo) + "-" + std::to_string(n));
    Show(term);
    struct Pane
    {
        ui::ListView* list;
        int tipo;
        void (frmApolice::*fill)();
        ui::TextBox* number; // the pane's number box, showing the row shown
        bool (frmApolice::*changed)() const;
    };
    const Pane actas{&window->ListView6, 0, &frmApolice::Fill_Actas, nullptr, nullptr};
    const Pane premiums{&window->ListView1, 1, &frmApolice::Fill_Recibos, &window->RcRecibo_No,
                        &frmApolice::Recibo_Changed};
    const Pane refunds{&window->ListView3, 3, &frmApolice::Fill_Estornos, &window->EsRecibo_No,
                       &frmApolice::Estorno_Changed};
    const Pane claims{&window->ListView5, 5, &frmApolice::Fill_Sinistros, &window->SnRecibo_No,
                      &frmApolice::Sinistro_Changed};
    const Pane* const panes[] = {&actas, &premiums, &refunds, &claims};
    const struct
    {
        long code;
        const char* tab;
        const Pane* rebuilt; // nullptr: nothing
    } cases[] = {
        {1, "tabPremios", &actas},    {6, "tabPremios", &premiums},  {6, "tabEstornos", &refunds},
        {6, "tabSinistros", &claims}, {6, "tabCoberturas", nullptr}, {6, "tabOutros", nullptr},
        {2, "tabPremios", nullptr},   {3, "tabPremios", nullptr},    {4, "tabPremios", nullptr},
        {5, "tabPremios", nullptr},   {7, "tabPremios", nullptr},    {8, "tabPremios", nullptr},
        {9, "tabPremios", nullptr},   {10, "tabPremios", nullptr},   {0, "tabPremios", nullptr},
        {99, "tabPremios", nullptr},
    };
    int added = 0;
    for (const auto& c : cases) {
        InnerTab(c.tab);
        std::vector<int> before;
        for (const Pane* p : panes) {
            ((*window).*p->fill)();
            p->list->SetSelectedItem(nullptr);
            before.push_back(p->list->ListItems().Count());
        }
        // Rows added elsewhere show only in a rebuilt list.
        ++added;
        Acta(term);
        for (int tipo : {1, 3, 5})
            Receipt(term, tipo, std::to_string(tipo) + "-x" + std::to_string(added));
        window->ReselectIndex = 2;
        window->SetEnabled(false);

        window->Reactivate(c.code, nullptr);
        const std::string what = std::to_string(c.code) + " on " + c.tab;
        EXPECT_TRUE(window->Enabled()) << what;
        for (size_t i = 0; i < std::size(panes); ++i) {
            const Pane* p = panes[i];
            const bool rebuilt = p == c.rebuilt;
            EXPECT_EQ(p->list->ListItems().Count(), before[i] + (rebuilt ? 1 : 0)) << what << ", list " << p->tipo;
            EXPECT_EQ(SelectedIndex(*p->list), rebuilt ? 2 : 0) << what << ", list " << p->tipo;
            if (rebuilt && p->number) {
                EXPECT_EQ(p->number->Text(), p->list->ListItems()(2).SubItems(1)) << what << ": row 2 is shown";
                EXPECT_FALSE(((*window).*p->changed)()) << what;
            }
        }
        EXPECT_EQ(window->ReselectIndex, c.rebuilt ? 0 : 2) << what;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Callbacks, ReactivateWithARowBeyondTheRebuiltListFailsToItsCallerEnabled)
{
    const long term = Term(", apolice_no", ", 'AU-15'");
    Acta(term);
    Show(term);
    window->ReselectIndex = 7;
    window->SetEnabled(false);
    EXPECT_ANY_THROW(window->Reactivate(1, nullptr));
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(window->ReselectIndex, 7);
    EXPECT_EQ(window->ListView6.ListItems().Count(), 1);
}

// ---- The panes' collection links ----

// A receipt pane's collection link, the checks it makes and the row it selects again.
struct CollectionPane
{
    const char* tab;
    int tipo;
    const char* right;
    ui::ListView frmApolice::*list;
    ui::Label frmApolice::*link;
    ui::TextBox frmApolice::*number;
    void (frmApolice::*fill)();
    void (frmApolice::*setChanged)(bool);
    void (frmApolice::*menu)(); // the menu's "&Cobrança do Recibo"; the refund menu has none
    const char* refusal;
    const char* unsaved;
};
const char* const Refusal0014 = "Não tem permissões para alterar cobranças de recibos, contacte o administrador do "
                                "sistema para que este lhe estabeleça as permissões necessárias.";
const char* const Unsaved0014 = "Tem de primeiro gravar as alterações para poder processar cobranças.";
const CollectionPane CollectionPanes[] = {
    {"tabPremios", 1, "#0008", &frmApolice::ListView1, &frmApolice::Label98, &frmApolice::RcRecibo_No,
     &frmApolice::Fill_Recibos, &frmApolice::SetRecibo_Changed, &frmApolice::mnPlanoPagamentos_Click,
     "Não tem permissões para alterar a cobrança de recibos, contacte o administrador do sistema para que este lhe "
     "estabeleça as permissões necessárias.",
     "Tem de gravar as alterações primeiro para poder processar cobranças."},
    {"tabEstornos", 3, "#0014", &frmApolice::ListView3, &frmApolice::Label6, &frmApolice::EsRecibo_No,
     &frmApolice::Fill_Estornos, &frmApolice::SetEstorno_Changed, nullptr, Refusal0014, Unsaved0014},
    {"tabSinistros", 5, "#0014", &frmApolice::ListView5, &frmApolice::Label1, &frmApolice::SnRecibo_No,
     &frmApolice::Fill_Sinistros, &frmApolice::SetSinistro_Changed, &frmApolice::mnReembolsosPagamentos_Click,
     Refusal0014, Unsaved0014},
};

TEST_F(Callbacks, ThePremiumsCollectionLinkComesBackWithAStoredReceiptUnlessRestricted)
{
    const long term = Term(", apolice_no", ", 'AU-20'");
    Receipt(term, 1, "1-1");
    Show(term);
    InnerTab("tabPremios");
    window->ShowRecibo(1);
    EXPECT_TRUE(window->Label98.Visible());
    // A premium being entered: no link; the stored one shown again brings it back without a reload.
    ui::ListItem& typed = window->ListView1.ListItems().Add(-1, "", "novo");
    typed.SetTag("1");
    window->RcNew = true;
    window->ShowRecibo(typed.Index());
    EXPECT_FALSE(window->Label98.Visible());
    window->RcNew = false;
    window->ListView1.ListItems().Remove(typed.Index());
    window->ShowRecibo(1);
    EXPECT_TRUE(window->Label98.Visible());
    // Restricted from collections: it stays hidden.
    Grant("#0085");
    policies::Data.namedRights.clear();
    window->ShowRecibo(1);
    EXPECT_FALSE(window->Label98.Visible());
}

TEST_F(Callbacks, ACollectionOpensTheSelectedReceiptsPlanAndItsClosingSelectsTheRowAgain)
{
    Grant("#0008");
    Grant("#0014");
    const long term = Term(", apolice_no", ", 'AU-19'");
    std::map<int, long> second; // by kind
    for (const CollectionPane& p : CollectionPanes) {
        Receipt(term, p.tipo, std::to_string(p.tipo) + "-1");
        second[p.tipo] = Receipt(term, p.tipo, std::to_string(p.tipo) + "-2");
    }
    Show(term);
    for (const CollectionPane& p : CollectionPanes) {
        InnerTab(p.tab);
        ui::ListView& list = (*window).*p.list;
        // The toolbar's collection button, the pane's own link and the menu's entry.
        std::vector<std::function<void()>> clicks = {
            [&] { window->Toolbar1_ButtonClick(window->Toolbar1.Buttons()("btPagamentos")); },
            [&] { ((*window).*p.link).Click(); },
        };
        if (p.menu) clicks.push_back([&] { ((*window).*p.menu)(); });
        for (size_t i = 0; i < clicks.size(); ++i) {
            const std::string what = std::string(p.tab) + ", click " + std::to_string(i);
            ((*window).*p.fill)();
            list.ListItems()(2).SetSelected(true);
            // Refunds and claims are paid from a cash box, and this catalog has no accounting link.
            if (p.tipo != 1) prompts.AnswerMsgBox(ui::vbOK, "Não foi possivel comunicar com a base de dados do 'Tivane'.");
            clicks[i]();
            EXPECT_EQ(prompts.Pending(), 0u);
            auto* plano = dynamic_cast<frmPlanoPag*>(Opened("frmPlanoPag"));
            ASSERT_TRUE(plano) << what;
            EXPECT_EQ(plano->Recibo_ID, second[p.tipo]) << what;
            EXPECT_EQ(plano->Contacto_ID, 1) << what;
            // Only the premium's plan is owned; every plan hands back to the policy window.
            EXPECT_EQ(plano->Owner(), p.tipo == 1 ? window.get() : nullptr) << what;
            EXPECT_EQ(plano->OwnerForm.ObjectValue().get(), static_cast<core::Object*>(window.get())) << what;
            EXPECT_FALSE(window->Enabled()) << what << ": until the plan closes";
            EXPECT_EQ(window->ReselectIndex, 2) << what;
            EXPECT_EQ(window->MousePointer(), ui::vbDefault) << what;

            list.ListItems()(1).SetSelected(true);
            tk::CloseWindow(*plano);
            tk::ProcessEvents(20);
            EXPECT_TRUE(window->Enabled()) << what;
            EXPECT_EQ(SelectedIndex(list), 2) << what << ": the receipt whose plan was open";
            EXPECT_EQ(((*window).*p.number).Text(), std::to_string(p.tipo) + "-2") << what;
            EXPECT_EQ(window->ReselectIndex, 0) << what;
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

TEST_F(Callbacks, ACollectionNeedsItsRightASavedReceiptAndNoUnsavedChangesInItsPane)
{
    const long term = Term(", apolice_no", ", 'AU-20'");
    for (const CollectionPane& p : CollectionPanes)
        Receipt(term, p.tipo, std::to_string(p.tipo) + "-1");
    Show(term);
    const struct
    {
        const char* what;
        bool right;
        bool changed;
        const char* key; // of the selected row; nullptr: the saved receipt
    } cases[] = {
        {"without the right", false, false, nullptr},
        {"with unsaved changes in the pane", true, true, nullptr},
        {"a receipt typed but not saved", true, false, ""},
    };
    bool granted = false;
    for (const auto& c : cases) {
        if (c.right && !granted) {
            Grant("#0008");
            Grant("#0014");
            granted = true;
        }
        for (const CollectionPane& p : CollectionPanes) {
            const std::string what = std::string(c.what) + " on " + p.tab;
            InnerTab(p.tab);
            ui::ListView& list = (*window).*p.list;
            ((*window).*p.fill)();
            // A receipt being typed is the one its pane shows.
            if (c.key)
                tk::ClickItem(list, list.ListItems().Add(-1, c.key, "novo"));
            else
                list.ListItems()(1).SetSelected(true);
            if (c.changed) ((*window).*p.setChanged)(true);
            const char* message = !c.right ? p.refusal : c.changed ? p.unsaved : "";
            const size_t shown = prompts.Shown().size();
            if (*message) prompts.AnswerMsgBox(ui::vbOK, message);
            ((*window).*p.link).Click();
            EXPECT_EQ(prompts.Pending(), 0u) << what;
            EXPECT_EQ(prompts.Shown().size() - shown, *message ? 1u : 0u) << what;
            if (*message) {
                EXPECT_EQ(prompts.Shown().back().title, c.right ? window->Caption() : "Sistema de Segurança") << what;
            }
            EXPECT_FALSE(Opened("frmPlanoPag")) << what;
            EXPECT_TRUE(window->Enabled()) << what;
            EXPECT_EQ(window->ReselectIndex, 0) << what;
            EXPECT_EQ(window->MousePointer(), ui::vbDefault) << what;
            ((*window).*p.setChanged)(false);
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- RemoteKey ----

TEST_F(Callbacks, RemoteKeyRefillsAShownSubPolicyListAndOtherwiseOnlyBringsTheWindowForward)
{
    const long master = Term(", ramo_id, apolice_no", ", 0, 'M-1'");
    const long sub1 = Term(", apolice_master_id, apolice_no", ", " + std::to_string(master) + ", 'M-1/1'");
    const long sub2 = Term(", apolice_master_id, apolice_no", ", " + std::to_string(master) + ", 'M-1/2'");
    Show(master);
    bool hasTab = false;
    for (int i = 1; i <= window->TabStrip1.Tabs().Count(); ++i)
        hasTab = hasTab || window->TabStrip1.Tabs()(i).Key() == "subrarireze";
    ASSERT_TRUE(hasTab) << "a multi-branch master shows its sub-policies tab";
    const std::string k1 = "#" + std::to_string(sub1), k2 = "#" + std::to_string(sub2);
    const struct
    {
        const char* what;
        const char* outerTab;
        bool isNew;
        Variant id;
        std::optional<long> flag; // nullopt: left out
        std::vector<std::string> rows;
        int selected;
    } cases[] = {
        {"another outer tab", "tabApolice", false, Variant(sub1), 0L, {}, 0},
        {"the sub-policies tab, flag left out", "subrarireze", false, Variant(sub2), std::nullopt, {k1, k2}, 2},
        {"the sub-policies tab, flag 0", "subrarireze", false, Variant(sub1), 0L, {k1, k2}, 1},
        {"nothing saved", "subrarireze", false, Variant(0L), NoChangeCode, {}, 0},
        {"a window opened to create a policy", "subrarireze", true, Variant(sub1), 0L, {}, 0},
    };
    for (const auto& c : cases) {
        OuterTab(c.outerTab);
        window->ListView4.ListItems().Clear();
        window->IsNew = c.isNew;
        Variant self = Variant(std::static_pointer_cast<core::Object>(window));
        Variant id = c.id;
        // As the sub-policy windows call it: by name, on their callback object.
        if (c.flag)
            com::CallByName(self, "RemoteKey", com::vbMethod, id, Variant(*c.flag));
        else
            com::CallByName(self, "RemoteKey", com::vbMethod, id);
        window->IsNew = false;
        EXPECT_EQ(Keys(window->ListView4), c.rows) << c.what;
        EXPECT_EQ(SelectedIndex(window->ListView4), c.selected) << c.what;
    }
    EXPECT_TRUE(capture.Reports().empty());

    // An id that is not a number is reported under RemoteKey with its description alone.
    Variant bad = std::string("abc");
    window->RemoteKey(bad, 0);
    ASSERT_EQ(capture.Reports().size(), 1u);
    EXPECT_EQ(capture.Reports()[0].procedure, "RemoteKey");
    EXPECT_EQ(capture.Reports()[0].text.find("Error Number"), std::string::npos) << capture.Reports()[0].text;
}

TEST_F(Callbacks, RemoteKeyBringsForwardOnlyAVisibleEnabledWindow)
{
    const policies::testing::InstalledWindows installed{"frmCobertura"};
    const long term = Term(", apolice_no", ", 'AU-16'");
    Show(term);
    tk::ClickButton(window->Toolbar4, "btAdicionar");
    ui::Form* front = Opened("frmCobertura");
    ASSERT_TRUE(front);

    Variant none = 0L;
    window->SetEnabled(false);
    window->RemoteKey(none, NoChangeCode);
    tk::ProcessEvents(20);
    EXPECT_EQ(ui::Screen.ActiveForm(), front) << "a disabled window stays behind";
    EXPECT_FALSE(window->Enabled());

    window->SetEnabled(true);
    window->RemoteKey(none, NoChangeCode);
    tk::ProcessEvents(20);
    EXPECT_EQ(ui::Screen.ActiveForm(), window.get());
    ui::Unload(*front);
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- The postings of the selected receipt ----

TEST_F(Callbacks, ThePostingsOpenForTheReceiptSelectedInThePaneShown)
{
    const long term = Term(", apolice_no", ", 'AU-22'");
    const long premium = Receipt(term, 1, "P-1");
    const long refund = Receipt(term, 3, "E-1");
    const long claim = Receipt(term, 5, "S-1");
    Show(term);
    const struct
    {
        const char* tab;
        ui::ListView* list;
        long id;
    } cases[] = {
        {"tabPremios", &window->ListView1, premium},
        {"tabEstornos", &window->ListView3, refund},
        {"tabSinistros", &window->ListView5, claim},
    };
    for (const auto& c : cases) {
        InnerTab(c.tab);
        window->Fill_Recibos();
        window->Fill_Estornos();
        window->Fill_Sinistros();
        for (ui::ListView* list : {&window->ListView1, &window->ListView3, &window->ListView5})
            list->ListItems()(1).SetSelected(true);
        window->ShowPOCMovimentos();
        auto* postings = dynamic_cast<frmPOCMovimentos*>(Opened("frmPOCMovimentos"));
        ASSERT_TRUE(postings) << c.tab;
        EXPECT_EQ(postings->Related_ID, c.id) << c.tab;
        EXPECT_EQ(postings->Owner(), window.get()) << c.tab;
        ui::Unload(*postings);

        // A receipt typed but not saved, shown in its pane, has no postings.
        tk::ClickItem(*c.list, c.list->ListItems().Add(-1, "", "novo"));
        window->ShowPOCMovimentos();
        EXPECT_FALSE(Opened("frmPOCMovimentos")) << c.tab;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- The suite panes' change events ----

TEST_F(Callbacks, ADocumentOrCommunicationChangeRecountsThePendingMatters)
{
    const long term = Term(", apolice_no", ", 'AU-21'");
    Show(term);
    const struct
    {
        const char* pane;
        void (frmApolice::*change)();
    } cases[] = {{"ucVxArqDoc1", &frmApolice::ucVxArqDoc1_Change}, {"ucVxComm1", &frmApolice::ucVxComm1_Change}};
    int open = 0;
    for (const auto& c : cases) {
        // A matter opened elsewhere shows only once a pane reports a change.
        component.Execute("INSERT INTO tbContactos_Comunicacoes (contacto_id, related_id, estado_id) VALUES (1, " +
                          std::to_string(term) + ", 1)");
        ++open;
        ((*window).*c.change)();
        EXPECT_EQ(window->TabStrip1.Tabs()("tabAssuntos").Caption(),
                  "Assuntos Pendentes (" + std::to_string(open) + ")")
            << c.pane;
    }
    EXPECT_TRUE(capture.Reports().empty());
}

// ---- The notification pop-up ----

TEST_F(Callbacks, RetornoZBNotifyRunsTheCodeItWasGivenExactly)
{
    Grant("#0039");
    const long term = Term(", apolice_no", ", 'AU-17'");
    Show(term);
    const struct
    {
        const char* code;
        const char* outerTab; // the outer tab in front afterwards
        const char* opened;   // a window opened, or nullptr
    } cases[] = {
        {"SeeActas", "tabActas", nullptr},   {"SeeAssuntos", "tabAssuntos", nullptr},
        {"seeactas", "tabApolice", nullptr}, {"SeeSaldos", "tabApolice", nullptr},
        {"", "tabApolice", nullptr},         {"AbrirComissionistas", "tabApolice", "frmComissionistas"},
    };
    Variant self = Variant(std::static_pointer_cast<core::Object>(window));
    for (const auto& c : cases) {
        OuterTab("tabApolice");
        Variant retorno = 1L, code = std::string(c.code);
        com::CallByName(self, "RetornoZBNotify", com::vbMethod, retorno, code);
        EXPECT_EQ(window->TabStrip1.SelectedItem()->Key(), c.outerTab) << c.code;
        ui::Form* front = Opened(c.opened ? c.opened : "");
        if (c.opened) {
            ASSERT_TRUE(front) << c.code;
            ui::Unload(*front);
        }
    }
    EXPECT_TRUE(capture.Reports().empty());
}

} // namespace
