#pragma once
// The shared database's column types, as declared in T-SQL, and what each one means to the
// embedded engine (storage affinity), to the field (ADO type code, size, precision) and to the
// catalogue views (xtype).
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

enum class SqlBase : std::uint8_t {
    Unknown,
    Null,
    Bit,
    TinyInt,
    SmallInt,
    Int,
    BigInt,
    Money,
    SmallMoney,
    Decimal,
    Numeric,
    Float,
    Real,
    DateTime,
    SmallDateTime,
    Char,
    VarChar,
    Text,
    NChar,
    NVarChar,
    NText,
    Binary,
    VarBinary,
    Image,
    UniqueIdentifier,
};

struct SqlType {
    SqlBase base = SqlBase::Unknown;
    int length = 0; // characters of (n)char/(n)varchar; -1 for max
    int precision = 0;
    int scale = 0;
    bool identity = false;

    bool operator==(const SqlType&) const = default;
};

bool IsInteger(SqlBase b);
bool IsExactMoney(SqlBase b); // money, smallmoney, decimal, numeric
bool IsNumeric(SqlBase b);    // bit and every number type
bool IsText(SqlBase b);
bool IsDateTime(SqlBase b);

// "varchar(50)", "decimal(10,2)", "money", "int"; unknown names give Unknown.
SqlType ParseTsqlType(std::string_view name, int arg1 = 0, int arg2 = 0, bool hasArgs = false);
// The declared type text the embedded engine keeps ("money real", "varchar(50)", "INTEGER" for an
// identity), read back by ParseDeclaredType.
std::string EngineDeclaredType(const SqlType& t);
SqlType ParseDeclaredType(std::string_view declared);
// The T-SQL name of a type ("varchar", "money"), as the catalogue shows it.
std::string TsqlTypeName(SqlBase b);
// T-SQL text of a type with its arguments ("varchar(50)").
std::string TsqlTypeText(const SqlType& t);

int AdoTypeOf(const SqlType& t);
long AdoDefinedSize(const SqlType& t);
int AdoPrecision(const SqlType& t);
int AdoScale(const SqlType& t);
// The server's xtype code of a type (56 int, 167 varchar, ...).
int XType(SqlBase b);

} // namespace db
