// Entering criteria: the input frame of the chosen field, the search, clear and close commands,
// the end of the working state and the Ctrl shortcuts.
#include "search/window/frmPesquisar.h"

#include "common/Lista.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/component/Trap.h"
#include "search/engine/ListingTotals.h"
#include "search/window/frmPesquisar_Menus.h"

using namespace core;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";
constexpr int KeyControl = 17;

} // namespace

void frmPesquisar::TParametros()
{
    Trap(FormName, "Parametros_Click", [&] {
        if (Parametros.ListItems().Count() == 0) return;
        ui::ListItem* item = Parametros.SelectedItem();
        if (!item) Raise(91);
        const std::string type = item->SubItems(2);

        ui::Frame* shown = nullptr;
        if (type == "Number")
            shown = &FrameNumber;
        else if (type == "Boolean")
            shown = &FrameYesNo;
        else if (type == "Text")
            shown = &FrameTexto;
        else if (type == "ListNumber" || type == "ListText")
            shown = &FrameCombo;
        else if (type == "Date")
            shown = &FrameData;
        else if (type == "Time")
            shown = &FrameHora;
        if (!shown) return;
        for (ui::Frame* frame : {&FrameNumber, &FrameYesNo, &FrameTexto, &FrameCombo, &FrameData, &FrameHora})
            frame->SetVisible(frame == shown);
        if (shown != &FrameCombo) return;

        const bool numbers = type == "ListNumber";
        DataCombo2.SetVisible(numbers);
        DataCombo1.SetVisible(!numbers);
        ui::ComboBox& combo = numbers ? DataCombo2 : DataCombo1;

        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        // Opened before the combo is emptied: a list that cannot be read leaves the old one.
        db::Recordset rs(Data.SqlServer(), item->SubItems(5));
        combo.Clear();
        if (numbers) DataCombo2_Bound.clear();
        const std::string listField = item->SubItems(4);
        const std::string boundField = item->SubItems(3);
        for (; !rs.EOF(); rs.MoveNext()) {
            const Variant value = rs[listField].Value();
            if (value.IsNull() || CStr(value).empty()) continue;
            combo.AddItem(CStr(value));
            if (!numbers) continue;
            DataCombo2_Bound.push_back(false);
            const Variant bound = rs[boundField].Value();
            if (!bound.IsNull() && IsNumeric(bound)) {
                DataCombo2.SetItemData(DataCombo2.NewIndex(), CLng(bound));
                DataCombo2_Bound.back() = true;
            }
        }
        rs.Close();
        if (numbers)
            DataCombo2.SetListIndex(-1);
        else
            DataCombo1.SetText("");
    });
}

void frmPesquisar::Command10_Click()
{
    const bool started = Trap(FormName, "Command10_Click", [&] {
        if (!Visible()) return;
        // Through the platform's focus rules, so that the boxes' leaving handlers have run.
        ListView1.SetFocus();
        SetMousePointer(ui::vbHourglass);
        if (Menus->mnLimparAuto.Checked()) Command3_Click();
        SetFocus();
        ui::DoEvents();

        // Each builder reports its own errors; the command goes on.
        auto run = [](auto&& builder) {
            try {
                builder();
            } catch (...) {
            }
        };
        if (FrameCombo.Visible()) run([&] { Sel_List(); });
        if (FrameData.Visible()) run([&] { Sel_Date(); });
        if (FrameNumber.Visible()) {
            run([&] { Sel_Number(); });
            for (ui::TextBox* box : {&NumberFim, &NumberIni}) {
                box->SetText("0");
                box->SetTag("0");
            }
        }
        if (FrameTexto.Visible()) run([&] { Sel_Text(); });
        if (FrameYesNo.Visible()) run([&] { Sel_Boolean(); });
        if (FrameHora.Visible()) run([&] { Sel_Hora(); });
    });
    SetMousePointer(ui::vbDefault);
    if (started) ForceList = false;
}

void frmPesquisar::Command3_Click()
{
    Trap(FormName, "Command3_Click", [&] {
        strWhere.clear();
        if (Tlista) Tlista->Clear();
        List2.Clear();

        Command3.SetEnabled(false);
        Command8.SetEnabled(false);
        FXRefrescar.SetEnabled(false);
        FXLimpar.SetEnabled(false);
        Menus->mnLimpar.SetEnabled(false);
        Menus->mnRefrescar.SetEnabled(false);
        FXLimpar2_Fundo.SetVisible(false);
        FXLimpar2_Over.SetVisible(false);
        FXLimpar2.SetVisible(false);

        if (!FrameNumber.Visible()) {
            for (ui::TextBox* box : {&NumberFim, &NumberIni}) {
                box->SetText("0");
                box->SetTag("0");
            }
        }
        // Totals still being summed belong to the listing cleared here.
        if (Totals) Totals->Discard();
        for (int n = 1; n <= 3; ++n)
            if (DSumLabel(n).Visible())
                DSumLabel(n).SetCaption(DSumLabel(n).Tag() + " " + Format(Variant(0L), DSumFormat(n)));

        ListView1_ClearHeaders();
        SaveDefaults_Pesquisas(" ", " ");
    });
}

void frmPesquisar::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] { ui::Unload(*this); });
}

void frmPesquisar::Sair()
{
    try {
        ListHasFocus = false;
        if (!Menus) Raise(91);
        SaveDefaults_Pesquisas("", "");
        Command3.SetEnabled(false);
        Command8.SetEnabled(false);
        Menus->mnLimpar.SetEnabled(false);
        Menus->mnRefrescar.SetEnabled(false);
        Working = false;
    } catch (...) {
        // The caller waiting on the window is let go before the user is told.
        Working = false;
        const auto e = modErrors::CurrentError();
        modErrors::ReportBareError(ComponentTexts, FormName, "Sair", e.number, e.description);
    }
}

void frmPesquisar::KeyEvents(int KeyCode, int /*Shift*/)
{
    Trap(FormName, "KeyEvents", [&] {
        if (KeyCode == KeyControl) {
            CtrlDown = true;
            return;
        }
        if (!CtrlDown || !Menus) return;
        struct Shortcut
        {
            int key;
            ui::Menu& entry;
            void (frmPesquisar::*handler)();
        };
        const Shortcut table[] = {
            {'E', Menus->mnExpandirListagem, &frmPesquisar::mnExpandirListagem_Click},
            {'A', Menus->mnRegisto, &frmPesquisar::mnRegisto_Click},
            {'N', Menus->mnNovoRegisto, &frmPesquisar::mnNovoRegisto_Click},
            {'S', Menus->mnRestringuir, &frmPesquisar::mnRestringuir_Click},
            {'L', Menus->mnLimpar, &frmPesquisar::mnLimpar_Click},
            {'P', Menus->mnImprimir, &frmPesquisar::mnImprimir_Click},
            {'Q', Menus->mnSair, &frmPesquisar::mnSair_Click},
            {91, Menus->mnSair, &frmPesquisar::mnSair_Click},
        };
        for (const auto& s : table)
            if (s.key == KeyCode) {
                if (s.entry.Enabled()) (this->*s.handler)();
                return;
            }
    });
}

void frmPesquisar::Parametros_ItemClick(ui::ListItem& /*Item*/) { TParametros(); }

void frmPesquisar::Parametros_Validate(bool& /*Cancel*/)
{
    Trap(FormName, "Parametros_Validate", [&] { TParametros(); });
}

void frmPesquisar::Parametros_KeyDown(int& KeyCode, int Shift) { KeyEvents(KeyCode, Shift); }
void frmPesquisar::Parametros_KeyUp(int&, int) { CtrlDown = false; }

void frmPesquisar::Parametros_MouseUp(int Button, int, double, double)
{
    if (Button == 2 && Menus) PopupMenu(Menus->mnCampos);
}

void frmPesquisar::Parametros_BeforeLabelEdit(int& Cancel) { Cancel = 1; }

void frmPesquisar::Text1_KeyDown(int& KeyCode, int Shift)
{
    if (KeyCode == 13 && Menus && Menus->mnSelect.Checked() && Command10.Enabled()) Command10_Click();
    KeyEvents(KeyCode, Shift);
}

void frmPesquisar::Text1_KeyUp(int&, int) { CtrlDown = false; }

void frmPesquisar::mnRestringuir_Click() { Command10_Click(); }
void frmPesquisar::mnLimpar_Click() { Command3_Click(); }
void frmPesquisar::mnSair_Click() { Command2_Click(); }

} // namespace search
