#pragma once
// Error numbers that late-bound calls and object creation raise, beside core's.
#include <string>

namespace com {

enum ComErrorNumber : long {
    errObjectRequired = 424,
    errCantCreateObject = 429,
    errArgumentNotOptional = 449,
    errWrongNumberOfArguments = 450,
};

// Raises one of the numbers above, or any core number, with the platform's standard description.
[[noreturn]] void RaiseComError(long number, const std::string& source = {});

} // namespace com
