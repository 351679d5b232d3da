// Drafting through a language model behind an OpenAI-style chat-completions endpoint. The
// model's answer is only a proposal: each question is checked against the rules of a
// learner's question, and when the model cannot be reached or gives nothing usable the
// built-in drafter writes the drafts instead.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "service/drafting/drafter.hpp"

namespace lumra::service::drafting {

struct ModelEndpoint {
  std::string url;
  std::string model;
  std::string key;  // sent as a bearer token; never logged
  std::chrono::seconds timeout{120};
};

class ModelDrafter final : public Drafter {
 public:
  ModelDrafter(ModelEndpoint endpoint, std::unique_ptr<Drafter> fallback);
  DraftResult draft(const std::string& material, const DraftRequest& request) override;

 private:
  ModelEndpoint endpoint_;
  std::unique_ptr<Drafter> fallback_;
};

// The drafts in a model's reply text (a JSON object with `soal`, possibly inside prose or a
// code fence); the ones breaking a rule are dropped.
std::vector<collections::Question> drafts_from_model_reply(const std::string& content,
                                                           const DraftRequest& request);

}  // namespace lumra::service::drafting
