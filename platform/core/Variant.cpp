#include "platform/core/Variant.h"

#include "platform/core/Errors.h"

#include <climits>
#include <cstdio>

namespace core {

namespace {
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

Variant::Variant(long i)
{
    if (i >= INT32_MIN && i <= INT32_MAX)
        v_ = std::int32_t(i);
    else
        v_ = double(i);
}

Variant::Variant(long long i) : Variant(static_cast<long>(i)) {}

VbVarType Variant::VarType() const
{
    return std::visit(Overloaded{
                          [](const EmptyTag&) { return vbEmpty; },
                          [](const NullTag&) { return vbNull; },
                          [](bool) { return vbBoolean; },
                          [](std::uint8_t) { return vbByte; },
                          [](std::int16_t) { return vbInteger; },
                          [](std::int32_t) { return vbLong; },
                          [](float) { return vbSingle; },
                          [](double) { return vbDouble; },
                          [](const Currency&) { return vbCurrency; },
                          [](const DateTime&) { return vbDate; },
                          [](const std::string&) { return vbString; },
                          [](const ObjectPtr&) { return vbObject; },
                          [](const std::shared_ptr<VariantArray>&) { return VbVarType(vbArray | vbVariant); },
                      },
                      v_);
}

std::string Variant::TypeName() const
{
    switch (VarType()) {
    case vbEmpty: return "Empty";
    case vbNull: return "Null";
    case vbBoolean: return "Boolean";
    case vbByte: return "Byte";
    case vbInteger: return "Integer";
    case vbLong: return "Long";
    case vbSingle: return "Single";
    case vbDouble: return "Double";
    case vbCurrency: return "Currency";
    case vbDate: return "Date";
    case vbString: return "String";
    case vbObject: {
        const auto& o = std::get<ObjectPtr>(v_);
        return o ? o->ClassName() : "Nothing";
    }
    default: return "Variant()";
    }
}

bool Variant::IsNumber() const
{
    switch (VarType()) {
    case vbByte:
    case vbInteger:
    case vbLong:
    case vbSingle:
    case vbDouble:
    case vbCurrency: return true;
    default: return false;
    }
}

bool Variant::BoolValue() const
{
    if (auto p = std::get_if<bool>(&v_)) return *p;
    Raise(errTypeMismatch);
}

const std::string& Variant::StringRef() const
{
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    Raise(errTypeMismatch);
}

DateTime Variant::DateValue() const
{
    if (auto p = std::get_if<DateTime>(&v_)) return *p;
    Raise(errTypeMismatch);
}

Currency Variant::CurrencyValue() const
{
    if (auto p = std::get_if<Currency>(&v_)) return *p;
    Raise(errTypeMismatch);
}

ObjectPtr Variant::ObjectValue() const
{
    if (auto p = std::get_if<ObjectPtr>(&v_)) return *p;
    Raise(errTypeMismatch);
}

VariantArray& Variant::ArrayRef()
{
    if (auto p = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **p;
    Raise(errTypeMismatch);
}

const VariantArray& Variant::ArrayRef() const
{
    if (auto p = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **p;
    Raise(errTypeMismatch);
}

double Variant::NumberValue() const
{
    return std::visit(Overloaded{
                          [](const EmptyTag&) { return 0.0; },
                          [](bool b) { return b ? -1.0 : 0.0; },
                          [](std::uint8_t i) { return double(i); },
                          [](std::int16_t i) { return double(i); },
                          [](std::int32_t i) { return double(i); },
                          [](float f) { return double(f); },
                          [](double d) { return d; },
                          [](const Currency& c) { return c.ToDouble(); },
                          [](const DateTime& d) { return d.Serial(); },
                          [](const auto&) -> double { Raise(errTypeMismatch); },
                      },
                      v_);
}

std::string Variant::ToDebugString() const
{
    char buf[64];
    return std::visit(Overloaded{
                          [](const EmptyTag&) -> std::string { return "Empty"; },
                          [](const NullTag&) -> std::string { return "Null"; },
                          [](bool b) -> std::string { return b ? "Boolean(True)" : "Boolean(False)"; },
                          [](std::uint8_t i) { return "Byte(" + std::to_string(i) + ")"; },
                          [](std::int16_t i) { return "Integer(" + std::to_string(i) + ")"; },
                          [](std::int32_t i) { return "Long(" + std::to_string(i) + ")"; },
                          [&](float f) {
                              std::snprintf(buf, sizeof buf, "%.9g", double(f));
                              return "Single(" + std::string(buf) + ")";
                          },
                          [&](double d) {
                              std::snprintf(buf, sizeof buf, "%.17g", d);
                              return "Double(" + std::string(buf) + ")";
                          },
                          [](const Currency& c) { return "Currency(" + c.ToInvariantString() + ")"; },
                          [&](const DateTime& d) {
                              std::snprintf(buf, sizeof buf, "%.10g", d.Serial());
                              return "Date(" + std::string(buf) + ")";
                          },
                          [](const std::string& s) { return "String(\"" + s + "\")"; },
                          [](const ObjectPtr& o) -> std::string {
                              return o ? std::string("Object(") + o->ClassName() + ")" : "Nothing";
                          },
                          [](const std::shared_ptr<VariantArray>& a) {
                              return "Array(" + std::to_string(a->size()) + ")";
                          },
                      },
                      v_);
}

bool Variant::SameAs(const Variant& other) const
{
    if (v_.index() != other.v_.index()) return false;
    if (IsArray()) {
        const auto& a = ArrayRef();
        const auto& b = other.ArrayRef();
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i].SameAs(b[i])) return false;
        return true;
    }
    return v_ == other.v_;
}

} // namespace core
