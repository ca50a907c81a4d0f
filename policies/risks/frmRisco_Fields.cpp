// The handler families of the kind panels' fields, driven by the panel rows: marking the object
// changed, formatting on entry and on leaving, the masked date boxes and the document buttons.
#include "common/modCheckPermissions.h"
#include "common/modControlFill.h"
#include "common/modControls.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Toolbar.h"
#include "policies/documents/frmGetDocID.h"
#include "policies/documents/modGetDocID.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/modCode_Window.h"
#include "policies/risks/frmRisco.h"

namespace policies {

namespace {

using Events = frmRisco::PanelField::Events;

// A document button: the column of the kind's table that holds the document's id, the archive's
// kind code of that table, the document's name in the archive and its tool tip.
struct DocumentButton
{
    const char* name;
    const char* column;
    long kind;
    const char* caption;
    const char* toolTip;
};
constexpr DocumentButton DocumentButtons[] = {
    {"FX1doc_dua_id", "doc_dua_id", 10, "Registo Automóvel", "Digitalização do Registo Automóvel"},
    {"FX1doc_insp_id", "doc_insp_id", 10, "Certificado de Inspecção", "Digitalização do Certificado de Inspeção"},
    {"FX2registo_doc_id", "registo_doc_id", 12, "Livrete da Embarcação", "Digitalização do Livrete"},
    {"FX2navegador_doc_id", "navegador_doc_id", 12, "Carta de Navegador", "Digitalização da Carta de Navegador"},
    {"FX3cert_doc_id", "cert_doc_id", 13, "Certidão Predial", "Digitalização da Certidão Predial"},
    {"FX4doc_bi_id", "doc_bi_id", 14, "Documento de Identificação", "Digitalização do Documento Identificação"},
    {"FX4doc_nif_id", "doc_nif_id", 14, "Identificação Fiscal", "Digitalização do NIF"},
    {"FX6doc_reg_id", "doc_reg_id", 11, "Registo de Propriedade", "Digitalização do Livrete"},
};

const DocumentButton* ButtonNamed(const std::string& name)
{
    for (const DocumentButton& b : DocumentButtons)
        if (name == b.name) return &b;
    return nullptr;
}

// Raises the window's formatting flag for one formatter call, lowered on every way out.
class FormatScope
{
public:
    FormatScope(bool& flag, bool raise) : flag_(flag), raised_(raise)
    {
        if (raised_) flag_ = true;
    }
    ~FormatScope()
    {
        if (raised_) flag_ = false;
    }
    FormatScope(const FormatScope&) = delete;
    FormatScope& operator=(const FormatScope&) = delete;

private:
    bool& flag_;
    bool raised_;
};

bool IsNumberType(modControls::ControlFieldType type)
{
    return type == modControls::cftAmount || type == modControls::cftEuro || type == modControls::cftWholeNumber ||
           type == modControls::cftNumber3;
}

} // namespace

void frmRisco::WireField(const PanelField& f, unsigned events, ui::Control& control)
{
    const std::string name = f.name;
    const auto type = f.type;
    const bool flag = f.flag;
    if (events & Events::Change) {
        if (auto* text = dynamic_cast<ui::TextBox*>(&control)) text->Change = [this] { PanelChange(); };
        if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) combo->Change = [this] { PanelChange(); };
        if (auto* date = dynamic_cast<ui::MaskEdBox*>(&control)) date->Change = [this] { PanelChange(); };
    }
    if (events & Events::Click) control.Click = [this] { PanelChange(); };
    if ((events & Events::Focus) && type != 0) {
        control.GotFocus = [this, &control, type, flag] { FieldGotFocus(control, type, flag); };
        control.LostFocus = [this, &control, type, flag] { FieldLostFocus(control, type, flag); };
    }
    if (events & Events::DateBox) {
        control.KeyUp = [&control, name, type](int& keyCode, int shift) {
            Trap("frmRisco", name + "_KeyUp", [&] { modControls::ControlKeyDown(control, type, keyCode, shift); });
        };
        control.Validate = [&control, name, type](bool& cancel) {
            Trap("frmRisco", name + "_Validate", [&] {
                const bool refused = modControls::ValidateDateControl(control, type);
                cancel = refused;
            });
        };
    }
    if (events & Events::DocumentButton) {
        auto& bar = dynamic_cast<ui::Toolbar&>(control);
        if (const DocumentButton* b = ButtonNamed(name)) bar.Buttons()(1).SetToolTipText(b->toolTip);
        bar.ButtonClick = [this, name, &bar](ui::ToolbarButton&) { DocumentButtonClick(name, bar); };
        bar.MouseUp = [this, name, &bar](int button, int, double, double) { DocumentButtonMouseUp(name, bar, button); };
    }
}

void frmRisco::FieldGotFocus(ui::Control& control, modControls::ControlFieldType type, bool flag)
{
    // A tag that holds no number is left as it is: the entry neither fails nor changes the value.
    if (IsNumberType(type) && !control.Tag().empty() && !core::IsNumeric(core::Variant(control.Tag()))) {
        if (auto* text = dynamic_cast<ui::TextBox*>(&control)) {
            text->SetSelStart(0);
            text->SetSelLength(core::Len(text->Text()));
        }
        return;
    }
    FormatScope scope(FormatInProgress, flag);
    modControls::ControlGotFocus(control, type);
}

void frmRisco::FieldLostFocus(ui::Control& control, modControls::ControlFieldType type, bool flag)
{
    FormatScope scope(FormatInProgress, flag);
    modControls::ControlLostFocus(control, type);
}

void frmRisco::DocumentButtonClick(const std::string& name, ui::Toolbar& toolbar)
{
    Trap("frmRisco", name + "_ButtonClick", [&] {
        const DocumentButton* b = ButtonNamed(name);
        if (!b || CurrentBem_ID == 0 || Contacto_ID == 0 || Apolice_Main_ID == 0) return;
        std::string regKey = "Lumeno";
        modGetDocID::GetDocID(b->kind, CurrentBem_ID, Contacto_ID, b->column, b->caption, toolbar, "", this, 0, regKey,
                              Apolice_Main_ID);
    });
}

void frmRisco::DocumentButtonMouseUp(const std::string& name, ui::Toolbar& toolbar, int button)
{
    if (button != ui::vbRightButton) return;
    Trap("frmRisco", name + "_MouseUp", [&] {
        const DocumentButton* b = ButtonNamed(name);
        if (!b) return;
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1)) return;
        // One hidden holder per click; a dismissed menu releases it with this handler.
        auto menu = std::make_shared<frmGetDocID>();
        menu->TID = b->kind;
        menu->Master_ID = CurrentBem_ID;
        menu->Contacto_ID = Contacto_ID;
        menu->Armazem_ID = Apolice_Main_ID;
        menu->strFieldName = b->column;
        menu->strName = b->caption;
        menu->strOpenFilter = "";
        menu->mForm = this;
        menu->ctrlToolbar = &toolbar;
        menu->mnImportarSubstituirItem.SetCaption(
            core::Replace(menu->mnImportarSubstituirItem.Caption(), "(item)", b->caption));
        PopupMenu(menu->mnImportarSubstituir);
    });
}

void frmRisco::PostalCodeLookup(const char* procedure, const char* code, const char* locality, const char* municipality,
                                const char* district)
{
    Trap("frmRisco", procedure, [&] {
        ui::Control& box = *PanelControl(code);
        modControls::ControlLostFocus(box, modControls::cftText);
        if (dynamic_cast<ui::TextBox&>(box).Text().empty()) return;
        db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbContactos_Moradas_Cpostais WHERE codigo = " +
                                               modControls::GetControlSQLValue(box, modControls::cftText));
        if (rs.EOF()) return;
        modControls::SetControlValue(*PanelControl(locality), rs["localidade"].Value(), modControls::cftText);
        modControls::SetControlValue(*PanelControl(municipality), rs["concelho"].Value(), modControls::cftText);
        modControls::SetControlValue(*PanelControl(district), rs["distrito"].Value(), modControls::cftText);
    });
}

void frmRisco::FX3Codigo_LostFocus()
{
    PostalCodeLookup("FX3Codigo_LostFocus", "FX3Codigo", "FX3Localidade", "FX3Concelho", "FX3Distrito");
}

void frmRisco::FX4codigo_LostFocus()
{
    PostalCodeLookup("FX4codigo_LostFocus", "FX4codigo", "FX4localidade", "FX4Concelho", "FX4Distrito");
}

void frmRisco::FX4Profissao_GotFocus()
{
    auto& box = dynamic_cast<ui::ComboBox&>(*PanelControl("FX4Profissao"));
    Trap("frmRisco", "FX4Profissao_GotFocus", [&] {
        if (box.ListCount() == 0) {
            // Filling empties the box: its text is put back.
            FormatScope scope(FormatInProgress, true);
            const std::string kept = box.Text();
            modControlFill::ControlFill(Data, box, "SELECT * FROM tbProfissoes ORDER BY descrit", "descrit",
                                        "profissao_id");
            box.SetText(kept);
        }
        modControls::ControlGotFocus(box, modControls::cftText);
        ProfissaoEntryText = box.Text();
    });
}

void frmRisco::FX4Profissao_KeyPress(int& KeyAscii)
{
    // Control keys, the space and "!" reach the box as they are.
    if (KeyAscii < 34) return;
    FormatScope scope(FormatInProgress, true);
    modCode::AutoCompletarCombo(dynamic_cast<ui::ComboBox&>(*PanelControl("FX4Profissao")), KeyAscii);
}

void frmRisco::FX4Profissao_LostFocus()
{
    ui::Control& box = *PanelControl("FX4Profissao");
    modControls::ControlLostFocus(box, modControls::cftText);
    // A profession picked with the mouse or completed by the type-ahead marks the person here.
    if (dynamic_cast<ui::ComboBox&>(box).Text() != ProfissaoEntryText) SetChanged(true);
    ProfissaoEntryText.clear();
}

} // namespace policies
