#pragma once
// The table dialog of the field and table editor: a named SELECT of the search, read from the
// editor's table list by key and written back into it, or added to it. It writes nothing into the
// database; the editor's "&OK" does.
#include "platform/core/Variant.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "search/editors/ModelessWindow.h"

#include <string>

namespace search {

class frmDefinirCampos;

class frmDefinirCamposSub1 : public ModelessWindow
{
public:
    frmDefinirCamposSub1();

    // The editor whose table list the dialog writes.
    core::Variant MainForm;
    // Set by the opener; the dialog tells adding from editing by PKey.
    bool Update = false;
    std::string PKey;

    ui::Label Band{*this, "Band", ui::Rect{0, 0, 9465, 615}};
    ui::Label Label0{*this, "Label0", ui::Rect{240, 180, 5000, 300}, "Propriedades da Tabela ou Sub-filtro:"};
    ui::Label Label1{*this, "Label1", ui::Rect{240, 840, 1500, 255}, "Descrição:"};
    ui::TextBox Caption1{*this, "Caption1", ui::Rect{1800, 810, 7365, 315}};
    ui::Label Label2{*this, "Label2", ui::Rect{240, 1290, 1500, 255}, "Commando SQL:"};
    ui::TextBox SQL{*this, "SQL", ui::Rect{1800, 1260, 7365, 4260}};
    ui::CommandButton Command2{*this, "Command2", ui::Rect{6045, 5790, 1500, 375}, "&OK"};
    ui::CommandButton Command1{*this, "Command1", ui::Rect{7665, 5790, 1500, 375}, "&Cancelar"};

    void Command1_Click();
    void Command2_Click();

protected:
    void Form_Load() override;

private:
    frmDefinirCampos* Editor() const;
};

} // namespace search
