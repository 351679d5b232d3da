/*
 * Turns study material into multiple-choice question drafts. split_material gives sentences and
 * table rows. collect_seeds turns these into Seeds for definitions, table rows, numbers and key
 * terms, while filling pools of answers of the same kind. draft orders the seeds, focused ones
 * first with kinds taking turns, and write_question fills each question with four distractors
 * drawn from the seed's pool. Tie breaks, the correct option's place and the order within a kind
 * all come from hashes of the text, so the same material and request give the same drafts, each
 * passing acceptable_draft.
 */
#include "service/drafting/builtin_drafter.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <unordered_map>

#include "service/drafting/material.hpp"
#include "service/drafting/material_text.hpp"

namespace lumra::service::drafting {

namespace {

// by_kind is a std::map keyed by Kind, so draft's rotation visits the kinds in this declaration
// order.
enum class Kind { definition, term_for_definition, pair, number, key_term };

// One question waiting for its distractors.
struct Seed {
  Kind kind;
  std::string stem;
  std::string answer;
  std::string pool;    // distractors come from the answers of this pool
  std::string source;  // the sentence or row the answer is taken from
  std::size_t position = 0;
  // collect_seeds sets 2 for definition and pair seeds and 3 for term_for_definition seeds; number
  // and key-term seeds get 3, or 4 for sentences over 25 words; write_question clamps the value to
  // 1 to 5.
  std::int64_t difficulty = 3;
  // Set when the seed's sentence or row contains a focus word; such seeds are drafted before all
  // others.
  bool in_focus = false;
};

// Sentences longer than this, in code points, give no number or key-term question.
constexpr std::size_t kMaxSentenceForCloze = 400;
constexpr std::size_t kMaxDefinitionSentence = 800;
// Longest answer, in code points, that may become an option.
constexpr std::size_t kMaxOptionCharacters = 300;
constexpr std::size_t kMaxExplanationQuote = 2500;

// Deterministic 64-bit hash of the bytes; it fixes tie breaks and the correct option's place, so
// they depend only on the text.
std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 1469598103934665603ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

// Trailing ".", ";", "," and ":" are removed repeatedly, so "fotosintesis.;" becomes
// "fotosintesis"; the second trim drops spaces that stood before the punctuation.
std::string strip_end(std::string text) {
  text = trimmed(text);
  while (!text.empty() &&
         (text.back() == '.' || text.back() == ';' || text.back() == ',' || text.back() == ':')) {
    text.pop_back();
  }
  return trimmed(text);
}

std::string capitalised(std::string text) {
  // Only the first byte is changed.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// Comparison key: lowered and without trailing punctuation, so "Air." and "air" count as the same
// answer.
std::string key_of(std::string_view text) { return lowered(strip_end(std::string(text))); }

std::size_t word_count(std::string_view text) { return words_of(text).size(); }

// Both arguments must already be lowered; a hit counts only between non-alphanumeric bytes or text
// ends, so "gas" is not found in "gasing".
bool contains_word(std::string_view lowered_text, std::string_view lowered_word) {
  std::size_t at = 0;
  while ((at = lowered_text.find(lowered_word, at)) != std::string_view::npos) {
    bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(lowered_text[at - 1]));
    std::size_t end = at + lowered_word.size();
    bool after =
        end >= lowered_text.size() || !std::isalnum(static_cast<unsigned char>(lowered_text[end]));
    if (before && after) return true;
    at = end;
  }
  return false;
}

// Every whole-word occurrence of `word` (compared without case) replaced by a blank.
std::string blanked(const std::string& sentence, const std::string& word) {
  // Matches are found in the lowered copy, and their offsets cut the original sentence, so the
  // case around each blank is kept.
  std::string low = lowered(sentence);
  std::string target = lowered(word);
  std::string out;
  std::size_t at = 0;
  std::size_t last = 0;
  while ((at = low.find(target, at)) != std::string::npos) {
    std::size_t end = at + target.size();
    bool before = at == 0 || !std::isalnum(static_cast<unsigned char>(low[at - 1]));
    bool after = end >= low.size() || !std::isalnum(static_cast<unsigned char>(low[end]));
    if (before && after) {
      out += sentence.substr(last, at - last);
      out += "____";
      last = end;
    }
    // The search resumes after a rejected hit too, so "tahun" inside "tahunan" is passed over and
    // a later whole "tahun" is still blanked.
    at = end;
  }
  out += sentence.substr(last);
  return out;
}

// ---- Definitions: "X adalah Y", "X: Y" -------------------------------------------------

struct Definition {
  std::string term;
  std::string meaning;
};

bool usable_term(const std::string& term) {
  auto words = words_of(term);
  // A term has one to six words and at most 60 code points; longer subjects give no definition.
  if (words.empty() || words.size() > 6 || utf8_length(term) > 60) return false;
  // "Hal ini adalah…", "Ia merupakan…": the subject points elsewhere and means nothing alone.
  static const std::set<std::string> kPointers = {"ini",  "itu",  "hal",  "ia",    "dia",  "mereka",
                                                  "yang", "it",   "this", "that",  "they", "kita",
                                                  "kami", "saya", "anda", "there", "here"};
  std::string first = lowered(words.front());
  std::string last = lowered(words.back());
  // Only the first and last words are checked against the pointer words.
  return !kPointers.contains(first) && !kPointers.contains(last);
}

std::optional<Definition> definition_in(const std::string& sentence) {
  // The regular expressions recurse per character: a run-on "sentence" of a whole file (text
  // without full stops) would exhaust the stack. Definitions are short anyway.
  if (sentence.size() > kMaxDefinitionSentence) return std::nullopt;
  // The lazy first group takes the shortest subject before a linking word, case-insensitively, so
  // in "Air adalah zat yang adalah cair" the term is "Air".
  static const std::regex kDefines(
      R"(^(.{2,80}?)\s+(adalah|merupakan|ialah|yaitu|yakni|berarti|artinya|is|are|means|refers to)\s+(.{8,})$)",
      std::regex::icase);
  static const std::regex kColon(R"(^([^:]{2,60}):\s+(.{8,})$)");
  std::smatch match;
  Definition found;
  // The colon form is tried first, so "Catatan: X adalah Y" gives the term "Catatan" and not a
  // definition of X.
  if (std::regex_match(sentence, match, kColon)) {
    found = {trimmed(match[1].str()), strip_end(match[2].str())};
  } else if (std::regex_match(sentence, match, kDefines)) {
    std::string term = trimmed(match[1].str());
    // "Dalam biologi, fotosintesis adalah…": the term is what follows the last comma.
    if (auto comma = term.rfind(','); comma != std::string::npos)
      term = trimmed(term.substr(comma + 1));
    found = {term, strip_end(match[3].str())};
  } else {
    return std::nullopt;
  }
  // A meaning needs at least two words and must fit in an option of kMaxOptionCharacters.
  if (!usable_term(found.term) || word_count(found.meaning) < 2 ||
      utf8_length(found.meaning) > kMaxOptionCharacters) {
    return std::nullopt;
  }
  found.meaning = capitalised(found.meaning);
  return found;
}

// ---- Numbers ---------------------------------------------------------------------------

struct NumberMention {
  std::string text;  // as written, with its unit ("45%", "1945", "3,5 kg")
  std::string kind;  // year, percent, the unit word, or plain
};

std::optional<NumberMention> number_in(const std::string& sentence) {
  // Group 2 takes point-grouped thousands ("1.500.000") or digits with an optional comma decimal
  // ("3,5"); group 3 is an optional "%", "persen" or following word taken as the unit. The number
  // must start the sentence or follow whitespace or "(".
  static const std::regex kNumber(
      R"((^|[\s(])(\d{1,3}(?:[.]\d{3})+|\d+(?:,\d+)?)(\s?%|\s?persen|\s+[A-Za-z]{1,12})?)");
  for (std::sregex_iterator it(sentence.begin(), sentence.end(), kNumber), end; it != end; ++it) {
    const auto& match = *it;
    std::string number = match[2].str();
    std::string unit = trimmed(match[3].str());
    std::string lowered_unit = lowered(unit);
    std::size_t at = static_cast<std::size_t>(match.position(2));
    // A list number at the start ("1. …") is not a fact.
    if (at == 0 && number.size() <= 2 && sentence.size() > 1 &&
        (sentence[number.size()] == '.' || sentence[number.size()] == ')')) {
      continue;
    }
    NumberMention mention;
    // Compared as strings, so "1945" falls between "1000" and "2100"; "tahun 1945" becomes a year
    // because of the "tahun " before it.
    bool year = number.size() == 4 && number >= "1000" && number <= "2100" &&
                number.find(',') == std::string::npos;
    std::string before = lowered(sentence.substr(0, at));
    if (year && (before.ends_with("tahun ") || before.ends_with("in ") || unit.empty() ||
                 is_stopword(lowered_unit))) {
      return NumberMention{number, "year"};
    }
    if (lowered_unit == "%" || lowered_unit == "persen") {
      // "45 %" and "45%" both become "45%", and "45 persen" stays "45 persen", with kind
      // "percent".
      return NumberMention{number + (lowered_unit == "%" ? "%" : " persen"), "percent"};
    }
    // A unit word of up to ten bytes names the pool, so "3,5 kg" gets kind "unit:kg" and competes
    // only with other kilogram values.
    if (!unit.empty() && !is_stopword(lowered_unit) && lowered_unit.size() <= 10) {
      return NumberMention{number + " " + unit, "unit:" + lowered_unit};
    }
    // Without a unit, any number but a lone "1" is kept as plain; a lone "1" lets the loop try the
    // sentence's next number.
    if (number.size() >= 2 || number != "1") return NumberMention{number, "plain"};
  }
  return std::nullopt;
}

// Distractors when the material holds too few numbers of the kind: near values of the same
// form, the way a careless reader would misremember.
std::vector<std::string> nearby_numbers(const NumberMention& mention) {
  // Splits the mention into its leading digits, points and commas, and keeps the rest as suffix:
  // "3,5 kg" gives "3,5" and " kg".
  std::string digits;
  std::size_t i = 0;
  while (i < mention.text.size() && (std::isdigit(static_cast<unsigned char>(mention.text[i])) ||
                                     mention.text[i] == '.' || mention.text[i] == ',')) {
    digits += mention.text[i];
    ++i;
  }
  std::string suffix = mention.text.substr(i);
  std::string plain;
  for (char c : digits) {
    // Points are dropped as thousands separators and the comma becomes a decimal point, so "1.500"
    // reads 1500 and "3,5" reads 3.5.
    if (c != '.') plain += c == ',' ? '.' : c;
  }
  double value = std::atof(plain.c_str());
  bool whole = digits.find(',') == std::string::npos;
  std::vector<double> candidates;
  if (mention.kind == "year") {
    // For 1945 this gives 1946, 1944, 1947, 1942, 1950 and 1935.
    candidates = {value + 1, value - 1, value + 2, value - 3, value + 5, value - 10};
  } else if (mention.kind == "percent") {
    // Kept within 0 to 100, so 95% yields only 100, 90 and 85.
    for (double d : {5.0, -5.0, 10.0, -10.0, 15.0, 20.0}) {
      if (value + d >= 0 && value + d <= 100) candidates.push_back(value + d);
    }
  } else {
    // For a whole 3 this gives 6, 4, 2, 30, 1.5 (rounded to "2") and 8; the repeated "2" is later
    // dropped by the key set in distractors_for.
    candidates = {value * 2,
                  value + 1,
                  value > 1 ? value - 1 : value + 2,
                  value * 10,
                  value > 2 ? value / 2 : value + 3,
                  value + 5};
  }
  std::vector<std::string> out;
  for (double candidate : candidates) {
    if (candidate < 0) continue;
    std::string text;
    if (whole) {
      text = std::to_string(static_cast<long long>(candidate + (candidate >= 0 ? 0.5 : -0.5)));
      // Regrouped only when the material used points and the value has more than three digits:
      // from "1.500", 3000 is written "3.000".
      if (digits.find('.') != std::string::npos && text.size() > 3) {
        // Thousands separated with points, as the material writes them.
        std::string grouped;
        int n = 0;
        for (auto it = text.rbegin(); it != text.rend(); ++it, ++n) {
          if (n > 0 && n % 3 == 0) grouped.insert(grouped.begin(), '.');
          grouped.insert(grouped.begin(), *it);
        }
        text = grouped;
      }
    } else {
      char buffer[32];
      // Decimal values keep one decimal with a comma: from "3,5", 7.0 is written "7,0" and 4.5
      // "4,5".
      std::snprintf(buffer, sizeof buffer, "%.1f", candidate);
      text = buffer;
      std::replace(text.begin(), text.end(), '.', ',');
    }
    out.push_back(text + suffix);
  }
  return out;
}

// ---- Key terms -------------------------------------------------------------------------

struct KeyTerms {
  std::unordered_map<std::string, double> score;         // by lowered word
  std::unordered_map<std::string, std::string> written;  // the word as first written
};

KeyTerms key_terms(const std::vector<std::string>& sentences) {
  KeyTerms terms;
  std::unordered_map<std::string, int> in_sentences;
  for (const auto& sentence : sentences) {
    std::set<std::string> seen;
    for (auto word : words_of(sentence)) {
      std::string low = lowered(word);
      // Skips words under four code points, stopwords, and tokens made only of digits and hyphens.
      if (utf8_length(low) < 4 || is_stopword(low) ||
          std::all_of(low.begin(), low.end(),
                      [](unsigned char c) { return std::isdigit(c) || c == '-'; })) {
        continue;
      }
      // Each word counts once per sentence, so in_sentences holds the number of sentences that
      // contain it.
      if (seen.insert(low).second) ++in_sentences[low];
      terms.written.try_emplace(low, std::string(word));
    }
  }
  double total = static_cast<double>(std::max<std::size_t>(sentences.size(), 1));
  // With ten sentences, a word found in five (0.5) is dropped as background; under eight sentences
  // no word is dropped.
  for (const auto& [word, count] : in_sentences) {
    // Words in most sentences are the material's background, not what it teaches.
    if (total >= 8 && count / total > 0.4) continue;
    // Score is the sentence count times the length in code points, capped at 12, over 6: a
    // six-letter word in three sentences scores 3, a twelve-letter one 6.
    double length_weight = std::min(utf8_length(word), std::size_t{12}) / 6.0;
    terms.score[word] = count * length_weight;
  }
  return terms;
}

bool capitalised_word(std::string_view word) {
  // Tests only the first byte for an ASCII capital; this decides between the "name" and "word"
  // pools.
  return !word.empty() && std::isupper(static_cast<unsigned char>(word.front()));
}

// ---- Focus -----------------------------------------------------------------------------

std::vector<std::string> focus_words(const std::string& focus) {
  std::vector<std::string> out;
  for (auto word : words_of(focus)) {
    std::string low = lowered(word);
    // Keeps words of three or more code points that are not stopwords or a few request words, so
    // "bab fotosintesis saja" focuses on "fotosintesis".
    if (utf8_length(low) >= 3 && !is_stopword(low) && low != "bab" && low != "saja" &&
        low != "hanya" && low != "materi" && low != "soal") {
      out.push_back(low);
    }
  }
  return out;
}

bool matches_focus(const std::string& text, const std::vector<std::string>& focus) {
  if (focus.empty()) return false;
  std::string low = lowered(text);
  // A substring test, not a whole-word one: the focus word "foto" matches "fotosintesis".
  return std::any_of(focus.begin(), focus.end(),
                     [&](const std::string& word) { return low.find(word) != std::string::npos; });
}

// ---- Seeds -----------------------------------------------------------------------------

struct Seeds {
  std::vector<Seed> seeds;
  std::map<std::string, std::vector<std::string>> pools;  // answers per pool, material order
  std::map<std::string, NumberMention> numbers;           // by answer, for nearby values
};

// Answers with the same key_of are kept once, in their first written form and in the order first
// met.
void add_to_pool(Seeds& seeds, const std::string& pool, const std::string& answer) {
  auto& list = seeds.pools[pool];
  std::string key = key_of(answer);
  for (const auto& known : list) {
    if (key_of(known) == key) return;
  }
  list.push_back(answer);
}

std::string quote(const std::string& text) { return "\xE2\x80\x9C" + text + "\xE2\x80\x9D"; }

Seeds collect_seeds(const MaterialUnits& units, const std::vector<std::string>& focus) {
  Seeds seeds;
  std::size_t position = 0;

  // Definitions first: each sentence feeds at most one kind of question.
  std::set<std::size_t> used;
  // Definition sentences go into `used`, so the later pass gives them no number or key-term
  // question.
  for (std::size_t i = 0; i < units.sentences.size(); ++i) {
    const auto& sentence = units.sentences[i];
    auto definition = definition_in(sentence);
    if (!definition) continue;
    used.insert(i);
    bool focused = matches_focus(sentence, focus);
    add_to_pool(seeds, "meaning", definition->meaning);
    add_to_pool(seeds, "term", definition->term);
    // Alternating directions: what a term means, and which term a meaning names.
    if (seeds.seeds.size() % 2 == 0) {
      // At this stage all seeds are definitions, so the first, third and later odd ones ask what a
      // term means, and the second, fourth and later even ones ask which term a meaning names.
      seeds.seeds.push_back({Kind::definition, "Apa yang dimaksud dengan " + definition->term + "?",
                             definition->meaning, "meaning", sentence, position++, 2, focused});
    } else {
      seeds.seeds.push_back({Kind::term_for_definition,
                             "Istilah manakah yang sesuai dengan pengertian berikut: " +
                                 quote(definition->meaning) + "?",
                             definition->term, "term", sentence, position++, 3, focused});
    }
  }

  // Table rows: the value of a row's second column, asked by its first.
  for (const auto& row : units.rows) {
    // A row needs two non-empty cells, an answer that fits in an option, and a key cell of at most
    // 200 code points.
    if (row.cells.size() < 2 || row.cells[0].empty() || row.cells[1].empty()) continue;
    if (utf8_length(row.cells[1]) > kMaxOptionCharacters || utf8_length(row.cells[0]) > 200)
      continue;
    // Tables under the same column names (one per sheet, say) hold values of the same kind.
    std::string pool = "table" + std::to_string(row.table);
    // Headers "Negara" and "Ibu kota" give the pool "column:negara\tibu kota", shared by every
    // table with those headers; rows without two headers pool by table number.
    if (row.header.size() >= 2)
      pool = "column:" + lowered(row.header[0]) + "\t" + lowered(row.header[1]);
    add_to_pool(seeds, pool, row.cells[1]);
    std::string stem;
    if (row.header.size() >= 2) {
      stem = "Menurut materi, apa " + lowered(row.header[1]) + " untuk " + row.header[0] + " " +
             quote(row.cells[0]) + "?";
    } else {
      stem = "Menurut materi, pasangan yang tepat untuk " + quote(row.cells[0]) + " adalah …";
    }
    // Joins all cells with their headers, such as "Negara: Jepang | Ibu kota: Tokyo", for the
    // explanation and the focus check.
    std::string source;
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      if (c > 0) source += " | ";
      if (c < row.header.size() && !row.header[c].empty()) source += row.header[c] + ": ";
      source += row.cells[c];
    }
    bool focused = matches_focus(source, focus);
    seeds.seeds.push_back({Kind::pair, stem, row.cells[1], pool, source, position++, 2, focused});
  }

  // Numbers and key terms from the remaining sentences.
  auto terms = key_terms(units.sentences);
  for (std::size_t i = 0; i < units.sentences.size(); ++i) {
    const auto& sentence = units.sentences[i];
    // Sentences under six words, or longer than kMaxSentenceForCloze, give no cloze question.
    if (used.contains(i) || word_count(sentence) < 6 ||
        utf8_length(sentence) > kMaxSentenceForCloze) {
      continue;
    }
    bool focused = matches_focus(sentence, focus);
    std::int64_t long_one = word_count(sentence) > 25 ? 1 : 0;
    // A sentence with a usable number gives a number question and never a key-term one.
    if (auto number = number_in(sentence)) {
      std::string pool = "number:" + number->kind;
      add_to_pool(seeds, pool, number->text);
      // emplace keeps the first mention for a given text.
      seeds.numbers.emplace(number->text, *number);
      std::string stem =
          "Lengkapi kalimat berikut sesuai materi: " + quote(blanked(sentence, number->text));
      // When the rebuilt mention is not found as a whole word, as when "45 %" is rebuilt as "45%",
      // no blank appears and the seed is skipped; its answer stays in the pool.
      if (stem.find("____") == std::string::npos) continue;
      seeds.seeds.push_back(
          {Kind::number, stem, number->text, pool, sentence, position++, 3 + long_one, focused});
      continue;
    }
    // The sentence's strongest key term becomes the blank.
    std::string best;
    double best_score = 0;
    // The highest-scoring word wins; on a tie the earlier word stays, since only a higher score
    // replaces it.
    for (auto word : words_of(sentence)) {
      std::string low = lowered(word);
      auto found = terms.score.find(low);
      if (found != terms.score.end() && found->second > best_score) {
        best = std::string(word);
        best_score = found->second;
      }
    }
    if (best.empty()) continue;
    std::string pool = capitalised_word(best) ? "name" : "word";
    seeds.seeds.push_back(
        {Kind::key_term,
         "Lengkapi kalimat berikut sesuai materi: " + quote(blanked(sentence, best)), best, pool,
         sentence, position++, 3 + long_one, focused});
  }
  // Every key term may serve as a distractor for a term of its own kind.
  std::vector<std::pair<double, std::string>> ranked;
  // The score is negated so that the ascending sort puts the highest first; ties fall in
  // alphabetical order of the word.
  for (const auto& [word, score] : terms.score) ranked.emplace_back(-score, word);
  std::sort(ranked.begin(), ranked.end());
  for (const auto& [score, word] : ranked) {
    const std::string& written = terms.written.at(word);
    // Key terms come after the sentence answers already pooled, so answers taken from sentences
    // keep their earlier place.
    add_to_pool(seeds, capitalised_word(written) ? "name" : "word", written);
  }
  return seeds;
}

// Four answers of the seed's pool, the closest in length first (a much longer or shorter option
// gives itself away), ties broken by a hash so that the choice is fixed but not alphabetical.
std::vector<std::string> distractors_for(const Seed& seed, const Seeds& seeds) {
  std::vector<std::string> candidates;
  // An unknown pool leaves no candidates.
  auto pool = seeds.pools.find(seed.pool);
  if (pool != seeds.pools.end()) candidates = pool->second;
  if (seed.kind == Kind::term_for_definition) {
    // Any key word of the material may stand beside the defined terms.
    for (const char* other : {"word", "name"}) {
      auto more = seeds.pools.find(other);
      if (more != seeds.pools.end())
        candidates.insert(candidates.end(), more->second.begin(), more->second.end());
    }
  }
  std::string answer_key = key_of(seed.answer);
  std::string low_stem = lowered(seed.stem);
  std::string low_source = lowered(seed.source);
  std::vector<std::pair<std::pair<std::size_t, std::uint64_t>, std::string>> ranked;
  std::set<std::string> keys{answer_key};
  for (const auto& candidate : candidates) {
    std::string key = key_of(candidate);
    // The answer's key is in `keys` from the start, so the answer itself, empty keys and repeats
    // are never offered.
    if (key.empty() || keys.contains(key)) continue;
    // A distractor the sentence itself contains would be a second right answer, or a giveaway.
    if (seed.kind != Kind::definition && seed.kind != Kind::pair &&
        contains_word(low_source, key)) {
      continue;
    }
    // The stem quotes the meaning, so a term that appears in it would point to itself.
    if (seed.kind == Kind::term_for_definition && contains_word(low_stem, key)) continue;
    keys.insert(key);
    // For a 10-character answer, candidates of 9 and 14 characters rank at distances 1 and 4;
    // equal distances are ordered by the hash of the stem and the candidate.
    std::size_t a = utf8_length(candidate), b = utf8_length(seed.answer);
    std::size_t distance = a > b ? a - b : b - a;
    ranked.push_back({{distance, fnv1a(seed.stem + "|" + candidate)}, candidate});
  }
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> chosen;
  for (const auto& [rank, candidate] : ranked) {
    if (chosen.size() == 4) break;
    chosen.push_back(candidate);
  }
  // Made-up nearby values are used only for number seeds whose pool has run short.
  if (chosen.size() < 4 && seed.kind == Kind::number) {
    auto mention = seeds.numbers.find(seed.answer);
    if (mention != seeds.numbers.end()) {
      for (const auto& near : nearby_numbers(mention->second)) {
        if (chosen.size() == 4) break;
        std::string key = key_of(near);
        // Values whose key matches the answer or an option already chosen are skipped.
        if (keys.insert(key).second) chosen.push_back(near);
      }
    }
  }
  return chosen;
}

std::string family_of(Kind kind) {
  switch (kind) {
    case Kind::definition:
    case Kind::term_for_definition:
      return "Definisi";
    case Kind::pair:
      return "Pasangan data";
    case Kind::number:
      return "Angka dan fakta";
    case Kind::key_term:
      return "Istilah kunci";
  }
  return "Umum";
}

std::string cut(const std::string& text, std::size_t characters) {
  if (utf8_length(text) <= characters) return text;
  std::size_t bytes = 0, count = 0;
  // Counts code points by skipping continuation bytes (10xxxxxx), so a multi-byte character is
  // never split; "…" is appended after the kept part.
  while (bytes < text.size() && count < characters) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    ++count;
  }
  return text.substr(0, bytes) + "…";
}

std::optional<collections::Question> write_question(const Seed& seed, const Seeds& seeds,
                                                    const std::string& study_mode) {
  auto distractors = distractors_for(seed, seeds);
  if (distractors.size() < 4) return std::nullopt;
  collections::Question question;
  question.stem = seed.stem;
  // The correct option's place follows from the stem: fixed for the same input, spread over
  // A to E across a set.
  std::size_t correct = fnv1a(seed.stem) % 5;
  // The distractors fill the other four places in ranked order: with correct = 2, A and B get the
  // two closest in length, and D and E the next two.
  std::size_t next = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    if (i == correct) {
      question.options[i] = {seed.answer, true};
    } else {
      question.options[i] = {distractors[next++], false};
    }
  }
  question.explanation = "Jawaban: " + seed.answer +
                         ". Menurut materi: " + quote(cut(seed.source, kMaxExplanationQuote));
  question.difficulty = std::clamp<std::int64_t>(seed.difficulty, 1, 5);
  // Family is set only in latihan, as check_question clears it in any other mode.
  question.family = study_mode == "latihan" ? family_of(seed.kind) : "";
  // acceptable_draft may also trim fields of the question in place.
  if (!acceptable_draft(question, study_mode)) return std::nullopt;
  return question;
}

}  // namespace

DraftResult BuiltinDrafter::draft(const std::string& material, const DraftRequest& request) {
  auto units = split_material(material);
  auto focus = focus_words(request.focus);
  auto seeds = collect_seeds(units, focus);

  // Questions in focus first; within that, kinds take turns (a definition, a table row, a
  // number, a key term…) and each kind is drawn across the whole material, not just its start.
  std::map<Kind, std::vector<const Seed*>> by_kind;
  // The pointers stay valid because seeds.seeds is not changed after this.
  for (const auto& seed : seeds.seeds) by_kind[seed.kind].push_back(&seed);
  for (auto& [kind, list] : by_kind) {
    // Within a kind, focused seeds come first, then the order follows the hash of the source, so
    // picks spread over the material rather than following its order.
    std::stable_sort(list.begin(), list.end(), [](const Seed* a, const Seed* b) {
      if (a->in_focus != b->in_focus) return a->in_focus;
      return fnv1a(a->source) < fnv1a(b->source);
    });
  }
  bool any_in_focus = std::any_of(seeds.seeds.begin(), seeds.seeds.end(),
                                  [](const Seed& seed) { return seed.in_focus; });
  std::vector<const Seed*> order;
  // The first pass takes only focused seeds and the second only unfocused ones; each pass takes
  // one seed per kind in turn until no kind has any left, so three definitions and one pair give
  // definition, pair, definition, definition.
  for (int pass = 0; pass < 2; ++pass) {
    bool want_focus = pass == 0;
    std::map<Kind, std::size_t> next;
    bool added = true;
    while (added) {
      added = false;
      for (auto& [kind, list] : by_kind) {
        auto& i = next[kind];
        while (i < list.size() && list[i]->in_focus != want_focus) ++i;
        if (i < list.size()) {
          order.push_back(list[i++]);
          added = true;
        }
      }
    }
  }

  DraftResult result;
  std::set<std::string> stems;
  std::set<std::string> answers_by_kind;
  for (const Seed* seed : order) {
    // A count of 0 stops at once, leaving no drafts, so the ExtractionError below is thrown.
    if (result.drafts.size() == request.count) break;
    // Stems are compared by key_of, so two that differ only in case or trailing punctuation count
    // as one.
    std::string stem_key = key_of(seed->stem);
    if (stems.contains(stem_key)) continue;
    // Two questions about the same fact in the same way would be one question twice.
    std::string fact_key = std::to_string(static_cast<int>(seed->kind)) + "|" +
                           key_of(seed->answer) + "|" + key_of(seed->source);
    if (answers_by_kind.contains(fact_key)) continue;
    auto question = write_question(*seed, seeds, request.study_mode);
    if (!question) continue;
    stems.insert(stem_key);
    // Keys are recorded only after write_question succeeds, so a seed that yields no question does
    // not block a later seed with the same stem or fact.
    answers_by_kind.insert(fact_key);
    result.drafts.push_back(std::move(*question));
  }

  if (result.drafts.empty()) {
    throw ExtractionError(
        "Materi ini terlalu sedikit untuk disusun menjadi soal. Coba materi yang lebih panjang.");
  }
  std::vector<std::string> remarks;
  // The focus remark appears only when the focus had usable words yet no seed matched them.
  if (!focus.empty() && !any_in_focus) {
    remarks.push_back("Fokus " + quote(trimmed(request.focus)) +
                      " tidak ditemukan dalam materi; soal disusun dari seluruh materi.");
  }
  if (result.drafts.size() < request.count) {
    remarks.push_back("Materi hanya cukup untuk " + std::to_string(result.drafts.size()) +
                      " soal dari " + std::to_string(request.count) + " yang diminta.");
  }
  // Remarks are joined by single spaces into one text.
  for (const auto& remark : remarks) {
    if (!result.remark.empty()) result.remark += ' ';
    result.remark += remark;
  }
  return result;
}

// Rejects a draft that fails check_question (which also trims its fields and may clear the
// family), or that has two options with equal keys such as "Air" and "air.".
bool acceptable_draft(collections::Question& draft, const std::string& study_mode) {
  try {
    collections::check_question(draft, study_mode);
  } catch (const std::exception&) {
    return false;
  }
  std::set<std::string> bodies;
  for (const auto& option : draft.options) {
    if (!bodies.insert(key_of(option.body)).second) return false;
  }
  return true;
}

}  // namespace lumra::service::drafting
