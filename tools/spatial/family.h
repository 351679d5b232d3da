#pragma once
// What a family of questions provides. The framework decides each question's number,
// difficulty and answer letter; the family builds a puzzle model for them, and everything
// else (the records' texts, both images, the answer check) is derived from that model.
#include <array>
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "canvas.h"
#include "random.h"

namespace lumra::spatial {

struct Faq {
  std::string tanya;
  std::string jawab;
};

// The article texts of a set (Indonesian); `nama` and `slug` come from the set table.
struct SetTexts {
  std::string title;
  std::string description;
  std::string h1;
  std::string intro;
  std::vector<std::string> metode;         // 4 steps
  std::vector<std::string> kesalahanUmum;  // 2 mistakes
  std::vector<Faq> faq;                    // 2 entries
};

struct Request {
  int nomor = 0;        // 1..40
  int tingkat = 0;      // within the set's range
  int answer_slot = 0;  // 0..4: where the right option must go (A..E)
};

struct Draft {
  std::string pertanyaan;
  std::string pembahasan;
  std::string altPembahasan;
  // Everything the images and the answer check need, the five options included. Integers and
  // texts only, so the committed JSON is the same on every machine.
  boost::json::object model;
  // Two drafts with the same signature are the same puzzle; the framework asks again.
  std::string signature;
};

class Family {
 public:
  virtual ~Family() = default;
  virtual SetTexts Texts() const = 0;
  virtual Draft Make(const Request& request, Random& random) const = 0;
  // The solver's verdict on each option, worked out from the model alone.
  virtual std::array<bool, 5> Judge(const boost::json::object& model) const = 0;
  virtual void DrawQuestion(Canvas& canvas, const boost::json::object& model) const = 0;
  virtual void DrawExplanation(Canvas& canvas, const boost::json::object& model) const = 0;
};

}  // namespace lumra::spatial
