#include "policies/host/HostRequests.h"

#include "common/modSQLConnection.h"
#include "platform/core/Conversions.h"
#include "platform/core/Errors.h"
#include "platform/ui/Prompts.h"
#include "policies/host/Data.h"

#include <cmath>
#include <limits>

namespace policies {

bool RequestMayGoOn()
{
    if (!Data.bSQLConnected) return false;
    return modSQLConnection::SQLCheckConnection(Data).empty();
}

long HostKey(const core::Variant& PKey)
{
    if (PKey.IsObject() || PKey.IsArray() || PKey.IsDate() || !core::IsNumeric(PKey))
        core::Raise(core::errTypeMismatch);
    const double value = core::CDbl(PKey);
    if (value != std::trunc(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        core::Raise(core::errTypeMismatch);
    return static_cast<long>(value);
}

core::Variant CallerObject(const com::Optional& Caller)
{
    if (Caller.IsMissing()) return core::Variant::Nothing();
    const core::Variant& value = Caller.Value();
    return value.IsObject() ? value : core::Variant::Nothing();
}

long OptionalLong(const com::Optional& value)
{
    if (value.IsMissing()) return 0;
    return core::CLng(value.Value());
}

namespace {
void Refuse(const char* what)
{
    ui::MsgBox(std::string("Não tem permissões para ") + what +
                   " este registo, contacte o administrador do sistema para que este lhe estabeleça as permissões "
                   "necessárias.",
               ui::vbSystemModal + ui::vbCritical + ui::vbOKOnly, "Sistema de Segurança");
}
} // namespace

void RefuseOpen() { Refuse("abrir"); }
void RefuseCreate() { Refuse("criar"); }

} // namespace policies
