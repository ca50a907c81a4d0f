#pragma once
// The runtime error number a call raises, 0 when it raises none.
#include "platform/core/Errors.h"

#include <functional>

inline long ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const core::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}
