#pragma once
// The server's typing rules in one place: which type wins when two meet, what arithmetic on exact
// numbers gives (precision and scale), what aggregates and ISNULL/COALESCE return. The SQLite writer
// asks these; a writer for another engine would ask the same.
#include "platform/db/SqlType.h"

#include <string>
#include <string_view>

namespace db::tsql {

// Precedence of a type when two meet (higher wins).
int Rank(SqlBase b);
SqlType Dominant(const SqlType& a, const SqlType& b);

SqlType TypeOf(SqlBase b, int length = 0);
SqlType DecimalType(int precision, int scale);

// money, smallmoney, decimal, numeric: kept as whole numbers of 10^-scale.
bool IsExact(const SqlType& t);
int ExactScale(const SqlType& t);
int ExactPrecision(const SqlType& t); // money 19, smallmoney 10, decimal p; whole numbers by their digits
// Exact values the engine keeps as 64-bit integers (wider ones may be held as exact text).
bool IsNarrowExact(const SqlType& t);

// The type of a number literal written with a point ("0.10" is numeric(2,2)).
SqlType DecimalLiteralType(std::string_view digits);

// The result of a op b for numbers (op one of + - * / %); Unknown when not both numbers.
SqlType ArithmeticType(char op, const SqlType& a, const SqlType& b);
SqlType SumType(const SqlType& a);
SqlType AvgType(const SqlType& a);
// SUM or AVG of a column of type a, whatever a is (a type with no rule of its own stays).
SqlType AggregateType(bool sum, const SqlType& a);
// The type of the values that meet in one result (a CASE's arms): the dominant one, NULLs aside;
// Null when every one is NULL.
class CommonType
{
public:
    void Take(const SqlType& t)
    {
        if (t.base == SqlBase::Null) return;
        result_ = any_ ? Dominant(result_, t) : t;
        any_ = true;
    }
    SqlType Result() const { return any_ ? result_ : TypeOf(SqlBase::Null); }

private:
    SqlType result_;
    bool any_ = false;
};

// ISNULL takes the first argument's type (length included), COALESCE the dominant one.
SqlType IsNullType(const SqlType& a, const SqlType& b);

// "money", "numeric" as overflow messages name them.
std::string OverflowTypeName(const SqlType& t);

} // namespace db::tsql
