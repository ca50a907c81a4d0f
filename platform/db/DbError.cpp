#include "platform/db/DbError.h"

#include "platform/db/Constants.h"

namespace db {

DbError::DbError(long number, std::string description, long nativeError, std::string statement, std::string source)
    : core::RuntimeError(number, std::move(description), std::move(source)), nativeError_(nativeError),
      statement_(std::move(statement))
{
}

namespace {
std::string StandardText(long number)
{
    switch (number) {
    case adErrInvalidArgument:
        return "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.";
    case adErrFeatureNotAvailable: return "Current Recordset does not support updating. This may be a limitation of "
                                          "the provider, or of the selected locktype.";
    case adErrDataConversion: return "Application uses a value of the wrong type for the current operation.";
    case adErrObjectOpen: return "Operation is not allowed when the object is open.";
    case adErrObjectClosed: return "Operation is not allowed when the object is closed.";
    case adErrInvalidConnection:
        return "The connection cannot be used to perform this operation. It is either closed or invalid in this "
               "context.";
    case adErrStillConnecting: return "Operation is not allowed while the object is connecting asynchronously.";
    case errRowNotLocated:
        return "Row cannot be located for updating. Some values may have been changed since it was last read.";
    case errTransactionActive: return "Cannot start more transactions on this session.";
    case errNoTransaction: return "No transaction is active.";
    case errTimeoutExpired: return "Timeout expired";
    default: return core::ErrorText(number);
    }
}
} // namespace

void RaiseDb(long number, const std::string& description)
{
    throw DbError(number, description.empty() ? StandardText(number) : description);
}

} // namespace db
