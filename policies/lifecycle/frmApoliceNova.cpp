#include "policies/lifecycle/frmApoliceNova.h"

#include "common/modData.h"
#include "common/modParentsForm.h"
#include "common/modSQLConnection.h"
#include "platform/com/Com.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/lifecycle/logic/PesquisaClientes.h"
#include "policies/policy_window/frmApolice.h"

using core::Variant;

namespace policies {

namespace {

constexpr const char* FormName = "frmApoliceNova";
constexpr const char* SearchTip = "Pode procurar por nome, nº cliente, nº contribuinte, chave, etc...";

bool Probe(ui::Window* w) { return modSQLConnection::SQLCheckConnection(Data, w).empty(); }

} // namespace

frmApoliceNova::frmApoliceNova()
    : ui::Form(FormName, "Novo Contrato de Apólice", ui::Rect{0, 0, 9375, 6975})
{
    // A fixed dialog: no minimise or maximise, not in the taskbar.
    SetBorderStyle(ui::vbFixedDouble);
    ImageList1.Add("", ui::IconPath("client"));
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::RGB(0, 51, 102));
    Picture1.SetTabStop(false);
    Label1.SetBackStyle(0);
    Label1.SetForeColor(ui::vbWhite);
    Label1.SetFontName("Arial");
    Label1.SetFontSize(9);
    Label1.SetFontBold(true);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("client-32")));
    for (ui::Label* step : {&Label2, &Label5})
        step->SetFontBold(true);
    Label4.SetToolTipText(SearchTip);
    FXCliente_ID.SetToolTipText(SearchTip);
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetSmallIcons(&ImageList1);
    ListView1.ColumnHeaders().Add(-1, "", "Nome", 5700);
    ListView1.ColumnHeaders().Add(-1, "", "Nº Contribuinte", 2400);
    for (ui::Label* link : {&Label_SIM, &Label_Nao}) {
        ui::Font font = link->Font();
        font.bold = true;
        font.underline = true;
        link->SetFont(font);
        link->SetForeColor(ui::vbHighlight);
        link->SetMousePointer(ui::vbArrowQuestion);
    }
    ShowQuestion(false);
    Command5.SetEnabled(false);

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    // Centred on its owner once it is known, on the screen without one.
    Resize = [this] {
        if (placed_) return;
        placed_ = true;
        const ui::Form* owner = Owner();
        if (owner && owner->Visible())
            ui::CentreOn(*this, *owner);
        else
            Move((ui::Screen.Width() - Width()) / 2, (ui::Screen.Height() - Height()) / 2);
    };
    FXCliente_ID.Change = [this] { FXCliente_ID_Change(); };
    FXCliente_ID.LostFocus = [this] { FXCliente_ID_LostFocus(); };
    // Enter searches at once, as leaving the box does; the text stays for another try.
    FXCliente_ID.KeyDown = [this](int& keyCode, int) {
        if (keyCode != ui::vbKeyReturn) return;
        keyCode = 0;
        FXCliente_ID_LostFocus();
    };
    ListView1.ItemClick = [this](ui::ListItem&) { Trap(FormName, "ListView1_ItemClick", [&] { CanFinalize(); }); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    FXSeguradora_ID.Click = [this] { Trap(FormName, "FXSeguradora_ID_Click", [&] { CanFinalize(); }); };
    FXSeguradora_ID.Validate = [this](bool&) { Trap(FormName, "FXSeguradora_ID_Validate", [&] { CanFinalize(); }); };
    Label_SIM.Click = [this] { Label_SIM_Click(); };
    Label_Nao.Click = [this] { Label_Nao_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command4.Click = [this] { ui::Unload(*this); };
}

void frmApoliceNova::Form_Load()
{
    self_ = std::dynamic_pointer_cast<frmApoliceNova>(weak_from_this().lock());
    ownerHandedOn_ = false;
    placed_ = false;
    // Each showing starts empty, with the insurers read again.
    FXSeguradora_ID.Clear();
    FXCliente_ID.SetText("");
    ListView1.ListItems().Clear();
    ShowQuestion(false);
    Command5.SetEnabled(false);
    Trap(FormName, "Form_Load", [&] {
        if (!Probe(this)) return;
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM vwSeguradoras ORDER BY nome_union");
        for (; !rs.EOF(); rs.MoveNext()) {
            FXSeguradora_ID.AddItem(core::CStr(rs["nome_union"].ValueOr(Variant(""))));
            FXSeguradora_ID.SetItemData(FXSeguradora_ID.NewIndex(), core::CLng(rs["contacto_id"].Value()));
        }
    });
}

void frmApoliceNova::Form_Activate()
{
    // In front of the host's windows, without staying above them.
    ZOrder(0);
}

void frmApoliceNova::Form_Unload(int&)
{
    // Kept through its own unload: letting go of its opener may end the opener, and with it the
    // opener's reference to this window.
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    MainClass = Variant();
    CallbackClass = Variant();
    // The policy window Finalizar opened owns the owner window from now on.
    if (ownerHandedOn_)
        frmParent.reset();
    else if (frmParent)
        modParentsForm::SetToDeletion(frmParent);
}

void frmApoliceNova::ShowQuestion(bool visible)
{
    for (ui::Label* l : {&Label_Pergunta, &Label_SIM, &Label_Nao})
        l->SetVisible(visible);
}

void frmApoliceNova::AddCliente(const Variant& id, const Variant& nome, const Variant& contribuinte)
{
    ui::ListItem& item =
        ListView1.ListItems().Add(-1, "#" + core::CStr(id), core::CStr(nome.IsNull() ? Variant("") : nome), 0, 1);
    item.SetSubItems(1, contribuinte.IsNull() || contribuinte.IsEmpty() ? " " : core::CStr(contribuinte));
}

void frmApoliceNova::CanFinalize()
{
    Trap(FormName, "CanFinalize", [&] {
        Command5.SetEnabled(ListView1.ListItems().Count() > 0 && FXSeguradora_ID.ListIndex() != -1);
    });
}

void frmApoliceNova::FXCliente_ID_Change()
{
    Trap(FormName, "FXCliente_ID_Change", [&] { ShowQuestion(false); });
}

void frmApoliceNova::FXCliente_ID_LostFocus()
{
    Trap(FormName, "FXCliente_ID_LostFocus", [&] {
        const std::string typed = FXCliente_ID.Text();
        if (!typed.empty()) {
            if (!Probe(this)) return;
            db::Recordset rs(Data.SqlServer(), PesquisaClientesSQL(typed));
            ListView1.ListItems().Clear();
            if (rs.EOF()) {
                ShowQuestion(true);
            } else {
                for (; !rs.EOF(); rs.MoveNext())
                    AddCliente(rs["contacto_id"].Value(), rs["nome_union"].Value(), rs["no_contribuinte"].Value());
                // Finalizar takes the selected row: a filled list always has one.
                ListView1.ListItems()(1).SetSelected(true);
            }
        }
        CanFinalize();
    });
}

void frmApoliceNova::Label_Nao_Click()
{
    Trap(FormName, "Label_Nao_Click", [&] {
        ShowQuestion(false);
        FXCliente_ID.SetText("");
    });
}

void frmApoliceNova::Label_SIM_Click()
{
    Trap(FormName, "Label_SIM_Click", [&] {
        const Variant viewer(com::CreateObjectByClsid(frmApolice::ClientCardClassId));
        Variant user(Data.strCurrentUser), password(Data.strCurrentPassword);
        com::CallByName(viewer, "Login", com::vbMethod, user, password);
        Variant tabela("Activos"), texto(FXCliente_ID.Text()), contacto(0L);
        Variant caller(weak_from_this().lock());
        com::CallByName(viewer, "NovoRegisto", com::vbMethod, tabela, texto, com::Missing, contacto, caller);
    });
}

void frmApoliceNova::RemoteKey(const Variant& ID, const Variant&)
{
    Trap(FormName, "RemoteKey", [&] {
        if (Visible() && Enabled()) SetFocus();
        if (ID.IsNull() || ID.IsEmpty() || core::CLng(ID) == 0) return;
        if (!Probe(this)) return;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbContactos WHERE contacto_id =" +
                                                   modData::FormatSQLValue(Variant(core::CLng(ID)), 2));
            if (!rs.EOF()) {
                ListView1.ListItems().Clear();
                // The contact's taxpayer number is kept in nif.
                AddCliente(rs["contacto_id"].Value(), rs["nome_union"].Value(), rs["nif"].Value());
                ListView1.ListItems()(1).SetSelected(true);
            }
        }
        FXCliente_ID.SetText("");
        ShowQuestion(false);
        CanFinalize();
    });
}

void frmApoliceNova::Command5_Click()
{
    bool opened = false;
    Trap(FormName, "Command5_Click", [&] {
        // The pointer comes back before an error is reported.
        struct Pointer
        {
            Pointer() { ui::Screen.SetMousePointer(ui::vbHourglass); }
            ~Pointer() { ui::Screen.SetMousePointer(ui::vbDefault); }
        } pointer;
        if (!Probe(this)) return;
        ui::ListItem* row = ListView1.SelectedItem();
        if (!row) core::Raise(core::errObjectVariableNotSet);
        const long contactoId = core::CLng(Variant(row->Key().substr(1)));
        const long seguradoraId = FXSeguradora_ID.ItemData(FXSeguradora_ID.ListIndex());
        // A window that still shows (or is loading) a record is never given another one.
        if (!policyWindow_ || policyWindow_->Visible() || policyWindow_->Working)
            policyWindow_ = std::make_shared<frmApolice>();
        frmApolice& w = *policyWindow_;
        // The new term is dropped when the user closes the window without saving it.
        w.IsNew = true;
        w.OpenWithCliente = false;
        w.Username = Data.strCurrentUser;
        w.Contacto_ID = contactoId;
        w.Apolice_ID = 0;
        w.NovaApolice_Seguradora_ID = seguradoraId;
        w.Inactivos = false;
        w.MainClass = MainClass;
        w.CallbackClass = CallbackClass;
        w.clCurrentIndex = clCurrentIndex;
        w.clCurrentObject = clCurrentObject;
        w.clLast_Related_ID = clLast_Related_ID;
        w.frmParent = frmParent;
        ownerHandedOn_ = true;
        w.Show(ui::vbModeless, frmParent.get());
        w.Fill();
        opened = true;
    });
    if (opened) ui::Unload(*this);
}

Variant frmApoliceNova::Invoke(std::string_view name, com::VbCallType kind, com::Args& args)
{
    const std::string n = com::FoldAscii(name);
    if (kind == com::vbMethod && n == "REMOTEKEY") {
        const Variant id = args.Count() > 0 && !args.IsMissing(0) ? args[0] : Variant();
        const Variant flag = args.Count() > 1 && !args.IsMissing(1) ? args[1] : Variant(0L);
        RemoteKey(id, flag);
        return Variant();
    }
    if (kind == com::vbMethod && n == "CANFINALIZE") {
        CanFinalize();
        return Variant();
    }
    core::Raise(core::errObjectDoesntSupport, {}, std::string(FormName) + "." + std::string(name));
}

bool frmApoliceNova::Supports(std::string_view name) const
{
    const std::string n = com::FoldAscii(name);
    return n == "REMOTEKEY" || n == "CANFINALIZE";
}

} // namespace policies
