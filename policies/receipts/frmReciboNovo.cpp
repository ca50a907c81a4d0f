#include "policies/receipts/frmReciboNovo.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modParentsForm.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Currency.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Screen.h"
#include "policies/host/Data.h"
#include "policies/host/HostRequests.h"
#include "policies/host/HostState.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/frmReciboNovo_Cliente.h"

#include <vector>

using core::Variant;

namespace policies {

namespace {

constexpr const char* FormName = "frmReciboNovo";
constexpr const char* MoneyFormat = "€ #,##0.00";
// Object type of a contract, and the right of opening it.
constexpr long ContractObject = 5;
constexpr long OpenRight = 0;

std::string TextOrBlank(const Variant& v) { return v.IsNull() || v.IsEmpty() ? " " : core::CStr(v); }

bool Probe(ui::Window* w) { return modSQLConnection::SQLCheckConnection(Data, w).empty(); }

// A client found by the search.
struct Cliente
{
    long id = 0;
    std::string nome;
    std::string contribuinte;
};

// Gives the wizard back to its user however the picker ends, before an error is reported.
struct Reenable
{
    ui::Form& wizard;
    std::shared_ptr<frmReciboNovo_Cliente>& picker;
    ~Reenable()
    {
        wizard.SetEnabled(true);
        if (picker && picker->IsLoaded()) ui::Unload(*picker);
    }
};

} // namespace

frmReciboNovo::frmReciboNovo() : ui::Form(FormName, "Novo Recibo", ui::Rect{0, 0, 9375, 6930})
{
    SetBorderStyle(ui::vbFixedDouble);
    Move((ui::Screen.Width() - Width()) / 2, (ui::Screen.Height() - Height()) / 2);
    ImageList1.Add("", ui::IconPath("document"));
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::RGB(0, 51, 102));
    Picture1.SetTabStop(false);
    for (ui::Label* label : {&Label1, &Label2}) {
        label->SetBackStyle(0);
        label->SetForeColor(ui::vbWhite);
        label->SetFontName("Arial");
        label->SetFontSize(9);
    }
    Label1.SetFontBold(true);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("receipt-32")));
    Label5.SetFontBold(true);
    FXCliente_ID.SetToolTipText("Pode procurar por nome, nº cliente, nº contribuinte, chave, etc...");
    FXPremio_Total.SetAlignment(ui::vbRightJustify);
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetSmallIcons(&ImageList1);
    ListView1.ColumnHeaders().Add(-1, "", "Nº Apolice", 3300);
    ListView1.ColumnHeaders().Add(-1, "", "Ramo", 1700);
    ListView1.ColumnHeaders().Add(-1, "", "Seguradora", 1900);
    // The policy's client, read back when a row is chosen; not shown.
    ListView1.ColumnHeaders().Add(-1, "", "", 0);
    Command3.SetEnabled(false);

    Load = [this] { Form_Load(); };
    Activate = [this] { Form_Activate(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    FXCliente_ID.Change = [this] { FXCliente_ID_Change(); };
    FXCliente_ID.LostFocus = [this] { FXCliente_ID_LostFocus(); };
    FXApolice_ID.LostFocus = [this] { FXApolice_ID_LostFocus(); };
    ListView1.ItemClick = [this](ui::ListItem& item) { ListView1_ItemClick(item); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    FXTipo_ID.Click = [this] { Trap(FormName, "FXTipo_ID_Click", [&] { CanFinalizar(); }); };
    FXRecibo_No.Change = [this] { Trap(FormName, "FXRecibo_No_Change", [&] { CanFinalizar(); }); };
    FXPremio_Total.GotFocus = [this] { FXPremio_Total_GotFocus(); };
    FXPremio_Total.LostFocus = [this] { FXPremio_Total_LostFocus(); };
    Command3.Click = [this] { Command3_Click(); };
    Command2.Click = [this] { ui::Unload(*this); };
}

void frmReciboNovo::Form_Load()
{
    self_ = std::dynamic_pointer_cast<frmReciboNovo>(weak_from_this().lock());
    ownerHandedOn_ = false;
    // A wizard shown again starts empty.
    FXTipo_ID.Clear();
    FXCliente_ID.SetText("");
    FXApolice_ID.SetText("");
    ListView1.ListItems().Clear();
    FXRecibo_No.SetText("");
    Command3.SetEnabled(false);
    Trap(FormName, "Form_Load", [&] {
        if (Probe(this)) {
            {
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Recibos_Tipos WHERE tipo_id=1 OR "
                                                   "tipo_id=3 OR tipo_id=5 OR tipo_id=9");
                for (; !rs.EOF(); rs.MoveNext()) {
                    FXTipo_ID.AddItem(core::CStr(rs["descrit"].ValueOr(Variant(""))));
                    FXTipo_ID.SetItemData(FXTipo_ID.NewIndex(), core::CLng(rs["tipo_id"].Value()));
                }
            }
            if (FXTipo_ID.ListCount() > 0) FXTipo_ID.SetListIndex(0);
        }
        FXCliente_ID.SetTag("0");
        FXPremio_Total.SetTag("0");
        FXPremio_Total.SetText(core::Format(Variant(0L), MoneyFormat));
    });
}

void frmReciboNovo::Form_Activate()
{
    // In front of the host's windows, without staying above them.
    ZOrder(0);
}

void frmReciboNovo::Form_Unload(int&)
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

void frmReciboNovo::CanFinalizar()
{
    Trap(FormName, "CanFinalizar", [&] {
        const std::string& cliente = FXCliente_ID.Tag();
        Command3.SetEnabled(cliente != "0" && !cliente.empty() && ListView1.ListItems().Count() > 0 &&
                            !FXRecibo_No.Text().empty());
    });
}

void frmReciboNovo::FXCliente_ID_Change()
{
    Trap(FormName, "FXCliente_ID_Change", [&] { FXCliente_ID.SetTag("0"); });
}

void frmReciboNovo::FillApolices(const std::string& sql)
{
    db::Recordset rs(Data.SqlServer(), sql);
    for (; !rs.EOF(); rs.MoveNext()) {
        ui::ListItem& item = ListView1.ListItems().Add(-1, "#" + core::CStr(rs["apolice_id"].Value()),
                                                       core::CStr(rs["apolice_no_descrit"].ValueOr(Variant(""))), 0, 1);
        item.SetSubItems(1, TextOrBlank(rs["ramo"].Value()));
        item.SetSubItems(2, TextOrBlank(rs["seguradora"].Value()));
        item.SetSubItems(3, TextOrBlank(rs["cliente"].Value()));
        const Variant contacto = rs["contacto_id"].Value();
        item.SetTag(contacto.IsNull() ? std::string() : core::CStr(contacto));
    }
    if (ListView1.ListItems().Count() > 0 && !ListView1.SelectedItem()) ListView1.ListItems()(1).SetSelected(true);
}

void frmReciboNovo::FXCliente_ID_LostFocus()
{
    std::shared_ptr<frmReciboNovo_Cliente> picker;
    Trap(FormName, "FXCliente_ID_LostFocus", [&] {
        Reenable reenable{*this, picker};
        if (FXCliente_ID.Tag() == "0" && !FXCliente_ID.Text().empty()) {
            if (!Probe(this)) return;
            const std::string t = modData::Trtf(FXCliente_ID.Text());
            std::vector<Cliente> found;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT * FROM vwClientes WHERE nome_union LIKE '%" + t +
                                                       "%' OR no_contribuinte LIKE '%" + t +
                                                       "%' OR no_cliente LIKE '%" + t + "%' OR chave LIKE '%" + t +
                                                       "%' ORDER by nome_union");
                for (; !rs.EOF(); rs.MoveNext())
                    found.push_back({core::CLng(rs["contacto_id"].Value()),
                                     core::CStr(rs["nome_union"].ValueOr(Variant(""))),
                                     TextOrBlank(rs["no_contribuinte"].Value())});
            }
            if (found.empty()) {
                FXCliente_ID.SetText("");
                FXCliente_ID.SetTag("0");
            } else if (found.size() == 1) {
                FXCliente_ID.SetText(found.front().nome);
                FXCliente_ID.SetTag(std::to_string(found.front().id));
            } else {
                picker = std::make_shared<frmReciboNovo_Cliente>();
                ui::Load(*picker);
                picker->Cancelar = false;
                picker->ListView1.ListItems().Clear();
                for (const Cliente& c : found) {
                    ui::ListItem& item =
                        picker->ListView1.ListItems().Add(-1, "#" + std::to_string(c.id), c.nome, 0, 1);
                    item.SetSubItems(1, c.contribuinte);
                }
                picker->ListView1.ListItems()(1).SetSelected(true);
                SetEnabled(false);
                // The picker is left only through its buttons or a double click, which hide it.
                picker->Show(ui::vbModal);
                SetEnabled(true);
                SetFocus();
                ui::ListItem* chosen = picker->ListView1.SelectedItem();
                if (picker->Cancelar || !chosen) {
                    FXCliente_ID.SetText("");
                    FXCliente_ID.SetTag("0");
                } else {
                    FXCliente_ID.SetText(chosen->Text());
                    FXCliente_ID.SetTag(chosen->Key().substr(1));
                }
                ui::Unload(*picker);
            }
            if (FXCliente_ID.Tag() != "0") {
                ListView1.ListItems().Clear();
                if (!Probe(this)) return;
                FillApolices("SELECT * FROM vwClientes_Rarireze WHERE contacto_id = " +
                             modData::FormatSQLValue(core::CLng(Variant(FXCliente_ID.Tag())), 2));
            } else {
                ListView1.ListItems().Clear();
            }
        }
        CanFinalizar();
    });
}

void frmReciboNovo::ClienteDaApolice()
{
    if (ui::ListItem* row = ListView1.SelectedItem()) {
        FXCliente_ID.SetText(row->SubItems(3));
        FXCliente_ID.SetTag(row->Tag());
    } else {
        FXCliente_ID.SetText("");
        FXCliente_ID.SetTag("0");
    }
}

void frmReciboNovo::FXApolice_ID_LostFocus()
{
    Trap(FormName, "FXApolice_ID_LostFocus", [&] {
        if (!FXApolice_ID.Text().empty()) {
            ListView1.ListItems().Clear();
            if (!Probe(this)) return;
            // The numbers that contain the text as it is typed: "%" and "_" stand for themselves.
            FillApolices("SELECT * FROM vwClientes_Rarireze WHERE apolice_no LIKE '%" +
                         modData::Trtf(modData::LikeText(FXApolice_ID.Text())) + "%'");
        }
        FXApolice_ID.SetText("");
        ClienteDaApolice();
        CanFinalizar();
    });
}

void frmReciboNovo::ListView1_ItemClick(ui::ListItem& item)
{
    Trap(FormName, "ListView1_ItemClick", [&] {
        FXCliente_ID.SetText(item.SubItems(3));
        FXCliente_ID.SetTag(item.Tag());
    });
}

void frmReciboNovo::FXPremio_Total_GotFocus()
{
    Trap(FormName, "FXPremio_Total_GotFocus", [&] {
        FXPremio_Total.SetText(FXPremio_Total.Tag());
        FXPremio_Total.SetSelStart(0);
        FXPremio_Total.SetSelLength(core::Len(FXPremio_Total.Text()));
    });
}

void frmReciboNovo::FXPremio_Total_LostFocus()
{
    Trap(FormName, "FXPremio_Total_LostFocus", [&] {
        const std::string typed = FXPremio_Total.Text();
        FXPremio_Total.SetTag(typed);
        const Variant value(typed);
        if (core::IsNumeric(value)) FXPremio_Total.SetText(core::Format(Variant(core::CCur(value)), MoneyFormat));
        CanFinalizar();
    });
}

void frmReciboNovo::Command3_Click()
{
    bool busy = false;
    const auto restorePointer = [&] {
        if (busy) ui::Screen.SetMousePointer(ui::vbDefault);
        busy = false;
    };
    Trap(FormName, "Command3_Click", [&] {
        struct Restore
        {
            const decltype(restorePointer)& restore;
            ~Restore() { restore(); }
        } restore{restorePointer};
        if (!Probe(this)) {
            ui::Screen.SetMousePointer(ui::vbDefault);
            return;
        }
        ui::Screen.SetMousePointer(ui::vbHourglass);
        busy = true;

        ui::ListItem* row = ListView1.SelectedItem();
        if (!row) core::Raise(core::errObjectVariableNotSet);
        const long apoliceId = core::CLng(Variant(row->Key().substr(1)));
        const long contactoId = core::CLng(Variant(FXCliente_ID.Tag()));
        // The total is money: exact, read under the user's regional settings.
        const core::Currency total = core::CCur(Variant(FXPremio_Total.Tag()));
        const long tipo = FXTipo_ID.ItemData(FXTipo_ID.ListIndex());

        // The term was found across every client: the user opens it only with the right on its contract.
        long contrato = 0;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT apolice_main_id FROM vwClientes_Rarireze WHERE apolice_id = " +
                                                   modData::FormatSQLValue(apoliceId, 2));
            if (!rs.EOF()) contrato = core::CLng(rs["apolice_main_id"].ValueOr(0L));
        }
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, contrato, ContractObject, OpenRight)) {
            restorePointer();
            RefuseOpen();
            return;
        }

        auto window = std::make_shared<frmApolice>();
        frmApolice& w = *window;
        w.IsNew = false;
        w.OpenWithCliente = false;
        w.Username = Data.strCurrentUser;
        w.Contacto_ID = contactoId;
        w.Apolice_ID = apoliceId;
        w.Inactivos = HostState.Tabela == "Inactivos";
        w.NovoRecibo_No = FXRecibo_No.Text();
        w.NovoRecibo_Premio_Total = total.ToDouble();
        w.NovoRecibo_Tipo_ID = tipo;
        w.MainClass = MainClass;
        w.CallbackClass = CallbackClass.IsObject() ? CallbackClass : Variant::Nothing();
        w.clCurrentIndex = clCurrentIndex;
        w.clCurrentObject = clCurrentObject;
        w.clLast_Related_ID = clLast_Related_ID;
        w.InsertReciboWizard = true;
        w.Fill();
        w.frmParent = frmParent;
        ownerHandedOn_ = true;
        w.Show(ui::vbModeless, frmParent.get());
        restorePointer();
        ui::Unload(*this);
    });
}

} // namespace policies
