// The declarators of property tables: one constexpr line per property, checked at compile time.
#pragma once

#include "kit/base/Color.h"
#include "kit/meta/Object.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kit::meta {

namespace detail {

template <class> inline constexpr bool kAlwaysFalse = false;

template <class M> struct MemberFn {
    static_assert(kAlwaysFalse<M>, "a property accessor is a member function");
};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    static constexpr std::size_t arity = sizeof...(A);
    static constexpr bool isConst = false;
    using FirstArg = std::tuple_element_t<0, std::tuple<A..., void>>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) noexcept> : MemberFn<R (C::*)(A...)> {};
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {
    static constexpr bool isConst = true;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const noexcept> : MemberFn<R (C::*)(A...) const> {};

template <auto Get> using GetterType = std::remove_cvref_t<typename MemberFn<decltype(Get)>::Result>;
template <auto Set> using SetterType = std::remove_cvref_t<typename MemberFn<decltype(Set)>::FirstArg>;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class T>
constexpr bool isText = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class T> constexpr Kind kindOf() {
    if constexpr (std::is_same_v<T, bool>) {
        return Kind::Bool;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(NamedEnum<T>,
                      "declare `constexpr std::span<const std::string_view> enumNames(E)` beside the enum");
        return Kind::Enum;
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t),
                      "the Int value cannot hold this type");
        return Kind::Int;
    } else if constexpr (std::is_floating_point_v<T>) {
        return Kind::Float;
    } else if constexpr (isText<T>) {
        return Kind::Text;
    } else {
        static_assert(kAlwaysFalse<T>, "unsupported property type");
    }
}

template <class T> Value toValue(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v;
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<double>(v);
    else if constexpr (std::is_enum_v<T>)
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_integral_v<T>)
        return static_cast<std::int64_t>(v);
    else
        return std::string(v);
}

// The canonical value as T; nothing when it has another alternative or does not fit T.
template <class T> std::optional<T> fromValue(const Value& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (const bool* b = std::get_if<bool>(&v))
            return *b;
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        using Raw = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                std::type_identity<T>>::type;
        if (const std::int64_t* i = std::get_if<std::int64_t>(&v); i && std::in_range<Raw>(*i))
            return static_cast<T>(static_cast<Raw>(*i));
    } else if constexpr (std::is_floating_point_v<T>) {
        // A finite double beyond a float's range has no float value (the cast would be undefined).
        if (const double* d = std::get_if<double>(&v);
            d && !(std::abs(*d) > std::numeric_limits<T>::max() && std::isfinite(*d)))
            return static_cast<T>(*d);
    } else {
        if (const std::string* s = std::get_if<std::string>(&v))
            return *s;
    }
    return std::nullopt;
}

template <auto Get> Value getThunk(const Object& o) {
    using Owner = typename MemberFn<decltype(Get)>::Class;
    return toValue<GetterType<Get>>((static_cast<const Owner&>(o).*Get)());
}

// Text setters may take std::string or std::string_view; both accept the stored std::string.
template <auto Set> bool setThunk(Object& o, const Value& v) {
    using Owner = typename MemberFn<decltype(Set)>::Class;
    using T = std::conditional_t<isText<SetterType<Set>>, std::string, SetterType<Set>>;
    std::optional<T> value = fromValue<T>(v);
    if (!value)
        return false;
    (static_cast<Owner&>(o).*Set)(std::move(*value));
    return true;
}

template <auto Get> Object* subThunk(Object& o) {
    using Fn = MemberFn<decltype(Get)>;
    using Result = typename Fn::Result;
    auto& owner = static_cast<typename Fn::Class&>(o);
    if constexpr (std::is_pointer_v<Result>)
        return (owner.*Get)();
    else
        return &(owner.*Get)();
}

template <auto Get, auto Set> constexpr PropInfo makeProp(std::string_view name, Kind kind) {
    using GetFn = MemberFn<decltype(Get)>;
    using T = GetterType<Get>;
    static_assert(GetFn::isConst && GetFn::arity == 0,
                  "a getter is a const member function without arguments");
    static_assert(std::is_base_of_v<Object, typename GetFn::Class>,
                  "properties belong to classes derived from Object");
    PropInfo p{name, kind};
    if constexpr (std::is_enum_v<T>)
        p.enumNames = enumNames(T{});
    p.get = &getThunk<Get>;
    if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
        using SetFn = MemberFn<decltype(Set)>;
        using S = SetterType<Set>;
        static_assert(SetFn::arity == 1, "a setter is a member function of one argument");
        static_assert(std::is_base_of_v<typename GetFn::Class, typename SetFn::Class> ||
                          std::is_base_of_v<typename SetFn::Class, typename GetFn::Class>,
                      "getter and setter belong to unrelated classes");
        static_assert(std::is_same_v<T, S> || (isText<T> && isText<S>), "getter and setter types differ");
        p.set = &setThunk<Set>;
    }
    return p;
}

} // namespace detail

// A property of any supported type: bool, integers, floating point, std::string(_view), named enums.
// Without a setter it is read-only.
template <auto Get, auto Set = nullptr> constexpr PropInfo prop(std::string_view name) {
    return detail::makeProp<Get, Set>(name, detail::kindOf<detail::GetterType<Get>>());
}

// A colour property: an AlphaColor is a plain uint32, so the declaration says what it means.
// (Not "color": that name would be hidden by the colour getter of the class declaring its table.)
template <auto Get, auto Set = nullptr> constexpr PropInfo colorProp(std::string_view name) {
    static_assert(std::is_same_v<detail::GetterType<Get>, AlphaColor>,
                  "a colour property holds a kit::AlphaColor");
    return detail::makeProp<Get, Set>(name, Kind::Color);
}

// A nested object that paths walk through; the getter returns a reference or a pointer (null: absent).
template <auto Get> constexpr PropInfo object(std::string_view name) {
    using Fn = detail::MemberFn<decltype(Get)>;
    using Sub = std::remove_pointer_t<std::remove_reference_t<typename Fn::Result>>;
    static_assert(Fn::arity == 0, "an object getter takes no arguments");
    static_assert(std::is_base_of_v<Object, Sub> && !std::is_const_v<Sub>,
                  "an object getter returns a mutable Object reference or pointer");
    PropInfo p{name, Kind::Object};
    p.sub = &detail::subThunk<Get>;
    return p;
}

// Names present, without ".", unique ignoring case; enum entries know their members.
constexpr bool validTable(std::span<const PropInfo> props) {
    for (std::size_t i = 0; i < props.size(); ++i) {
        const PropInfo& p = props[i];
        if (p.name.empty() || p.name.find('.') != std::string_view::npos)
            return false;
        if (p.kind == Kind::Enum && p.enumNames.empty())
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (iequals(props[j].name, p.name))
                return false;
    }
    return true;
}

} // namespace kit::meta
