#include "policies/agents/frmComissionistas.h"

#include "common/modCheckPermissions.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Centre.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "policies/agents/frmComissionistasDetalhe.h"
#include "policies/agents/logic/Comissionistas.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/WriteLocks.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

namespace {

// The Reactivate code of this window.
constexpr long ReactivateComissionistas = 9;

const char* const NoAlterRight = "Não tem permissões para alterar (ou gravar) este registo, contacte o administrador "
                                 "do sistema para que este lhe estabeleça as permissões necessárias.";
const char* const NoDeleteRight = "Não tem permissões para apagar este registo, contacte o administrador do sistema "
                                  "para que este lhe estabeleça as permissões necessárias.";

void SecurityMessage(const std::string& text)
{
    ui::MsgBox(text, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
}

agents::AgentRow RowOf(db::Recordset& rs)
{
    return {rs["nome_union"].Value(),       rs["base"].Value(),     rs["comissao"].Value(),
            rs["reducao_base"].Value(),     rs["reducao_comissao"].Value(), rs["franquia"].Value(),
            rs["maximo"].Value(),           rs["minimo"].Value()};
}

void WriteRow(ui::ListItem& item, const std::vector<std::string>& texts)
{
    item.SetText(texts[0]);
    for (int i = 1; i <= 7; ++i) item.SetSubItems(i, texts[std::size_t(i)]);
}

} // namespace

frmComissionistas::frmComissionistas()
    : ui::Form("frmComissionistas", "Comissionistas", ui::Rect{0, 0, 12720, 6270})
{
    SetBorderStyle(ui::vbFixedDouble);
    Picture1.SetBorderStyle(0);
    Picture1.SetBackColor(ui::vbWhite);
    Picture1.SetTabStop(false);
    Image1.SetPicture(ui::LoadPicture(ui::IconPath("group-32")));
    PDescrit.SetFontBold(true);
    PDescrit.SetBackStyle(0);
    Label1.SetFontBold(true);

    ImageList1.Add("", ui::IconPath("user"));
    ImageList1.Add("", ui::IconPath("new"));
    ImageList1.Add("", ui::IconPath("open"));
    ImageList1.Add("", ui::IconPath("delete"));
    Toolbar2.SetImageList(&ImageList1);
    Toolbar2.SetTextAlignment(ui::tbrTextAlignRight);
    Toolbar2.Buttons().Add(-1, "btNovo", "Novo      ", ui::tbrDefault, 2);
    Toolbar2.Buttons().Add(-1, "btAbrir", "Abrir      ", ui::tbrDefault, 3);
    Toolbar2.Buttons().Add(-1, "btRemover", "Remover", ui::tbrDefault, 4);

    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetSmallIcons(&ImageList1);
    const struct
    {
        const char* text;
        double width;
        int alignment;
    } columns[] = {
        {"Nome", 4000, ui::lvwColumnLeft},        {"Base", 1700, ui::lvwColumnLeft},
        {"Comissão", 900, ui::lvwColumnRight},    {"Redução Base", 1700, ui::lvwColumnLeft},
        {"Redução Comissão", 1650, ui::lvwColumnRight}, {"Franquia", 900, ui::lvwColumnRight},
        {"Máximo", 900, ui::lvwColumnRight},      {"Mínimo", 900, ui::lvwColumnRight},
    };
    for (const auto& c : columns) ListView1.ColumnHeaders().Add(-1, "", c.text, c.width, c.alignment);

    mnFicheiro.SetVisible(false);

    Load = [this] { Form_Load(); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
    ListView1.ItemClick = [this](ui::ListItem& item) { ListView1_ItemClick(item); };
    ListView1.MouseUp = [this](int b, int s, double x, double y) { ListView1_MouseUp(b, s, x, y); };
    // A key that moved the highlight clicked its row too: each click tells afresh whether it hit one.
    ListView1.MouseDown = [this](int, int, double, double) { RowClicked = false; };
    ListView1.DblClick = [this] { mnAbrir_Click(); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    Toolbar2.ButtonClick = [this](ui::ToolbarButton& b) { Toolbar2_ButtonClick(b); };
    mnNovo.Click = [this] { mnNovo_Click(); };
    mnAbrir.Click = [this] { mnAbrir_Click(); };
    mnRemover.Click = [this] { mnRemover_Click(); };
}

void frmComissionistas::Form_Load()
{
    self_ = weak_from_this().lock();
    if (auto owner = OwnerForm.lock())
        ui::CentreOn(*this, *owner);
    Trap(
        "frmComissionistas", "Form_Load", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            {
                db::Recordset rs(Data.SqlServer(), "SELECT TOP 1 * FROM vwClientes_Rarireze WHERE apolice_id = " +
                                                       std::to_string(Apolice_Main_ID) + " ORDER BY apolice_id DESC");
                if (!rs.EOF()) PDescrit.SetCaption(agents::HeaderText(rs["apolice_no"].Value(), rs["cliente"].Value()));
            }
            long all = 0;
            Fill(all);
            return true;
        },
        [&] { return "| apolice_main_id = " + std::to_string(Apolice_Main_ID); });
}

void frmComissionistas::Fill(long& ID)
{
    Trap(
        "frmComissionistas", "Fill", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            if (ID == 0) {
                ListView1.ListItems().Clear();
                if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
                db::Recordset rs(Data.SqlServer(),
                                 std::string(agents::AgentsQuery) +
                                     "WHERE tbClientes_Rarireze_Comissoes.apolice_main_id =" +
                                     std::to_string(Apolice_Main_ID));
                for (; !rs.EOF(); rs.MoveNext()) {
                    const auto texts = agents::RowTexts(RowOf(rs));
                    ui::ListRowData row;
                    row.key = "#" + core::CStr(rs["comissao_id"].Value());
                    row.text = texts[0];
                    row.smallIcon = 1;
                    row.subItems.assign(texts.begin() + 1, texts.end());
                    ListView1.ListItems().Add(row);
                }
                return true;
            }
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            db::Recordset rs(Data.SqlServer(), std::string(agents::AgentsQuery) +
                                                   "WHERE tbClientes_Rarireze_Comissoes.comissao_id =" +
                                                   std::to_string(ID));
            if (!rs.EOF()) WriteRow(ListView1.ListItems()("#" + std::to_string(ID)), agents::RowTexts(RowOf(rs)));
            return true;
        },
        [&] { return "| apolice_main_id = " + std::to_string(Apolice_Main_ID); });
}

void frmComissionistas::ListView1_ItemClick(ui::ListItem&) { RowClicked = true; }

void frmComissionistas::ListView1_MouseUp(int button, int, double x, double y)
{
    if (button == ui::vbRightButton) {
        mnAbrir.SetEnabled(RowClicked);
        mnRemover.SetEnabled(RowClicked);
        PopupMenu(mnFicheiro, 0, ListView1.Left() + x, ListView1.Top() + y);
    }
    RowClicked = false;
}

void frmComissionistas::Toolbar2_ButtonClick(ui::ToolbarButton& button)
{
    if (button.Key() == "btNovo")
        mnNovo_Click();
    else if (button.Key() == "btAbrir")
        mnAbrir_Click();
    else if (button.Key() == "btRemover")
        mnRemover_Click();
}

void frmComissionistas::OpenDetail(long comissaoId)
{
    auto detail = std::make_shared<frmComissionistasDetalhe>();
    detail->OwnerForm = std::dynamic_pointer_cast<frmComissionistas>(weak_from_this().lock());
    detail->Comissao_ID = comissaoId;
    detail->Apolice_Main_ID = Apolice_Main_ID;
    detail->Show(ui::vbModeless, this);
}

void frmComissionistas::mnNovo_Click()
{
    Trap(
        "frmComissionistas", "mnNovo_Click", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
                SecurityMessage(NoAlterRight);
                return false;
            }
            OpenDetail(0);
            return true;
        },
        [&] { return "| apolice_main_id = " + std::to_string(Apolice_Main_ID); });
}

void frmComissionistas::mnAbrir_Click()
{
    Trap(
        "frmComissionistas", "mnAbrir_Click", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return false;
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            ui::ListItem* item = ListView1.SelectedItem();
            if (!item) core::Raise(core::errObjectVariableNotSet);
            OpenDetail(core::CLng(core::Variant(item->Key().substr(1))));
            return true;
        },
        [&] { return "| apolice_main_id = " + std::to_string(Apolice_Main_ID); });
}

void frmComissionistas::mnRemover_Click()
{
    Trap(
        "frmComissionistas", "mnRemover_Click", false,
        [&] {
            if (ListView1.ListItems().Count() == 0) return false;
            if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0042")) {
                SecurityMessage(NoDeleteRight);
                return false;
            }
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) {
                SecurityMessage(NoAlterRight);
                return false;
            }
            ui::ListItem* item = ListView1.SelectedItem();
            if (!item) core::Raise(core::errObjectVariableNotSet);
            if (ui::MsgBox("Deseja mesmo remover o comissionista " + item->Text() + "?", ui::vbYesNo | ui::vbQuestion,
                           "Remover Comissionista") != ui::vbYes)
                return false;
            std::vector<std::string> shown{item->Text()};
            for (int i = 1; i <= 7; ++i)
                shown.push_back(item->SubItems(i));
            const agents::Removal removal = agents::RemoveAgent(
                Data.SqlServer(), Apolice_Main_ID, core::CLng(core::Variant(item->Key().substr(1))), shown);
            if (removal == agents::Removal::ChangedMeanwhile) {
                ui::MsgBox(ChangedMeanwhileText, ui::vbInformation, Caption());
                return false;
            }
            // A row another user removed meanwhile leaves the list as a removal here would.
            ListView1.ListItems().Remove(item->Index());
            return true;
        },
        [&] { return "| apolice_main_id = " + std::to_string(Apolice_Main_ID); });
}

void frmComissionistas::Form_Unload(int&)
{
    ui::ReleaseLater(weak_from_this().lock());
    self_.reset();
    if (auto owner = OwnerForm.lock()) owner->Reactivate(ReactivateComissionistas, this);
}

} // namespace policies
