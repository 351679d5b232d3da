# Writes OUTPUT: a C++ source holding every seed/v<N>/*.json as a string literal, so the
# service carries its seed content and needs no files beside it at run time.
file(GLOB version_dirs LIST_DIRECTORIES true "${SEED_DIR}/v*")
set(body "")
foreach(dir IN LISTS version_dirs)
  if(NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  get_filename_component(folder "${dir}" NAME)
  string(REGEX MATCH "^v([0-9]+)$" matched "${folder}")
  if(NOT matched)
    continue()
  endif()
  set(version "${CMAKE_MATCH_1}")
  file(GLOB files "${dir}/*.json")
  list(SORT files)
  string(APPEND body "      {${version}, {\n")
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    file(READ "${file}" text)
    string(FIND "${text}" ")lumra_seed\"" clash)
    if(NOT clash EQUAL -1)
      message(FATAL_ERROR "Seed file contains the literal delimiter: ${file}")
    endif()
    string(APPEND body "        {\"${name}\", R\"lumra_seed(${text})lumra_seed\"},\n")
  endforeach()
  string(APPEND body "      }},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from service/seed; do not edit.
#include \"service/learning/seed_loader.hpp\"

namespace lumra::service::learning {

const std::vector<SeedVersion>& embedded_seed() {
  static const std::vector<SeedVersion> versions{
${body}  };
  return versions;
}

}  // namespace lumra::service::learning
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
