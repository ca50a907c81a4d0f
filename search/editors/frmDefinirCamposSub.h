#pragma once
// The field dialog of the field and table editor: the properties of one field of the search, read
// from the editor's field list by key and written back into it, or added to it. It writes nothing
// into the database; the editor's "&OK" does. For a locked editor only the print width is open.
#include "platform/core/Variant.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "search/editors/ModelessWindow.h"

#include <string>

namespace search {

class frmDefinirCampos;

class frmDefinirCamposSub : public ModelessWindow
{
public:
    frmDefinirCamposSub();

    // The editor whose field list the dialog writes.
    core::Variant MainClass;
    // Editing the row keyed PKey (True) or adding one (False).
    bool Update = false;
    std::string PKey;

    ui::Label Band{*this, "Band", ui::Rect{0, 0, 8115, 615}};
    ui::Label Label0{*this, "Label0", ui::Rect{240, 180, 4500, 300}, "Propriedades do Campo:"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 795, 1800, 255}, "Descrição:"};
    ui::TextBox Caption1{*this, "Caption1", ui::Rect{2160, 765, 3615, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1200, 1800, 255}, "Campo SQL:"};
    ui::TextBox Campo{*this, "Campo", ui::Rect{2160, 1170, 3615, 315}};
    ui::Label Label3{*this, "Label3", ui::Rect{240, 1605, 1800, 255}, "Tipo:"};
    ui::ComboBox Tipo{*this, "Tipo", ui::Rect{2160, 1575, 2235, 315}, ui::vbComboDropdownList};
    ui::Label Label4{*this, "Label4", ui::Rect{240, 2010, 1800, 255}, "Alinhamento:"};
    ui::ComboBox Align{*this, "Align", ui::Rect{2160, 1980, 2235, 315}, ui::vbComboDropdownList};
    ui::Label Label5{*this, "Label5", ui::Rect{240, 2415, 1800, 255}, "Largura - Lista:"};
    ui::TextBox Width1{*this, "Width1", ui::Rect{2160, 2385, 1215, 315}};
    ui::Label Label6{*this, "Label6", ui::Rect{240, 2820, 1800, 255}, "Largura - Impres.:"};
    ui::TextBox Text1{*this, "Text1", ui::Rect{2160, 2790, 1215, 315}};
    ui::Label Label7{*this, "Label7", ui::Rect{240, 3225, 1800, 255}, "Formato:"};
    ui::TextBox Format{*this, "Format", ui::Rect{2160, 3195, 3615, 315}};
    ui::Frame Frame1{*this, "Frame1", ui::Rect{120, 3660, 7755, 2460}, "Definições para o Tipo ListNumber:"};
    ui::Label Label8{Frame1, "Label8", ui::Rect{120, 330, 1800, 255}, "Commando SQL:"};
    ui::TextBox SQL{Frame1, "SQL", ui::Rect{2040, 300, 5535, 1215}};
    ui::Label Label9{Frame1, "Label9", ui::Rect{120, 1650, 1800, 255}, "Listar Campo:"};
    ui::TextBox LField{Frame1, "LField", ui::Rect{2040, 1620, 2535, 315}};
    ui::Label Label10{Frame1, "Label10", ui::Rect{120, 2055, 1800, 255}, "Afectar a:"};
    ui::TextBox BField{Frame1, "BField", ui::Rect{2040, 2025, 2535, 315}};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{4740, 6270, 1500, 375}, "&OK"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{6375, 6270, 1500, 375}, "&Cancelar"};

    // Disables every box but the print width, for a locked editor.
    void FrmLock();

    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    frmDefinirCampos* Editor() const;
};

} // namespace search
