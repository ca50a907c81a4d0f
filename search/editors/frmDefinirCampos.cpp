#include "search/editors/frmDefinirCampos.h"

#include "common/modData.h"
#include "common/modRegistry.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/editors/frmDefinirCamposSub.h"
#include "search/editors/frmDefinirCamposSub1.h"
#include "search/engine/DefinitionSave.h"
#include "search/window/frmPesquisar.h"

namespace search {

namespace {

constexpr const char* FormName = "frmDefinirCampos";
constexpr int FieldPicture = 1;
constexpr int TablePicture = 2;

// Where an installation keeps the hash of its own password (written with "lumeno-reg hash").
constexpr const char* PasswordKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Zerband\\Shared\\QRY";
constexpr const char* PasswordValue = "DefinirCampos_PasswordHash";
// The hash of the password the editor has always had, for an installation that set none.
constexpr const char* DefaultPasswordHash =
    "$argon2id$v=19$m=65536,t=2,p=1$Nv6tnPBWD2PaVEEYf4aTLQ$msv4jCcwpybFIOxUbtgBV3Tl+5CXsyXdO2i9nqKGFZ8";

// The columns of a field row: the name, then sub-items 1 to 9; only the first three show.
constexpr const char* FieldColumns[] = {"caption", "type", "width", "width_print", "align",
                                        "format",  "list_field", "bound_field", "sql_descrit"};

bool Probe(ui::Window* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

std::string Shown(db::Recordset& rs, const char* column) { return modData::ListField(rs, column, 3, ComponentTexts); }

bool PasswordAccepted(const std::string& answer)
{
    // Read at each prompt, without a default, so nothing is recorded and a later setting applies.
    const core::Variant stored = modRegistry::ObterValorString(PasswordKey, PasswordValue);
    std::string hash;
    if (stored.IsNull())
        hash = DefaultPasswordHash;
    else if (!stored.IsEmpty())
        hash = core::CStr(stored);
    return !answer.empty() && db::VerifyPasswordHash(hash, answer);
}

std::vector<DefinitionRow> Rows(ui::ListView& list)
{
    std::vector<DefinitionRow> rows;
    const int columns = list.ColumnHeaders().Count();
    for (int i = 1; i <= list.ListItems().Count(); ++i) {
        ui::ListItem& item = list.ListItems()(i);
        DefinitionRow row{item.Text(), {}};
        for (int s = 1; s < columns; ++s)
            row.subItems.push_back(item.SubItems(s));
        rows.push_back(std::move(row));
    }
    return rows;
}

void Design(ui::ListView& list, ui::ImageList& pictures)
{
    list.SetView(ui::lvwReport);
    list.SetFullRowSelect(true);
    list.SetHideSelection(false);
    list.SetLabelEdit(ui::lvwManual);
    list.SetSmallIcons(&pictures);
}

} // namespace

frmDefinirCampos::frmDefinirCampos() : SearchEditor(FormName, "Campos e Tabelas", ui::Rect{0, 0, 9060, 5865})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    for (const char* icon : {"document", "open"})
        ImageList1.Add(-1, "", ui::LoadPicture(ui::IconPath(icon)));
    Design(ListView1, ImageList1);
    ListView1.ColumnHeaders().Add(-1, "", "Campo", 1600);
    ListView1.ColumnHeaders().Add(-1, "", "Descrição", 2590);
    ListView1.ColumnHeaders().Add(-1, "", "Tipo", 1440);
    // Sub-items 3 to 9 ride along unseen.
    for (int i = 3; i <= 9; ++i)
        ListView1.ColumnHeaders().Add(-1, "", "", 0);
    Design(ListView2, ImageList1);
    ListView2.ColumnHeaders().Add(-1, "", "Tabela", 3300);
    ListView2.ColumnHeaders().Add(-1, "", "SQL", 2200);
    TabStrip1.Tabs().Add(-1, "", "&Campos");
    TabStrip1.Tabs().Add(-1, "", "&Tabelas");
    Frame1.SetBorderStyle(0);
    Frame2.SetBorderStyle(0);
    Frame2.SetVisible(false);
    FrmLock();

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    ListView1.DblClick = [this] { ListView1_DblClick(); };
    ListView2.DblClick = [this] { ListView2_DblClick(); };
    ListView1.BeforeLabelEdit = [this](int& cancel) { ListView1_BeforeLabelEdit(cancel); };
    ListView2.BeforeLabelEdit = [this](int& cancel) { ListView2_BeforeLabelEdit(cancel); };
    TabStrip1.Click = [this] { TabStrip1_Click(); };
    DblClick = [this] { Form_DblClick(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
}

void frmDefinirCampos::Form_Load()
{
    Trap(FormName, "Form_Load", [&] {
        // Centred on the search window, its owner once shown.
        const frmPesquisar& owner = Window();
        Move(owner.Left() + (owner.Width() - Width()) / 2, owner.Top() + (owner.Height() - Height()) / 2);
        Locked = true;
        // A load stopped by a failed probe keeps the administrator's commands locked all the same.
        struct Lock {
            frmDefinirCampos& f;
            ~Lock() { f.FrmLock(); }
        } lock{*this};

        if (!Probe(this)) return;
        const std::string P = std::to_string(Window().Pesquisa_ID);
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM tbPesquisas_Fields WHERE pesquisa_id = " + P + " ORDER BY name");
            for (; !rs.EOF(); rs.MoveNext()) {
                const core::Variant name = rs["name"].Value();
                if (name.IsNull()) continue;
                ui::ListItem& item =
                    ListView1.ListItems().Add(-1, "#" + core::CStr(name), core::CStr(name), 0, FieldPicture);
                for (int s = 1; s <= 9; ++s)
                    item.SetSubItems(s, Shown(rs, FieldColumns[s - 1]));
            }
        }
        if (!Probe(this)) return;
        {
            db::Recordset rs(Data.SqlServer(),
                             "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = " + P + " ORDER BY name");
            for (; !rs.EOF(); rs.MoveNext()) {
                ui::ListItem& item = ListView2.ListItems().Add(-1, "#" + core::CStr(rs["id"].Value()),
                                                               Shown(rs, "name"), 0, TablePicture);
                item.SetSubItems(1, Shown(rs, "sql_descrit"));
                // No column holds a whole statement: the tip does.
                item.SetToolTipText(Shown(rs, "sql_descrit"));
            }
        }
        for (int i = 1; i <= ListView1.ListItems().Count(); ++i) {
            if (!Probe(this)) return;
            ui::ListItem& item = ListView1.ListItems()(i);
            db::Recordset rs(Data.SqlServer(), UserWidthsSQL(Window().Pesquisa_ID, Data.gExtUser, item.Text()));
            if (rs.EOF()) continue;
            const core::Variant own = rs["width_print"].Value();
            if (!own.IsNull()) item.SetSubItems(4, core::CStr(own));
        }
    });
}

void frmDefinirCampos::Form_Unload(int& /*Cancel*/)
{
    Trap(FormName, "Form_Unload", [&] {
        // Its dialogs go with it, nothing of them written.
        std::vector<std::weak_ptr<ui::Form>> open;
        open.swap(dialogs_);
        for (const auto& d : open)
            if (auto dialog = d.lock(); dialog && dialog->IsLoaded()) ui::Unload(*dialog);
    });
}

void frmDefinirCampos::FrmLock()
{
    Trap(FormName, "FrmLock", [&] {
        for (ui::CommandButton* button : {&Command1, &Command3, &Command8, &Command7, &Command6})
            button->SetEnabled(!Locked);
    });
}

void frmDefinirCampos::Keep(const std::shared_ptr<ui::Form>& dialog)
{
    dialog->Show(ui::vbModeless, this);
    std::erase_if(dialogs_, [](const std::weak_ptr<ui::Form>& d) { return d.expired(); });
    dialogs_.push_back(dialog);
}

void frmDefinirCampos::OpenField(bool update)
{
    auto dialog = std::make_shared<frmDefinirCamposSub>();
    dialog->MainClass = core::Variant(weak_from_this().lock());
    dialog->Update = update;
    if (update) dialog->PKey = ListView1.SelectedItem() ? ListView1.SelectedItem()->Key() : "";
    Keep(dialog);
}

void frmDefinirCampos::OpenTable(bool update)
{
    auto dialog = std::make_shared<frmDefinirCamposSub1>();
    dialog->MainForm = core::Variant(weak_from_this().lock());
    dialog->Update = update;
    if (update) dialog->PKey = ListView2.SelectedItem() ? ListView2.SelectedItem()->Key() : "";
    Keep(dialog);
}

void frmDefinirCampos::Remove(ui::ListView& list, const std::string& question)
{
    ui::ListItem* selected = list.SelectedItem();
    if (list.ListItems().Count() == 0 || !selected) return;
    if (ui::MsgBox(question + selected->Text() + "' ?", ui::vbQuestion | ui::vbYesNo, Caption()) != ui::vbYes) return;
    Changed = true;
    list.ListItems().Remove(selected->Key());
}

void frmDefinirCampos::Command1_Click()
{
    Trap(FormName, "Command1_Click", [&] {
        Changed = true;
        OpenField(false);
    });
}

void frmDefinirCampos::Command5_Click()
{
    Trap(FormName, "Command5_Click", [&] {
        if (ListView1.ListItems().Count() == 0) return;
        Changed = true;
        OpenField(true);
    });
}

void frmDefinirCampos::Command3_Click()
{
    Trap(FormName, "Command3_Click", [&] { Remove(ListView1, "Tem a certeza que deseja remover o campo '"); });
}

void frmDefinirCampos::Command8_Click()
{
    Trap(FormName, "Command8_Click", [&] {
        Changed = true;
        OpenTable(false);
    });
}

void frmDefinirCampos::Command6_Click()
{
    Trap(FormName, "Command6_Click", [&] {
        Changed = true;
        if (ListView2.ListItems().Count() > 0) OpenTable(true);
    });
}

void frmDefinirCampos::Command7_Click()
{
    Trap(FormName, "Command7_Click", [&] { Remove(ListView2, "Tem a certeza que deseja remover a tabela '"); });
}

void frmDefinirCampos::ListView1_DblClick()
{
    Trap(FormName, "ListView1_DblClick", [&] {
        if (Command5.Enabled()) Command5_Click();
    });
}

void frmDefinirCampos::ListView2_DblClick()
{
    Trap(FormName, "ListView2_DblClick", [&] {
        if (Command6.Enabled()) Command6_Click();
    });
}

void frmDefinirCampos::ListView1_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "ListView1_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmDefinirCampos::ListView2_BeforeLabelEdit(int& Cancel)
{
    Trap(FormName, "ListView2_BeforeLabelEdit", [&] { Cancel = 1; });
}

void frmDefinirCampos::TabStrip1_Click()
{
    Trap(FormName, "TabStrip1_Click", [&] {
        const ui::Tab* tab = TabStrip1.SelectedItem();
        const std::string caption = tab ? tab->Caption() : "";
        if (caption == "&Campos") {
            Frame1.SetVisible(true);
            Frame2.SetVisible(false);
        } else if (caption == "&Tabelas") {
            Frame2.SetVisible(true);
            Frame1.SetVisible(false);
        }
    });
}

void frmDefinirCampos::Form_DblClick()
{
    Trap(FormName, "Form_DblClick", [&] { Timer1.SetInterval(100); });
}

void frmDefinirCampos::Timer1_Timer()
{
    Trap(FormName, "Timer1_Timer", [&] {
        Timer1.SetInterval(0);
        Timer1.SetEnabled(false);
        const std::string answer = ui::MaskedInputBox("Acesso protegido por password:", "Acesso Restrito");
        if (PasswordAccepted(answer)) {
            Locked = false;
        } else {
            Locked = true;
            ui::MsgBox("Password inválida! Alguns campos estão bloqueados e só o administrador da rede poderá os "
                       "poderá utilizar.",
                       ui::vbCritical, "Acesso Restrito");
        }
        FrmLock();
    });
}

void frmDefinirCampos::Command2_Click()
{
    Trap(FormName, "Command2_Click", [&] {
        if (!Changed) {
            ui::Unload(*this);
            return;
        }
        if (!Probe(this)) return;
        db::Connection& cn = Data.SqlServer();
        const long P = Window().Pesquisa_ID;
        db::Transaction transaction(cn, db::Transaction::JoinOrBegin, FormName);
        if (!Locked) {
            for (const std::string& sql : DefinitionSQL(P, Rows(ListView2), Rows(ListView1)))
                cn.Execute(sql);
        } else {
            for (const DefinitionRow& field : Rows(ListView1)) {
                // A failed probe ends the save: what it wrote goes with the transaction.
                if (!Probe(this)) return;
                db::Recordset definition(cn, DefinitionFieldSQL(P, field.text));
                if (definition.EOF()) continue;
                const core::Variant width = definition["width_print"].Value();
                if (width.IsNull()) continue;
                // Letters in the list's print width fail the save here.
                (void)core::CLng(core::Variant(field.subItems.at(3)));
                if (!Probe(this)) return;
                db::Recordset own(cn, UserWidthsSQL(P, Data.gExtUser, field.text));
                const std::string sql = UserPrintWidthSQL(P, Data.gExtUser, field, width, !own.EOF(),
                                                          own.EOF() ? core::Variant() : own["width_print"].Value());
                if (!sql.empty()) cn.Execute(sql);
            }
        }
        transaction.Commit();
        Changed = false;
        ui::Unload(*this);
    });
}

void frmDefinirCampos::Command4_Click()
{
    Trap(FormName, "Command4_Click", [&] { ui::Unload(*this); });
}

} // namespace search
