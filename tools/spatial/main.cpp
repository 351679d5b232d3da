// spatial-gen: builds the spatial practice sets. Writes or checks the committed records, draws
// the images into the build folder and a contact sheet, and prints how long it took.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.h"
#include "json_io.h"
#include "records.h"
#include "sets.h"

namespace json = boost::json;
namespace fs = std::filesystem;
using namespace lumra::spatial;

namespace {

// One field per command-line flag; an empty string means that step is skipped, and any combination
// of steps may run in one call.
struct Options {
  std::string records;
  std::string check_records;
  std::string media;
  std::string contact_sheet;
};

// One generated set: `set` is the address of the AllSets entry it came from, `family` is the
// generator that built it and later draws its images, and `record` is the JSON written to or
// compared with the records file.
struct Built {
  const SetInfo* set;
  std::unique_ptr<Family> family;
  json::object record;
};

// Flags come in flag/value pairs from argv[1], and an unknown flag fails at once. The final test
// needs an odd argc above 1, so at least one pair is given and a trailing flag without a value is
// rejected: "--media out" passes, while "--media" alone does not.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--records")
      options.records = value;
    else if (flag == "--check-records")
      options.check_records = value;
    else if (flag == "--media")
      options.media = value;
    else if (flag == "--contact-sheet")
      options.contact_sheet = value;
    else
      return false;
  }
  return argc % 2 == 1 && argc > 1;
}

// Checks the committed records against a fresh generation; a difference means someone changed
// a family without regenerating, or edited the JSON by hand.
bool CheckRecords(const std::vector<Built>& built, const std::string& dir) {
  // Every set is compared and each mismatch reported before returning, rather than stopping at the
  // first.
  bool same = true;
  for (const Built& b : built) {
    const fs::path path = fs::path(dir) / RecordsFileName(*b.set);
    std::string committed;
    // A missing or unreadable file counts as empty, so it is reported as differing instead of
    // aborting the check.
    try {
      committed = ReadText(path.string());
    } catch (const std::exception&) {
      committed.clear();
    }
    if (committed != PrettyJson(b.record)) {
      std::cerr << path.string()
                << " differs from a fresh generation; build the spatial_records target and "
                   "commit the result\n";
      same = false;
    }
  }
  return same;
}

int DrawMedia(const std::vector<Built>& built, const std::string& dir) {
  fs::create_directories(dir);
  std::vector<std::function<void()>> jobs;
  // Two jobs per question, one PNG for the question and one for its explanation, both named from
  // the question id. The lambdas hold pointers into `built`, so `built` must outlive the jobs;
  // they all finish before DrawMedia returns.
  for (const Built& b : built) {
    for (const json::value& q : b.record.at("soal").get_array()) {
      const json::object& question = q.get_object();
      const int id = static_cast<int>(question.at("id").get_int64());
      const json::object* model = &question.at("model").get_object();
      const Family* family = b.family.get();
      jobs.push_back([=] {
        Canvas canvas;
        family->DrawQuestion(canvas, *model);
        canvas.WritePng(dir + "/baru_q" + ImageNumber(id) + ".png");
      });
      jobs.push_back([=] {
        Canvas canvas;
        family->DrawExplanation(canvas, *model);
        canvas.WritePng(dir + "/baru_e" + ImageNumber(id) + ".png");
      });
    }
  }
  // Two workers: the machine this runs on has two cores and the drawing is CPU bound.
  std::atomic<size_t> next{0};
  // The shared counter hands each job index to exactly one worker; the helper thread and the
  // calling thread both run `work` until the index passes the end.
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      try {
        jobs[i]();
      } catch (const std::exception& e) {
        std::cerr << "spatial-gen: " << e.what() << "\n";
        failed = true;
      }
    }
  };
  std::thread helper(work);
  work();
  helper.join();
  if (failed) throw std::runtime_error("drawing failed");
  // Returned as the image count, two per question.
  return static_cast<int>(jobs.size());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Exit code 2 for bad arguments, 1 for a failed check or any exception, 0 otherwise.
  if (!Parse(argc, argv, options)) {
    std::cerr << "usage: spatial-gen [--records DIR] [--check-records DIR] [--media DIR] "
                 "[--contact-sheet FILE]\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    std::vector<Built> built;
    int questions = 0;
    // Sets for which MakeFamily returns nothing are skipped and appear nowhere in the output.
    for (const SetInfo& set : AllSets()) {
      auto family = MakeFamily(set.family);
      if (!family) continue;
      json::object record = BuildSet(set, *family);
      questions += static_cast<int>(record.at("soal").get_array().size());
      built.push_back({&set, std::move(family), std::move(record)});
    }
    // The check runs before anything is written, and a mismatch exits with 1 without writing
    // records or drawing.
    if (!options.check_records.empty() && !CheckRecords(built, options.check_records)) return 1;
    if (!options.records.empty()) {
      fs::create_directories(options.records);
      for (const Built& b : built) {
        WriteText((fs::path(options.records) / RecordsFileName(*b.set)).string(),
                  PrettyJson(b.record));
      }
    }
    int images = 0;
    if (!options.media.empty()) images = DrawMedia(built, options.media);
    if (!options.contact_sheet.empty()) {
      std::vector<SheetEntry> entries;
      for (const Built& b : built) {
        entries.push_back({b.set, b.family.get(), &b.record});
      }
      // Creates the folder that holds the contact sheet before writing it.
      fs::create_directories(fs::path(options.contact_sheet).parent_path());
      WriteContactSheet(entries, options.contact_sheet);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("spatial-gen: %zu sets, %d questions, %d images in %.1f s\n", built.size(),
                questions, images, seconds);
  } catch (const std::exception& e) {
    std::cerr << "spatial-gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
