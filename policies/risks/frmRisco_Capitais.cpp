#include "policies/risks/frmRisco_Capitais.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Recordset.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/risks/frmRisco.h"

using core::Variant;

namespace policies {

frmRisco_Capitais::frmRisco_Capitais() : ui::Form("frmRisco_Capitais", "Detalhes do Capital", ui::Rect{0, 0, 6720, 3960})
{
    SetBorderStyle(ui::vbFixedSingle);
    ListView1.SetView(ui::lvwReport);
    ListView1.SetFullRowSelect(true);
    ListView1.SetLabelEdit(1);
    ListView1.ColumnHeaders().Add(-1, "", "Descrição", 4200);
    ListView1.ColumnHeaders().Add(-1, "", "Capital", 1800, ui::lvwColumnRight);
    Load = [this] { Form_Load(); };
    Unload = [this](int&) { ui::ReleaseLater(std::move(self_)); };
}

void frmRisco_Capitais::Form_Load()
{
    if (!self_) self_ = std::dynamic_pointer_cast<frmRisco_Capitais>(weak_from_this().lock());
    if (const auto opener = Main.lock())
        Move(opener->Left() + (opener->Width() - Width()) / 2, opener->Top() + (opener->Height() - Height()) / 2);
    Trap("frmRisco_Capitais", "Form_Load", [&] {
        ListView1.ListItems().Clear();
        if (!modSQLConnection::SQLCheckConnection(Data, this).empty()) return;
        db::Recordset rs(Data.SqlServer(), "SELECT capital_id, descrit, capital FROM tbClientes_Rarireze_Bem_Links_Capitais "
                                           "WHERE apolice_link_id = " +
                                               std::to_string(ID) + " ORDER BY capital_id");
        for (; !rs.EOF(); rs.MoveNext()) {
            ui::ListRowData row;
            row.key = "#" + core::CStr(rs["capital_id"].Value());
            const Variant descrit = rs["descrit"].Value();
            row.text = descrit.IsNull() ? std::string() : core::CStr(descrit);
            const Variant capital = rs["capital"].Value();
            row.subItems = {capital.IsNull() ? std::string() : core::Format(Variant(core::CCur(capital)), "€ #,##0.00;€ -#,##0.00")};
            ListView1.ListItems().Add(row);
        }
    });
}

} // namespace policies
