#pragma once
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "jaring_benda/cube_net.h"

namespace lumra::spatial {

// A cube-net question as stored: the six squares, the symbol on each (a `Symbol` value), the
// key's square and the square each option pairs with the key, A to E.
struct NetModel {
  std::vector<Cell> net;
  std::vector<int> symbols;
  int key = 0;
  std::vector<int> options;

  static NetModel FromJson(const boost::json::object& model);
  boost::json::object ToJson() const;
};

// The worked explanation, in the words a tutor would use, derived from the folded net.
std::string Explain(const NetModel& model, int answer_slot);

}  // namespace lumra::spatial
