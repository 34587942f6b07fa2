#pragma once

#include <string>
#include <vector>

#include "engine/core/value.hpp"

namespace ef::net {

// The state stream of one networked object for one send or one receipt: the
// owner's components write values in order, the other device's components read
// them back in the same order.
class NetStream {
 public:
  static NetStream Writer() { return NetStream(true, {}); }
  static NetStream Reader(std::vector<Value> values) { return NetStream(false, std::move(values)); }

  bool IsWriting() const { return writing_; }
  bool IsReading() const { return !writing_; }
  void SendNext(Value value) { values_.push_back(std::move(value)); }
  // The next value; an empty value (logged once) when the writer sent fewer.
  Value ReceiveNext();
  // Writes the field when writing; reads into it when reading, keeping it when
  // the next value is missing or of another kind (logged).
  void Serialize(bool& field) { Exchange(field); }
  void Serialize(int& field) { Exchange(field); }
  void Serialize(std::string& field) { Exchange(field); }

  const std::vector<Value>& Values() const { return values_; }
  bool Failed() const { return failed_; }

 private:
  NetStream(bool writing, std::vector<Value> values) : writing_(writing), values_(std::move(values)) {}
  template <typename T>
  void Exchange(T& field);
  const Value* Next();

  bool writing_;
  std::vector<Value> values_;
  size_t next_ = 0;
  bool failed_ = false;
};

// A component that takes part in its object's state stream. Called at the
// stream rate on the owner (writing) and on each receipt elsewhere (reading).
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnSerializeView(NetStream& stream) = 0;
};

}  // namespace ef::net
