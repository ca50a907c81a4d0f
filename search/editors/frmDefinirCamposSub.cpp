#include "search/editors/frmDefinirCamposSub.h"

#include "platform/core/Conversions.h"
#include "platform/ui/Prompts.h"
#include "search/component/Trap.h"
#include "search/editors/FieldLists.h"
#include "search/editors/frmDefinirCampos.h"

namespace search {

namespace {

constexpr const char* FormName = "frmDefinirCamposSub";
constexpr int FieldPicture = 1;
const char* const Types[] = {"Text", "Date", "Time", "ListNumber", "ListText", "Boolean", "Number"};
const char* const Alignments[] = {"Esquerda", "Direita", "Centrado"};

} // namespace

frmDefinirCamposSub::frmDefinirCamposSub() : ModelessWindow(FormName, "Campo", ui::Rect{0, 0, 8115, 7110})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    Band.SetBackColor(ui::vbWindowBackground);
    Label0.SetBackColor(ui::vbWindowBackground);
    Label0.SetFont(ui::Font{"Arial", 9.75, true});
    Caption1.SetMaxLength(29);
    Campo.SetMaxLength(29);
    Width1.SetMaxLength(8);
    Text1.SetMaxLength(8);
    Format.SetMaxLength(29);
    SQL.SetMultiLine(true);
    SQL.SetScrollBars(2); // vertical
    LField.SetMaxLength(19);
    BField.SetMaxLength(19);

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
}

frmDefinirCampos* frmDefinirCamposSub::Editor() const
{
    return MainClass.IsObject() && !MainClass.IsNothing() ? MainClass.ObjectAs<frmDefinirCampos>().get() : nullptr;
}

void frmDefinirCamposSub::Form_Load()
{
    frmDefinirCampos* editor = Editor();
    Trap(FormName, "Form_Load", [&] {
        if (editor)
            Move(editor->Left() + (editor->Width() - Width()) / 2, editor->Top() + (editor->Height() - Height()) / 2);
        for (const char* type : Types)
            Tipo.AddItem(type);
        for (const char* alignment : Alignments)
            Align.AddItem(alignment);
        if (Text1.Text().empty()) Text1.SetText("1000");
        if (PKey.empty() || !editor) return;
        ui::ListItem& row = editor->ListView1.ListItems()(PKey);
        Caption1.SetText(row.SubItems(1));
        Campo.SetText(row.Text());
        Tipo.SetText(row.SubItems(2));
        Align.SetListIndex(core::CLng(core::Variant(row.SubItems(5))));
        Width1.SetText(row.SubItems(3));
        Text1.SetText(row.SubItems(4));
        Format.SetText(row.SubItems(6));
        SQL.SetText(row.SubItems(9));
        LField.SetText(row.SubItems(7));
        BField.SetText(row.SubItems(8));
    });
    // Locked also when filling failed: a locked user never gets more than the print width.
    if (editor && editor->Locked) FrmLock();
}

void frmDefinirCamposSub::FrmLock()
{
    Trap(FormName, "FrmLock", [&] {
        for (ui::Control* box : std::initializer_list<ui::Control*>{&Caption1, &Campo, &Tipo, &Align, &Width1, &Format,
                                                                     &SQL, &LField, &BField})
            box->SetEnabled(false);
    });
}

void frmDefinirCamposSub::Command1_Click()
{
    Trap(FormName, "Command1_Click", [&] { ui::Unload(*this); });
}

void frmDefinirCamposSub::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] {
        const char* refusal = Tipo.ListIndex() < 0          ? "Tem de indicar o tipo de campo."
                              : Campo.Text().empty()        ? "Tem de indicar o nome do campo SQL."
                              : Caption1.Text().empty()     ? "Tem de indicar a descrição do campo."
                              : Align.ListIndex() < 0       ? "Tem de indicar o alinhamento do campo."
                                                            : nullptr;
        frmDefinirCampos* editor = Editor();
        if (!refusal && editor) {
            ui::ListView& list = editor->ListView1;
            const std::string self = Update ? PKey : "";
            const std::string current = Update ? list.ListItems()(PKey).Text() : "";
            const std::string currentCaption = Update ? list.ListItems()(PKey).SubItems(1) : "";
            // Names and captions are a search's keys: a row keeping its own is never refused.
            if (Campo.Text() != current && RowHolds(list, self, 0, Campo.Text()))
                refusal = "Já existe um campo com esse nome SQL.";
            else if (Caption1.Text() != currentCaption && RowHolds(list, self, 1, Caption1.Text()))
                refusal = "Já existe um campo com essa descrição.";
        }
        if (refusal) {
            ui::MsgBox(refusal, ui::vbInformation);
            return;
        }
        if (editor) {
            ui::ListView& list = editor->ListView1;
            ui::ListItem& row = Update ? list.ListItems()(PKey)
                                       : list.ListItems().Add(-1, NewRowKey(list), Campo.Text(), 0, FieldPicture);
            row.SetText(Campo.Text());
            const std::string values[] = {Caption1.Text(), Tipo.Text(),   Width1.Text(), Text1.Text(), std::to_string(Align.ListIndex()),
                                          Format.Text(),   LField.Text(), BField.Text(), SQL.Text()};
            for (int s = 1; s <= 9; ++s)
                row.SetSubItems(s, values[s - 1]);
            list.SetSelectedItem(&row);
            row.EnsureVisible();
        }
        ui::Unload(*this);
    });
}

} // namespace search
