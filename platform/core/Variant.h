#pragma once
// The platform's Variant: Empty and Null kept apart, the scalar kinds, text (UTF-8),
// objects (shared) and arrays of Variants.
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace core {

enum VbVarType : int {
    vbEmpty = 0,
    vbNull = 1,
    vbInteger = 2,
    vbLong = 3,
    vbSingle = 4,
    vbDouble = 5,
    vbCurrency = 6,
    vbDate = 7,
    vbString = 8,
    vbObject = 9,
    vbError = 10,
    vbBoolean = 11,
    vbVariant = 12,
    vbByte = 17,
    vbArray = 8192,
};

// Text comparison modes of InStr, Replace, StrComp and friends.
enum VbCompareMethod : int { vbBinaryCompare = 0, vbTextCompare = 1 };

class Variant;
using VariantArray = std::vector<Variant>;

class Variant
{
public:
    struct EmptyTag {
        bool operator==(const EmptyTag&) const = default;
    };
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };

    Variant() = default; // Empty
    Variant(NullTag) : v_(NullTag{}) {}
    Variant(bool b) : v_(b) {}
    Variant(std::uint8_t b) : v_(b) {}
    Variant(std::int16_t i) : v_(i) {}
    Variant(int i) : v_(std::int32_t(i)) {}
    // A 64-bit integer is a Long when it fits, otherwise a Double.
    Variant(long i);
    Variant(long long i);
    Variant(float f) : v_(f) {}
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(DateTime d) : v_(d) {}
    Variant(const char* s) : v_(std::string(s ? s : "")) {}
    Variant(std::string s) : v_(std::move(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(ObjectPtr o) : v_(std::move(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<T, Object>>>
    Variant(std::shared_ptr<T> o) : v_(ObjectPtr(std::move(o)))
    {
    }
    Variant(VariantArray a) : v_(std::make_shared<VariantArray>(std::move(a))) {}

    static Variant Null() { return Variant(NullTag{}); }
    // An object reference that is Nothing.
    static Variant Nothing() { return Variant(ObjectPtr()); }

    VbVarType VarType() const;
    // "Empty", "Null", "Integer", "Long", "Single", "Double", "Currency", "Date", "String",
    // "Boolean", "Byte", "Nothing", the object's class name, "Variant()".
    std::string TypeName() const;

    bool IsEmpty() const { return std::holds_alternative<EmptyTag>(v_); }
    bool IsNull() const { return std::holds_alternative<NullTag>(v_); }
    bool IsObject() const { return std::holds_alternative<ObjectPtr>(v_); }
    bool IsNothing() const { return IsObject() && !std::get<ObjectPtr>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<VariantArray>>(v_); }
    bool IsBoolean() const { return std::holds_alternative<bool>(v_); }
    bool IsDate() const { return std::holds_alternative<DateTime>(v_); }
    bool IsCurrency() const { return std::holds_alternative<Currency>(v_); }
    // Byte, Integer, Long, Single, Double or Currency (Boolean and Date are not).
    bool IsNumber() const;

    // Direct access to the held value; raise 13 when the Variant holds another kind.
    bool BoolValue() const;
    const std::string& StringRef() const;
    DateTime DateValue() const;
    Currency CurrencyValue() const;
    ObjectPtr ObjectValue() const;
    template <class T> std::shared_ptr<T> ObjectAs() const { return std::dynamic_pointer_cast<T>(ObjectValue()); }
    VariantArray& ArrayRef();
    const VariantArray& ArrayRef() const;
    // The numeric value of a number, Boolean (-1/0), Date or Empty (0); raises 13 otherwise.
    double NumberValue() const;

    // For test messages and logs: kind and value, e.g. String("abc"), Null, Double(1.5).
    std::string ToDebugString() const;

    // Identity for the same kind and value; no conversions (use the operators for the platform's rules).
    bool SameAs(const Variant& other) const;

    using Storage = std::variant<EmptyTag, NullTag, bool, std::uint8_t, std::int16_t, std::int32_t, float, double,
                                 Currency, DateTime, std::string, ObjectPtr, std::shared_ptr<VariantArray>>;
    const Storage& Raw() const { return v_; }

private:
    Storage v_;
};

inline const Variant Null = Variant::Null();
inline const Variant Empty{};

// Arithmetic with the platform's rules: Null propagates, Empty acts as 0 (or "" beside a text),
// the result kind is the wider operand's kind, widened again on overflow; "+" of two texts joins them.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);
Variant IntDiv(const Variant& a, const Variant& b); // the "\" operator
Variant Mod(const Variant& a, const Variant& b);
// The "&" operator: both sides as text; Null counts as "" unless both are Null.
Variant Concat(const Variant& a, const Variant& b);

// Comparison as the "=" and "<" operators: numbers by value, texts by binary (or text) compare,
// a number beside a numeric text by value (before any other text), Empty as 0 or "".
// The result is an Integer -1, 0 or 1; Null gives Null. Objects and arrays raise 13.
Variant Compare(const Variant& a, const Variant& b, VbCompareMethod mode = vbBinaryCompare);
// -1, 0 or 1; raises 94 when either side is Null.
int CompareOrder(const Variant& a, const Variant& b, VbCompareMethod mode = vbBinaryCompare);

// Boolean forms of the comparisons: a Null operand makes them false.
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

// The platform's predicates.
inline bool IsNull(const Variant& v) { return v.IsNull(); }
inline bool IsEmpty(const Variant& v) { return v.IsEmpty(); }
inline bool IsObject(const Variant& v) { return v.IsObject(); }
inline bool IsArray(const Variant& v) { return v.IsArray(); }
inline VbVarType VarType(const Variant& v) { return v.VarType(); }
inline std::string TypeName(const Variant& v) { return v.TypeName(); }

} // namespace core
