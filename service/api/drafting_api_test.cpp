// Drafting from material over HTTPS against the real service, database and workers: the life
// cycle for each kind of file, the size bound to the byte, files refused by their content,
// the daily quota, one learner's jobs closed to another, and a restart in the middle of a queue.
#include <gtest/gtest.h>

#include <thread>

#include "service/collections/testing/author.hpp"
#include "service/drafting/testing/fixtures.hpp"

namespace lumra::service::drafting {
namespace {

namespace json = boost::json;
namespace fixtures = testing;
using learning::testing::HttpResult;
using learning::testing::Learner;
using learning::testing::TestService;
using service::testing::access_token_of;
using service::testing::bearer;
using service::testing::HttpsClient;
using service::testing::Installation;

// Six "X adalah ..." definition lines, enough material for the drafter to produce several
// questions.
const std::string kLesson =
    "Fotosintesis adalah proses tumbuhan membuat makanan dengan bantuan cahaya matahari.\n"
    "Respirasi adalah proses pelepasan energi dari makanan di dalam sel.\n"
    "Transpirasi adalah penguapan air dari tumbuhan melalui stomata daun.\n"
    "Osmosis adalah perpindahan air melalui selaput semipermeabel.\n"
    "Difusi adalah perpindahan zat dari konsentrasi tinggi ke konsentrasi rendah.\n"
    "Klorofil adalah zat hijau daun yang menyerap cahaya matahari.\n";

// A learner sending multipart forms, as the browser does, with its own connection.
class Uploader {
 public:
  // `registered`: the account was made before (a restarted service), so only sign in.
  Uploader(TestService& service, const std::string& email, bool registered = false)
      : service_(service), email_(email) {
    // A registered uploader has no `Learner`, so tests after a restart must not use `learner`.
    if (!registered) learner = std::make_unique<Learner>(service, email);
    sign_in();
  }

  // The token is kept for every later request. Tests call this again after moving the service
  // clock.
  void sign_in() {
    token_ = access_token_of(service_.client().post(
        "/api/v1/auth/login",
        service::testing::json_body({{"email", email_}, {"password", "rahasia123"}})));
  }

  HttpResult upload(std::int64_t collection, const std::string& name, const std::string& bytes,
                    const std::string& jumlah = "5", const std::string& fokus = "") {
    // The boundary is fixed, so uploaded bytes must never contain it.
    const std::string boundary = "----lumraUji8c1f";
    std::string body;
    // There are three parts, `berkas`, `jumlah` and `fokus`, each opened by CRLF, "--" and the
    // boundary. The closing "--" ends the form.
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"berkas\"; filename=\"" +
            name + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    body += bytes;
    body += "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"jumlah\"\r\n\r\n" +
            jumlah;
    body +=
        "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"fokus\"\r\n\r\n" + fokus;
    body += "\r\n--" + boundary + "--\r\n";
    // The Content-Type header carries the same boundary, so the server can split the parts.
    return http_.post(path(collection), body,
                      {bearer(token_), "Content-Type: multipart/form-data; boundary=" + boundary});
  }

  HttpResult status(std::int64_t collection) {
    return http_.get(path(collection), {bearer(token_)});
  }
  json::object material(std::int64_t collection) {
    auto reply = status(collection);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.data().as_object();
  }
  HttpResult close(std::int64_t job) {
    return http_.post("/api/v1/soal-saya/materi/" + std::to_string(job) + "/tutup", "",
                      {bearer(token_)});
  }

  // Polls until the collection's job is done or failed.
  json::object finished_job(std::int64_t collection) {
    // 1200 polls of 100 ms give a job about two minutes before the test fails.
    for (int i = 0; i < 1200; ++i) {
      auto job = material(collection).at("pembuatan");
      if (job.is_object()) {
        auto status = job.as_object().at("status").as_string();
        if (status == "selesai" || status == "gagal") return job.as_object();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the job did not finish";
    return {};
  }

 private:
  static std::string path(std::int64_t collection) {
    return "/api/v1/soal-saya/" + std::to_string(collection) + "/materi";
  }
  TestService& service_;
  std::string email_;
  std::string token_;
  // This is initialised from `service_`, which is declared above it and so is already bound.
  HttpsClient http_{service_.client()};

 public:
  // It stays null for an uploader built with `registered` set.
  std::unique_ptr<Learner> learner;
};

std::int64_t job_id(const HttpResult& reply) {
  EXPECT_EQ(reply.status, 201) << reply.body;
  // On a refusal, the failed expectation is recorded and 0 is returned, so the caller continues.
  return reply.status == 201 ? reply.data().as_object().at("id").as_int64() : 0;
}

TEST(DraftingApi, EachKindOfFileRunsItsWholeLifeCycle) {
  TestService service;
  Uploader budi(service, "budi@example.com");
  const std::vector<std::string> ocr_lines = {"Fotosintesis adalah proses membuat makanan.",
                                              "Respirasi adalah proses melepas energi.",
                                              "Transpirasi adalah penguapan air dari daun.",
                                              "Osmosis adalah perpindahan air lewat selaput.",
                                              "Difusi adalah perpindahan zat terlarut.",
                                              "Klorofil adalah zat hijau daun."};
  std::vector<std::string> lesson_lines;
  // Splits `kLesson` at each newline. A trailing piece with no newline would be dropped, and
  // `kLesson` ends with one.
  for (std::size_t at = 0, end; (end = kLesson.find('\n', at)) != std::string::npos; at = end + 1) {
    lesson_lines.push_back(kLesson.substr(at, end - at));
  }
  // Two leading bytes, then each character followed by a zero byte, form the file the case names
  // UTF-16 CSV.
  std::string csv = "\xFF\xFE";
  for (char c : std::string("Kata,Arti\r\nneko,kucing\r\ninu,anjing\r\ntori,burung\r\nsakana,"
                            "ikan\r\numa,kuda\r\n")) {
    csv += c;
    csv += '\0';
  }
  struct Case {
    const char* name;
    std::string file_name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text", "catatan.txt", kLesson},
      {"UTF-16 CSV", "kosakata.csv", csv},
      {"PDF", "bab1.pdf", fixtures::pdf_with_text({lesson_lines})},
      {"scanned PDF", "pindaian.pdf", fixtures::scanned_pdf(ocr_lines)},
      {"Word", "ringkasan.docx",
       fixtures::docx_with_table({"Kosakata hewan"}, {{"Kata", "Arti"},
                                                      {"neko", "kucing"},
                                                      {"inu", "anjing"},
                                                      {"tori", "burung"},
                                                      {"sakana", "ikan"},
                                                      {"uma", "kuda"}})},
      {"Excel", "data.xlsx",
       fixtures::xlsx_with_sheets(
           {{"Hewan",
             {{"Kata", "Arti"}, {"neko", "kucing"}, {"inu", "anjing"}, {"tori", "burung"}}},
            {"Lagi", {{"Kata", "Arti"}, {"sakana", "ikan"}, {"uma", "kuda"}}}})},
      {"photo of notes", "foto.png", fixtures::png_of_text(ocr_lines)},
  };
  // Each case gets its own collection, because a collection holds only one open job.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto collection =
        collections::testing::create_collection(*budi.learner, c.file_name, "latihan");
    auto queued = budi.upload(collection, c.file_name, c.bytes, "5", "");
    auto id = job_id(queued);
    auto job = budi.finished_job(collection);
    ASSERT_EQ(job.at("status").as_string(), "selesai") << json::serialize(job);
    EXPECT_EQ(job.at("id").as_int64(), id);
    EXPECT_EQ(job.at("nama_berkas").as_string(), c.file_name);
    EXPECT_EQ(job.at("jumlah_diminta").as_int64(), 5);
    const auto& drafts = job.at("hasil").as_array();
    ASSERT_GE(drafts.size(), 1u);
    EXPECT_LE(drafts.size(), 5u);
    // A draft is a question record the collection takes as it is.
    auto saved = budi.learner->post("/soal-saya/" + std::to_string(collection) + "/kartu",
                                    drafts[0].as_object());
    EXPECT_EQ(saved.status, 201) << saved.body;

    // Closing clears `pembuatan`. A second close of the same job is 404.
    EXPECT_EQ(budi.close(id).status, 200);
    EXPECT_TRUE(budi.material(collection).at("pembuatan").is_null());
    EXPECT_EQ(budi.close(id).status, 404);  // closed once
  }
}

TEST(DraftingApi, StatusDescribesTheFeatureAndTheJob) {
  // With no workers, jobs stay queued, so the test sees the status `antre`.
  TestService service{[](Settings& s) { s.drafting.workers = 0; }};
  Uploader budi(service, "budi@example.com");
  auto collection = collections::testing::create_collection(*budi.learner, "Biologi", "hafalan");
  auto material = budi.material(collection);
  EXPECT_EQ(material.at("aktif"), json::value(true));
  // The limit is 10 MiB (10 × 1024 × 1024 bytes) and the daily quota is 10.
  EXPECT_EQ(material.at("ukuran_maks").as_int64(), 10 * 1024 * 1024);
  EXPECT_EQ(material.at("sisa_kuota").as_int64(), 10);
  EXPECT_EQ(material.at("kuota_harian").as_int64(), 10);
  EXPECT_TRUE(material.at("pembuatan").is_null());

  // It asks for 15 drafts with a focus padded by spaces.
  auto id = job_id(budi.upload(collection, "catatan.txt", kLesson, "15", "  respirasi  "));
  auto job = budi.material(collection).at("pembuatan").as_object();
  EXPECT_EQ(job.at("id").as_int64(), id);
  EXPECT_EQ(job.at("status").as_string(), "antre");
  EXPECT_EQ(job.at("jumlah_diminta").as_int64(), 15);
  EXPECT_TRUE(job.at("hasil").is_null());
  // The quota drops when a job is queued, not when it finishes.
  EXPECT_EQ(budi.material(collection).at("sisa_kuota").as_int64(), 9);
  // One open job per collection.
  auto second = budi.upload(collection, "lagi.txt", kLesson);
  EXPECT_EQ(second.status, 409) << second.body;
}

TEST(DraftingApi, TenMegabytesExactlyAreTakenAndOneByteMoreIsNot) {
  TestService service{[](Settings& s) { s.drafting.workers = 0; }};
  Uploader budi(service, "budi@example.com");
  auto first = collections::testing::create_collection(*budi.learner, "Satu", "hafalan");
  auto second = collections::testing::create_collection(*budi.learner, "Dua", "hafalan");
  std::string exact(kMaxUploadBytes, 'a');
  // A newline at every 80th byte, at indices 79, 159 and so on, makes lines of 79 letters.
  for (std::size_t i = 79; i < exact.size(); i += 80) exact[i] = '\n';
  job_id(budi.upload(first, "besar.txt", exact));

  // A second collection is used because the first still has an open job, and that 409 would hide
  // the 413.
  auto over = budi.upload(second, "besar.txt", exact + "b");
  EXPECT_EQ(over.status, 413) << over.body.substr(0, 300);
  EXPECT_EQ(over.message(), "Ukuran berkas maksimal 10 MB.");
  // A body far past the limit is refused from its declared length, before it is read.
  auto far = budi.upload(second, "besar.txt", exact + std::string(1024 * 1024, 'c'));
  EXPECT_EQ(far.status, 413);
  EXPECT_EQ(far.message(), "Ukuran berkas maksimal 10 MB.");
  // Other routes keep their small limit.
  auto json_route = budi.learner->post(
      "/soal-saya", {{"name", std::string(2 * 1024 * 1024, 'x')}, {"study_mode", "hafalan"}});
  // A 2 MiB JSON name on an ordinary route is also refused with 413.
  EXPECT_EQ(json_route.status, 413);
}

TEST(DraftingApi, FilesAreJudgedByTheirContent) {
  TestService service{[](Settings& s) { s.drafting.workers = 0; }};
  Uploader budi(service, "budi@example.com");
  auto collection = collections::testing::create_collection(*budi.learner, "Biologi", "hafalan");
  struct Case {
    const char* name;
    std::string file_name;
    std::string bytes;
    std::string jumlah;
    std::string fokus;
    long status;
    std::string message_part;
  };
  // Type mismatches get 415. Empty or damaged content and bad parameters get 422.
  const Case cases[] = {
      {"renamed program", "catatan.pdf",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                   16),
       "5", "", 415, "Jenis berkas tidak didukung"},
      {"zip named docx", "tugas.docx", fixtures::zip_of({{"isi.txt", "halo"}}), "5", "", 415,
       "Jenis berkas"},
      {"empty file", "kosong.txt", "", "5", "", 422, "Berkas kosong"},
      {"damaged PDF", "rusak.pdf", "%PDF-1.7\nbukan isi pdf", "5", "", 422, "PDF ini rusak"},
      {"count not offered", "catatan.txt", kLesson, "7", "", 422, "5, 10, 15, atau 20"},
      {"focus too long", "catatan.txt", kLesson, "5", std::string(201, 'f'), 422, "200 karakter"},
  };
  for (const auto& c : cases) {
    auto reply = budi.upload(collection, c.file_name, c.bytes, c.jumlah, c.fokus);
    EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body;
    EXPECT_NE(reply.message().find(c.message_part), std::string::npos)
        << c.name << ": " << reply.message();
  }
  // A JSON body is no upload.
  auto not_a_form =
      budi.learner->post("/soal-saya/" + std::to_string(collection) + "/materi", {{"berkas", "x"}});
  EXPECT_EQ(not_a_form.status, 415);
  // Nothing refused counted against the quota.
  EXPECT_EQ(budi.material(collection).at("sisa_kuota").as_int64(), 10);
  // A text named like a picture is read as the text it is.
  EXPECT_EQ(budi.upload(collection, "foto.jpg", kLesson).status, 201);
}

TEST(DraftingApi, TheDailyQuotaRunsOutAndComesBack) {
  TestService service{[](Settings& s) { s.drafting.workers = 0; }};
  Uploader budi(service, "budi@example.com");
  auto collection = collections::testing::create_collection(*budi.learner, "Biologi", "hafalan");
  // Each job is closed so the next upload is not refused for an open job. Only the quota stops the
  // loop.
  for (int i = 0; i < kUploadsPerDay; ++i) {
    auto id = job_id(budi.upload(collection, "catatan.txt", kLesson));
    ASSERT_EQ(budi.close(id).status, 200);
  }
  EXPECT_EQ(budi.material(collection).at("sisa_kuota").as_int64(), 0);
  auto refused = budi.upload(collection, "catatan.txt", kLesson);
  EXPECT_EQ(refused.status, 429) << refused.body;
  EXPECT_NE(refused.message().find("Kuota"), std::string::npos);

  // One second past 24 hours, the quota is full again.
  service.clock().advance(std::chrono::hours(24) + std::chrono::seconds(1));
  budi.sign_in();
  EXPECT_EQ(budi.material(collection).at("sisa_kuota").as_int64(), 10);
  EXPECT_EQ(budi.upload(collection, "catatan.txt", kLesson).status, 201);
}

TEST(DraftingApi, AnotherLearnersCollectionAndJobAreNotFound) {
  TestService service{[](Settings& s) { s.drafting.workers = 0; }};
  Uploader budi(service, "budi@example.com");
  Uploader ani(service, "ani@example.com");
  auto collection = collections::testing::create_collection(*budi.learner, "Milik Budi", "hafalan");
  auto id = job_id(budi.upload(collection, "catatan.txt", kLesson));

  // Another learner's collection and job answer 404, the same as ids that do not exist.
  EXPECT_EQ(ani.status(collection).status, 404);
  auto upload = ani.upload(collection, "catatan.txt", kLesson);
  EXPECT_EQ(upload.status, 404) << upload.body;
  EXPECT_EQ(ani.close(id).status, 404);
  EXPECT_EQ(ani.status(999999).status, 404);

  auto job = budi.material(collection).at("pembuatan");
  ASSERT_TRUE(job.is_object());
  EXPECT_EQ(job.as_object().at("status").as_string(), "antre");
  // Budi's uploads leave Ani's quota untouched, because the quota is per learner.
  EXPECT_EQ(
      ani.material(collections::testing::create_collection(*ani.learner, "Milik Ani", "hafalan"))
          .at("sisa_kuota")
          .as_int64(),
      10);
}

TEST(DraftingApi, ARestartResumesTheQueueAndFailsWhatWasCutShort) {
  Installation installation;
  std::int64_t queued_collection = 0, cut_collection = 0;
  {
    TestService before{[&](Settings& s) {
      // Both services apply the same installation, so the second starts on the first's stored jobs
      // and accounts.
      installation.apply(s);
      s.drafting.workers = 0;
    }};
    Uploader budi(before, "budi@example.com");
    queued_collection = collections::testing::create_collection(*budi.learner, "Antre", "latihan");
    cut_collection = collections::testing::create_collection(*budi.learner, "Terpotong", "latihan");
    job_id(budi.upload(cut_collection, "a.txt", kLesson));
    job_id(budi.upload(queued_collection, "b.txt", kLesson));
    // A worker of this instance takes the first job and the process ends under it.
    auto taken = before.services().drafting_jobs.claim("instans-lama/0", std::chrono::seconds(30));
    ASSERT_TRUE(taken);
    EXPECT_EQ(budi.material(cut_collection).at("pembuatan").as_object().at("status").as_string(),
              "proses");
  }
  // Default settings here, so workers run.
  TestService after{[&](Settings& s) { installation.apply(s); }};
  // One minute is past the 30 s lease, so the job claimed by the dead worker can be settled.
  after.clock().advance(std::chrono::minutes(1));  // the dead worker's lease runs out
  Uploader budi(after, "budi@example.com", true);
  auto done = budi.finished_job(queued_collection);
  EXPECT_EQ(done.at("status").as_string(), "selesai") << json::serialize(done);
  // The job that was only queued is resumed and yields all five requested drafts.
  EXPECT_EQ(done.at("hasil").as_array().size(), 5u);
  auto cut = budi.finished_job(cut_collection);
  // The job cut short is failed, with a message naming the restart.
  EXPECT_EQ(cut.at("status").as_string(), "gagal");
  EXPECT_NE(cut.at("pesan").as_string().find("dimulai ulang"), std::string::npos);
}

TEST(DraftingApi, MaterialWithNothingToAskFailsWithAReason) {
  TestService service;
  Uploader budi(service, "budi@example.com");
  auto collection = collections::testing::create_collection(*budi.learner, "Tipis", "hafalan");
  // Material this short yields no questions, so the job fails with a reason and no results.
  job_id(budi.upload(collection, "halo.txt", "Halo."));
  auto job = budi.finished_job(collection);
  EXPECT_EQ(job.at("status").as_string(), "gagal");
  EXPECT_NE(job.at("pesan").as_string().find("terlalu sedikit"), std::string::npos);
  EXPECT_TRUE(job.at("hasil").is_null());
}

}  // namespace
}  // namespace lumra::service::drafting
