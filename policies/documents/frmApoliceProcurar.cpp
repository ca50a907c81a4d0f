#include "policies/documents/frmApoliceProcurar.h"

#include "policies/host/Trap.h"
#include "policies/policy_window/frmApolice.h"

namespace policies {

frmApoliceProcurar::frmApoliceProcurar()
    : ui::Form("frmApoliceProcurar", "Procurar Apólice", ui::Rect{0, 0, 6240, 2400})
{
    Load = [this] { self_ = weak_from_this().lock(); };
    Unload = [this](int&) {
        ui::ReleaseLater(weak_from_this().lock());
        self_.reset();
    };
}

bool frmApoliceProcurar::Abrir(long Apolice_ID)
{
    return Trap(
        "frmApoliceProcurar", "Abrir", false,
        [&] {
            auto main = Main.lock();
            if (!main || !main->IsLoaded()) return false;
            // The term shown is left behind: a new one nobody saved goes first.
            if (!main->ApoliceEncontrada()) return false;
            main->Working = false;
            main->IsNew = false;
            main->Apolice_ID = Apolice_ID;
            main->Apolice_Main_ID = 0;
            const bool loaded = main->Fill();
            ui::Unload(*this);
            return loaded;
        },
        [&] { return "| apolice_id = " + std::to_string(Apolice_ID); });
}

} // namespace policies
