// The criteria by field type: each builder reads its frame and the definition, the window-free
// SearchCriteria writes the group and its line, and the group is appended only when complete.
// Also the option combos in step with the menu, and the time and number boxes.
#include "search/window/frmPesquisar.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "search/component/Data.h"
#include "search/component/Trap.h"
#include "search/engine/SearchCriteria.h"
#include "search/engine/modGeneral_Module.h"
#include "search/window/frmPesquisar_Menus.h"

#include <optional>

using namespace core;
namespace criteria = search::SearchCriteria;

namespace search {

namespace {

constexpr const char* FormName = "frmPesquisar";

std::string Literal(const std::string& text) { return modData::FormatSQLValue(Variant(text), 4); }

bool Probe(ui::Window* form) { return modSQLConnection::SQLCheckConnection(Data, form).empty(); }

std::string Text(const Variant& value) { return value.IsNull() ? std::string() : CStr(value); }

struct FieldRow
{
    std::string name;
    std::string type;
    std::string format;
};

// The search field of that caption in the definition.
std::optional<FieldRow> FieldByCaption(long pesquisaId, const std::string& caption)
{
    db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbPesquisas_Fields WHERE pesquisa_id = " +
                                           std::to_string(pesquisaId) + " AND caption = " + Literal(caption));
    if (rs.EOF()) return std::nullopt;
    FieldRow row{Text(rs["name"].Value()), Text(rs["type"].Value()), Text(rs["format"].Value())};
    rs.Close();
    return row;
}

// The SQL of the table chosen in the table combo; nothing when the search has no such table.
std::optional<std::string> TableSql(long pesquisaId, const std::string& table)
{
    db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbPesquisas_Tables WHERE pesquisa_id = " +
                                           std::to_string(pesquisaId) + " AND name = " + Literal(table));
    if (rs.EOF()) return std::nullopt;
    std::string sql = Text(rs["sql_descrit"].Value());
    rs.Close();
    return sql;
}

// The field's expression in the chosen table, or its name when the table does not calculate it.
// Empty when neither can be had (GetCalcField has told the user).
std::string Column(long pesquisaId, const std::string& table, const std::string& name)
{
    const auto sql = TableSql(pesquisaId, table);
    if (!sql) return name;
    return modGeneral_Module::GetCalcField(name, *sql);
}

} // namespace

bool frmPesquisar::CriterionStart()
{
    if (Parametros.ListItems().Count() == 0) return false;
    Command3.SetEnabled(true);
    Command8.SetEnabled(true);
    Menus->mnLimpar.SetEnabled(true);
    Menus->mnRefrescar.SetEnabled(true);
    FXLimpar.SetEnabled(true);
    FXRefrescar.SetEnabled(true);
    FXLimpar2.SetVisible(true);
    FXLimpar2_Fundo.SetVisible(true);
    return true;
}

void frmPesquisar::AddCriterion(const std::string& sql, const std::string& line)
{
    strWhere += sql;
    List2.AddItem(line);
}

void frmPesquisar::CriterionList()
{
    if (Visible() && (ForceList || Menus->mnSelect.Checked())) Listar(false, 0, "");
}

namespace {

criteria::Options OptionsOf(frmPesquisar& w)
{
    return criteria::Options{w.Combo2.Text(), w.Combo3.Text(), w.Combo4.Text(), w.Menus->mnIgnorar.Checked()};
}

ui::ListItem& Selected(ui::ListView& list)
{
    ui::ListItem* item = list.SelectedItem();
    if (!item) Raise(91);
    return *item;
}

} // namespace

void frmPesquisar::Sel_Text()
{
    Trap(FormName, "Sel_Text", [&] {
        if (!CriterionStart()) return;
        const std::string typed = Text1.Text();
        if (Trim(typed).empty()) return CriterionList();
        ui::ListItem& item = Selected(Parametros);
        const std::string name = item.SubItems(1);
        if (name.empty() || !Probe(this)) return;
        const std::string column = Column(Pesquisa_ID, Combo5.Text(), name);
        if (column.empty()) return;
        const auto c = criteria::Text(strWhere, OptionsOf(*this), item.Text(), column, typed);
        if (!c) return;
        AddCriterion(c->sql, c->line);
        Text1.SetText("");
        CriterionList();
    });
}

void frmPesquisar::Sel_List()
{
    Trap(FormName, "Sel_List", [&] {
        if (DataCombo1.Visible() && DataCombo1.Text().empty()) return;
        if (DataCombo2.Visible() && DataCombo2.ListIndex() < 0) return;
        if (!CriterionStart() || !Probe(this)) return;
        ui::ListItem& item = Selected(Parametros);
        const auto field = FieldByCaption(Pesquisa_ID, item.Text());
        const std::string name = field ? field->name : std::string();
        const bool textList = field && field->type == "ListText";
        if (!Probe(this)) return;
        const std::string column = Column(Pesquisa_ID, Combo5.Text(), name);
        if (column.empty()) return;
        std::optional<criteria::Criterion> c;
        if (textList) {
            c = criteria::Text(strWhere, OptionsOf(*this), item.Text(), column, DataCombo1.Text(), true);
        } else {
            const int index = DataCombo2.ListIndex();
            if (index < 0) return;
            std::optional<long> bound;
            if (index < static_cast<int>(DataCombo2_Bound.size()) && DataCombo2_Bound[index])
                bound = DataCombo2.ItemData(index);
            c = criteria::NumberList(strWhere, OptionsOf(*this), item.Text(), column, DataCombo2.List(index), bound);
        }
        if (!c) return;
        AddCriterion(c->sql, c->line);
        DataCombo2.SetListIndex(-1);
        CriterionList();
    });
}

void frmPesquisar::Sel_Date()
{
    Trap(FormName, "Sel_Date", [&] {
        if (!CriterionStart() || !Probe(this)) return;
        ui::ListItem& item = Selected(Parametros);
        if (const auto field = FieldByCaption(Pesquisa_ID, item.Text())) {
            const auto c = criteria::DateRange(strWhere, OptionsOf(*this), item.Text(), field->name,
                                               CDate(Data_Ini.Value()), CDate(Data_Fim.Value()));
            AddCriterion(c.sql, c.line);
        }
        CriterionList();
    });
}

void frmPesquisar::Sel_Hora()
{
    Trap(FormName, "Sel_Hora", [&] {
        if (!CriterionStart() || !Probe(this)) return;
        ui::ListItem& item = Selected(Parametros);
        if (const auto field = FieldByCaption(Pesquisa_ID, item.Text())) {
            const auto start = criteria::TimeOfDay(Hora_Ini.Text());
            const auto end = criteria::TimeOfDay(Hora_Fim.Text());
            if (!start || !end) Raise(13);
            const auto c = criteria::TimeRange(strWhere, OptionsOf(*this), item.Text(), field->name, *start, *end);
            AddCriterion(c.sql, c.line);
        }
        CriterionList();
    });
}

void frmPesquisar::Sel_Number()
{
    Trap(FormName, "Sel_Number", [&] {
        if (!CriterionStart()) return;
        if (NumberIni.Text().empty() || NumberFim.Text().empty()) {
            ui::MsgBox("Tem de indicar um número de inicio e de fim.", ui::vbExclamation, Caption());
            return;
        }
        if (!Probe(this)) return;
        const std::string tableSql = TableSql(Pesquisa_ID, Combo5.Text()).value_or("");
        if (!Probe(this)) return;
        ui::ListItem& item = Selected(Parametros);
        if (const auto field = FieldByCaption(Pesquisa_ID, item.Text())) {
            const std::string calculated = modGeneral_Module::GetCalcField(field->name, tableSql);
            if (calculated.empty()) return;
            auto shown = [&](const std::string& text) {
                if (field->format.empty() || !IsNumeric(Variant(text))) return text;
                return Format(Variant(CDbl(Variant(text))), field->format);
            };
            const auto c =
                criteria::NumberRange(strWhere, OptionsOf(*this), item.Text(), "(" + calculated + ")", NumberIni.Tag(),
                                      NumberFim.Tag(), shown(NumberIni.Text()), shown(NumberFim.Text()));
            if (!c) return;
            AddCriterion(c->sql, c->line);
        }
        CriterionList();
    });
}

void frmPesquisar::Sel_Boolean()
{
    Trap(FormName, "Sel_Boolean", [&] {
        if (Combo1.Text().empty()) return;
        if (!CriterionStart() || !Probe(this)) return;
        ui::ListItem& item = Selected(Parametros);
        const auto field = FieldByCaption(Pesquisa_ID, item.Text());
        if (const auto c =
                criteria::YesNo(strWhere, OptionsOf(*this), item.Text(), field ? field->name : "", Combo1.Text()))
            AddCriterion(c->sql, c->line);
        CriterionList();
    });
}

// ---- the option combos ----

void frmPesquisar::Combo2_Click()
{
    Trap(FormName, "Combo2_Click", [&] { Combo2_LostFocus(); });
}

void frmPesquisar::Combo2_LostFocus()
{
    Trap(FormName, "Combo2_LostFocus", [&] {
        const std::string text = Combo2.Text();
        if (text != "Igual" && text != "Diferente") return;
        Menus->mnIgual.SetChecked(text == "Igual");
        Menus->mnDiferente.SetChecked(text == "Diferente");
    });
}

void frmPesquisar::Combo3_Click()
{
    Trap(FormName, "Combo3_Click", [&] { Combo3_LostFocus(); });
}

void frmPesquisar::Combo3_LostFocus()
{
    Trap(FormName, "Combo3_LostFocus", [&] {
        const std::string text = Combo3.Text();
        if (text != "e" && text != "ou") return;
        Menus->mnE.SetChecked(text == "e");
        Menus->mnou.SetChecked(text == "ou");
    });
}

void frmPesquisar::Combo4_Click()
{
    Trap(FormName, "Combo4_Click", [&] {
        const std::string text = Combo4.Text();
        const std::pair<const char*, ui::Menu*> entries[] = {{"Qualquer Parte", &Menus->mnQualquer_Parte},
                                                             {"Parte Inicial", &Menus->mnParte_Inicial},
                                                             {"Parte Final", &Menus->mnParte_Final},
                                                             {"Inteiro", &Menus->mnInteiro}};
        bool known = false;
        for (const auto& entry : entries)
            known = known || text == entry.first;
        if (!known) return;
        for (const auto& [value, entry] : entries)
            entry->SetChecked(text == value);
    });
}

void frmPesquisar::Combo4_LostFocus()
{
    Trap(FormName, "Combo4_LostFocus", [&] { Combo4_Click(); });
}

void frmPesquisar::Combo5_Click()
{
    Trap(FormName, "Combo5_Click", [&] { Combo5_LostFocus(); });
}

void frmPesquisar::Combo5_LostFocus() {}
void frmPesquisar::Combo5_KeyDown(int& KeyCode, int Shift) { KeyEvents(KeyCode, Shift); }
void frmPesquisar::Combo5_KeyUp(int&, int) { CtrlDown = false; }

void frmPesquisar::mnIgual_Click()
{
    Trap(FormName, "mnIgual_Click", [&] { SetComboText(Combo2, "Igual"); });
}
void frmPesquisar::mnDiferente_Click()
{
    Trap(FormName, "mnDiferente_Click", [&] { SetComboText(Combo2, "Diferente"); });
}
void frmPesquisar::mne_Click()
{
    Trap(FormName, "mne_Click", [&] { SetComboText(Combo3, "e"); });
}
void frmPesquisar::mnou_Click()
{
    Trap(FormName, "mnou_Click", [&] { SetComboText(Combo3, "ou"); });
}
void frmPesquisar::mnQualquer_Parte_Click()
{
    Trap(FormName, "mnQualquer_Parte_Click", [&] { SetComboText(Combo4, "Qualquer Parte"); });
}
void frmPesquisar::mnParte_Inicial_Click()
{
    Trap(FormName, "mnParte_Inicial_Click", [&] { SetComboText(Combo4, "Parte Inicial"); });
}
void frmPesquisar::mnParte_Final_Click()
{
    Trap(FormName, "mnParte_Final_Click", [&] { SetComboText(Combo4, "Parte Final"); });
}
void frmPesquisar::mnInteiro_Click()
{
    Trap(FormName, "mnInteiro_Click", [&] { SetComboText(Combo4, "Inteiro"); });
}

// ---- the time boxes ----

namespace {

void ValidateTime(ui::TextBox& box, bool& cancel, const char* message)
{
    const std::string text = box.Text();
    DateTime parsed;
    if (text.empty() || TryParseDate(text, parsed)) return;
    ui::MsgBox(message, ui::vbInformation);
    cancel = true;
}

} // namespace

void frmPesquisar::Hora_Ini_Validate(bool& Cancel)
{
    Trap(FormName, "Hora_Ini_Validate",
         [&] { ValidateTime(Hora_Ini, Cancel, "O valor para o campo Hora Inicial que digitou não é válido!"); });
}

void frmPesquisar::Hora_Fim_Validate(bool& Cancel)
{
    Trap(FormName, "Hora_Fim_Validate",
         [&] { ValidateTime(Hora_Fim, Cancel, "O valor para o campo Hora Fim que digitou não é válido!"); });
}

// ---- the number boxes: the text shows the number, the tag keeps it as typed ----

namespace {

void NumberGotFocus(ui::TextBox& box)
{
    if (box.Tag().empty()) {
        box.SetText("");
        return;
    }
    box.SetText(box.Tag());
    box.SetSelStart(0);
    box.SetSelLength(core::Len(box.Text()));
}

// The tag keeps the value with the user's decimal mark and no grouping, so that a grouped entry
// keeps its value; the text shows it grouped with two decimals.
void NumberLostFocus(ui::TextBox& box)
{
    try {
        if (box.Text().empty()) return;
        const auto raw = criteria::RawNumber(box.Text());
        box.SetTag(raw.value_or("0"));
        box.SetText(Format(Variant(CDbl(Variant(box.Tag()))), "#,##0.00"));
    } catch (...) {
        ui::MsgBox(modErrors::CurrentError().description, ui::vbOKOnly);
    }
}

} // namespace

void frmPesquisar::NumberIni_GotFocus()
{
    Trap(FormName, "NumberIni_GotFocus", [&] { NumberGotFocus(NumberIni); });
}

void frmPesquisar::NumberFim_GotFocus()
{
    Trap(FormName, "NumberFim_GotFocus", [&] { NumberGotFocus(NumberFim); });
}

void frmPesquisar::NumberIni_Validate(bool& Cancel)
{
    Trap(FormName, "NumberIni_Validate", [&] {
        if (!NumberIni.Text().empty() && !criteria::RawNumber(NumberIni.Text())) Cancel = true;
    });
}

void frmPesquisar::NumberFim_Validate(bool& Cancel)
{
    Trap(FormName, "NumberFim_Validate", [&] {
        // A point is read as the decimal comma, unless the comma is there already (a grouped entry).
        std::string text = NumberFim.Text();
        if (text.find(',') == std::string::npos) {
            for (char& ch : text)
                if (ch == '.') ch = ',';
            NumberFim.SetText(text);
        }
        if (!text.empty() && !criteria::RawNumber(text)) Cancel = true;
    });
}

void frmPesquisar::NumberIni_LostFocus()
{
    Trap(FormName, "NumberIni_LostFocus", [&] {
        NumberLostFocus(NumberIni);
        // The end box follows the start box, value for value.
        NumberFim.SetTag(NumberIni.Tag());
        if (!NumberFim.Tag().empty())
            NumberFim.SetText(Format(Variant(CDbl(Variant(NumberFim.Tag()))), "#,##0.00;- #,##0.00"));
    });
}

void frmPesquisar::NumberFim_LostFocus()
{
    Trap(FormName, "NumberFim_LostFocus", [&] { NumberLostFocus(NumberFim); });
}

} // namespace search
