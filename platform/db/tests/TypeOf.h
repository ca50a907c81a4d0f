#pragma once
// A T-SQL type written as a test's catalog spells its columns.
#include "platform/db/SqlType.h"

namespace dbtest {

inline db::SqlType T(db::SqlBase b, int length = 0, int precision = 0, int scale = 0)
{
    db::SqlType t;
    t.base = b;
    t.length = length;
    t.precision = precision;
    t.scale = scale;
    return t;
}

} // namespace dbtest
