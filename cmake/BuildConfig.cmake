# Writes the build-time settings into one generated header, shared by every native target.
if(NOT LUMRA_API_BASE MATCHES "^https://[^/]+/api/v1$")
  message(FATAL_ERROR "LUMRA_API_BASE must be an https URL whose path is /api/v1, got '${LUMRA_API_BASE}'")
endif()

set(LUMRA_TRUST_ANCHOR_PEM "")
if(LUMRA_TRUST_ANCHOR_FILE)
  file(READ "${LUMRA_TRUST_ANCHOR_FILE}" LUMRA_TRUST_ANCHOR_PEM)
endif()
if(LUMRA_AUTOMATION)
  set(LUMRA_AUTOMATION_VALUE true)
else()
  set(LUMRA_AUTOMATION_VALUE false)
endif()

set(LUMRA_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_config.hpp.in" "${LUMRA_GENERATED_DIR}/lumra/build_config.hpp" @ONLY)

add_library(lumra_build_config INTERFACE)
target_include_directories(lumra_build_config INTERFACE "${LUMRA_GENERATED_DIR}" "${PROJECT_SOURCE_DIR}")
