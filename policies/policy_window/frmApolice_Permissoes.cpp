// The rights tab's pane: the contract's group and user entries with their four rights in a list the
// user selects from; a group or user is added by choosing it among the existing ones.
#include "policies/policy_window/frmApolice.h"

#include "common/modData.h"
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

std::string RightText(const std::string& digits, std::size_t i)
{
    if (i >= digits.size()) return "";
    return digits[i] == '1' ? "Sim" : "Não";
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

void frmApolice::PermitionsPane::RemoveSelected()
{
    std::string& list = SelectedList == 'G' ? GroupCodes : UserCodes;
    auto entries = policy_window::ParseRights(list);
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<int>(entries.size())) return;
    entries.erase(entries.begin() + SelectedIndex);
    list = policy_window::JoinRights(entries);
    SelectedIndex = -1;
    Refresh();
    if (PermitionsChanged) PermitionsChanged();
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
    ucVxPermitions1.List = &list;
    list.ItemClick = [this](ui::ListItem& item) {
        const std::string& key = item.Key();
        if (key.size() < 2) return;
        ucVxPermitions1.SelectedList = key[0];
        ucVxPermitions1.SelectedIndex = std::stoi(key.substr(1));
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
