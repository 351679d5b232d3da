// Drafting questions from uploaded material: the status of a collection's job, the upload
// (a multipart form, the only route taking a large body) and closing the job.
#include "service/account/account_rules.hpp"
#include "service/api/common.hpp"
#include "service/api/routes.hpp"
#include "service/drafting/material.hpp"
#include "service/drafting/text_decoding.hpp"
#include "service/learning/refusal.hpp"

namespace lumra::service::api {

namespace json = boost::json;
using server::Access;
using server::MultipartForm;
using server::Reply;
using server::RequestContext;
using server::Runs;
using server::http::verb;

namespace {

// Shared by the 413 refusal in check_form and the router's UploadOptions, so a file refused by the
// form parser and a body cut off by the router both carry this same message.
constexpr const char* kTooLarge = "Ukuran berkas maksimal 10 MB.";

// Built fresh on each call; path_id throws it when the collection id in the path is refused.
Refusal collection_not_found() {
  return {404, "COLLECTION_NOT_FOUND", "Koleksi tidak ditemukan."};
}

// at() throws std::out_of_range if the route has no "id" parameter. Anything positive_id rejects
// is thrown as the given refusal, so each route picks its own not-found code and message.
std::int64_t path_id(const RequestContext& context, const Refusal& missing) {
  auto id = positive_id(context.params.at("id"));
  if (!id) throw missing;
  return *id;
}

// Only a finished job ("selesai") carries results, parsed from the stored text. A stored result
// that fails to parse becomes an empty array rather than an error. Any other status sends null.
json::value job_json(const drafting::JobView& job) {
  json::value hasil = nullptr;
  if (job.status == "selesai") {
    boost::system::error_code ec;
    hasil = json::parse(job.hasil, ec);
    if (ec) hasil = json::array{};
  }
  return json::object{{"id", job.id},
                      {"status", job.status},
                      {"nama_berkas", job.nama_berkas},
                      {"jumlah_diminta", job.jumlah_diminta},
                      {"hasil", std::move(hasil)},
                      {"pesan", job.pesan}};
}

Reply status(Services& services, RequestContext& context) {
  // The same status call that upload uses for its ownership check; an unknown or foreign
  // collection id is refused before any reply is built.
  auto status = services.drafting_jobs.status(context.signed_in_user().id,
                                              path_id(context, collection_not_found()));
  // The upload limits are sent with the status so the client can check a file before sending it.
  return Reply::ok(json::object{
      {"aktif", status.aktif},
      {"ukuran_maks", drafting::kMaxUploadBytes},
      {"sisa_kuota", status.sisa_kuota},
      {"kuota_harian", drafting::kUploadsPerDay},
      {"pembuatan", status.pembuatan ? job_json(*status.pembuatan) : json::value(nullptr)}});
}

// A null form means the request was not sent as a multipart form. Each parser failure maps to its
// own status. malformed and too_many_parts break out of the switch to the generic 400 below it, as
// would any failure value not listed.
void check_form(const MultipartForm* form) {
  if (!form) {
    throw Refusal(415, "UNSUPPORTED_MEDIA_TYPE",
                            "Kirim materi sebagai formulir unggahan berkas.");
  }
  switch (form->failure()) {
    case MultipartForm::Failure::none:
      return;
    case MultipartForm::Failure::file_too_large:
      throw Refusal(413, "PAYLOAD_TOO_LARGE", kTooLarge);
    case MultipartForm::Failure::field_too_large:
      throw invalid("Isian formulir unggahan terlalu panjang.");
    case MultipartForm::Failure::storage:
      throw Refusal(503, "SERVICE_UNAVAILABLE",
                              "Berkas belum dapat diterima saat ini. Coba lagi sebentar lagi.");
    case MultipartForm::Failure::malformed:
    case MultipartForm::Failure::too_many_parts:
      break;
  }
  throw Refusal(400, "INVALID_FORM", "Formulir unggahan rusak atau tidak lengkap.");
}

// The file's name as shown back to the learner: valid UTF-8 without control characters, at
// most 200 characters. It is never used as a path.
std::string shown_name(const std::string& raw) {
  std::string name;
  // Invalid UTF-8 leaves the name empty, so it falls back to the default name at the end.
  if (drafting::is_valid_utf8(raw)) {
    // Dropping bytes below 0x20 and 0x7F one byte at a time keeps multibyte characters whole,
    // because every byte of such a character is 0x80 or above.
    for (unsigned char c : raw) {
      if (c >= 0x20 && c != 0x7F) name += static_cast<char>(c);
    }
  }
  // For an all-space name, find_first_not_of gives npos and erase empties the string. The next
  // line's npos + 1 then wraps to 0, and the string stays empty.
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  if (account::utf8_length(name) > drafting::kMaxFileNameLength) {
    // Walks characters, not bytes: it steps over a lead byte, then over its 10xxxxxx continuation
    // bytes. With a limit of 2 and "ééé" (6 bytes), bytes ends at 4, so the cut never splits a
    // character.
    std::size_t bytes = 0, count = 0;
    while (bytes < name.size() && count < drafting::kMaxFileNameLength) {
      ++bytes;
      while (bytes < name.size() && (static_cast<unsigned char>(name[bytes]) & 0xC0) == 0x80)
        ++bytes;
      ++count;
    }
    name.resize(bytes);
  }
  // A name emptied by filtering or trimming, or refused as invalid UTF-8, becomes this default.
  return name.empty() ? "materi" : name;
}

Reply upload(Services& services, RequestContext& context) {
  const auto user_id = context.signed_in_user().id;
  const auto collection_id = path_id(context, collection_not_found());
  // Ownership first: another learner's collection is not found, whatever was sent.
  services.drafting_jobs.status(user_id, collection_id);
  // Must come before any use of context.form below, since check_form throws on a null form or on
  // any parser failure.
  check_form(context.form);

  const auto& fields = context.form->fields();
  // A missing field reads as an empty string, which the checks below then refuse or accept like
  // any other value.
  auto field = [&](const char* name) -> std::string {
    auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
  };
  const std::string jumlah = field("jumlah");
  std::int64_t count = 0;
  // Only the exact decimal text matches, so "05", " 10" or "10.0" leave count at 0 and are
  // refused.
  for (std::int64_t allowed : {5, 10, 15, 20}) {
    if (jumlah == std::to_string(allowed)) count = allowed;
  }
  if (count == 0) throw invalid("Jumlah soal harus 5, 10, 15, atau 20.");
  std::string fokus = field("fokus");
  // Trims spaces, tabs and line breaks. A focus made only of whitespace becomes empty and is
  // accepted.
  fokus.erase(0, fokus.find_first_not_of(" \t\r\n"));
  fokus.erase(fokus.find_last_not_of(" \t\r\n") + 1);
  // The limit is counted in characters by utf8_length, not in bytes.
  if (!drafting::is_valid_utf8(fokus) || account::utf8_length(fokus) > drafting::kMaxFocusLength) {
    throw invalid("Fokus paling banyak 200 karakter.");
  }

  auto* file = context.form->file("berkas");
  if (!file) throw invalid("Pilih berkas materi yang akan diunggah.");
  // An empty file is refused before its content is read.
  if (file->size == 0) throw invalid("Berkas kosong. Pilih berkas yang berisi materi.");
  auto bytes = file->content->read_all();
  // A failed read gets the same 503 as a storage failure in the form parser.
  if (!bytes) {
    throw Refusal(503, "SERVICE_UNAVAILABLE",
                            "Berkas belum dapat diterima saat ini. Coba lagi sebentar lagi.");
  }
  // The kind is detected from the file's bytes, not from its name or its declared type.
  auto kind = drafting::detect_kind(*bytes);
  if (!kind) {
    throw Refusal(
        415, "UNSUPPORTED_FILE_TYPE",
        "Jenis berkas tidak didukung. Unggah PDF, Word, Excel, CSV, teks, atau gambar JPG, PNG, "
        "atau WebP.");
  }
  try {
    // Any ExtractionError becomes a validation refusal that carries the extractor's own message.
    drafting::check_readable(*kind, *bytes);
  } catch (const drafting::ExtractionError& error) {
    throw invalid(error.what());
  }

  // The job stores the cleaned display name, never the raw name the client sent.
  drafting::NewJob job{shown_name(file->file_name), *kind, count, fokus, *bytes};
  auto id = services.drafting_jobs.create(user_id, collection_id, job);
  // Notified only after create has stored the job, so anything woken by it can find the new row.
  services.drafting_queued.notify();
  return Reply::ok(json::object{{"id", id}}, "Materi diterima dan menunggu giliran disusun.", 201);
}

}  // namespace

void add_drafting_routes(server::Router& router, Services& services) {
  const std::string base = std::string(kApiPrefix) + "/soal-saya";
  // Turns a (Services&, RequestContext&) handler into the router's one-argument callable. services
  // is captured by reference, so it must outlive the router.
  auto wrap = [&services](auto handler) {
    return [&services, handler](RequestContext& context) {
      return handler(services, context);
    };
  };
  // The read-only status runs on the network thread. Upload and close both write, so they run as
  // queued_write.
  router.add(verb::get, base + "/:id/materi", {Access::learner, Runs::on_network_thread},
             wrap(status));
  router.add(verb::post, base + "/:id/materi", {Access::learner, Runs::queued_write}, wrap(upload),
             server::UploadOptions{drafting::kMaxUploadBytes, kTooLarge});
  // This route's id is a drafting job's id, not a collection's, so it gets its own JOB_NOT_FOUND
  // refusal.
  router.add(verb::post, base + "/materi/:id/tutup", {Access::learner, Runs::queued_write},
             wrap([](Services& services, RequestContext& context) {
               services.drafting_jobs.close(
                   context.signed_in_user().id,
                   path_id(context, {404, "JOB_NOT_FOUND", "Pembuatan soal tidak ditemukan."}));
               return Reply::ok(nullptr, "Pembuatan soal ditutup.");
             }));
}

}  // namespace lumra::service::api
