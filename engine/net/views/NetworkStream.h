#pragma once

#include <cstddef>
#include <utility>

#include "net/protocol/Value.h"
#include "net/views/NetValueConversion.h"

namespace redline {

// One view's state for one send tick. The owner's observed components write into it in order;
// on the other devices the same components read it back in the same order.
class NetworkStream {
 public:
  static NetworkStream ForWriting() { return NetworkStream(true, {}); }
  static NetworkStream ForReading(ValueArray values) { return NetworkStream(false, std::move(values)); }

  bool IsWriting() const { return writing; }
  bool IsReading() const { return !writing; }

  template <class T>
  void SendNext(const T& value) {
    if (writing) values.push_back(netvalue::ToValue(value));
  }

  // The next value as T. Past the end or of another type it gives T{} and marks the stream
  // failed, so a reader out of step with its writer never reads garbage.
  template <class T>
  T ReceiveNext() {
    if (writing || next >= values.size() || !netvalue::Matches<T>(values[next])) {
      failed = true;
      return T{};
    }
    return netvalue::FromValue<T>(values[next++]);
  }

  // Writes value, or reads into it: one line for both sides.
  template <class T>
  void Serialize(T& value) {
    if (writing) {
      SendNext(value);
    } else {
      value = ReceiveNext<T>();
    }
  }

  bool Failed() const { return failed; }
  std::size_t Count() const { return values.size(); }
  ValueArray TakeValues() { return std::move(values); }

 private:
  NetworkStream(bool writing, ValueArray values) : writing(writing), values(std::move(values)) {}

  bool writing;
  ValueArray values;
  std::size_t next = 0;
  bool failed = false;
};

}  // namespace redline
