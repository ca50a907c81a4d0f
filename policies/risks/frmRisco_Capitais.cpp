#include "policies/risks/frmRisco_Capitais.h"

#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/receipts/logic/Commission.h"
#include "policies/risks/frmRisco.h"
#include "policies/risks/logic/RiskLogic.h"

#include <vector>

using core::Currency;
using core::Variant;

namespace policies {

namespace {

// The window's commands report under their own project, with the bare description.
inline constexpr modErrors::ErrorTail CommandTrap{{ComponentTexts.application, "Segur_Lumn"}};

constexpr const char* PartMask = "€ #,##0.00";
constexpr const char* NewKey = "#NEW";
constexpr const char* NotTransferred = "O total dos capitais não foi transferido para o capital seguro, porque o risco "
                                       "já não está aberto na janela de riscos.";

std::string Amount(const Currency& value) { return core::Format(Variant(value), PartMask); }

} // namespace

frmRisco_Capitais::frmRisco_Capitais() : ui::Form("frmRisco_Capitais", "Detalhes do Capital", ui::Rect{0, 0, 6720, 5550})
{
    SetBorderStyle(ui::vbFixedSingle);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("risk-32")));
    for (ui::Label* label : {&FXdescrit, &FXnome_union, &FXapolice_no})
        label->SetBackStyle(0);
    FXdescrit.SetFontBold(true);
    FXdescrit.SetFontSize(10);

    ImageList1.Add("", ui::IconPath("box"));
    ImageList2.Add("", ui::IconPath("new"));
    ImageList2.Add("", ui::IconPath("open"));
    ImageList2.Add("", ui::IconPath("delete"));
    Toolbar2.SetImageList(&ImageList2);
    Toolbar2.Buttons().Add(-1, "btNova", "", ui::tbrDefault, 1).SetToolTipText("Adicionar (pressione F1)");
    Toolbar2.Buttons().Add(-1, "btAbrir", "", ui::tbrDefault, 2).SetToolTipText("Abrir (pressione F2)");
    Toolbar2.Buttons().Add(-1, "btApagar", "", ui::tbrDefault, 3).SetToolTipText("Remover (pressione F3)");

    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetLabelEdit(ui::lvwAutomatic);
    ListView1.SetSmallIcons(&ImageList1);
    ListView1.ColumnHeaders().Add(-1, "", "Descrição", 4200);
    ListView1.ColumnHeaders().Add(-1, "", "Capital", 1800, ui::lvwColumnRight);
    FXSUM.SetLocked(true);
    FXSUM.SetAlignment(ui::vbRightJustify);
    Label1.SetAlignment(ui::vbRightJustify);

    Load = [this] { Form_Load(); };
    Unload = [this](int&) { Form_Unload(); };
    // Centred on the window that owns it, known once it is shown.
    Resize = [this] {
        if (placed_) return;
        placed_ = true;
        if (const ui::Form* owner = Owner())
            ui::CentreOn(*this, *owner);
    };
    Command1.Click = [this] { ui::Unload(*this); };
    Toolbar2.ButtonClick = [this](ui::ToolbarButton& button) { Toolbar2_ButtonClick(button); };
    ListView1.KeyDown = [this](int& keyCode, int shift) { ListView1_KeyDown(keyCode, shift); };
    ListView1.DblClick = [this] { Abrir(); };
    ListView1.AfterLabelEdit = [this](int& cancel, std::string& text) { ListView1_AfterLabelEdit(cancel, text); };
}

void frmRisco_Capitais::Form_Load()
{
    if (!self_) self_ = std::dynamic_pointer_cast<frmRisco_Capitais>(weak_from_this().lock());
    Capitais_Changed = false;
    if (const auto opener = Main.lock()) {
        apoliceMainId_ = opener->Apolice_Main_ID;
        if (!placed_ && !Owner()) {
            placed_ = true;
            Move(opener->Left() + (opener->Width() - Width()) / 2, opener->Top() + (opener->Height() - Height()) / 2);
        }
    }
    Trap("frmRisco_Capitais", "Form_Load", [&] {
        modControls::ApplyFontFromConfig(Data, this);
        if (modControls::State().fontName.empty()) modControls::State().fontName = "MS Sans Serif";
        modControls::ToggleHeaderButtons(*this, ListView1);
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT tbClientes_Rarireze_Bem_Links.apolice_id, tbClientes_Rarireze_Bem_Links.bem_id, "
                             "tbClientes_Rarireze_Bem_Links.descrit, tbClientes_Rarireze_Bem_Links.capital, "
                             "tbContactos.nome_union, tbClientes_Rarireze.apolice_no FROM tbClientes_Rarireze_Bem_Links "
                             "LEFT JOIN tbClientes_Rarireze ON tbClientes_Rarireze_Bem_Links.apolice_id = "
                             "tbClientes_Rarireze.apolice_id LEFT JOIN tbContactos ON tbContactos.contacto_id = "
                             "tbClientes_Rarireze.contacto_id WHERE apolice_link_id =" +
                                 modData::FormatSQLValue(Variant(ID), 2));
            if (!rs.EOF()) {
                modControls::SetControlValue(FXdescrit, rs["descrit"].Value(), modControls::cftText);
                modControls::SetControlValue(FXnome_union, rs["nome_union"].Value(), modControls::cftText);
                modControls::SetControlValue(FXapolice_no, rs["apolice_no"].Value(), modControls::cftText);
                FXapolice_no.SetCaption("Apólice nº " + FXapolice_no.Caption());
            }
        }
        Fill();
    });
}

void frmRisco_Capitais::Fill()
{
    Trap("frmRisco_Capitais", "Fill", [&] {
        ListView1.ListItems().Clear();
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze_Bem_Links_Capitais WHERE apolice_link_id = " +
                                               modData::FormatSQLValue(Variant(ID), 2));
        for (; !rs.EOF(); rs.MoveNext()) {
            ui::ListRowData row;
            row.key = "#" + core::CStr(rs["capital_id"].Value());
            row.smallIcon = 1;
            row.text = modData::ListField(rs, "descrit", 3, ComponentTexts);
            row.subItems = {modData::ListField(rs, "capital", 4, ComponentTexts)};
            const Variant capital = rs["capital"].Value();
            ui::ListItem& item = ListView1.ListItems().Add(row);
            item.SetSubItemTag(1, capital.IsNull() ? "0"
                                                   : commission::AmountText(core::CCur(core::Round(capital, 2))));
        }
    });
    Fill_Totais();
}

void frmRisco_Capitais::Fill_Totais()
{
    Trap("frmRisco_Capitais", "Fill_Totais", [&] {
        std::vector<std::string> tags;
        auto& items = ListView1.ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            tags.push_back(items(i).SubItemTag(1));
        modControls::SetControlValue(FXSUM, Variant(risks::PartsTotal(tags)), modControls::cftEuro);
    });
}

std::optional<Currency> frmRisco_Capitais::AskCapital(const std::string& defaultAnswer)
{
    for (;;) {
        risks::CapitalAnswer read = risks::ReadCapitalAnswer(ui::InputBox("Indique o capital:", "", defaultAnswer));
        while (read.state == risks::CapitalAnswer::NotANumber) {
            ui::MsgBox("O capital indicado não é valido.", ui::vbCritical | ui::vbOKOnly, "Capital");
            read = risks::ReadCapitalAnswer(ui::InputBox("Indique o capital:", "", ""));
        }
        if (read.state == risks::CapitalAnswer::Negative) {
            ui::MsgBox("O capital tem de ser um valor positivo.", ui::vbCritical | ui::vbOKOnly, "Capital");
            continue;
        }
        if (read.state == risks::CapitalAnswer::None) return std::nullopt;
        return read.amount;
    }
}

ui::ListItem* frmRisco_Capitais::Current()
{
    if (!Visible() || !ListView1.Visible() || ListView1.ListItems().Count() == 0) return nullptr;
    return ListView1.SelectedItem();
}

void frmRisco_Capitais::Adicionar()
{
    CommandTrap.Bare("frmRisco_Capitais", "Adicionar", false, [&] {
        // The parts are the contract's stored capital: the same right as any change of the risk.
        if (!frmRisco::MayChangeContract(apoliceMainId_)) return false;
        auto& items = ListView1.ListItems();
        ui::ListItem& added = items.Add(-1, NewKey, "(novo)", 0, 1);
        added.SetSubItems(1, Amount(Currency()));
        added.EnsureVisible();
        ListView1.SetSelectedItem(&added);

        const std::string descrit = ui::InputBox("Indique um valor para a descrição:");
        if (descrit.empty()) {
            items.Remove(NewKey);
            return false;
        }
        for (int i = 1; i <= items.Count(); ++i) {
            ui::ListItem& row = items(i);
            if (row.Text() != descrit) continue;
            ui::MsgBox("O item que pretende incluir já existe.", ui::vbInformation | ui::vbOKOnly);
            row.EnsureVisible();
            ListView1.SetSelectedItem(&row);
            items.Remove(NewKey);
            return false;
        }
        added.SetText(descrit);
        const std::optional<Currency> capital = AskCapital("");
        const Currency shown = capital.value_or(Currency());
        added.SetSubItems(1, Amount(shown));
        added.SetSubItemTag(1, commission::AmountText(shown));
        return lWrite(descrit, capital);
    });
}

void frmRisco_Capitais::Abrir()
{
    CommandTrap.Bare("frmRisco_Capitais", "Abrir", false, [&] {
        ui::ListItem* row = Current();
        if (!row) return false;
        if (!frmRisco::MayChangeContract(apoliceMainId_)) return false;
        const std::string descrit = ui::InputBox("Indique a descrição do capital:", "", row->Text());
        if (descrit.empty()) return false;
        const std::optional<Currency> capital = AskCapital(row->SubItemTag(1));
        return lWrite(descrit, capital);
    });
}

void frmRisco_Capitais::Remover()
{
    CommandTrap.Bare("frmRisco_Capitais", "Remover", false, [&] {
        ui::ListItem* row = Current();
        if (!row) return false;
        if (!frmRisco::MayChangeContract(apoliceMainId_)) return false;
        if (ui::MsgBox("Deseja mesmo remover o item selecionado?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
            return false;
        const std::string key = row->Key();
        Data.SqlServer().Execute("DELETE FROM tbClientes_Rarireze_Bem_Links_Capitais WHERE capital_id = " +
                                 modData::FormatSQLValue(Variant(key.substr(1)), 2));
        ListView1.ListItems().Remove(key);
        Capitais_Changed = true;
        Fill_Totais();
        return true;
    });
}

bool frmRisco_Capitais::lWrite(const std::string& descrit, const std::optional<Currency>& capital)
{
    return CommandTrap.Bare("frmRisco_Capitais", "lWrite", false, [&] {
        auto& items = ListView1.ListItems();
        if (items.Count() == 0) return false;
        ui::ListItem* row = ListView1.SelectedItem();
        if (!row) return false;
        db::Connection& cn = Data.SqlServer();
        if (row->Key() != NewKey) {
            std::string sql =
                "UPDATE tbClientes_Rarireze_Bem_Links_Capitais SET descrit = " + modData::FormatSQLValue(Variant(descrit), 3);
            if (capital) sql += ", capital = " + modData::FormatSQLValue(Variant(*capital), 2);
            sql += "  WHERE capital_id = " + modData::FormatSQLValue(Variant(row->Key().substr(1)), 2);
            cn.Execute(sql);
            row->SetText(descrit);
            if (capital) {
                row->SetSubItems(1, Amount(*capital));
                row->SetSubItemTag(1, commission::AmountText(*capital));
            }
        } else {
            const std::string sql =
                "INSERT INTO tbClientes_Rarireze_Bem_Links_Capitais (apolice_link_id, descrit, capital) VALUES (" +
                modData::FormatSQLValue(Variant(ID), 2) + ", " + modData::FormatSQLValue(Variant(descrit), 3) +
                (capital ? ", " + modData::FormatSQLValue(Variant(*capital), 2) + ")" : std::string(", 0)"));
            try {
                cn.Execute(sql);
            } catch (...) {
                // A placeholder left behind would make every later add fail on its key.
                items.Remove(NewKey);
                throw;
            }
            db::Recordset rs(cn, "SELECT @@Identity as last");
            if (!rs.EOF() && !rs["last"].Value().IsNull()) {
                // The row keeps its place, under the part's own key.
                const int index = row->Index();
                const std::string text = row->Text(), shown = row->SubItems(1), tag = row->SubItemTag(1);
                items.Remove(NewKey);
                ui::ListItem& stored = items.Add(index, "#" + core::CStr(rs["last"].Value()), text, 0, 1);
                stored.SetSubItems(1, shown);
                stored.SetSubItemTag(1, tag);
                ListView1.SetSelectedItem(&stored);
            }
        }
        Capitais_Changed = true;
        Fill_Totais();
        return true;
    });
}

void frmRisco_Capitais::Toolbar2_ButtonClick(ui::ToolbarButton& Button)
{
    CommandTrap.Bare("frmRisco_Capitais", "Toolbar2_ButtonClick", false, [&] {
        const std::string& key = Button.Key();
        if (key == "btNova")
            Adicionar();
        else if (key == "btAbrir")
            Abrir();
        else if (key == "btApagar")
            Remover();
        return true;
    });
}

void frmRisco_Capitais::ListView1_KeyDown(int& KeyCode, int)
{
    // The keys of the commands are theirs alone: F2 would otherwise also start an in-place rename.
    switch (KeyCode) {
    case ui::vbKeyF1:
        KeyCode = 0;
        Adicionar();
        break;
    case ui::vbKeyF2:
    case ui::vbKeyReturn:
        KeyCode = 0;
        Abrir();
        break;
    case ui::vbKeyF3:
    case ui::vbKeyDelete:
        KeyCode = 0;
        Remover();
        break;
    default:
        break;
    }
}

void frmRisco_Capitais::ListView1_AfterLabelEdit(int& Cancel, std::string& NewString)
{
    // The list shows what is stored: a rename that is empty, refused or not written is undone.
    if (NewString.empty() || !frmRisco::MayChangeContract(apoliceMainId_) || !lWrite(NewString, std::nullopt))
        Cancel = 1;
}

void frmRisco_Capitais::Form_Unload()
{
    Trap("frmRisco_Capitais", "Form_Unload", [&] {
        if (!Capitais_Changed || !obTextBox) return;
        // Only into the box of the link this window was opened for: another object's box would store
        // this total as that object's capital at the next save.
        const auto main = Main.lock();
        if (!main || !main->IsLoaded() || main->ShownLink_ID != ID) {
            ui::MsgBox(NotTransferred, ui::vbExclamation | ui::vbOKOnly);
            return;
        }
        modControls::SetControlValue(*obTextBox, Variant(core::CCur(Variant(FXSUM.Tag()))), modControls::cftEuro);
    });
    ui::ReleaseLater(std::move(self_));
}

} // namespace policies
