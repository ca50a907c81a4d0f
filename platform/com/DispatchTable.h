#pragma once
// A class lists its public members once; the table answers calls by name.
//
//   class Rarireze : public com::Class<Rarireze>
//   {
//   public:
//       static const com::DispatchTable<Rarireze>& Members()
//       {
//           static const com::DispatchTable<Rarireze> table{
//               com::Method("SQLConnect", &Rarireze::SQLConnect),
//               com::Method("RemoteKey", &Rarireze::RemoteKey),
//               com::Property("Thread_ID", &Rarireze::Thread_ID, &Rarireze::SetThread_ID),
//           };
//           return table;
//       }
//       bool SQLConnect(core::Variant& User, core::Variant& Password, ..., com::Optional Flags);
//       void RemoteKey(core::Variant& ID, com::Optional flag);
//       core::Variant Thread_ID();
//       void SetThread_ID(const core::Variant& value);
//   };
//
// Parameters bind to the arguments in order: `core::Variant&` is the caller's variable (by
// reference), `const core::Variant&` or `core::Variant` a value; both are required (449 when
// missing). `com::Optional` may be missing. A member taking `com::Args&` alone gets the whole list.
// More arguments than parameters raise 450. The result (bool, long, text, object...) becomes the
// call's Variant; void gives Empty.
//
// Kinds: a method also answers a property read, and a property read also answers a method call,
// as late-bound callers mix the two. Let and Set both reach the property's put member, with the
// value as its last parameter. Anything else raises 438.
#include "platform/com/ComErrors.h"
#include "platform/com/Object.h"
#include "platform/core/Errors.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace com {

// Upper case of an ASCII name: members, ProgIDs and class ids compare this way.
std::string FoldAscii(std::string_view name);

namespace detail {

template <class P> struct Param;
template <> struct Param<core::Variant&> {
    static core::Variant& Get(Args& a, std::size_t i) { return a[i]; }
};
template <> struct Param<const core::Variant&> {
    static const core::Variant& Get(Args& a, std::size_t i) { return a[i]; }
};
template <> struct Param<core::Variant> {
    static core::Variant Get(Args& a, std::size_t i) { return a[i]; }
};
template <> struct Param<Optional> {
    static Optional Get(Args& a, std::size_t i) { return Optional(a, i); }
};

template <class R, class F> core::Variant Result(F&& call)
{
    if constexpr (std::is_void_v<R>) {
        call();
        return core::Variant();
    } else {
        return core::Variant(call());
    }
}

template <class T> using Handler = std::function<core::Variant(T&, Args&)>;

template <class T, class R, class Fn, class... Ps> Handler<T> Bind(Fn fn)
{
    if constexpr (sizeof...(Ps) == 1 && (std::is_same_v<Ps, Args&> && ...)) {
        return [fn](T& self, Args& args) { return Result<R>([&]() -> R { return (self.*fn)(args); }); };
    } else {
        return [fn](T& self, Args& args) {
            if (args.Count() > sizeof...(Ps)) RaiseComError(errWrongNumberOfArguments);
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                return Result<R>([&]() -> R { return (self.*fn)(Param<Ps>::Get(args, I)...); });
            }(std::index_sequence_for<Ps...>{});
        };
    }
}

template <class T, class R, class... Ps> Handler<T> MakeHandler(R (T::*fn)(Ps...))
{
    return Bind<T, R, decltype(fn), Ps...>(fn);
}
template <class T, class R, class... Ps> Handler<T> MakeHandler(R (T::*fn)(Ps...) const)
{
    return Bind<T, R, decltype(fn), Ps...>(fn);
}

} // namespace detail

template <class F> struct ClassOf;
template <class T, class R, class... Ps> struct ClassOf<R (T::*)(Ps...)> {
    using type = T;
};
template <class T, class R, class... Ps> struct ClassOf<R (T::*)(Ps...) const> {
    using type = T;
};

// One public member: a method, or a property with its read and put members.
template <class T> struct Member {
    std::string name;
    detail::Handler<T> method;
    detail::Handler<T> get;
    detail::Handler<T> put;
};

template <class F> Member<typename ClassOf<F>::type> Method(std::string name, F fn)
{
    return {std::move(name), detail::MakeHandler(fn), {}, {}};
}
// A read-only property.
template <class G> Member<typename ClassOf<G>::type> Property(std::string name, G get)
{
    return {std::move(name), {}, detail::MakeHandler(get), {}};
}
template <class G, class P> Member<typename ClassOf<G>::type> Property(std::string name, G get, P put)
{
    return {std::move(name), {}, detail::MakeHandler(get), detail::MakeHandler(put)};
}
// A write-only property.
template <class P> Member<typename ClassOf<P>::type> Property(std::string name, std::nullptr_t, P put)
{
    return {std::move(name), {}, {}, detail::MakeHandler(put)};
}

template <class T> class DispatchTable
{
public:
    // Members may come from T's base classes.
    template <class... U> DispatchTable(Member<U>... members) { (Add(std::move(members)), ...); }

    core::Variant Invoke(T& self, std::string_view name, VbCallType kind, Args& args) const
    {
        auto it = members_.find(FoldAscii(name));
        if (it != members_.end()) {
            const Member<T>& m = it->second;
            const detail::Handler<T>* h = nullptr;
            switch (kind) {
            case vbMethod: h = m.method ? &m.method : m.get ? &m.get : nullptr; break;
            case vbGet: h = m.get ? &m.get : m.method ? &m.method : nullptr; break;
            case vbLet:
            case vbSet: h = m.put ? &m.put : nullptr; break;
            }
            if (h) return (*h)(self, args);
        }
        core::Raise(core::errObjectDoesntSupport, {}, std::string(self.ClassName()) + "." + std::string(name));
    }

    bool Has(std::string_view name) const { return members_.count(FoldAscii(name)) != 0; }

private:
    template <class U> void Add(Member<U> m)
    {
        static_assert(std::is_base_of_v<U, T>, "a member of another class");
        auto adapt = [](detail::Handler<U> h) -> detail::Handler<T> {
            if (!h) return {};
            if constexpr (std::is_same_v<U, T>)
                return h;
            else
                return [h = std::move(h)](T& self, Args& args) { return h(self, args); };
        };
        std::string key = FoldAscii(m.name);
        members_[key] = Member<T>{std::move(m.name), adapt(std::move(m.method)), adapt(std::move(m.get)),
                                  adapt(std::move(m.put))};
    }

    std::unordered_map<std::string, Member<T>> members_;
};

namespace detail {
// One empty base per class, so that a chain of listed classes has no repeated base.
template <class T> struct NoDispatch {
};
template <class T, class Base>
using DispatchUnlessPresent = std::conditional_t<std::is_base_of_v<Dispatch, Base>, NoDispatch<T>, Dispatch>;
} // namespace detail

// Base of a class whose members T::Members() lists. Base is com::Object, a listed class T extends
// (its table names the base's members it keeps), or a window or control class that must also
// answer calls by name.
template <class T, class Base = Object> class Class : public Base, public detail::DispatchUnlessPresent<T, Base>
{
public:
    using Base::Base;
    core::Variant Invoke(std::string_view name, VbCallType kind, Args& args) override
    {
        return T::Members().Invoke(static_cast<T&>(*this), name, kind, args);
    }
    bool Supports(std::string_view name) const override { return T::Members().Has(name); }
};

} // namespace com
