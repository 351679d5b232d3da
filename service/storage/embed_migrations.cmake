# Writes OUTPUT: a C++ source holding every migrations/NNNN_name.sql as a string literal.
file(GLOB files "${MIGRATIONS_DIR}/*.sql")
list(SORT files)
set(body "")
foreach(file IN LISTS files)
  get_filename_component(stem "${file}" NAME_WE)
  string(REGEX MATCH "^([0-9]+)_(.+)$" matched "${stem}")
  if(NOT matched)
    message(FATAL_ERROR "Migration file name must be NNNN_name.sql: ${file}")
  endif()
  math(EXPR version "${CMAKE_MATCH_1}")
  file(READ "${file}" sql)
  string(APPEND body "      {${version}, \"${CMAKE_MATCH_2}\", R\"lumra_sql(${sql})lumra_sql\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from service/storage/migrations; do not edit.
#include \"service/storage/migrations.hpp\"

namespace lumra::service::storage {

const std::vector<Migration>& embedded_migrations() {
  static const std::vector<Migration> migrations{
${body}  };
  return migrations;
}

}  // namespace lumra::service::storage
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
