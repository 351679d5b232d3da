/*
 * Builds the JSON record for one practice set from a Family. It first checks the family's fixed
 * texts. For each question number it derives a request with a level and an answer slot. It then
 * draws puzzles from seeded streams until one has a signature not yet seen in this set, confirms
 * that the family's solver marks only the requested slot correct, and emits the question object.
 * Set-level fields follow, with the level range taken from the questions actually produced.
 */
#include "records.h"

#include <cctype>
#include <set>
#include <stdexcept>

namespace lumra::spatial {
namespace json = boost::json;
namespace {

// Attempts 0 to 199 are tried for each question; reaching 200 throws.
constexpr int kMaxAttempts = 200;

json::array Strings(const std::vector<std::string>& items) {
  json::array array;
  for (const std::string& item : items) array.emplace_back(json::string(item));
  return array;
}

void RequireCount(const char* what, size_t have, size_t want, const SetInfo& set) {
  if (have != want) {
    throw std::runtime_error(std::string(set.family) + ": " + what + " must have " +
                             std::to_string(want) + " entries");
  }
}

}  // namespace

std::string RecordsFileName(const SetInfo& set) { return std::string(set.family) + ".json"; }

// 0 gives "A" and 4 gives "E"; there is no range check.
std::string OptionLabel(int slot) { return std::string(1, static_cast<char>('A' + slot)); }

std::string AltSoal(const SetInfo& set, int nomor) {
  std::string nama(set.nama);
  // Lowercases each byte through unsigned char, because std::tolower on a negative char value is
  // undefined. The bytes of multi-byte characters are passed to tolower one at a time.
  for (char& c : nama) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "Soal " + nama + " nomor " + std::to_string(nomor) + " — psikotes kemampuan spasial";
}

json::object BuildSet(const SetInfo& set, const Family& family) {
  const SetTexts texts = family.Texts();
  RequireCount("metode", texts.metode.size(), 4, set);
  RequireCount("kesalahanUmum", texts.kesalahanUmum.size(), 2, set);
  RequireCount("faq", texts.faq.size(), 2, set);

  const std::vector<int> slots = AnswerSlots(set);
  std::set<std::string> signatures;
  json::array soal;
  // Starts outside any level, so the first question sets both bounds.
  int lowest = 99;
  int highest = 0;
  for (int nomor = 1; nomor <= kQuestionsPerSet; ++nomor) {
    const Request request{nomor, TingkatFor(set, nomor), slots[nomor - 1]};
    Draft draft;
    // The attempt number is part of the seed, so the try after a duplicate signature uses a
    // different stream.
    for (int attempt = 0;; ++attempt) {
      if (attempt == kMaxAttempts) {
        throw std::runtime_error(std::string(set.family) + ": no new puzzle for question " +
                                 std::to_string(nomor));
      }
      Random random = Random::For(set.family, nomor, attempt);
      draft = family.Make(request, random);
      // Signatures are compared only within this set, so two sets may repeat a puzzle.
      if (signatures.insert(draft.signature).second) break;
    }
    // Judged before the model is moved into the JSON below.
    const std::array<bool, 5> verdict = family.Judge(draft.model);
    for (int i = 0; i < 5; ++i) {
      // The verdict must be true exactly at the answer slot. A second true slot or a false answer
      // slot throws.
      if (verdict[i] != (i == request.answer_slot)) {
        throw std::runtime_error(std::string(set.family) + ": the solver disagrees on question " +
                                 std::to_string(nomor));
      }
    }
    const int id = QuestionId(set, nomor);
    json::array pilihan;
    for (int i = 0; i < 5; ++i) {
      pilihan.emplace_back(json::object{{"label", OptionLabel(i)},
                                        {"teks", "Pola " + OptionLabel(i)},
                                        {"benar", i == request.answer_slot}});
    }
    soal.emplace_back(json::object{
        {"nomor", nomor},
        {"id", id},
        {"tingkat", request.tingkat},
        {"pertanyaan", draft.pertanyaan},
        {"gambarSoal", QuestionImagePath(id)},
        {"altSoal", AltSoal(set, nomor)},
        {"pilihan", std::move(pilihan)},
        {"jawaban", OptionLabel(request.answer_slot)},
        {"pembahasan", draft.pembahasan},
        {"gambarPembahasan", ExplanationImagePath(id)},
        {"altPembahasan", draft.altPembahasan},
        {"model", std::move(draft.model)},
    });
    lowest = std::min(lowest, request.tingkat);
    highest = std::max(highest, request.tingkat);
  }

  json::array faq;
  for (const Faq& entry : texts.faq) {
    faq.emplace_back(json::object{{"tanya", entry.tanya}, {"jawab", entry.jawab}});
  }
  return json::object{
      {"slug", set.slug},
      {"family", set.family},
      {"nama", set.nama},
      {"title", texts.title},
      {"description", texts.description},
      {"h1", texts.h1},
      {"intro", texts.intro},
      {"metode", Strings(texts.metode)},
      {"kesalahanUmum", Strings(texts.kesalahanUmum)},
      {"faq", std::move(faq)},
      {"jumlahSoal", kQuestionsPerSet},
      {"tingkatMin", lowest},
      {"tingkatMaks", highest},
      {"soal", std::move(soal)},
      {"diterbitkan", kDate},
      {"diperbarui", kDate},
  };
}

}  // namespace lumra::spatial
