// The annual-term submenus of the receipt popup menus: the move of a receipt to another term of
// its contract chooses the term from them.
#include "policies/policy_window/frmApolice.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice_Menus.h"
#include "policies/policy_window/logic/ListsRows.h"

using core::Variant;

namespace policies {

void frmApolice::SetMenuAnuidadesPremios() { SetMenuAnuidades(static_cast<int>(policy_window::ReceiptList::Premios)); }
void frmApolice::SetMenuAnuidadesEstornos()
{
    SetMenuAnuidades(static_cast<int>(policy_window::ReceiptList::Estornos));
}
void frmApolice::SetMenuAnuidadesSinistro()
{
    SetMenuAnuidades(static_cast<int>(policy_window::ReceiptList::Sinistros));
}

void frmApolice::SetMenuAnuidades(int which)
{
    static const char* const names[] = {"SetMenuAnuidadesPremios", "SetMenuAnuidadesEstornos",
                                        "SetMenuAnuidadesSinistro"};
    Trap(
        "frmApolice", names[which], false,
        [&] {
            if (!menus_) return false;
            ui::ControlArray<ui::Menu>& entries = which == 0   ? menus_->mnPremioAnuidade
                                                  : which == 1 ? menus_->mnEstornoAnuidade
                                                               : menus_->mnSinistroAnuidade;
            ui::Menu& first = entries(0);
            first.SetCaption("(Descrição da Anuidade)");
            first.SetEnabled(false);
            first.SetTag("");
            for (int i = entries.UBound(); i >= 1; --i)
                if (entries.Exists(i)) entries.Unload(i);

            db::Recordset rs(Data.SqlServer(), "SELECT * FROM tbClientes_Rarireze WHERE apolice_main_id = " +
                                                   modData::FormatSQLValue(Variant(Apolice_Main_ID), 2) +
                                                   " ORDER BY data_inicio, apolice_id");
            const auto date = [](const Variant& v) {
                return v.IsNull() || !core::IsDate(v) ? std::string() : core::Format(v, "dd-mm-yyyy");
            };
            for (int i = 0; !rs.EOF(); rs.MoveNext(), ++i) {
                ui::Menu& entry = i == 0 ? first : entries.Load(i);
                if (i > 0) menus_->WireAnuidade(entry);
                const long id = core::CLng(rs["apolice_id"].Value());
                entry.SetCaption(date(rs["data_inicio"].Value()) + " - " + date(rs["data_termo"].Value()));
                entry.SetTag(std::to_string(id));
                entry.SetEnabled(id != Apolice_ID);
                entry.SetVisible(true);
            }
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
