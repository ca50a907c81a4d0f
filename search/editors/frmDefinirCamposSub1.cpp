#include "search/editors/frmDefinirCamposSub1.h"

#include "platform/ui/Prompts.h"
#include "search/component/Trap.h"
#include "search/editors/FieldLists.h"
#include "search/editors/frmDefinirCampos.h"

namespace search {

namespace {

constexpr const char* FormName = "frmDefinirCamposSub1";
constexpr int TablePicture = 2;

} // namespace

frmDefinirCamposSub1::frmDefinirCamposSub1() : ModelessWindow(FormName, "Tabela", ui::Rect{0, 0, 9465, 6735})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    Band.SetBackColor(ui::vbWindowBackground);
    Label0.SetBackColor(ui::vbWindowBackground);
    Label0.SetFont(ui::Font{"Arial", 9.75, true});
    // As long as the name the definition keeps.
    Caption1.SetMaxLength(255);
    SQL.SetMultiLine(true);
    SQL.SetScrollBars(3); // both

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

frmDefinirCampos* frmDefinirCamposSub1::Editor() const
{
    return MainForm.IsObject() && !MainForm.IsNothing() ? MainForm.ObjectAs<frmDefinirCampos>().get() : nullptr;
}

void frmDefinirCamposSub1::Form_Load()
{
    Trap(FormName, "Form_Load", [&] {
        frmDefinirCampos* editor = Editor();
        if (!editor) return;
        Move(editor->Left() + (editor->Width() - Width()) / 2, editor->Top() + (editor->Height() - Height()) / 2);
        if (PKey.empty()) return;
        ui::ListItem& row = editor->ListView2.ListItems()(PKey);
        Caption1.SetText(row.Text());
        SQL.SetText(row.SubItems(1));
    });
}

void frmDefinirCamposSub1::Command1_Click()
{
    Trap(FormName, "Command1_Click", [&] { ui::Unload(*this); });
}

void frmDefinirCamposSub1::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] {
        const char* refusal = Caption1.Text().empty() ? "Tem de indicar a descrição da tabela."
                              : SQL.Text().empty()    ? "Tem de indicar o comando SQL."
                                                      : nullptr;
        frmDefinirCampos* editor = Editor();
        if (!refusal && editor) {
            ui::ListView& list = editor->ListView2;
            const std::string current = PKey.empty() ? "" : list.ListItems()(PKey).Text();
            if (Caption1.Text() != current && RowHolds(list, PKey, 0, Caption1.Text()))
                refusal = "Já existe uma tabela com essa descrição.";
        }
        if (refusal) {
            ui::MsgBox(refusal, ui::vbInformation);
            return;
        }
        if (editor) {
            ui::ListView& list = editor->ListView2;
            ui::ListItem& row = PKey.empty() ? list.ListItems().Add(-1, NewRowKey(list), Caption1.Text(), 0, TablePicture)
                                             : list.ListItems()(PKey);
            row.SetText(Caption1.Text());
            row.SetSubItems(1, SQL.Text());
            list.SetSelectedItem(&row);
            row.EnsureVisible();
        }
        ui::Unload(*this);
    });
}

} // namespace search
