#pragma once

#include <string>
#include <utility>

#include "core/LogSink.h"
#include "replicated/ReplicationSession.h"

namespace redline {

enum class ReplicatedRead { Everyone, Owner };
enum class ReplicatedWrite { Server, Owner };

// One value of a record, with who may read it and who may write it. A write its permission
// refuses leaves the value and logs the framework's error.
template <class T>
class ReplicatedValue {
 public:
  explicit ReplicatedValue(T initial, ReplicatedRead read = ReplicatedRead::Everyone,
                           ReplicatedWrite write = ReplicatedWrite::Server)
      : value_(std::move(initial)), read_(read), write_(write) {}

  const T& Value() const { return value_; }
  ReplicatedRead ReadPermission() const { return read_; }
  ReplicatedWrite WritePermission() const { return write_; }

  // `ownerHere`: the writing peer owns the record.
  bool Set(T value, bool ownerHere) {
    const ReplicationSession& session = ReplicationSession::Current();
    const bool allowed = write_ == ReplicatedWrite::Server ? session.IsServer() : session.IsRunning() && ownerHere;
    if (!allowed) {
      Log::Error(write_ == ReplicatedWrite::Server ? "Replicated value: only the server may write it"
                                                   : "Replicated value: only its owner may write it");
      return false;
    }
    value_ = std::move(value);
    return true;
  }

 private:
  T value_;
  ReplicatedRead read_;
  ReplicatedWrite write_;
};

}  // namespace redline
