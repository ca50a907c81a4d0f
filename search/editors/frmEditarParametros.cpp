#include "search/editors/frmEditarParametros.h"

namespace search {

frmEditarParametros::frmEditarParametros()
    : SearchEditor("frmEditarParametros", "Editar layout dos campos de pesquisa", ui::Rect{0, 0, 7200, 6000})
{
}

} // namespace search
