#pragma once
// A hidden window that holds one document button's values and the popup that replaces the button's
// document. Callers create one per use; choosing the item imports at once over the document held.
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Toolbar.h"

#include <string>

namespace policies {

class frmGetDocID : public ui::Form
{
public:
    frmGetDocID();

    long TID = 0;
    long Master_ID = 0;
    long Contacto_ID = 0;
    std::string strFieldName;
    std::string strName;
    ui::Toolbar* ctrlToolbar = nullptr;
    std::string strOpenFilter;
    ui::Form* mForm = nullptr;
    std::string RegKey;
    long Armazem_ID = 0;

    ui::Menu mnImportarSubstituir{*this, "mnImportarSubstituir", "mnImportarSubstituir"};
    ui::Menu mnImportarSubstituirItem{mnImportarSubstituir, "mnImportarSubstituirItem", "Substituir (item)"};

    void mnImportarSubstituirItem_Click();
};

} // namespace policies
