// The policy commands the menus and the toolbar reach: the dialogs that change the insurer or the
// holder, cancel, duplicate, list the commission agents or the insured risks; putting a term back in
// force; deleting a term; closing.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/agents/frmComissionistas.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/lifecycle/frmAlterarSeguradora.h"
#include "policies/lifecycle/frmAlterarTomador.h"
#include "policies/lifecycle/frmApoliceAnular.h"
#include "policies/lifecycle/frmApoliceDuplicar.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/PolicyCommands.h"
#include "policies/risks/frmRisco.h"

using core::Variant;
namespace pw = policies::policy_window;

namespace policies {

namespace {

bool Connected(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

void SecurityMessage(const char* text)
{
    ui::MsgBox(text, ui::vbSystemModal + ui::vbCritical + ui::vbOKOnly, pw::SecurityTitle);
}

bool MayAlter(long apoliceMainId)
{
    return modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, apoliceMainId, 5, 1);
}

// The count a refusal reads; a query without a row counts as none.
long Count(const std::string& sql)
{
    db::Recordset rs(Data.SqlServer(), sql);
    return rs.EOF() ? 0 : core::CLng(rs["num"].ValueOr(0L));
}

// Keeps the menu form alive while one of its entries runs a command that unloads the window: the
// unload lets go of the form, which then goes once the event loop turns.
class MenusHold
{
public:
    explicit MenusHold(std::shared_ptr<frmApolice_Menus> menus) : menus_(std::move(menus)) {}
    MenusHold(const MenusHold&) = delete;
    MenusHold& operator=(const MenusHold&) = delete;
    ~MenusHold() { ui::ReleaseLater(std::move(menus_)); }

private:
    std::shared_ptr<frmApolice_Menus> menus_;
};

} // namespace

// ---- Dialogs ----

void frmApolice::mnAlterarSeguradora_Click()
{
    Trap(
        "frmApolice", "mnAlterarSeguradora_Click", false,
        [&] {
            if (!Connected(this)) return false;
            auto dialog = std::make_shared<frmAlterarSeguradora>();
            dialog->OwnerForm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            dialog->Apolice_ID = Apolice_ID;
            dialog->Contacto_ID = Contacto_ID;
            dialog->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnAlterarTomador_Click()
{
    Trap(
        "frmApolice", "mnAlterarTomador_Click", false,
        [&] {
            if (!Connected(this)) return false;
            auto dialog = std::make_shared<frmAlterarTomador>();
            dialog->OwnerForm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            dialog->Apolice_ID = Apolice_ID;
            dialog->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnAnular_Click()
{
    Trap(
        "frmApolice", "mnAnular_Click", false,
        [&] {
            // One dialog per window, reading the term shown each time it is opened: an open dialog
            // never goes on with another term's data.
            if (!anularDialog_) anularDialog_ = std::make_shared<frmApoliceAnular>();
            anularDialog_->FrmA = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            anularDialog_->Apolice_ID = Apolice_ID;
            if (anularDialog_->IsLoaded()) anularDialog_->Carregar();
            anularDialog_->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnApoliceDuplicar_Click()
{
    const bool done = Trap(
        "frmApolice", "mnApoliceDuplicar_Click", false,
        [&] {
            if (!Connected(this)) return false;
            if (!MayAlter(Apolice_Main_ID)) {
                SecurityMessage(pw::NoAlterRightMessage);
                return true;
            }
            auto dialog = std::make_shared<frmApoliceDuplicar>();
            dialog->OwnerForm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            // The dialog's closing enables the window again (Reactivate); owned by the window, it
            // stays in front of it and goes with it.
            SetEnabled(false);
            dialog->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
    if (!done) {
        SetEnabled(true);
        SetMousePointer(ui::vbDefault);
    }
}

void frmApolice::mnComissionistas_Click()
{
    Trap(
        "frmApolice", "mnComissionistas_Click", false,
        [&] {
            if (!Connected(this)) return false;
            if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0039")) {
                SecurityMessage(pw::NoViewRightMessage);
                return true;
            }
            auto dialog = std::make_shared<frmComissionistas>();
            dialog->OwnerForm = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            dialog->Apolice_Main_ID = Apolice_Main_ID;
            dialog->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::FXRisco_Label2_Click()
{
    const bool done = Trap(
        "frmApolice", "FXRisco_Label2_Click", false,
        [&] {
            Refresh();
            ui::DoEvents();
            auto risco = std::make_shared<frmRisco>();
            risco->MainApolice = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            risco->Username = Username;
            risco->Apolice_Main_ID = Apolice_Main_ID;
            risco->Apolice_ID = Apolice_ID;
            risco->Contacto_ID = Contacto_ID;
            SetMousePointer(ui::vbHourglass);
            risco->Show(ui::vbModeless, this);
            SetMousePointer(ui::vbDefault);
            return true;
        },
        [&] { return ErrorText(); });
    if (!done) SetMousePointer(ui::vbDefault);
}

void frmApolice::Toolbar2_ButtonClick(ui::ToolbarButton& Button)
{
    Trap(
        "frmApolice", "Toolbar2_ButtonClick", false,
        [&] {
            static const std::pair<const char*, const char*> menus[] = {{"mnRarireze", "mnFicheiro"},
                                                                        {"mnPremios", "mnRecibos"},
                                                                        {"mnEstornos", "mnEstornos"},
                                                                        {"mnSinistros", "mnSinistros"},
                                                                        {"mnBens", "mnBem"}};
            ui::Menu* menu = nullptr;
            for (const auto& [key, name] : menus)
                if (Button.Key() == key && Menus()) menu = Menus()->Item(name);
            if (Button.Key() == "mnAjuda") mnAjuda_Click();
            if (!menu) return true;
            // Under the button, from the frames' current places.
            const double x = Toolbar2.Left() + Frame15.Left() + Button.Left();
            const double y = Button.Top() + Frame15.Top() + Button.Height();
            PopupMenu(*menu, 0, x, y);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::mnAjuda_Click() { WindowBuilt("Ajuda"); }
void frmApolice::mnEstornos_Click() {}

void frmApolice::mnFechar_Click()
{
    const MenusHold hold(menus_);
    Trap(
        "frmApolice", "mnFechar_Click", false, [&] { return ui::Unload(*this), true; }, [&] { return ErrorText(); });
}

// ---- Put a term back in force ----

void frmApolice::mnConverterVigor_Click()
{
    const MenusHold hold(menus_);
    Trap(
        "frmApolice", "mnConverterVigor_Click", false,
        [&] {
            if (!Connected(this)) return false;
            if (!MayAlter(Apolice_Main_ID)) {
                SecurityMessage(pw::NoAlterRightMessage);
                return true;
            }
            if (policyCancelled_) {
                ui::MsgBox(pw::NotCancelledOnlyMessage, ui::vbInformation + ui::vbOKOnly, "Converter Apólice");
                return true;
            }
            if (ui::MsgBox(pw::PutInForceQuestion, ui::vbQuestion + ui::vbYesNo, "Converter Apólices") != ui::vbYes)
                return true;
            if (!Connected(this)) return false;
            long apoliceId = 0, contactoId = 0;
            {
                db::Recordset rs(Data.SqlServer(), pw::LatestTermQuery(Apolice_ID));
                if (rs.EOF()) {
                    ui::MsgBox(pw::LatestTermOnlyMessage, ui::vbInformation + ui::vbOKOnly);
                    return true;
                }
                apoliceId = core::CLng(rs["apolice_id"].Value());
                contactoId = core::CLng(rs["contacto_id"].ValueOr(0L));
            }
            const Variant mainClass = MainClass, callbackClass = CallbackClass;
            const std::string username = Username;
            const long contract = Apolice_Main_ID;
            // The term is written only once the window has let go of it: a Cancel at a save
            // question leaves the database as it was.
            ui::Unload(*this);
            if (Working) return true;
            {
                // Asked again under the contract's lock: a term another user renewed, cancelled or
                // suspended since is left as it is, and the window shows it as it now stands.
                db::Connection& cn = Data.SqlServer();
                db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.mnConverterVigor_Click");
                HoldUntilEnd(cn, ContractTermsLock(contract));
                if (db::Recordset(cn, pw::LatestTermQuery(apoliceId)).EOF()) {
                    tx.Rollback();
                    ui::MsgBox(ChangedMeanwhileText, ui::vbInformation + ui::vbOKOnly, "Converter Apólices");
                } else {
                    long written = 0;
                    cn.Execute(pw::PutInForceStatement(apoliceId), &written);
                    tx.Commit();
                    if (written == 0)
                        ui::MsgBox(pw::PutInForceNothingWrittenMessage, ui::vbExclamation + ui::vbOKOnly,
                                   "Converter Apólices");
                }
            }
            IsNew = false;
            OpenWithCliente = false;
            Username = username;
            Contacto_ID = contactoId;
            Apolice_ID = apoliceId;
            OpenInRecibo = 0;
            Inactivos = false;
            Force_Activate = true;
            if (!IsLoaded()) ui::Load(*this);
            Fill();
            MainClass = mainClass;
            CallbackClass = callbackClass;
            Show(ui::vbModeless);
            SetFocus();
            return true;
        },
        [&] { return ErrorText(); });
}

// ---- Delete a term ----

void frmApolice::mnEliminarApolice_Click()
{
    const MenusHold hold(menus_);
    Trap(
        "frmApolice", "mnEliminarApolice_Click", false,
        [&] {
            if (!Connected(this)) return false;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 2)) {
                SecurityMessage(pw::NoRemoveRightMessage);
                return true;
            }
            if (ui::MsgBox(pw::DeleteQuestion(FXapolice_no.Text()), ui::vbQuestion + ui::vbYesNo,
                           "Apólices de Clientes") != ui::vbYes)
                return true;
            const auto checks = pw::DeleteChecks(Apolice_ID, Apolice_Main_ID);
            for (const auto& check : checks) {
                if (!Connected(this)) return false;
                if (Count(check.query) > 0) {
                    ui::MsgBox(check.message, ui::vbInformation + ui::vbOKOnly, Caption());
                    return true;
                }
            }
            if (!Connected(this)) return false;
            db::Connection& cn = Data.SqlServer();
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.mnEliminarApolice_Click");
            // Counted again under the contract's lock and the term's row: a renewal of the term waits
            // for the deletion, or the deletion for the renewal, which makes the term the first of two
            // and keeps it; a receipt or risk added meanwhile keeps the term too.
            HoldUntilEnd(cn, ContractTermsLock(Apolice_Main_ID));
            db::Recordset(cn, "SELECT apolice_id FROM tbClientes_Rarireze WITH (UPDLOCK) WHERE apolice_id = " +
                                  modData::FormatSQLValue(Variant(Apolice_ID), 2));
            for (const auto& check : checks) {
                if (Count(check.query) > 0) {
                    tx.Rollback();
                    ui::MsgBox(check.message, ui::vbInformation + ui::vbOKOnly, Caption());
                    return true;
                }
            }
            const bool onlyTerm = Count(pw::TermCountQuery(Apolice_Main_ID)) == 1;
            for (const auto& statement : pw::DeleteStatements(Apolice_ID, Apolice_Main_ID, onlyTerm))
                cn.Execute(statement);
            tx.Commit();
            ui::Unload(*this);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
