#include "policies/lifecycle/logic/PesquisaClientes.h"

#include "common/modControls_Locale.h"
#include "common/modData.h"
#include "platform/core/Variant.h"

namespace policies {

std::string PesquisaClientesSQL(const std::string& texto)
{
    // "%", "_" and "[" typed by the user stand for themselves.
    const std::string t = modData::LikeText(texto);
    // Blanks become wildcards before the apostrophes are escaped, so the escape's own blanks stay.
    const std::string nome = modData::Trtf(modControls::ReplaceChar(core::Variant(t), " ", "%"));
    const std::string igual = modData::Trtf(t);
    return "SELECT * FROM vwClientes WHERE nome_union LIKE '%" + nome + "%' OR no_contribuinte LIKE '%" + igual +
           "%' OR no_cliente LIKE '%" + igual + "%' OR chave LIKE '%" + igual + "%' ORDER by nome_union";
}

} // namespace policies
