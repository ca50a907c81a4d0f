#include "search/editors/frmDefinirCampos.h"

namespace search {

frmDefinirCampos::frmDefinirCampos() : SearchEditor("frmDefinirCampos", "Campos e Tabelas", ui::Rect{0, 0, 11400, 7800})
{
}

} // namespace search
