#pragma once
// The receipts of a contract over all its annual terms, filtered by collection and settlement; a
// double click reloads the policy window on the receipt's term with the receipt open.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ImageList.h"
#include "policies/histories/HistoryWindow.h"
#include "policies/histories/RecordRows.h"
#include "policies/histories/logic/HistoryRows.h"

namespace policies {

class frmHistoricoRecibos : public HistoryWindow
{
public:
    frmHistoricoRecibos();

    // The receipt to select and scroll to when it is listed; 0 for none.
    long Recibo_ID = 0;

    // A little wider than designed, up to the next box, so that the captions show whole.
    ui::CheckBox Check_Recibos_a_Cobranca{*this, "Check_Recibos_a_Cobranca", ui::Rect{90, 225, 2040, 240},
                                          "Recibos à Cobrança"};
    ui::CheckBox Check_Recibos_Cobrados{*this, "Check_Recibos_Cobrados", ui::Rect{2175, 225, 2040, 240},
                                        "Recibos Cobrados"};
    ui::CheckBox Check_Recibos_Liquidados{*this, "Check_Recibos_Liquidados", ui::Rect{4260, 225, 2040, 240},
                                          "Recibos Liquidados"};
    // The receipt state pictures, by the 25 state codes.
    ui::ImageList ImageList6{*this, "ImageList6", 16, 16};

    // Rebuilds the list under the three check boxes.
    void Fill_Recibos();
    void ListView1_DblClick();

    static const HistoryDesign DesignTable;

private:
    // The listed receipts: a contract may hold thousands, so the list draws them from here.
    RecordRows Rows{histories::ReceiptHistoryColumns(), histories::ReceiptHistoryRow};

protected:
    void FillList() override { Fill_Recibos(); }
};

} // namespace policies
