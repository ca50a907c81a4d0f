#include "policies/classes/Recibo.h"

#include "platform/com/Args.h"
#include "platform/com/ComErrors.h"
#include "platform/core/Errors.h"

namespace policies {

core::Variant Recibo::Invoke(std::string_view name, com::VbCallType kind, com::Args& args)
{
    const modImport::ReciboField* field = modImport::FindReciboField(name);
    if (!field) core::Raise(core::errObjectDoesntSupport, {}, "Recibo." + std::string(name));
    switch (kind) {
    case com::vbGet:
    case com::vbMethod:
        if (args.Count() > 0) com::RaiseComError(com::errWrongNumberOfArguments);
        return field->Get(data_);
    case com::vbLet:
    case com::vbSet:
        if (args.Count() != 1) com::RaiseComError(com::errWrongNumberOfArguments);
        field->Set(data_, args[0]);
        return {};
    }
    core::Raise(core::errObjectDoesntSupport, {}, "Recibo." + std::string(name));
}

bool Recibo::Supports(std::string_view name) const { return modImport::FindReciboField(name) != nullptr; }

} // namespace policies
