#include "policies/documents/frmGetDocID.h"

#include "policies/documents/modGetDocID.h"

namespace policies {

frmGetDocID::frmGetDocID() : ui::Form("frmGetDocID", "frmGetDocID", ui::Rect{0, 0, 3000, 1500})
{
    mnImportarSubstituir.SetVisible(false);
    mnImportarSubstituirItem.Click = [this] { mnImportarSubstituirItem_Click(); };
}

void frmGetDocID::mnImportarSubstituirItem_Click()
{
    if (!ctrlToolbar) return;
    modGetDocID::ReplaceDocID(TID, Master_ID, Contacto_ID, strFieldName, strName, *ctrlToolbar, strOpenFilter, mForm,
                              RegKey, Armazem_ID);
    // The instance is the caller's and goes with its handler.
    if (IsLoaded()) ui::Unload(*this);
}

} // namespace policies
