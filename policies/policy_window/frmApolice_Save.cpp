// The change flags of the policy window's sections, the save chain that writes them in order, the
// term's note and the rights tab.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/com/CallByName.h"
#include "platform/com/ClassRegistry.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/SaveRules.h"
#include "policies/receipts/Gravar_Recibos.h"

using core::Variant;

namespace policies {

namespace {

const char* const NoRightsMessage =
    "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador do sistema para que este "
    "lhe estabeleça as permissões necessárias.";
const char* const NoRightsOnRightsMessage =
    "Não tem permissões para alterar as permissões deste registo, contacte o administrador do sistema para que este "
    "lhe estabeleça as permissões necessárias.";

std::string Decimal(long n) { return std::to_string(n); }

} // namespace

// ---- Change flags ----

int frmApolice::SaveDesign()
{
    ucVxObs1.SetMultiLine(true);
    ucVxObs1.Change = [this] { SetChanged(true); };
    ucVxPermitions1.PermitionsChanged = [this] { ucVxPermitions1_PermitionsChanged(); };
    Command11.Click = [this] { Command11_Click(); };
    Command12.Click = [this] { Command12_Click(); };
    Command13.Click = [this] { Command13_Click(); };
    Toolbar1.ButtonClick = [this](ui::ToolbarButton& button) { Toolbar1_ButtonClick(button); };
    Recibos.ChangeSignsChanged = [this] { ShowPendingWork(); };
    // The return date and reason of the receipt shown are an edit of its pane.
    FXData_Devolucao.Change = [this] { ReturnDetailsChanged(); };
    FXMotivo_Devolucao.Change = [this] { ReturnDetailsChanged(); };
    FXMotivo_Devolucao.Click = [this] { ReturnDetailsChanged(); };
    return 1;
}

void frmApolice::ReturnDetailsChanged()
{
    if (!Visible() || !Frame_Devolucao.Visible()) return;
    if (LastInnerTab == "tabPremios")
        SetRecibo_Changed_Devolucao(true);
    else if (LastInnerTab == "tabEstornos")
        SetEstorno_Changed_Devolucao(true);
    else if (LastInnerTab == "tabSinistros")
        SetSinistro_Changed_Devolucao(true);
}

void frmApolice::ShowPendingWork()
{
    // The signs show whether anything at all is pending, not what the last write said.
    const bool pending = AnythingPending();
    if (menus_) menus_->mnGravar.SetEnabled(pending);
    Toolbar1.Buttons()("btGravar").SetImage(pending ? 16 : 1);
}

void frmApolice::LetFlag(const char* procedure, bool& flag, bool value, bool premiumPane, bool verifiedBox)
{
    if (Recibos.ShowInProgress || filling_) return;
    Trap(
        "frmApolice", procedure, false,
        [&] {
            // An edit marks the premium pane only from its page; it is given up from anywhere.
            if (premiumPane && value) {
                const ui::Tab* tab = TabStrip2.SelectedItem();
                if (!Visible() || !tab || tab->Index() != 1) return false;
            }
            flag = value;
            ShowPendingWork();
            if (verifiedBox) FXApolice_Verified.SetVisible(!value);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::SetChanged(bool value) { LetFlag("Let Changed", changed_, value, false, true); }
void frmApolice::SetRecibo_Changed(bool value) { LetFlag("Let Recibo_Changed", RcChanged, value, true, false); }
void frmApolice::SetRecibo_Changed_Devolucao(bool value)
{
    LetFlag("Let Recibo_Changed", Recibos.Recibo_Changed_Devolucao, value, true, false);
}
void frmApolice::SetPermition_Changed(bool value)
{
    LetFlag("Let Permition_Changed", permitionChanged_, value, false, false);
}
void frmApolice::SetEstorno_Changed(bool value) { LetFlag("Let Estorno_Changed", EsChanged, value, false, false); }
void frmApolice::SetEstorno_Changed_Devolucao(bool value)
{
    LetFlag("Let Estorno_Changed", Recibos.Estorno_Changed_Devolucao, value, false, false);
}
void frmApolice::SetSinistro_Changed(bool value)
{
    LetFlag("Let Sinistro_Changed", Recibos.SnChanged, value, false, false);
}
void frmApolice::SetSinistro_Changed_Devolucao(bool value)
{
    LetFlag("Let Sinistro_Changed", Recibos.Sinistro_Changed_Devolucao, value, false, false);
}
void frmApolice::SetCobert_Changed(bool value) { LetFlag("Let Cobert_Changed", cobertChanged_, value, false, false); }

// ---- What is pending ----

bool frmApolice::ReceiptPending(ReceiptPane pane) const
{
    switch (pane) {
    case ReceiptPane::Premio:
        return RcChanged || Recibos.Recibo_Changed_Devolucao;
    case ReceiptPane::Estorno:
        return EsChanged || Recibos.Estorno_Changed_Devolucao;
    case ReceiptPane::Sinistro:
        break;
    }
    return Recibos.SnChanged || Recibos.Sinistro_Changed_Devolucao;
}

bool frmApolice::AnyReceiptPending() const
{
    return ReceiptPending(ReceiptPane::Premio) || ReceiptPending(ReceiptPane::Estorno) ||
           ReceiptPending(ReceiptPane::Sinistro);
}

bool frmApolice::AnythingPending() const
{
    return changed_ || AnyReceiptPending() || permitionChanged_ || cobertChanged_;
}

void frmApolice::DropReceiptEdit(ReceiptPane pane, bool reshow)
{
    ui::ListView* list = &ListView1;
    ui::Frame* frame = &Frame2;
    const std::function<void(long)>* show = &Recibos.ShowRecibo;
    switch (pane) {
    case ReceiptPane::Premio:
        RcChanged = false;
        Recibos.Recibo_Changed_Devolucao = false;
        RcNew = false;
        RcNew_Tipo = 0;
        break;
    case ReceiptPane::Estorno:
        EsChanged = false;
        Recibos.Estorno_Changed_Devolucao = false;
        EsNew = false;
        list = &ListView3;
        frame = &Frame3;
        show = &Recibos.ShowEstorno;
        break;
    case ReceiptPane::Sinistro:
        Recibos.SnChanged = false;
        Recibos.Sinistro_Changed_Devolucao = false;
        SnNew = false;
        list = &ListView5;
        frame = &Frame10;
        show = &Recibos.ShowSinistro;
        break;
    }
    for (int i = list->ListItems().Count(); i >= 1; --i)
        if (list->ListItems()(i).Key().empty()) list->ListItems().Remove(i);
    if (reshow) {
        // The pane shows the stored receipt again, not what was typed and given up.
        const int count = list->ListItems().Count();
        if (count == 0) {
            frame->SetVisible(false);
        } else {
            ui::ListItem* row = list->SelectedItem();
            if (!row) row = &list->ListItems()(count);
            list->SetSelectedItem(row);
            if (*show) (*show)(row->Index());
            // Showing a row is no edit.
            DropReceiptFlags(pane);
        }
    }
    ShowPendingWork();
}

void frmApolice::DropReceiptFlags(ReceiptPane pane)
{
    switch (pane) {
    case ReceiptPane::Premio:
        RcChanged = false;
        Recibos.Recibo_Changed_Devolucao = false;
        break;
    case ReceiptPane::Estorno:
        EsChanged = false;
        Recibos.Estorno_Changed_Devolucao = false;
        break;
    case ReceiptPane::Sinistro:
        Recibos.SnChanged = false;
        Recibos.Sinistro_Changed_Devolucao = false;
        break;
    }
}

bool frmApolice::SettleReceiptEdit(ReceiptPane pane, const std::string& question)
{
    if (!ReceiptPending(pane)) return true;
    const int answer = ui::MsgBox(question, ui::vbYesNoCancel + ui::vbQuestion, Caption());
    if (answer == ui::vbCancel) return false;
    if (answer == ui::vbYes) {
        Gravar();
        return !ReceiptPending(pane);
    }
    DropReceiptEdit(pane);
    return true;
}

void frmApolice::ClearReturnDataFlags()
{
    Recibos.Recibo_Changed_Devolucao = false;
    Recibos.Estorno_Changed_Devolucao = false;
    Recibos.Sinistro_Changed_Devolucao = false;
}

// ---- The save chain ----

frmApolice::SaveParts& frmApolice::SavePartsOf()
{
    static SaveParts parts;
    return parts;
}

bool frmApolice::Gravar()
{
    SetMousePointer(ui::vbHourglass);
    struct PointerBack
    {
        frmApolice& window;
        ~PointerBack() { window.SetMousePointer(ui::vbDefault); }
    } back{*this};
    return Trap(
        "frmApolice", "Gravar", false,
        [&] {
            Recibos.RenewAfterSave = false;
            HasSaved = true;
            // A receipt is never written on a term without its row: a new term is saved first, with
            // the term's checks telling the user why it cannot be.
            if (IsNew && AnyReceiptPending()) changed_ = true;
            // Each writer commits its own section: a refusal further on leaves the earlier ones saved.
            if (!Gravar_Apolice()) return false;
            if ((RcChanged || Recibos.Recibo_Changed_Devolucao) && !policies::Gravar_Premios(*this)) return false;
            if ((EsChanged || Recibos.Estorno_Changed_Devolucao) && !policies::Gravar_Estornos(*this)) return false;
            if ((Recibos.SnChanged || Recibos.Sinistro_Changed_Devolucao) && !policies::Gravar_Sinistros(*this))
                return false;
            if (!Gravar_Coberturas()) return false;
            if (!Gravar_Permitions()) return false;
            SetMousePointer(ui::vbDefault);
            if (Recibos.RenewAfterSave && SavePartsOf().mnRenovar_Click) SavePartsOf().mnRenovar_Click(*this);
            Recibos.RenewAfterSave = false;
            return true;
        },
        [&] { return ErrorText(); });
}

bool frmApolice::Gravar_Coberturas()
{
    if (!cobertChanged_) return true;
    if (!SavePartsOf().Gravar_Coberturas) return false;
    return SavePartsOf().Gravar_Coberturas(*this);
}

// ---- Notices ----

void frmApolice::ShowNotice(const std::string& title, const std::string& text)
{
    NoticePopup = Variant(com::CreateObjectByClsid(NotificationPopupClassId));
    Variant zero = 0L, caption = title, body = text, owner = Variant(weak_from_this().lock()),
            callback = std::string("AbrirComissionistas"), last = 0L;
    com::CallByName(NoticePopup, "ShowNotice", com::vbMethod, zero, caption, body, owner, callback, last);
}

// ---- The term's note ----

void frmApolice::Fill_Obs()
{
    Trap(
        "frmApolice", "Fill_Obs", false,
        [&] {
            obsApolice_ID_ = 0;
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM tbClientes_Rarireze_Obs WHERE apolice_id=" + Decimal(Apolice_ID));
            std::string note;
            if (!rs.EOF() && !rs["descrit"].Value().IsNull()) note = core::CStr(rs["descrit"].Value());
            filling_ = true;
            struct Done
            {
                bool& flag;
                ~Done() { flag = false; }
            } done{filling_};
            ucVxObs1.SetText(note);
            obsApolice_ID_ = Apolice_ID;
            return true;
        },
        [&] { return ErrorText(); });
}

// ---- The rights tab ----

void frmApolice::ucVxPermitions1_PermitionsChanged() { SetPermition_Changed(true); }

bool frmApolice::Gravar_Permitions()
{
    if (!permitionChanged_) return true;
    if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 3)) {
        ui::MsgBox(NoRightsOnRightsMessage, ui::vbCritical | ui::vbSystemModal | ui::vbOKOnly, "Sistema de Segurança");
        // A refusal stops the chain: the edits stay pending, not reported as saved.
        return false;
    }
    return Trap(
        "frmApolice", "Gravar_Permitions", false,
        [&] {
            ui::DoEvents();
            const std::string G = ucVxPermitions1.GroupCodes;
            const std::string U = ucVxPermitions1.UserCodes;
            db::Connection& cn = Data.SqlServer();
            db::Transaction tx(cn, db::Transaction::JoinOrBegin, "frmApolice.Gravar_Permitions");
            // A contract without its rights row gets one, instead of the edits going nowhere.
            const auto write = [&](const std::string& update, long contract) {
                long changed = 0;
                cn.Execute(update, &changed);
                if (changed == 0)
                    cn.Execute("INSERT INTO tbClientes_Rarireze_Permitions (apolice_main_id, group_code, user_code) "
                               "VALUES (" +
                               Decimal(contract) + "," + modData::FormatSQLValue(Variant(G), 3) + "," +
                               modData::FormatSQLValue(Variant(U), 3) + ")");
            };
            write(std::string("UPDATE ") + "tbClientes_Rarireze_Permitions" + " SET " +
                      "group_code = " + modData::FormatSQLValue(Variant(G), 3) + ", " +
                      "user_code = " + modData::FormatSQLValue(Variant(U), 3) + " " +
                      "WHERE apolice_main_id=" + Decimal(Apolice_Main_ID),
                  Apolice_Main_ID);
            {
                db::Recordset rs(cn, "SELECT apolice_main_id FROM tbClientes_Rarireze WHERE apolice_master_id =" +
                                         Decimal(Apolice_Main_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    const Variant sub = rs["apolice_main_id"].Value();
                    if (sub.IsNull()) continue;
                    write(std::string("UPDATE tbClientes_Rarireze_Permitions SET ") +
                              " group_code = " + modData::FormatSQLValue(Variant(G), 3) + ", " +
                              " user_code = " + modData::FormatSQLValue(Variant(U), 3) + " " +
                              " WHERE apolice_main_id = " + modData::FormatSQLValue(sub, 2),
                          core::CLng(sub));
                }
            }
            tx.Commit();
            SetPermition_Changed(false);
            return true;
        },
        [&] {
            const ui::Tab* tab = TabStrip1.SelectedItem();
            return ErrorText() + "| TabStrip1 = " + std::to_string(tab ? tab->Index() : 0);
        });
}

void frmApolice::Command11_Click()
{
    Trap(
        "frmApolice", "Command11_Click", false, [&] { return ucVxPermitions1.RemoveSelected(), true; },
        [&] { return ErrorText(); });
}

void frmApolice::Command12_Click()
{
    Trap(
        "frmApolice", "Command12_Click", false, [&] { return ucVxPermitions1.InsertGroup(), true; },
        [&] { return ErrorText(); });
}

void frmApolice::Command13_Click()
{
    Trap(
        "frmApolice", "Command13_Click", false, [&] { return ucVxPermitions1.InsertUser(), true; },
        [&] { return ErrorText(); });
}


} // namespace policies
