// The rights tab's pane: the contract's group and user entries with their four rights in a list the
// user selects from; a group or user is added by choosing it among the existing ones.
#include "policies/policy_window/frmApolice.h"

#include "common/modData.h"
#include "common/modHighlighted.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/SaveRules.h"

#include <map>

using core::Variant;

namespace policies {

namespace {

// Code → name of every group or user, read from tbGroups or tbUsers; none without a connection.
std::map<std::string, std::string> Names(db::Connection* cn, char kind)
{
    std::map<std::string, std::string> names;
    if (!cn || cn->State() == db::adStateClosed) return names;
    db::Recordset rs(*cn, kind == 'G' ? "SELECT code, descrit FROM tbGroups ORDER BY descrit"
                                      : "SELECT code, descrit FROM tbUsers ORDER BY descrit");
    for (; !rs.EOF(); rs.MoveNext()) {
        const Variant code = rs["code"].Value(), name = rs["descrit"].Value();
        if (code.IsNull()) continue;
        names[core::CStr(code)] = name.IsNull() ? std::string() : core::CStr(name);
    }
    return names;
}

// A right digit as shown: '1' grants, '2' refuses, '0' leaves it to the other entries.
const char* const RightCaptions[] = {"Indefinido", "Sim", "Não"};

std::string RightText(const std::string& digits, std::size_t i)
{
    if (i >= digits.size()) return "";
    const char d = digits[i];
    return d >= '0' && d <= '2' ? RightCaptions[d - '0'] : std::string(1, d);
}

// A new entry opens the record only; the user grants more as the system's rights allow.
void InsertEntry(frmApolice::PermitionsPane& pane, char kind)
{
    std::string& list = kind == 'G' ? pane.GroupCodes : pane.UserCodes;
    std::vector<std::pair<std::string, std::string>> choices;
    for (const auto& [code, name] : Names(pane.DataConnection, kind))
        if (!policy_window::HasRightsEntry(list, code)) choices.emplace_back(code, name);
    const std::string code = pane.Choose ? pane.Choose(kind, choices) : std::string();
    if (code.empty() || policy_window::HasRightsEntry(list, code)) return;
    list = policy_window::AppendRightsEntry(list, code, "1000");
    pane.Refresh();
    if (pane.PermitionsChanged) pane.PermitionsChanged();
}

} // namespace

void frmApolice::PermitionsPane::InsertGroup() { InsertEntry(*this, 'G'); }

void frmApolice::PermitionsPane::InsertUser() { InsertEntry(*this, 'U'); }

bool frmApolice::PermitionsPane::ChosenIsHighlighted()
{
    if (!List || SelectedIndex < 0) return true;
    const auto name = [](const ui::ListItem& row) {
        return (row.Key().rfind('G', 0) == 0 ? "grupo " : "utilizador ") + row.SubItems(1);
    };
    const std::string key = std::string(1, SelectedList) + std::to_string(SelectedIndex);
    const std::string held = List->ListItems().Exists(key) ? name(List->ListItems()(key)) : key;
    if (modHighlighted::IsHighlighted(*List, key, held, name, "Permissões")) return true;
    // The boxes go back to the entry chosen.
    if (SelectionChanged) SelectionChanged();
    return false;
}

void frmApolice::PermitionsPane::RemoveSelected()
{
    std::string& list = SelectedList == 'G' ? GroupCodes : UserCodes;
    auto entries = policy_window::ParseRights(list);
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(entries.size())) return;
    if (!ChosenIsHighlighted()) return;
    entries.erase(entries.begin() + SelectedIndex);
    list = policy_window::JoinRights(entries);
    SelectedIndex = -1;
    Refresh();
    if (PermitionsChanged) PermitionsChanged();
}

void frmApolice::PermitionsPane::SetRight(int right, char digit)
{
    if (right < 0 || right > 3 || digit < '0' || digit > '2') return;
    std::string& list = SelectedList == 'G' ? GroupCodes : UserCodes;
    auto entries = policy_window::ParseRights(list);
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(entries.size())) return;
    std::string& digits = entries[SelectedIndex].digits;
    if (digits.size() < 4) digits.resize(4, '0');
    if (digits[right] == digit) return;
    if (!ChosenIsHighlighted()) return;
    digits[right] = digit;
    list = policy_window::JoinRights(entries);
    Refresh();
    if (PermitionsChanged) PermitionsChanged();
}

std::string frmApolice::PermitionsPane::SelectedDigits() const
{
    const auto entries = policy_window::ParseRights(SelectedList == 'G' ? GroupCodes : UserCodes);
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(entries.size())) return "";
    return entries[SelectedIndex].digits;
}

void frmApolice::PermitionsPane::Refresh()
{
    if (!List) return;
    List->ListItems().Clear();
    for (const char kind : {'G', 'U'}) {
        const auto names = Names(DataConnection, kind);
        const auto entries = policy_window::ParseRights(kind == 'G' ? GroupCodes : UserCodes);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto found = names.find(entries[i].code);
            const std::string name = found == names.end() ? entries[i].code : found->second;
            ui::ListItem& item = List->ListItems().Add(-1, std::string(1, kind) + std::to_string(i),
                                                       kind == 'G' ? "Grupo" : "Utilizador");
            item.SetSubItems(1, name);
            item.SetSubItems(2, entries[i].code);
            for (std::size_t d = 0; d < 4; ++d)
                item.SetSubItems(static_cast<int>(d + 3), RightText(entries[i].digits, d));
        }
    }
    if (SelectedIndex >= 0 && List->ListItems().Exists(std::string(1, SelectedList) + std::to_string(SelectedIndex))) {
        ui::ListItem& item = List->ListItems()(std::string(1, SelectedList) + std::to_string(SelectedIndex));
        List->SetSelectedItem(&item);
    }
    if (SelectionChanged) SelectionChanged();
}

void frmApolice::ShowSelectedRights()
{
    const std::string digits = ucVxPermitions1.SelectedDigits();
    showingRights_ = true;
    for (int i = 0; i < 4; ++i) {
        ui::ComboBox& box = cbDireito(i);
        const char d = static_cast<std::size_t>(i) < digits.size() ? digits[i] : '\0';
        int index = -1;
        for (int k = 0; k < box.ListCount(); ++k)
            if (box.ItemData(k) == d - '0') index = k;
        box.SetListIndex(digits.empty() ? -1 : index);
        box.SetEnabled(!digits.empty());
    }
    showingRights_ = false;
}

int frmApolice::WirePermissoes()
{
    ui::ListView& list = ucVxPermitions1_List;
    // The list on the left of the page, the three buttons one above the other to its right.
    list.Move(120, 120, 9700, 6300);
    Command12.Move(9955, 120, 1650, 375);
    Command13.Move(9955, 600, 1650, 375);
    Command11.Move(9955, 1080, 1650, 375);
    list.SetView(ui::lvwReport);
    list.SetFullRowSelect(true);
    list.SetHideSelection(false);
    for (const auto& [caption, width] : std::initializer_list<std::pair<const char*, double>>{
             {"Tipo", 1300}, {"Nome", 3600}, {"Código", 1100}, {"Abrir", 1100}, {"Alterar", 1100}, {"Remover", 1100},
             {"Alterar permissões", 1800}})
        list.ColumnHeaders().Add(-1, "", caption, width);
    // Under the buttons, the selected entry's four rights, each granted, refused or left unset.
    const char* const rights[] = {"Abrir:", "Alterar:", "Remover:", "Alterar permissões:"};
    for (int i = 0; i < 4; ++i) {
        lbDireito.Create(i, Frame_Permissoes, ui::Rect{9955, 1700.0 + i * 720, 1650, 255}, rights[i]);
        ui::ComboBox& box =
            cbDireito.Create(i, Frame_Permissoes, ui::Rect{9955, 1955.0 + i * 720, 1650, 315}, ui::vbComboDropdownList);
        for (const char d : {'1', '2', '0'}) {
            box.AddItem(RightCaptions[d - '0']);
            box.SetItemData(box.ListCount() - 1, d - '0');
        }
        box.SetEnabled(false);
        box.Click = [this, i] {
            ui::ComboBox& b = cbDireito(i);
            if (showingRights_ || b.ListIndex() < 0) return;
            ucVxPermitions1.SetRight(i, static_cast<char>('0' + b.ItemData(b.ListIndex())));
        };
    }
    ucVxPermitions1.List = &list;
    ucVxPermitions1.SelectionChanged = [this] { ShowSelectedRights(); };
    list.ItemClick = [this](ui::ListItem& item) {
        const std::string& key = item.Key();
        if (key.size() < 2) return;
        ucVxPermitions1.SelectedList = key[0];
        ucVxPermitions1.SelectedIndex = std::stoi(key.substr(1));
        ShowSelectedRights();
    };
    // The choice is offered as a popup menu under the pointer, one entry per group or user.
    ucVxPermitions1.Choose = [this](char, const std::vector<std::pair<std::string, std::string>>& choices) {
        if (!menus_ || choices.empty()) return std::string();
        ui::ControlArray<ui::Menu>& entries = menus_->mnPermissao;
        for (int i = entries.UBound(); i >= 1; --i)
            if (entries.Exists(i)) entries.Unload(i);
        std::string chosen;
        for (std::size_t i = 0; i < choices.size(); ++i) {
            ui::Menu& entry = i == 0 ? entries(0) : entries.Load(static_cast<int>(i));
            entry.SetCaption(choices[i].second.empty() ? choices[i].first : choices[i].second);
            entry.SetTag(choices[i].first);
            entry.SetEnabled(true);
            entry.SetVisible(true);
            entry.Click = [&chosen, &entry] { chosen = entry.Tag(); };
        }
        PopupMenu(menus_->mnPermissoes);
        for (ui::Menu* entry : entries.Elements())
            entry->Click = nullptr;
        return chosen;
    };
    return 1;
}

} // namespace policies
