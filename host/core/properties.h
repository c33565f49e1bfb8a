// Published properties: each class lists its stored properties in its
// declare_properties, after those of its base class, in the order they are stored.
// A property is read and written through the class's own getter and setter (member
// functions, data members or lambdas). A property with a default value is stored only
// when its value differs from it; any other property is always stored, except a
// component reference that is null and an object property that is absent.
//
//   void TThing::declare_properties(PropertyList& props) {
//     TComponent::declare_properties(props);
//     auto p = props.of<TThing>();
//     p.boolean("Active", &TThing::Active, &TThing::SetActive);
//     p.integer("Limit", &TThing::limit_, &TThing::SetLimit).default_value(20);
//     p.enumeration("Mode", &TThing::mode_, &TThing::SetMode, {"mdNone", "mdFast"});
//     p.set("Options", &TThing::options_, &TThing::options_, {"opA", "opB"});
//     p.object("Items", [](TThing& t) { return t.items(); });
//     p.component<TEdit>("Edit", &TThing::edit_, &TThing::SetEdit);
//   }
#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/components.h"

namespace lx {

enum class TPropKind { Integer, Boolean, String, Enumeration, Set, Object, Component };

struct PropInfo {
  std::string name;
  TPropKind kind = TPropKind::Integer;
  std::vector<std::string> names;                               // enumeration values or set elements, by ordinal
  std::int64_t min = std::numeric_limits<std::int64_t>::min();  // integer range of the type
  std::int64_t max = std::numeric_limits<std::int64_t>::max();

  // Integer, Boolean (0 or 1), Enumeration (ordinal) and Set (bit n = ordinal n).
  std::function<std::int64_t(const TPersistent&)> get_ordinal;
  std::function<void(TPersistent&, std::int64_t)> set_ordinal;
  std::function<std::string(const TPersistent&)> get_string;
  std::function<void(TPersistent&, const std::string&)> set_string;
  std::function<TPersistent*(TPersistent&)> get_object;
  std::function<TComponent*(const TPersistent&)> get_component;
  // Raises EInvalidCast for a component not of the property's class.
  std::function<void(TPersistent&, TComponent*)> set_component;

  std::optional<std::int64_t> default_ordinal;
  std::optional<std::string> default_string;
  std::function<bool(const TPersistent&)> stored_if;

  template <class V>
  PropInfo& default_value(const V& value) {
    if constexpr (std::is_convertible_v<const V&, std::string_view>)
      default_string = std::string(std::string_view(value));
    else if constexpr (requires { value.ToBits(); })
      default_ordinal = std::int64_t(value.ToBits());
    else
      default_ordinal = std::int64_t(value);
    return *this;
  }
  PropInfo& stored(bool value) {
    stored_if = [value](const TPersistent&) { return value; };
    return *this;
  }
  // Whether the writer stores the property of obj.
  bool is_stored(TPersistent& obj) const;
};

class PropertyList {
 public:
  template <class C>
  class For;
  template <class C>
  For<C> of();

  // A property of the same name declared again (by a derived class) replaces the
  // earlier one in its place.
  PropInfo& add(PropInfo info);
  const PropInfo* find(std::string_view name) const;  // without regard to case
  const std::vector<PropInfo>& items() const { return items_; }

 private:
  std::vector<PropInfo> items_;
};

// The published properties of obj's class, in storing order.
PropertyList PublishedProperties(TPersistent& obj);

namespace detail {

template <class C, class G>
using GetResult = std::invoke_result_t<const G&, const C&>;
template <class C, class G>
using ValueOf = std::remove_cvref_t<GetResult<C, G>>;

template <class C, class S, class V>
void assign(const S& set, C& obj, V&& value) {
  if constexpr (std::is_member_object_pointer_v<S>)
    obj.*set = std::forward<V>(value);
  else
    std::invoke(set, obj, std::forward<V>(value));
}

}  // namespace detail

template <class C>
class PropertyList::For {
 public:
  explicit For(PropertyList& list) : list_(list) {}

  template <class G, class S>
  PropInfo& integer(std::string name, G getter, S setter) {
    using T = detail::ValueOf<C, G>;
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "integer property of a non-integer type");
    PropInfo p = ordinal(std::move(name), TPropKind::Integer, getter);
    p.min = std::int64_t(std::numeric_limits<T>::min());
    if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t))
      p.max = std::int64_t(std::numeric_limits<T>::max());
    p.set_ordinal = [setter](TPersistent& o, std::int64_t v) { detail::assign(setter, self(o), T(v)); };
    return list_.add(std::move(p));
  }

  template <class G, class S>
  PropInfo& boolean(std::string name, G getter, S setter) {
    static_assert(std::is_same_v<detail::ValueOf<C, G>, bool>, "Boolean property of a non-Boolean type");
    PropInfo p = ordinal(std::move(name), TPropKind::Boolean, getter);
    p.set_ordinal = [setter](TPersistent& o, std::int64_t v) { detail::assign(setter, self(o), v != 0); };
    return list_.add(std::move(p));
  }

  template <class G, class S>
  PropInfo& string(std::string name, G getter, S setter) {
    PropInfo p;
    p.name = std::move(name);
    p.kind = TPropKind::String;
    p.get_string = [getter](const TPersistent& o) { return std::string(std::invoke(getter, self(o))); };
    p.set_string = [setter](TPersistent& o, const std::string& v) { detail::assign(setter, self(o), v); };
    return list_.add(std::move(p));
  }

  template <class G, class S>
  PropInfo& enumeration(std::string name, G getter, S setter, std::vector<std::string> names) {
    using T = detail::ValueOf<C, G>;
    static_assert(std::is_enum_v<T>, "enumeration property of a non-enumeration type");
    PropInfo p = ordinal(std::move(name), TPropKind::Enumeration, getter);
    p.names = std::move(names);
    p.min = 0;
    p.max = std::int64_t(p.names.size()) - 1;
    p.set_ordinal = [setter](TPersistent& o, std::int64_t v) { detail::assign(setter, self(o), T(v)); };
    return list_.add(std::move(p));
  }

  // A set type with ToBits() and FromBits() (EnumSet), or an unsigned bit mask.
  template <class G, class S>
  PropInfo& set(std::string name, G getter, S setter, std::vector<std::string> names) {
    using T = detail::ValueOf<C, G>;
    PropInfo p;
    p.name = std::move(name);
    p.kind = TPropKind::Set;
    p.names = std::move(names);
    p.max = p.names.size() >= 63 ? std::numeric_limits<std::int64_t>::max() : (std::int64_t(1) << p.names.size()) - 1;
    p.min = 0;
    if constexpr (requires(T t) { t.ToBits(); }) {
      using Bits = decltype(std::declval<T>().ToBits());
      p.get_ordinal = [getter](const TPersistent& o) { return std::int64_t(std::invoke(getter, self(o)).ToBits()); };
      p.set_ordinal = [setter](TPersistent& o, std::int64_t v) {
        detail::assign(setter, self(o), T::FromBits(Bits(v)));
      };
    } else {
      static_assert(std::is_unsigned_v<T>, "set property of a type that is neither a set nor a bit mask");
      p.get_ordinal = [getter](const TPersistent& o) { return std::int64_t(std::invoke(getter, self(o))); };
      p.set_ordinal = [setter](TPersistent& o, std::int64_t v) { detail::assign(setter, self(o), T(v)); };
    }
    return list_.add(std::move(p));
  }

  // A persistent object held by the class (given as a pointer or a reference); its
  // properties are stored as "Name.Property".
  template <class G>
  PropInfo& object(std::string name, G getter) {
    PropInfo p;
    p.name = std::move(name);
    p.kind = TPropKind::Object;
    p.get_object = [getter](TPersistent& o) -> TPersistent* {
      decltype(auto) r = std::invoke(getter, static_cast<C&>(o));
      if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(r)>>)
        return r;
      else
        return &r;
    };
    return list_.add(std::move(p));
  }

  // A reference to a component of class T, stored by name.
  template <class T, class G, class S>
  PropInfo& component(std::string name, G getter, S setter) {
    PropInfo p;
    p.name = std::move(name);
    p.kind = TPropKind::Component;
    p.get_component = [getter](const TPersistent& o) -> TComponent* { return std::invoke(getter, self(o)); };
    p.set_component = [setter](TPersistent& o, TComponent* c) {
      detail::assign(setter, static_cast<C&>(o), checked_cast<T>(c));
    };
    return list_.add(std::move(p));
  }

 private:
  static const C& self(const TPersistent& o) { return static_cast<const C&>(o); }
  static C& self(TPersistent& o) { return static_cast<C&>(o); }

  template <class G>
  static PropInfo ordinal(std::string name, TPropKind kind, G getter) {
    PropInfo p;
    p.name = std::move(name);
    p.kind = kind;
    p.get_ordinal = [getter](const TPersistent& o) { return std::int64_t(std::invoke(getter, self(o))); };
    return p;
  }

  PropertyList& list_;
};

template <class C>
PropertyList::For<C> PropertyList::of() {
  return For<C>(*this);
}

}  // namespace lx
