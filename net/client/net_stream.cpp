/*
 * Carries one object's state as an ordered list of values: a writing stream appends each field, a
 * reading one hands them out through the shared cursor next_, and failed_ latches the first
 * problem so that later ones stay out of the log.
 */
#include "net/client/net_stream.hpp"

#include "engine/core/log.hpp"

namespace ef::net {

const Value* NetStream::Next() {
  if (next_ < values_.size()) return &values_[next_++];
  if (!failed_) LogError("network: a stream reader asked for value {} of {}", next_ + 1, values_.size());
  failed_ = true;
  return nullptr;
}

Value NetStream::ReceiveNext() {
  const Value* value = Next();
  return value ? *value : Value{};
}

template <typename T>
void NetStream::Exchange(T& field) {
  if (writing_) {
    values_.emplace_back(std::in_place_type<T>, field);
    return;
  }
  const Value* value = Next();
  if (!value) return;
  if (const T* read = std::get_if<T>(value)) {
    field = *read;
  } else if (!failed_) {
    // Next() has already moved next_ on, so it is the 1-based position of the mismatched value,
    // which stays consumed.
    LogError("network: stream value {} is {}, the reader wanted another kind", next_,
             ValueKindName(KindOf(*value)));
    failed_ = true;
  }
}

template void NetStream::Exchange(bool&);
template void NetStream::Exchange(int&);
template void NetStream::Exchange(std::string&);

}  // namespace ef::net
