// The amendment list's toolbar (new, open, delete), its rows, and the coverage toolbar.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "policies/amendments/frmActas.h"
#include "policies/coverages/frmCobertura.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <algorithm>
#include <cctype>

using core::Variant;

namespace policies {

namespace {

const char* const NoChangeRight = "Não tem permissões para alterar esta apólice, contacte o administrador do sistema "
                                  "para que este lhe estabeleça as permissões necessárias.";
const char* const NoDeleteRight = "Não tem permissões para eliminar actas , contacte o administrador do sistema para "
                                  "que este lhe estabeleça as permissões necessárias.";

// The id of a row keyed "#" and a number; a row with any other key raises a type mismatch, so the
// command is reported and does nothing.
long RowId(const ui::ListItem* row)
{
    if (!row) core::Raise(core::errObjectVariableNotSet);
    const std::string& key = row->Key();
    const bool numeric = key.size() >= 2 && key.size() <= 10 && key[0] == '#' &&
                         std::all_of(key.begin() + 1, key.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numeric) core::Raise(core::errTypeMismatch);
    return std::stol(key.substr(1));
}

bool MayChangeContract(long contract)
{
    return modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, contract, 5, 1);
}

} // namespace

int frmApolice::WireAmendments()
{
    Toolbar3.ButtonClick = [this](ui::ToolbarButton& button) { Toolbar3_ButtonClick(button); };
    Toolbar4.ButtonClick = [this](ui::ToolbarButton& button) { Toolbar4_ButtonClick(button); };
    ListView6.BeforeLabelEdit = [this](int& cancel) { ListView6_BeforeLabelEdit(cancel); };
    ListView6.DblClick = [this] { ListView6_DblClick(); };
    return 1;
}

void frmApolice::Toolbar3_ButtonClick(ui::ToolbarButton& Button)
{
    Trap(
        "frmApolice", "Toolbar3_ButtonClick", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            const std::string key = Button.Key();
            if (key == "btNova") {
                if (!MayChangeContract(Apolice_Main_ID)) {
                    ui::MsgBox(NoChangeRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
                    return false;
                }
                auto acta = std::make_shared<frmActas>();
                acta->Acta_ID = 0;
                acta->IsNew = true;
                acta->Contacto_ID = Contacto_ID;
                acta->Apolice_ID = Apolice_ID;
                acta->Username = Username;
                acta->OwnerForm = Variant(weak_from_this().lock());
                acta->Show(ui::vbModeless, this);
            } else if (key == "btAbrir") {
                Abrir_Acta();
            } else if (key == "btApagar") {
                DeleteActa();
            }
            return true;
        },
        [&] { return ErrorText(); });
}

// Runs inside the toolbar's trap: an error is reported under its name and leaves the list as it was.
void frmApolice::DeleteActa()
{
    if (!modCheckPermissions::CheckSecurityPolicy(Data, Data.strCurrentUser, "#0033")) {
        ui::MsgBox(NoDeleteRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
        return;
    }
    if (ListView6.ListItems().Count() == 0) return;
    ui::ListItem* row = ListView6.SelectedItem();
    // The row's key, not the text of its number column, names the amendment removed.
    const long id = RowId(row);
    if (!MayChangeContract(Apolice_Main_ID)) {
        ui::MsgBox(NoChangeRight, ui::vbCritical | ui::vbSystemModal, "Sistema de Segurança");
        return;
    }
    const std::string n = std::to_string(id);
    if (ui::MsgBox("Deseja apagar a acta nº" + n + "?", ui::vbYesNo | ui::vbQuestion, "Actas") != ui::vbYes) return;
    {
        db::Transaction transaction(Data.SqlServer(), "Toolbar3_ButtonClick");
        Data.SqlServer().Execute("DELETE FROM tbClientes_Rarireze_Actas WHERE acta_id=" +
                                 modData::FormatSQLValue(Variant(id), 2));
        transaction.Commit();
    }
    ListView6.SetFocus();
    ui::DoEvents();
    ListView6.ListItems().Remove(row->Index());
    TabStrip1.Tabs()("tabActas").SetSelected(true);
    Fill_Total_Actas();
}

void frmApolice::Abrir_Acta()
{
    Trap(
        "frmApolice", "Abrir_Acta", false,
        [&] {
            if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return false;
            if (ListView6.ListItems().Count() == 0) return false;
            const ui::ListItem* row = ListView6.SelectedItem();
            const long id = RowId(row);
            ReselectIndex = row->Index();
            auto acta = std::make_shared<frmActas>();
            acta->Acta_ID = id;
            acta->IsNew = false;
            acta->Contacto_ID = Contacto_ID;
            acta->Apolice_ID = Apolice_ID;
            acta->Username = Username;
            acta->OwnerForm = Variant(weak_from_this().lock());
            acta->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::ListView6_BeforeLabelEdit(int& Cancel) { Cancel = 1; }

void frmApolice::ListView6_DblClick()
{
    Trap(
        "frmApolice", "ListView6_DblClick", false,
        [&] {
            Abrir_Acta();
            return true;
        },
        [&] { return ErrorText(); });
}

void frmApolice::Toolbar4_ButtonClick(ui::ToolbarButton&) { OpenCoberturaDialog(0); }

} // namespace policies
