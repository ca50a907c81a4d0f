#include "search/print/frmImprimir_UserDef.h"

namespace search {

frmImprimir_UserDef::frmImprimir_UserDef()
    : SearchEditor("frmImprimir_UserDef", "Editar layout impressão", ui::Rect{0, 0, 10800, 7200})
{
}

} // namespace search
