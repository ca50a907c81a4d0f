#include "platform/core/Variant.h"

#include <gtest/gtest.h>

using namespace core;

TEST(Variant, KindsAndTypeNames)
{
    const struct {
        Variant v;
        VbVarType type;
        const char* name;
    } cases[] = {
        {Variant(), vbEmpty, "Empty"},
        {Variant::Null(), vbNull, "Null"},
        {Variant(true), vbBoolean, "Boolean"},
        {Variant(std::int16_t(3)), vbInteger, "Integer"},
        {Variant(3), vbLong, "Long"},
        {Variant(1.5f), vbSingle, "Single"},
        {Variant(1.5), vbDouble, "Double"},
        {Variant(Currency(2)), vbCurrency, "Currency"},
        {Variant(DateTime(42000)), vbDate, "Date"},
        {Variant("abc"), vbString, "String"},
        {Variant::Nothing(), vbObject, "Nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.v.VarType(), c.type) << c.name;
        EXPECT_EQ(c.v.TypeName(), c.name);
    }
    EXPECT_TRUE(Variant::Null().IsNull());
    EXPECT_FALSE(Variant().IsNull());
    EXPECT_TRUE(Variant().IsEmpty());
}
