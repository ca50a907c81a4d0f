// The search window's menu commands: the check-mark options, the layout switch, the layout
// editors, the reset of the user's settings, the help file and the print preview.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "common/OpenDocument.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Prompts.h"
#include "platform/winreg/Shell.h"
#include "search/component/Data.h"
#include "search/editors/frmDefinirCampos.h"
#include "search/editors/frmEditarLista.h"
#include "search/editors/frmEditarParametros.h"
#include "search/engine/HelpFile.h"
#include "search/engine/ListingTotals.h"
#include "search/engine/ReporDefinicoes.h"
#include "search/print/frmImprimir_UserDef.h"
#include "search/print/modPrint.h"
#include "search/window/frmPesquisar_Menus.h"
#include "search/window/modGeneral_Module_Window.h"

#include <algorithm>

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";

void ReportError(const char* procedure)
{
    const auto e = modErrors::CurrentError();
    modErrors::ReportBareError(ComponentTexts, FormName, procedure, e.number, e.description);
}

void Toggle(ui::Menu& entry) { entry.SetChecked(!entry.Checked()); }

} // namespace

void frmPesquisar::mnRefrescar_Click() { Command8_Click(); }

// ---- the check-mark options: read when they matter, stored with the user's options ----

void frmPesquisar::mnIgnorar_Click()
{
    Trap(FormName, "mnIgnorar_Click", [&] { Toggle(Menus->mnIgnorar); });
}
void frmPesquisar::mnSelect_Click()
{
    Trap(FormName, "mnSelect_Click", [&] { Toggle(Menus->mnSelect); });
}
void frmPesquisar::mnLimparAuto_Click()
{
    Trap(FormName, "mnLimparAuto_Click", [&] { Toggle(Menus->mnLimparAuto); });
}
void frmPesquisar::mnAutoExpandir_Click()
{
    Trap(FormName, "mnAutoExpandir_Click", [&] { Toggle(Menus->mnAutoExpandir); });
}
void frmPesquisar::mnOpcoesPesquisa_Click()
{
    Trap(FormName, "mnOpcoesPesquisa_Click", [&] { OpcoesPesquisa(!Menus->mnOpcoesPesquisa.Checked()); });
}

void frmPesquisar::mnExpandirListagem_Click()
{
    Trap(FormName, "mnExpandirListagem_Click", [&] { ExpandirListagem(true); });
}

// ---- the layout editors: each a new window, owned by this one and shown without blocking ----

namespace {

void ShowEditor(frmPesquisar& w, const std::shared_ptr<ui::Form>& editor)
{
    editor->Show(ui::vbModeless, &w);
    std::erase_if(w.OpenEditors, [](const std::weak_ptr<ui::Form>& e) { return e.expired(); });
    w.OpenEditors.push_back(editor);
}

} // namespace

void frmPesquisar::CloseEditors()
{
    std::vector<std::weak_ptr<ui::Form>> open;
    open.swap(OpenEditors);
    for (const auto& e : open)
        if (auto editor = e.lock(); editor && editor->IsLoaded()) ui::Unload(*editor);
}

void frmPesquisar::mnParametros_Click()
{
    try {
        SetMousePointer(ui::vbHourglass);
        auto editor = std::make_shared<frmEditarParametros>();
        editor->MainClass = AsCaller();
        ShowEditor(*this, editor);
        SetMousePointer(ui::vbDefault);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        ReportError("mnParametros_Click");
    }
}

void frmPesquisar::mnCampos_Listagem_Click()
{
    try {
        SetMousePointer(ui::vbHourglass);
        auto editor = std::make_shared<frmEditarLista>();
        editor->MainClass = AsCaller();
        ShowEditor(*this, editor);
        SetMousePointer(ui::vbDefault);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        ReportError("mnCampos_Listagem_Click");
    }
}

void frmPesquisar::mnDefinir_Campos_Click()
{
    Trap(FormName, "mnDefinir_Campos_Click", [&] {
        auto editor = std::make_shared<frmDefinirCampos>();
        editor->MainClass = AsCaller();
        editor->Timer1.SetInterval(0);
        ShowEditor(*this, editor);
    });
}

void frmPesquisar::mnEditarImpressao_Click()
{
    try {
        SetMousePointer(ui::vbHourglass);
        auto editor = std::make_shared<frmImprimir_UserDef>();
        editor->Capt = strPrintCaption;
        editor->MainClass = AsCaller();
        editor->strWhere = strWhere;
        ShowEditor(*this, editor);
        SetMousePointer(ui::vbDefault);
    } catch (...) {
        SetMousePointer(ui::vbDefault);
        ReportPrintError(FormName, "mnEditarImpressao_Click");
    }
}

// ---- the reset of the user's settings of the loaded search ----

void frmPesquisar::mnRepor_Click()
{
    try {
        if (prpRegEntry.empty()) return;
        // The clear command saves the user's options: that write belongs to the reset as well, so
        // a failed reset leaves every row of the user as it was.
        db::Transaction transaction(Data.SqlServer(), db::Transaction::JoinOrBegin, "mnRepor_Click");
        Command3_Click();
        ReporDefinicoes(Data.SqlServer(), Pesquisa_ID, Data.gExtUser);
        transaction.Commit();
        ListView1.ColumnHeaders().Clear();
        PRegistryEntry_FillOptions(false);
        ui::MsgBox("As definições iniciais da pesquisa foram repostas com sucesso.", ui::vbInformation,
                   "Reposição de Definições Iniciais");
    } catch (...) {
        // Only a transaction begun here was rolled back; a caller's is left to the caller.
        ReportError("mnRepor_Click");
    }
}

// ---- help and print preview ----

void frmPesquisar::mnAjuda_Click()
{
    try {
        // Only a document is handed to the shell: never a program, never an empty name.
        const std::string target = HelpFileTarget(Data.gHelpFile, modGeneral_Module::ComponentFolder());
        if (!target.empty()) common::OpenDocument("open", target, "", Caption());
    } catch (...) {
        // The help file is a convenience: nothing is reported.
    }
}

void frmPesquisar::mnVisualizar_Click()
{
    try {
        // The preview prints the whole list, not the rows a long fill has shown so far, and the
        // listing's totals, not the labels while they are still being summed.
        if (Tlista) Tlista->FinishFill();
        if (Totals) Totals->Finish();
        std::string title = FXSoftware_Nome.Caption();
        std::string subtitle, bottomTitle;
        long count = ListView1.ListItems().Count();
        core::DateTime start, end;
        std::string total1 = DSUM1_Label.Caption();
        std::string total2 = DSUM2_Label.Caption();
        std::string total3 = DSUM3_Label.Caption();
        std::string outputFile, templateFile;
        modPrint::PrintPreview(ListView1, title, subtitle, bottomTitle, count, start, end, total1, total2, total3,
                               outputFile, templateFile);
    } catch (...) {
        ReportPrintError(FormName, "mnVisualizar_Click");
    }
}

} // namespace search
