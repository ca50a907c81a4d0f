#include "platform/com/ComErrors.h"

#include "platform/core/Errors.h"

namespace com {

void RaiseComError(long number, const std::string& source)
{
    switch (number) {
    case errObjectRequired: core::Raise(number, "Object required", source);
    case errCantCreateObject: core::Raise(number, "O componente não pode criar o objecto", source);
    case errArgumentNotOptional: core::Raise(number, "Argument not optional", source);
    case errWrongNumberOfArguments:
        core::Raise(number, "Wrong number of arguments or invalid property assignment", source);
    default: core::Raise(number, {}, source);
    }
}

} // namespace com
