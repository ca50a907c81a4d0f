#include "policies/agents/frmNIBs.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/TextBox.h"
#include "policies/agents/frmNIBs_Details.h"
#include "policies/agents/logic/Nibs.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

namespace {

// A field's stored text, or a single blank for Null.
std::string Shown(const Variant& v) { return v.IsNull() || v.IsEmpty() ? " " : core::CStr(v); }

void Mark(ui::ListItem& item)
{
    item.EnsureVisible();
    item.SetSelected(true);
    item.SetBold(true);
    for (int i = 1; i <= 3; ++i) item.SetSubItemBold(i, true);
}

} // namespace

frmNIBs::frmNIBs() : ui::Form("frmNIBs", "NIB e Contas Bancárias", ui::Rect{0, 0, 12120, 7335})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("bank-32")));
    Label10.SetFontBold(true);
    Label10.SetBackStyle(0);
    Label1.SetFontBold(true);
    ImageList1.Add("", ui::IconPath("bank"));
    ImageList1.Add("", ui::IconPath("new"));
    ImageList1.Add("", ui::IconPath("open"));
    ImageList1.Add("", ui::IconPath("delete"));
    Toolbar3.SetImageList(&ImageList1);
    Toolbar3.Buttons().Add(-1, "adicionar", "", ui::tbrDefault, 2).SetToolTipText("Inserir novo registo");
    Toolbar3.Buttons().Add(-1, "abrir", "", ui::tbrDefault, 3).SetToolTipText("Abrir registo");
    Toolbar3.Buttons().Add(-1, "remover", "", ui::tbrDefault, 4).SetToolTipText("Apagar registo selecionado");
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetHideSelection(false);
    ListView1.SetSmallIcons(&ImageList1);
    ListView1.ColumnHeaders().Add(-1, "", "Banco", 2500);
    ListView1.ColumnHeaders().Add(-1, "", "NIB", 3000);
    ListView1.ColumnHeaders().Add(-1, "", "IBAN", 3000);
    ListView1.ColumnHeaders().Add(-1, "", "SWIFT Code", 2500);
    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
    OK.Click = [this] { OK_Click(); };
    Cancelar.Click = [this] { ui::Unload(*this); };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    Toolbar3.ButtonClick = [this](ui::ToolbarButton& b) { Toolbar3_ButtonClick(b); };
}

void frmNIBs::Form_Load()
{
    if (!self_) self_ = std::dynamic_pointer_cast<frmNIBs>(weak_from_this().lock());
    if (const auto opener = Main.lock())
        Move(opener->Left() + (opener->Width() - Width()) / 2, opener->Top() + (opener->Height() - Height()) / 2);
    Trap.Bare("frmNIBs", "Form_Load", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        long none = 0;
        mayRecord_ = true;
        Fill(none);
        mayRecord_ = false;
        return true;
    });
    mayRecord_ = false;
}

void frmNIBs::Fill(long& ID)
{
    Trap.Bare("frmNIBs", "Fill", false, [&] {
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
        db::Connection& cn = Data.SqlServer();
        db::Recordset rs(cn, "SELECT * FROM vwContactos_Nibs WHERE contacto_id = " + std::to_string(Contacto_ID));
        std::string keep;
        if (ID != 0)
            keep = "#" + std::to_string(ID);
        else if (ListView1.ListItems().Count() > 0 && ListView1.SelectedItem())
            keep = ListView1.SelectedItem()->Key();
        ListView1.ListItems().Clear();
        bool found = false;
        for (; !rs.EOF(); rs.MoveNext()) {
            const std::string key = "#" + core::CStr(rs["nib_id"].Value());
            ui::ListItem& item = ListView1.ListItems().Add(-1, key, Shown(rs["banco"].Value()), 0, 1);
            const Variant nib = rs["nib"].Value();
            item.SetSubItems(1, Shown(nib));
            item.SetSubItems(2, Shown(rs["iban"].Value()));
            item.SetSubItems(3, Shown(rs["swift"].Value()));
            if (!nib.IsNull() && agents::SameNib(core::CStr(nib), NIB)) {
                Mark(item);
                found = true;
            }
            if (key == keep) {
                item.EnsureVisible();
                item.SetSelected(true);
            }
        }
        rs.Close();
        if (found || !mayRecord_ || !agents::RecordsNib(NIB)) return true;
        // A 21-digit NIB the contact does not have yet becomes one of its accounts.
        mayRecord_ = false;
        const std::string wanted = agents::NibWithoutBlanks(NIB);
        cn.Execute("INSERT INTO tbContactos_Nibs (contacto_id, nib, iban) VALUES (" + std::to_string(Contacto_ID) +
                   ", " + modData::FormatSQLValue(Variant(wanted), 3) + ", " +
                   modData::FormatSQLValue(Variant("PT50" + wanted), 3) + ")");
        long newId = 0;
        {
            db::Recordset last(cn, "SELECT @@Identity as last");
            if (!last.EOF() && !last["last"].Value().IsNull()) newId = core::CLng(last["last"].Value());
        }
        ui::ListItem& item = ListView1.ListItems().Add(-1, "#" + std::to_string(newId), " ", 0, 1);
        item.SetSubItems(1, NIB);
        item.SetSubItems(2, "PT50" + NIB);
        item.SetSubItems(3, " ");
        Mark(item);
        return true;
    });
}

void frmNIBs::OK_Click()
{
    Trap.Bare("frmNIBs", "OK_Click", false, [&] {
        ui::ListItem* item = ListView1.SelectedItem();
        const auto opener = Main.lock();
        if (ListView1.ListItems().Count() == 0 || !opener || !item) return false;
        if (auto* field = dynamic_cast<ui::TextBox*>(opener->FindControl("FXNIB"))) field->SetText(item->SubItems(1));
        ui::Unload(*this);
        return true;
    });
}

void frmNIBs::ListView1_DblClick()
{
    Trap.Bare("frmNIBs", "ListView1_DblClick", false, [&] {
        if (ListView1.ListItems().Count() > 0) OK_Click();
        return true;
    });
}

void frmNIBs::OpenAccount(long nibId)
{
    auto account = std::make_shared<frmNIBs_Details>();
    account->Main = std::dynamic_pointer_cast<frmNIBs>(weak_from_this().lock());
    account->NIB_ID = nibId;
    account->Show(ui::vbModeless, this);
}

void frmNIBs::Toolbar3_ButtonClick(ui::ToolbarButton& button)
{
    Trap.Bare("frmNIBs", "Toolbar3_ButtonClick", false, [&] {
        const std::string& key = button.Key();
        if (key == "adicionar") {
            OpenAccount(0);
            return true;
        }
        ui::ListItem* item = ListView1.SelectedItem();
        if (ListView1.ListItems().Count() == 0 || !item) return false;
        const long id = core::CLng(Variant(item->Key().substr(1)));
        if (key == "abrir") {
            OpenAccount(id);
        } else if (key == "remover") {
            if (ui::MsgBox("Deseja remover o NIB selecionado?", ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton1,
                           "Remover NIB") != ui::vbYes)
                return false;
            Data.SqlServer().Execute("DELETE FROM tbContactos_Nibs WHERE nib_id = " + std::to_string(id));
            ListView1.ListItems().Remove(item->Index());
        }
        return true;
    });
}

} // namespace policies
