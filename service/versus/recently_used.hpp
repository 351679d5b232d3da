// A bounded keyed store that keeps what was asked for last. Live matches are polled every
// second and finished ones not at all, so once the store is full the entry left alone longest
// is the one to drop: the matches in play keep what they built, however many have come and
// gone before them. Not locked: its owner guards it.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace lumra::service::versus {

template <typename Key, typename Value>
class RecentlyUsed {
 public:
  explicit RecentlyUsed(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  // The entry for `key`, now the most recently used one; none when it is not held.
  Value* find(const Key& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return &found->second->second;
  }

  // The entry for `key`, made empty when it is not held (dropping the oldest when full), and
  // now the most recently used one.
  Value& operator[](const Key& key) {
    if (Value* held = find(key)) return *held;
    if (order_.size() >= capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, Value{});
    index_.emplace(key, order_.begin());
    return order_.front().second;
  }

  bool contains(const Key& key) const { return index_.contains(key); }
  std::size_t size() const { return order_.size(); }

 private:
  using Entries = std::list<std::pair<Key, Value>>;
  std::size_t capacity_;
  Entries order_;  // most recently used first
  std::unordered_map<Key, typename Entries::iterator> index_;
};

}  // namespace lumra::service::versus
