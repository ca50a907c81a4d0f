#include "search/editors/frmEditarLista.h"

namespace search {

frmEditarLista::frmEditarLista()
    : SearchEditor("frmEditarLista", "Editar layout das colunas", ui::Rect{0, 0, 9000, 6000})
{
}

} // namespace search
