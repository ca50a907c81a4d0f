// The opener of a receipt's commission split, on the "Comissões:" captions of the receipt panes.
#include "policies/policy_window/frmApolice.h"

#include "common/modCheckPermissions.h"
#include "policies/agents/frmApoliceRecibo.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"

#include <algorithm>
#include <cctype>

namespace policies {

void frmApolice::Label_DblClick(int Index)
{
    Trap(
        "frmApolice", "Label_DblClick", false,
        [&] {
            if (Index != 29 && Index != 32) return false;
            if (!modCheckPermissions::CheckObjectSecurity(Data, Data.strCurrentUser, Apolice_Main_ID, 5, 1))
                return false;
            ui::ListView& list = Index == 29 ? ListView1 : ListView3;
            const ui::ListItem* row = list.ListItems().Count() > 0 ? list.SelectedItem() : nullptr;
            if (!row) return false;
            // A row not yet saved has no receipt id in its key.
            const std::string& key = row->Key();
            const bool saved = key.size() >= 2 && key.size() <= 10 && key[0] == '#' &&
                               std::all_of(key.begin() + 1, key.end(), [](unsigned char c) { return std::isdigit(c); });
            if (!saved) return false;
            auto split = std::make_shared<frmApoliceRecibo>();
            split->Main = std::dynamic_pointer_cast<frmApolice>(weak_from_this().lock());
            split->Recibo_ID = std::stol(key.substr(1));
            split->Show(ui::vbModeless, this);
            return true;
        },
        [&] { return ErrorText(); });
}

} // namespace policies
