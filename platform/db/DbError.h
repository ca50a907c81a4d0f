#pragma once
// The one exception type of database errors: the number callers test (ADO's), the server's native
// number and the statement that failed. A core::RuntimeError, so the error tails read Number and
// Description as for any runtime error.
#include "platform/core/Errors.h"

#include <string>

namespace db {

class DbError : public core::RuntimeError
{
public:
    DbError(long number, std::string description, long nativeError = 0, std::string statement = {},
            std::string source = "Lumeno Database");

    // The server's own error number (208 unknown object, 2627 duplicate key, 18456 login, ...), 0 when none.
    long NativeError() const { return nativeError_; }
    const std::string& Statement() const { return statement_; }

private:
    long nativeError_;
    std::string statement_;
};

// The native number of a connection that asked for encryption (Encrypt=yes, "tls:") and was refused
// because the server could not be verified: it offers no encryption, or its certificate is not of an
// authority this computer trusts or does not name the host as the connection gives it.
inline constexpr long nativeServerUnverified = -2146893019;

// One entry of a connection's error list (what an asynchronous open left behind, for instance).
struct ErrorInfo {
    long number = 0;
    std::string description;
    long nativeError = 0;
    std::string source;
};

// Raises a DbError with the layer's standard description of the number.
[[noreturn]] void RaiseDb(long number, const std::string& description = {});

} // namespace db
