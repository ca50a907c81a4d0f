#include "policies/receipts/frmApoliceVerificacoes.h"

#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

using core::Variant;

namespace policies {

namespace {

bool Probe(ui::Window* window) { return modSQLConnection::SQLCheckConnection(Data, window).empty(); }

// A Null column shows a single blank, as the field display gives it.
std::string Shown(const Variant& v) { return v.IsNull() ? " " : core::CStr(v); }

} // namespace

frmApoliceVerificacoes::frmApoliceVerificacoes() : ui::Form("frmApoliceVerificacoes", "Verificações", ui::Rect{0, 0, 9735, 6705})
{
    SetBorderStyle(ui::vbFixedDouble);
    // Wider than designed, and the size is the inside's: the list's columns show a guide line's
    // numbers and the verification captions whole, and the buttons stand inside the window.
    constexpr double wider = 1200;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Frame1, &Frame2, &ListView1})
        c->SetWidth(c->Width() + wider);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Label1, &Command2, &Command1})
        c->SetLeft(c->Left() + wider);
    Move(0, 0, 2 * Width() - ScaleWidth() + wider, 2 * Height() - ScaleHeight());
    Frame1.SetBorderStyle(0);
    Frame1.SetBackColor(0xFFFFFF);
    Label1.SetAlignment(ui::vbRightJustify);
    ListView1.SetView(ui::lvwReport);
    ListView1.SetLabelEdit(ui::lvwManual);
    ListView1.SetFullRowSelect(true);
    ListView1.SetHideSelection(false);
    ListView1.SetSmallIcons(&ImageList1);
    auto& columns = ListView1.ColumnHeaders();
    columns.Add(-1, "", "Apólice", 1650);
    columns.Add(-1, "", "Recibo", 1800);
    columns.Add(-1, "", "Valor", 1200, ui::lvwColumnRight);
    columns.Add(-1, "", "Verificação Apólice", 1650);
    columns.Add(-1, "", "Verificação Recibo", 1650);
    columns.Add(-1, "", "Verificação Comercial", 1900);

    Load = [this] { Form_Load(); };
    Command2.Click = [this] { Command2_Click(); };
    ListView1.DblClick = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    ListView1.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
    QueryUnload = [this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); };
}

std::string frmApoliceVerificacoes::ReceiptKey(const std::string& number)
{
    const std::size_t last = number.find_last_of("*-\\|/,.");
    if (last != std::string::npos) return core::Trim(number.substr(last + 1));
    // Digits alone are taken as text: a long receipt number would lose digits through a double.
    const std::string trimmed = core::Trim(number);
    if (!trimmed.empty() && trimmed.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t first = trimmed.find_first_not_of('0');
        return first == std::string::npos ? "0" : trimmed.substr(first);
    }
    if (core::IsNumeric(Variant(number))) {
        const std::string digits = core::Format(Variant(number), "##");
        // A number made of zeros has no digits under "##": it is looked up as 0.
        if (digits.empty()) return "0";
        return core::Trim(core::CStr(Variant(core::CDbl(Variant(digits)))));
    }
    return core::Trim(number);
}

std::string frmApoliceVerificacoes::ListQuery(long State_ID, const std::string& key, long Seguradora_ID)
{
    const char* head =
        State_ID == 0 ? "SELECT * FROM vwGuias_Details WHERE (apolice_verified = 0 OR apolice_verified is null) AND "
                        "(ltrim(rtrim(apolice_no)) LIKE "
        : State_ID == 2
            ? "SELECT * FROM vwGuias_Details WHERE (recibo_comercial_verified = 0 OR recibo_comercial_verified is null) "
              "AND (ltrim(rtrim(recibo_no)) LIKE "
            : "SELECT * FROM vwGuias_Details WHERE (recibo_verified = 0 OR recibo_verified is null) AND "
              "(ltrim(rtrim(recibo_no)) LIKE ";
    return head + modData::FormatSQLValue(Variant(key), 6) + ") AND seguradora_id = " + std::to_string(Seguradora_ID) +
           " ORDER BY data";
}

void frmApoliceVerificacoes::Form_Load()
{
    Trap.Bare("frmApoliceVerificacoes", "Form_Load", false, [&] {
        Cancelar = true;
        if (!Probe(this)) return false;
        {
            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbContactos WHERE contacto_id = " + std::to_string(Seguradora_ID));
            if (!rs.EOF()) {
                const Variant name = rs["nome_union"].Value();
                Label1.SetCaption(name.IsNull() ? "" : core::CStr(name));
            }
        }
        if (!Probe(this)) return false;
        db::Recordset rs(Data.SqlServer(), ListQuery(State_ID, State_ID == 0 ? ApoliceChave : ReciboChave, Seguradora_ID));
        for (; !rs.EOF(); rs.MoveNext()) {
            ui::ListItem& row = ListView1.ListItems().Add(-1, "#" + core::CStr(rs["guia_detail_id"].Value()),
                                                          Shown(rs["apolice_no"].Value()));
            row.SetSubItems(1, Shown(rs["recibo_no"].Value()));
            const Variant valor = rs["premio_total"].Value();
            row.SetSubItems(2, valor.IsNull() ? " " : core::Format(valor, "€ #,##0.00;€ -#,##0.00"));
            row.SetSubItems(3, Shown(rs["apolice_check"].Value()));
            row.SetSubItems(4, Shown(rs["recibo_check"].Value()));
            row.SetSubItems(5, Shown(rs["comercial_check"].Value()));
            // The two cells of the mode stand out.
            if (State_ID == 0) {
                row.SetBold(true);
                row.SetSubItemBold(3, true);
            } else {
                row.SetSubItemBold(1, true);
                row.SetSubItemBold(State_ID == 2 ? 5 : 4, true);
            }
        }
        if (ListView1.ListItems().Count() > 0 && !ListView1.SelectedItem())
            ListView1.SetSelectedItem(&ListView1.ListItems()(1));
        return true;
    });
}

void frmApoliceVerificacoes::Command2_Click()
{
    Trap.Bare("frmApoliceVerificacoes", "Command2_Click", false, [&] {
        if (!Probe(this)) return false;
        if (ListView1.ListItems().Count() > 0) {
            const ui::ListItem* row = ListView1.SelectedItem();
            if (!row) row = &ListView1.ListItems()(1);
            const long id = core::CLng(Variant(row->Key().substr(1)));
            Guia_Detail_ID = id;
        }
        Cancelar = false;
        Hide();
        return true;
    });
}

void frmApoliceVerificacoes::Command1_Click() { Hide(); }

void frmApoliceVerificacoes::Form_QueryUnload(int& cancel, int unloadMode)
{
    // The close box only hides the window: its opener reads the members and unloads it.
    if (unloadMode != ui::vbFormCode && Visible()) {
        cancel = 1;
        Hide();
    }
}

} // namespace policies
