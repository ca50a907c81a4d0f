#include "policies/documents/logic/FinderSearch.h"

#include "common/modData.h"
#include "platform/core/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <array>

namespace policies::finder {

namespace {

// The statements of each key: the exact step is its prefix, the literal and the order; the pattern
// step its pattern prefix, the text as typed and its suffix.
struct KeyStatements
{
    const char* exactPrefix;
    const char* patternPrefix;
    const char* patternSuffix;
};

constexpr const char* NewestFirst = " ORDER BY data_inicio DESC, apolice_id DESC";

constexpr std::array<KeyStatements, 4> Statements{{
    {"SELECT TOP 1 apolice_id, apolice_main_id, contacto_id FROM tbClientes_Rarireze WHERE apolice_no = ",
     "SELECT TOP 1 apolice_id, apolice_main_id, contacto_id FROM tbClientes_Rarireze WHERE apolice_no like '%",
     "' ORDER BY data_inicio DESC, apolice_id DESC"},
    {"SELECT TOP 1 apolice_id, apolice_main_id, contacto_id FROM tbClientes_Rarireze WHERE proposta_no = ",
     "SELECT TOP 1 apolice_id, apolice_main_id, contacto_id FROM tbClientes_Rarireze WHERE proposta_no like '%",
     "' ORDER BY data_inicio DESC, apolice_id DESC"},
    {"SELECT TOP 1 apolice_id, apolice_main_id, contacto_id FROM vwBensSegurados_Completo WHERE descrit = ",
     "SELECT TOP 1 apolice_id, apolice_main_id, contacto_id FROM vwBensSegurados_Completo WHERE descrit like '%",
     "%' ORDER BY data_inicio DESC, apolice_id DESC"},
    {"SELECT TOP 1 apolice_id, apolice_main_id, contacto_id, recibo_id FROM vwClientes_Recibos WHERE recibo_no = ",
     "SELECT TOP 1 apolice_id, apolice_main_id, contacto_id, recibo_id FROM vwClientes_Recibos WHERE recibo_no "
     "like '%",
     "' ORDER BY data_inicio DESC, apolice_id DESC"},
}};

long Id(const core::Variant& value) { return value.IsNull() || value.IsEmpty() ? 0 : core::CLng(value); }

} // namespace

Found Search(db::Connection& cn, Key key, const std::string& exactLiteral, const std::string& typed)
{
    const KeyStatements& statements = Statements[static_cast<std::size_t>(key)];
    Found found;
    const auto read = [&](const std::string& sql) {
        db::Recordset rs(cn, sql);
        if (rs.EOF()) return false;
        found.found = true;
        found.apolice_id = Id(rs["apolice_id"].Value());
        found.apolice_main_id = Id(rs["apolice_main_id"].Value());
        found.contacto_id = Id(rs["contacto_id"].Value());
        if (key == Key::Recibo_No) found.recibo_id = Id(rs["recibo_id"].Value());
        return true;
    };
    if (!read(statements.exactPrefix + exactLiteral + NewestFirst))
        // The typed text is found as it is: a "%" or "_" in it is that character.
        read(statements.patternPrefix + modData::Trtf(modData::LikeText(typed)) + statements.patternSuffix);
    return found;
}

} // namespace policies::finder
