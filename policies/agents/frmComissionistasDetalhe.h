#pragma once
// One agent's commission on a contract ("Comissionista"): the agent, a predefined configuration and
// the terms (base, rate, limits, reduction). Values equal to none of the agent's configurations
// need "#0019"; OK writes the row, refreshes the agents list and closes.
#include "platform/core/Variant.h"
#include "policies/agents/logic/Comissionistas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

#include <memory>
#include <optional>
#include <string>

namespace policies {

class frmComissionistas;

class frmComissionistasDetalhe : public ui::Form
{
public:
    frmComissionistasDetalhe();

    // The agents list refreshed after a save; the row edited (0 for a new one, then its new id);
    // the contract.
    std::weak_ptr<frmComissionistas> OwnerForm;
    long Comissao_ID = 0;
    long Apolice_Main_ID = 0;

    // Shows the type of the agent's configuration whose values are the ones shown, or none.
    void Tipos_Check();

    ui::PictureBox Picture1{*this, "Picture1", ui::Rect{0, 0, 7800, 855}};
    ui::Image Image1{Picture1, "Image1", ui::Rect{240, 180, 480, 480}};
    ui::Label Label10{Picture1, "Label10", ui::Rect{900, 300, 6600, 255}, "Detalhes de Comissionista"};

    ui::Label Label1{*this, "Label1", ui::Rect{240, 1125, 2700, 255}, "Comissionista:"};
    ui::ComboBox FXComissionista_ID{*this, "FXComissionista_ID", ui::Rect{3000, 1080, 4560, 315},
                                    ui::vbComboDropdownList};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1545, 2700, 255}, "Configuração pré-definida:"};
    ui::ComboBox FXTipo_ID{*this, "FXTipo_ID", ui::Rect{3000, 1500, 4560, 315}, ui::vbComboDropdownList};
    ui::Line Line1{*this, "Line1", 240, 1980, 7560, 1980};
    ui::Label Label3{*this, "Label3", ui::Rect{240, 2205, 2700, 255}, "Base de Cáculo da Comissão:"};
    ui::ComboBox FXBase_ID{*this, "FXBase_ID", ui::Rect{3000, 2160, 4560, 315}, ui::vbComboDropdownList};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 2625, 2700, 255}, "Comissão (em Percentagem):"};
    ui::TextBox FXComissao{*this, "FXComissao", ui::Rect{3000, 2580, 1500, 315}};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 3045, 2700, 255}, "Franquia (em Valor):"};
    ui::TextBox FXFranquia{*this, "FXFranquia", ui::Rect{3000, 3000, 1500, 315}};
    ui::CheckBox FXFranquia_C{*this, "FXFranquia_C", ui::Rect{4680, 3030, 1500, 255}, "Sem Limite"};
    ui::Label Label6{*this, "Label6", ui::Rect{240, 3465, 2700, 255}, "Valor Mínimo da Comissão:"};
    ui::TextBox FXMinimo{*this, "FXMinimo", ui::Rect{3000, 3420, 1500, 315}};
    ui::CheckBox FXMinimo_C{*this, "FXMinimo_C", ui::Rect{4680, 3450, 1500, 255}, "Sem Limite"};
    ui::Label Label7{*this, "Label7", ui::Rect{240, 3885, 2700, 255}, "Valor Máximo da Comissão:"};
    ui::TextBox FXMaximo{*this, "FXMaximo", ui::Rect{3000, 3840, 1500, 315}};
    ui::CheckBox FXMaximo_C{*this, "FXMaximo_C", ui::Rect{4680, 3870, 1500, 255}, "Sem Limite"};
    ui::Label Label8{*this, "Label8", ui::Rect{240, 4305, 2700, 255}, "Redução Base de Cáculo:"};
    ui::ComboBox FXReducao_Base_ID{*this, "FXReducao_Base_ID", ui::Rect{3000, 4260, 4560, 315},
                                   ui::vbComboDropdownList};
    ui::Label Label9{*this, "Label9", ui::Rect{240, 4725, 2700, 255}, "Redução (em Percentagem):"};
    ui::TextBox FXReducao_Comissao{*this, "FXReducao_Comissao", ui::Rect{3000, 4680, 1500, 315}};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{4500, 5340, 1440, 405}, "&OK"};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{6120, 5340, 1440, 405}, "&Cancelar"};

    void Command1_Click();

private:
    void Form_Load();
    // The configuration's eight boxes as SQL values, the two commission rates read with ratesCode
    // (a field type code of the bound controls).
    agents::Terms ReadTerms(int ratesCode);
    void FXTipo_ID_Click();
    void Limit_Click(ui::CheckBox& check, ui::TextBox& box);
    void Rate_LostFocus(ui::TextBox& box);
    void Amount_LostFocus(ui::TextBox& box);
    void FXReducao_Base_ID_KeyDown(int& keyCode, int shift);
    // Shows a limit read from the database: Null ticks "Sem Limite", a value unticks it and shows.
    void ShowLimit(ui::CheckBox& check, ui::TextBox& box, const core::Variant& value);
    // While a configuration is applied its boxes run no match of their own: one match follows.
    bool applying_ = false;
    // The row's terms as loaded (StoredTerms): its save writes over them only while the row holds them.
    std::optional<std::string> loadedTerms_;
    std::shared_ptr<core::Object> self_;
};

} // namespace policies
