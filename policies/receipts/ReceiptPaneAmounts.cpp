// The money boxes of the premium and refund panes: the three commissions by value and by
// percentage, the total spread over them, the premiums carrying the commissions, and the entry
// rules of these boxes; the refund's guide and reason. The arithmetic is the commission
// calculator of the logic layer; the two panes differ only in the data below.
#include "common/modControls.h"
#include "common/modData.h"
#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/DateFunctions.h"
#include "platform/core/Errors.h"
#include "platform/core/Format.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"
#include "policies/host/Trap.h"
#include "policies/host/modCode.h"
#include "policies/policy_window/frmApolice.h"
#include "policies/receipts/ReceiptPaneTrap.h"
#include "policies/receipts/logic/Commission.h"

#include <memory>
#include <optional>

using core::Currency;
using core::Variant;
using namespace policies::commission;
using policies::receiptpanes::Handler;
using policies::receiptpanes::Probe;

namespace policies {

namespace {

constexpr const char* EuroMask = "€ #,##0.00";
constexpr const char* PercentMask = "00.00 %";

// ---- The panes' data ----

struct CommissionPane
{
    ui::TextBox &cr, &m, &c, &crPerc, &mPerc, &cPerc, &total, &simples, &comercial, &premioTotal;
    bool refund;

    ui::TextBox* BaseBox(Base base) const
    {
        switch (base) {
        case Base::Simples:
            return &simples;
        case Base::Comercial:
            return &comercial;
        case Base::Total:
            return &premioTotal;
        default:
            return nullptr;
        }
    }
    ui::TextBox& PercOf(const ui::TextBox& value) const { return &value == &cr ? crPerc : &value == &m ? mPerc : cPerc; }
    ui::TextBox& ValueOf(const ui::TextBox& perc) const { return &perc == &crPerc ? cr : &perc == &mPerc ? m : c; }
};

CommissionPane PremiumPane(frmApolice& w)
{
    return {w.RcComissao_cr, w.RcComissao_m,   w.RcComissao_c,       w.RcComissao_cr_Perc, w.RcComissao_m_Perc,
            w.RcComissao_c_Perc, w.RcComissao, w.RcPremio_Simples, w.RcPremio_Comercial, w.RcPremio_Total, false};
}

CommissionPane RefundPane(frmApolice& w)
{
    return {w.EsComissao_cr, w.EsComissao_m,   w.EsComissao_c,       w.EsComissao_cr_Perc, w.EsComissao_m_Perc,
            w.EsComissao_c_Perc, w.EsComissao, w.EsPremio_Simples, w.EsPremio_Comercial, w.EsPremio_Total, true};
}

struct BaseRow
{
    Base base = Base::None;
    bool off = false;
};

BaseRow LookupBase(frmApolice& w)
{
    db::Recordset rs(Data.SqlServer(), BaseQuery(w.Apolice_ID));
    const bool row = !rs.EOF();
    BaseRow r;
    r.base = BaseOf(row, row ? rs["base_id"].Value() : Variant());
    r.off = CommissionsOff(row, row ? rs["comissoes_off"].Value() : Variant());
    return r;
}

// A Tag and the Text formatted from it. Boxes are written only once everything was computed, so
// a conversion that stops partway writes nothing.
void Write(ui::TextBox& box, const std::string& tag, const char* mask)
{
    box.SetTag(tag);
    box.SetText(tag.empty() ? std::string() : core::Format(Variant(ReadTag(tag)), mask));
}

void WriteAmount(ui::TextBox& box, Currency value) { Write(box, AmountText(value), EuroMask); }
void WriteFraction(ui::TextBox& box, double value) { Write(box, NumberText(value), PercentMask); }

// The typed text made ready for the numeric test; it stays so, refused or not.
void NormaliseText(ui::TextBox& box)
{
    const std::string typed = box.Text();
    if (typed.empty()) return;
    const std::string ready = TypedNumber(typed);
    if (ready != typed) box.SetText(ready);
}

void SelectAll(ui::TextBox& box)
{
    box.SetSelStart(0);
    box.SetSelLength(core::Len(box.Text()));
}

// The entry check of every amount and percentage box: a locked box passes untested.
void ValidateNumber(frmApolice& w, ui::TextBox& box, bool& cancel, const std::string& message)
{
    Handler(w, box.Name() + "_Validate", [&] {
        if (box.Locked()) return;
        box.SetText(TypedNumber(box.Text()));
        if (IsTypedNumber(box.Text())) return;
        ui::MsgBox(message, ui::vbInformation + ui::vbOKOnly, w.Caption());
        cancel = true;
    });
}

// The total commission of a pane from the three values, one of them possibly just computed.
double PaneTotal(const CommissionPane& p, const ui::TextBox* changed, double changedValue)
{
    const auto read = [&](const ui::TextBox& box) { return &box == changed ? changedValue : ReadTag(box.Tag()); };
    return Total(read(p.m), read(p.c), read(p.cr));
}

// Value to percentage, then the total.
void ValueLeft(frmApolice& w, const CommissionPane& p, ui::TextBox& value)
{
    ui::TextBox& perc = p.PercOf(value);
    const BaseRow base = LookupBase(w);
    std::optional<double> fraction;
    if (ui::TextBox* b = p.BaseBox(base.base)) fraction = ValueToPercent(ReadTag(value.Tag()), ReadTag(b->Tag()));
    const double total = PaneTotal(p, nullptr, 0);
    if (fraction) WriteFraction(perc, *fraction);
    Write(p.total, NumberText(total), EuroMask);
}

// Percentage to value, then the total.
void PercentLeft(frmApolice& w, const CommissionPane& p, ui::TextBox& perc)
{
    ui::TextBox& value = p.ValueOf(perc);
    const BaseRow base = LookupBase(w);
    std::optional<Currency> amount;
    if (ui::TextBox* b = p.BaseBox(base.base)) amount = PercentToValue(ReadTag(b->Tag()), ReadTag(perc.Tag()));
    const double total = PaneTotal(p, amount ? &value : nullptr, amount ? amount->ToDouble() : 0);
    if (amount) WriteAmount(value, *amount);
    Write(p.total, NumberText(total), EuroMask);
}

// A typed total spread over the three commissions, all boxes written together.
void SpreadTotal(const CommissionPane& p, Base base)
{
    if (p.crPerc.Tag() == "0" && p.cPerc.Tag() == "0" && p.mPerc.Tag() == "0") return;
    ui::TextBox* b = p.BaseBox(base);
    SpreadInput in;
    in.base = base;
    in.cr = ReadTag(p.crPerc.Tag());
    in.c = ReadTag(p.cPerc.Tag());
    in.m = ReadTag(p.mPerc.Tag());
    in.total = ReadTag(p.total.Tag());
    in.basePremium = ReadTag(b->Tag());
    const SpreadResult r = Spread(in);
    if (r.cr) WriteFraction(p.crPerc, *r.cr);
    if (r.m) WriteFraction(p.mPerc, *r.m);
    if (r.c) WriteFraction(p.cPerc, *r.c);
    if (r.vcr) WriteAmount(p.cr, *r.vcr);
    if (r.vm) WriteAmount(p.m, *r.vm);
    if (r.vc) WriteAmount(p.c, *r.vc);
}

// ---- Premium pane ----

void PremiumGotFocus(frmApolice& w, ui::TextBox& box, int fieldType)
{
    Handler(w, box.Name() + "_GotFocus", [&] {
        w.Recibos.ValueOnEntry = box.Tag();
        modControls::ControlGotFocus(box, fieldType);
    });
}

// Leaving a commission value or percentage box of the premium pane.
void PremiumCommissionLostFocus(frmApolice& w, ui::TextBox& box)
{
    Handler(w, box.Name() + "_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        const CommissionPane p = PremiumPane(w);
        const bool perc = &box == &p.crPerc || &box == &p.mPerc || &box == &p.cPerc;
        NormaliseText(box);
        if (!perc) {
            modControls::ControlLostFocus(box, modControls::cftEuro);
        } else if (&box == &p.crPerc) {
            // The brokerage percentage goes through the shared routine, in single precision.
            modControls::ControlLostFocus(box, modControls::cftPercent);
        } else {
            Write(box, NumberText(ReadTag(box.Text()) / 100), PercentMask);
        }
        if (box.Tag() == w.Recibos.ValueOnEntry || box.Locked()) return;
        w.SetRecibo_Changed(true);
        if (!Probe(w)) return;
        if (perc)
            PercentLeft(w, p, box);
        else
            ValueLeft(w, p, box);
    });
}

void PremiumTotalLostFocus(frmApolice& w)
{
    Handler(w, "RcComissao_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        const CommissionPane p = PremiumPane(w);
        NormaliseText(p.total);
        modControls::ControlLostFocus(p.total, modControls::cftEuro);
        if (p.total.Tag() == w.Recibos.ValueOnEntry || p.total.Locked()) return;
        w.SetRecibo_Changed(true);
        if (!Probe(w)) return;
        const BaseRow base = LookupBase(w);
        if (base.base == Base::None) return;
        if (!Probe(w)) return;
        SpreadTotal(p, base.base);
    });
}

// The commissions a changed premium carries along, in the direction the percentage lock gives:
// free percentages give the amounts and the total, locked ones the percentages. False when the
// product turns commissions off and nothing was touched.
bool CarryCommissions(frmApolice& w, const CommissionPane& p)
{
    const BaseRow base = LookupBase(w);
    if (base.off) return false;
    const bool percentagesLead = !p.cPerc.Locked();
    if (ui::TextBox* b = p.BaseBox(base.base)) {
        const double B = ReadTag(b->Tag());
        ui::TextBox* const values[] = {&p.c, &p.cr, &p.m};
        std::string tags[3];
        for (int i = 0; i < 3; ++i) {
            ui::TextBox& value = *values[i];
            ui::TextBox& perc = p.PercOf(value);
            if (percentagesLead) {
                tags[i] = NumberText(B * ReadTag(perc.Tag()));
            } else {
                // A base not above 0 leaves the percentage as it was.
                const std::optional<double> f = ValueToPercent(ReadTag(value.Tag()), B);
                tags[i] = f ? NumberText(*f) : perc.Tag();
            }
        }
        for (int i = 0; i < 3; ++i) {
            ui::TextBox& value = *values[i];
            (percentagesLead ? value : p.PercOf(value)).SetTag(tags[i]);
        }
    }
    if (percentagesLead) {
        const double total = (ReadTag(p.cr.Tag()) + ReadTag(p.c.Tag())) + ReadTag(p.m.Tag());
        p.total.SetTag(NumberText(total));
        for (ui::TextBox* v : {&p.c, &p.cr, &p.m, &p.total})
            v->SetText(core::Format(Variant(ReadTag(v->Tag())), EuroMask));
    } else {
        for (ui::TextBox* perc : {&p.cPerc, &p.crPerc, &p.mPerc})
            modControls::FormatControlText(*perc, modControls::cftPercent);
    }
    return true;
}

// A changed premium carries the commissions along.
void PremiumPremioLostFocus(frmApolice& w, ui::TextBox& box)
{
    Handler(w, box.Name() + "_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        if (!Probe(w)) return;
        const CommissionPane p = PremiumPane(w);
        const bool comercial = &box == &p.comercial;
        NormaliseText(box);
        modControls::ControlLostFocus(box, modControls::cftEuro);
        if (box.Tag() == w.Recibos.ValueOnEntry) return;
        if (comercial && p.simples.Tag() == "0")
            p.simples.SetTag(NumberText(ReadTag(p.comercial.Tag()) / 1.2));
        w.SetRecibo_Changed(true);
        if (!CarryCommissions(w, p) && !comercial) return;
        if (comercial) {
            modControls::FormatControlText(p.simples, modControls::cftEuro);
            w.Recibos.ValueOnEntry.clear();
        }
    });
}

// ---- Refund pane ----

void RefundChange(frmApolice& w, ui::Control& box, bool locked)
{
    Handler(w, box.Name() + "_Change", [&] {
        if (!locked) w.SetEstorno_Changed(true);
    });
}

// What a refund box keeps of its text: the number as typed, made plain; a text that is no number
// is kept as 0, an empty one stays empty.
std::string RefundTag(ui::TextBox& box)
{
    const std::string ready = TypedNumber(box.Text());
    if (ready.empty()) return ready;
    return IsTypedNumber(ready) ? ready : "0";
}

void RefundValueLostFocus(frmApolice& w, ui::TextBox& value)
{
    Handler(w, value.Name() + "_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        const CommissionPane p = RefundPane(w);
        // The brokerage box runs no probe of its own: a lost connection fails at the lookup.
        if (&value != &p.cr && !Probe(w)) return;
        Write(value, RefundTag(value), EuroMask);
        ValueLeft(w, p, value);
    });
}

void RefundPercentLostFocus(frmApolice& w, ui::TextBox& perc)
{
    Handler(w, perc.Name() + "_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        if (!Probe(w)) return;
        const CommissionPane p = RefundPane(w);
        Write(perc, NumberText(ReadTag(TypedNumber(perc.Text())) / 100), PercentMask);
        if (perc.Locked()) return;
        PercentLeft(w, p, perc);
    });
}

void RefundTotalLostFocus(frmApolice& w)
{
    Handler(w, "EsComissao_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        const CommissionPane p = RefundPane(w);
        Write(p.total, RefundTag(p.total), EuroMask);
        // As on the premium pane: an unchanged or read-only total is not spread again.
        if (p.total.Tag() == w.Recibos.ValueOnEntry || p.total.Locked()) return;
        if (!Probe(w)) return;
        const BaseRow base = LookupBase(w);
        if (base.base == Base::None) return;
        SpreadTotal(p, base.base);
    });
}

// The three premium boxes of the refund pane, told apart only by these columns.
struct RefundPremium
{
    ui::TextBox* box;
    const char* message;
    bool probe;          // a connection probe before anything else
    bool derivesSimples; // a simple premium of exactly "0" becomes this premium / 1.2
    bool offEnds;        // commissions off end the handler (else it goes on to its last step)
    bool showsSimples;   // the last step shows the simple premium again
};

void RefundPremioLostFocus(frmApolice& w, const RefundPremium& r)
{
    Handler(w, r.box->Name() + "_LostFocus", [&] {
        if (w.Recibos.ShowInProgress) return;
        if (r.probe && !Probe(w)) return;
        const CommissionPane p = RefundPane(w);
        Write(*r.box, RefundTag(*r.box), EuroMask);
        if (r.derivesSimples && p.simples.Tag() == "0") p.simples.SetTag(NumberText(ReadTag(r.box->Tag()) / 1.2));
        if (!CarryCommissions(w, p) && r.offEnds) return;
        if (r.showsSimples) modControls::FormatControlText(p.simples, modControls::cftEuro);
    });
}

// ---- Wiring ----

void ClosePercentageLockOnKey(frmApolice& w, bool refund, int keyAscii)
{
    if (keyAscii != 13) SetPercentageLock(w, refund, true);
}

} // namespace

void SetPercentageLock(frmApolice& w, bool refund, bool closed)
{
    const CommissionPane p = refund ? RefundPane(w) : PremiumPane(w);
    for (ui::TextBox* box : {&p.cPerc, &p.crPerc, &p.mPerc}) {
        box->SetBackColor(closed ? ui::vbButtonFace : ui::vbWindowBackground);
        box->SetLocked(closed);
        box->SetTabStop(!closed);
    }
}

void PercentageLockOnShow(frmApolice& w, bool refund, bool starting)
{
    if (starting) return SetPercentageLock(w, refund, false);
    const CommissionPane p = refund ? RefundPane(w) : PremiumPane(w);
    const bool carries = p.total.Tag() != "0" || p.cr.Tag() != "0" || p.m.Tag() != "0" || p.c.Tag() != "0";
    if (carries && !(refund ? w.EsNew : w.RcNew)) SetPercentageLock(w, refund, true);
}

int WireReceiptPaneAmounts(frmApolice& w)
{
    frmApolice* const win = &w;
    // Premium pane: the six commission boxes, the total and the three premiums.
    const struct
    {
        ui::TextBox* box;
        int type;
        const char* message;
    } premium[] = {
        {&w.RcComissao_cr, modControls::cftEuro,
         "Tem de indicar um valor numérico válido para o valor da comissão de corretagem."},
        {&w.RcComissao_cr_Perc, modControls::cftPercent,
         "Tem de indicar um valor numérico válido para a percentagem da comissão de corretagem."},
        {&w.RcComissao_m, modControls::cftEuro,
         "Tem de indicar um valor numérico válido para o valor da comissão de mediação."},
        {&w.RcComissao_m_Perc, modControls::cftPercent,
         "Tem de indicar um valor numérico válido para a percentagem da comissão de mediação."},
        {&w.RcComissao_c, modControls::cftEuro,
         "Tem de indicar um valor numérico válido para o valor da comissão de cobrança."},
        {&w.RcComissao_c_Perc, modControls::cftPercent,
         "Tem de indicar um valor numérico válido para a percentagem da comissão de cobrança."},
    };
    for (const auto& b : premium) {
        ui::TextBox* box = b.box;
        const int type = b.type;
        const std::string message = b.message;
        box->GotFocus = [win, box, type] { PremiumGotFocus(*win, *box, type); };
        box->Validate = [win, box, message](bool& cancel) { ValidateNumber(*win, *box, cancel, message); };
        box->LostFocus = [win, box] { PremiumCommissionLostFocus(*win, *box); };
        // The boxes mark the pane changed when they are left with a new value, not while typing.
        box->Change = [] {};
        if (type == modControls::cftEuro) box->KeyPress = [win](int& key) { ClosePercentageLockOnKey(*win, false, key); };
    }
    w.RcComissao.GotFocus = [win] { PremiumGotFocus(*win, win->RcComissao, modControls::cftEuro); };
    w.RcComissao.KeyPress = [win](int& key) { ClosePercentageLockOnKey(*win, false, key); };
    w.RcComissao.Validate = [win](bool& cancel) {
        ValidateNumber(*win, win->RcComissao, cancel, "Tem de indicar um valor numérico válido para o valor total da comissão.");
    };
    w.RcComissao.LostFocus = [win] { PremiumTotalLostFocus(*win); };
    w.RcComissao.Change = [] {};
    const struct
    {
        ui::TextBox* box;
        const char* message;
    } premios[] = {
        {&w.RcPremio_Simples, "Tem de indicar um valor numérico válido para o valor do prémio simples do recibo."},
        {&w.RcPremio_Comercial, "Tem de indicar um valor numérico válido para o valor do prémio comercial do recibo."},
        {&w.RcPremio_Total, "Tem de indicar um valor numérico válido para o valor do prémio total do recibo."},
    };
    for (const auto& b : premios) {
        ui::TextBox* box = b.box;
        const std::string message = b.message;
        box->GotFocus = [win, box] { PremiumGotFocus(*win, *box, modControls::cftEuro); };
        box->Validate = [win, box, message](bool& cancel) { ValidateNumber(*win, *box, cancel, message); };
        box->LostFocus = [win, box] { PremiumPremioLostFocus(*win, *box); };
        box->Change = [] {};
    }
    w.RcGuia_No.Change = [win] {
        Handler(*win, "RcGuia_No_Change", [&] {
            if (!win->RcGuia_No.Locked()) win->SetRecibo_Changed(true);
        });
    };

    // Refund pane: the three commission pairs, the total and the key rule of the value boxes.
    const struct
    {
        ui::TextBox* box;
        bool perc;
        const char* message;
    } refund[] = {
        {&w.EsComissao_cr, false, "Tem de indicar um valor numérico válido para o valor da comissão de corretagem."},
        {&w.EsComissao_cr_Perc, true,
         "Tem de indicar um valor numérico válido para a percentagem da comissão de corretagem."},
        {&w.EsComissao_m, false, "Tem de indicar um valor numérico válido para o valor da comissão de mediação."},
        {&w.EsComissao_m_Perc, true,
         "Tem de indicar um valor numérico válido para a percentagem da comissão de mediação."},
        // The collection pair refuses with the mediation pair's words.
        {&w.EsComissao_c, false, "Tem de indicar um valor numérico válido para o valor da comissão de mediação."},
        {&w.EsComissao_c_Perc, true,
         "Tem de indicar um valor numérico válido para a percentagem da comissão de mediação."},
    };
    for (const auto& b : refund) {
        ui::TextBox* box = b.box;
        const std::string message = b.message;
        box->Change = [win, box] { RefundChange(*win, *box, box->Locked()); };
        box->Validate = [win, box, message](bool& cancel) { ValidateNumber(*win, *box, cancel, message); };
        if (b.perc) {
            box->GotFocus = [win, box] {
                Handler(*win, box->Name() + "_GotFocus", [&] {
                    box->SetText(NumberText(ReadTag(box->Tag()) * 100));
                    SelectAll(*box);
                });
            };
            box->LostFocus = [win, box] { RefundPercentLostFocus(*win, *box); };
        } else {
            box->GotFocus = [win, box] {
                Handler(*win, box->Name() + "_GotFocus", [&] {
                    box->SetText(box->Tag());
                    SelectAll(*box);
                });
            };
            box->LostFocus = [win, box] { RefundValueLostFocus(*win, *box); };
            box->KeyPress = [win](int& key) { ClosePercentageLockOnKey(*win, true, key); };
        }
    }
    w.EsComissao_c.KeyPress = [win](int& key) { ClosePercentageLockOnKey(*win, true, key); };
    w.EsComissao.KeyPress = [win](int& key) { ClosePercentageLockOnKey(*win, true, key); };
    w.EsComissao.GotFocus = [win] {
        Handler(*win, "EsComissao_GotFocus", [&] {
            win->Recibos.ValueOnEntry = win->EsComissao.Tag();
            win->EsComissao.SetText(win->EsComissao.Tag());
            SelectAll(win->EsComissao);
        });
    };
    w.EsComissao.Change = [win] { RefundChange(*win, win->EsComissao, win->EsComissao.Locked()); };
    w.EsComissao.Validate = [win](bool& cancel) {
        ValidateNumber(*win, win->EsComissao, cancel, "Tem de indicar um valor numérico válido para o valor total de comissões.");
    };
    w.EsComissao.LostFocus = [win] { RefundTotalLostFocus(*win); };

    // Refund premiums: they store and format themselves and carry the commissions along.
    const RefundPremium refundPremiums[] = {
        {&w.EsPremio_Simples, "Tem de indicar um valor numérico válido para o valor do prémio simples do recibo.", true,
         false, true, false},
        {&w.EsPremio_Comercial, "Tem de indicar um valor numérico válido para o valor do prémio comercial do recibo.",
         false, true, false, true},
        {&w.EsPremio_Total, "Tem de indicar um valor numérico válido para o valor do prémio total do recibo.", true,
         false, true, false},
    };
    for (const RefundPremium& r : refundPremiums) {
        ui::TextBox* box = r.box;
        const std::string message = r.message;
        box->Change = [win, box] { RefundChange(*win, *box, box->Locked()); };
        box->GotFocus = [win, box] {
            Handler(*win, box->Name() + "_GotFocus", [&] {
                box->SetText(box->Tag());
                SelectAll(*box);
            });
        };
        box->Validate = [win, box, message](bool& cancel) { ValidateNumber(*win, *box, cancel, message); };
        box->LostFocus = [win, r] { RefundPremioLostFocus(*win, r); };
    }

    // Refund guide, number and reason.
    w.EsGuia_No.Change = [win] { RefundChange(*win, win->EsGuia_No, win->EsGuia_No.Locked()); };
    w.EsRecibo_No.Change = [win] { RefundChange(*win, win->EsRecibo_No, win->EsRecibo_No.Locked()); };
    w.EsMotivo_Estorno.Change = [win] { RefundChange(*win, win->EsMotivo_Estorno, win->EsMotivo_Estorno.Locked()); };
    w.EsMotivo_Estorno.Click = [win] {
        if (win->Visible() && !win->EsMotivo_Estorno.Locked()) win->SetEstorno_Changed(true);
    };

    // The numbers, dates, settlement links and claim fields of the three panes; their verification boxes.
    WireReceiptPaneFields(w);
    WireReceiptPaneVerification(w);
    return 1;
}

} // namespace policies
