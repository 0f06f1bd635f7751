/*
 * Turns typed member functions into table entries that can be called with a ValueArray. Add
 * derives the wire types and an invoke function from the handler's signature at compile time; when
 * invoke runs, Call converts each value back to its parameter type and calls the member on the
 * target.
 */
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/views/NetValueConversion.h"
#include "net/views/RemoteMethodTable.h"

namespace redline {

// Fills a table for component type T in its static DescribeRemoteCalls.
template <class T>
class RemoteMethodBuilder {
 public:
  explicit RemoteMethodBuilder(RemoteMethodTable& table) : table(table) {}

  // For a handler taking (float, const NetworkMessageInfo&), withInfo is true and count is 1, so
  // callers send one value and the info is supplied locally. A name added twice keeps its first
  // handler, since Find stops at the first match.
  template <class... A>
  RemoteMethodBuilder& Add(std::string name, void (T::*fn)(A...)) {
    using Params = std::tuple<std::remove_cvref_t<A>...>;
    constexpr bool withInfo = LastIsInfo<std::remove_cvref_t<A>...>();
    constexpr std::size_t count = withInfo ? sizeof...(A) - 1 : sizeof...(A);
    RemoteMethodTable::Method method;
    method.name = std::move(name);
    method.parameters = TypesOf<Params>(std::make_index_sequence<count>{});
    // The cast is unchecked, so the target must really be a T, and arguments must hold at least
    // count values.
    method.invoke = [fn](Component& target, const ValueArray& arguments, const NetworkMessageInfo& info) {
      Call<Params, withInfo>(static_cast<T&>(target), fn, arguments, info, std::make_index_sequence<count>{});
    };
    table.Add(std::move(method));
    return *this;
  }

 private:
  template <class... P>
  static constexpr bool LastIsInfo() {
    // Handled apart because sizeof...(P) - 1 would wrap around for an empty list.
    if constexpr (sizeof...(P) == 0) {
      return false;
    } else {
      return std::is_same_v<std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>, NetworkMessageInfo>;
    }
  }

  template <class Params, std::size_t... I>
  static std::vector<Value::Type> TypesOf(std::index_sequence<I...>) {
    return {netvalue::TypeOf<std::tuple_element_t<I, Params>>()...};
  }

  template <class Params, bool withInfo, class Fn, std::size_t... I>
  static void Call(T& target, Fn fn, const ValueArray& arguments, const NetworkMessageInfo& info,
                   std::index_sequence<I...>) {
    if constexpr (withInfo) {
      (target.*fn)(netvalue::FromValue<std::tuple_element_t<I, Params>>(arguments[I])..., info);
    } else {
      (void)info;
      (void)arguments;
      (target.*fn)(netvalue::FromValue<std::tuple_element_t<I, Params>>(arguments[I])...);
    }
  }

  RemoteMethodTable& table;
};

}  // namespace redline
