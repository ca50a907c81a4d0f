#include "policies/payments/frmLegenda.h"

#include "platform/com/CallByName.h"

using core::Variant;

namespace policies {

namespace {

// The code of Reactivate that only gives the policy window back.
constexpr long ReactivateLegenda = 5;

// By picture, 1 to 25.
const frmLegenda::Entry Entries[25] = {
    {"Recibo de prémio cobrado e não liquidado.", false, 2820},
    {"Recibo de prémio cobrado e liquidado.", false, 3260},
    {"Recibo de prémio à cobrança, não liquidado, e a mais de 15 dias da data de resolução.", false, 180},
    {"Recibo de prémio à cobrança, liquidado, e a mais de 15 dias da data de resolução.", false, 620},
    {"Recibo de prémio à cobrança, não liquidado, e a menos de 5 dias da data de resolução.", false, 1060},
    {"Recibo de prémio à cobrança, liquidado, e a menos de 5 dias da data de resolução.", false, 1500},
    {"Recibo de prémio à cobrança, não liquidado, e data de resolução ultrapassada.", false, 1940},
    {"Recibo de prémio à cobrança, liquidado, e data de resolução ultrapassada.", false, 2380},
    {"Recibo de prémio devolvido.", false, 3700},
    {"Recibo de prémio antecipado ou provisório.", false, 4140},
    {"Recibo de estorno cobrado e não liquidado.", false, 5460},
    {"Recibo de estorno cobrado e liquidado.", false, 5900},
    {"Recibo de estorno à cobrança e não liquidado.", false, 4580},
    {"Recibo de estorno à cobrança e liquidado.", false, 5020},
    {"Recibo de estorno devolvido.", false, 6340},
    {"Recibo de indeminização cobrado e não liquidado.", true, 3705},
    {"Recibo de indeminização cobrado e liquidado.", true, 4140},
    {"Recibo de indeminização à cobrança e não liquidado.", false, 6780},
    {"Recibo de indeminização à cobrança e liquidado.", true, 3255},
    {"Recibo de indeminização devolvido.", true, 4575},
    {"Recibo de reembolso cobrado e não liquidado.", true, 5895},
    {"Recibo de reembolso cobrado e liquidado.", true, 6345},
    {"Recibo de reembolso à cobrança e não liquidado.", true, 5025},
    {"Recibo de reembolso à cobrança e liquidado.", true, 5460},
    {"Recibo de reembolso devolvido.", true, 6780},
};

} // namespace

const frmLegenda::Entry& frmLegenda::EntryOf(int k) { return Entries[k - 1]; }

frmLegenda::frmLegenda() : ui::Form("frmLegenda", "Legenda", ui::Rect{0, 0, 9915, 7665})
{
    SetBorderStyle(ui::vbFixedToolWindow);
    // Not placed here: it opens centred over the window that shows it.
    Frame1.SetBorderStyle(0);
    Frame1.SetBackColor(ui::vbWindowBackground);
    for (int k = 1; k <= 25; ++k) {
        const Entry& e = Entries[k - 1];
        const double picture = e.right ? 4815 : 225, caption = e.right ? 5265 : 675;
        Image.Create(k - 1, Frame1, ui::Rect{picture, e.top, 285, 285});
        Label.Create(k - 1, Frame1, ui::Rect{caption, e.top + 45, 4110, 400}, e.caption);
        Label(k - 1).SetBackStyle(0);
        Label(k - 1).SetWordWrap(true);
        // A size below the window's keeps every one-line caption on one line in the column's width.
        Label(k - 1).SetFontSize(7.5);
    }
    Load = [this] { self_ = std::static_pointer_cast<frmLegenda>(weak_from_this().lock()); };
    Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void frmLegenda::Fechar() { ui::Unload(*this); }

void frmLegenda::Form_Unload(int&)
{
    if (OwnerForm.IsObject() && !OwnerForm.IsNothing()) {
        try {
            const Variant owner = OwnerForm;
            com::CallByName(owner, "Reactivate", com::vbMethod, Variant(ReactivateLegenda),
                            Variant(weak_from_this().lock()));
        } catch (...) {
        }
    }
    OwnerForm = Variant();
    ui::ReleaseLater(self_);
    self_.reset();
}

} // namespace policies
