# The desktop with Google sign-in for the window test of that flow. The interface shows Google
# only when built with a client id; a build configured with one is tested as it is. Otherwise a
# second interface is built for a test client id and embedded into a second executable of the
# same program, so the product's own build stays as configured.
# Sets LUMRA_E2E_GOOGLE_DESKTOP (a target) and LUMRA_E2E_GOOGLE_CLIENT_ID, or leaves them unset.
if(LUMRA_GOOGLE_CLIENT_ID)
  set(LUMRA_E2E_GOOGLE_DESKTOP lumra-desktop)
  set(LUMRA_E2E_GOOGLE_CLIENT_ID "${LUMRA_GOOGLE_CLIENT_ID}")
  return()
endif()

set(ui_dir "${PROJECT_SOURCE_DIR}/ui")
if(NOT TARGET lumra_ui AND NOT EXISTS "${ui_dir}/node_modules/vite/bin/vite.js")
  message(STATUS "e2e: no interface packages to build the Google test desktop; the Google window test is not registered")
  return()
endif()
find_program(NODE node REQUIRED)

set(google_client_id "424242-lumra-e2e.apps.googleusercontent.com")
set(google_dist "${CMAKE_CURRENT_BINARY_DIR}/google-desktop/ui")
file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS
  "${ui_dir}/foundation/*" "${ui_dir}/learning/*" "${ui_dir}/content/*" "${ui_dir}/styles/*" "${ui_dir}/public/*")
add_custom_command(
  OUTPUT "${google_dist}/index.html"
  COMMAND "${CMAKE_COMMAND}" -E env
    "LUMRA_API_BASE=${LUMRA_API_BASE}"
    "LUMRA_GOOGLE_CLIENT_ID=${google_client_id}"
    "LUMRA_UI_OUT_DIR=${google_dist}"
    "${NODE}" "${ui_dir}/node_modules/vite/bin/vite.js" build --logLevel warn
  DEPENDS ${ui_sources} "${ui_dir}/index.html" "${ui_dir}/vite.config.ts" "${ui_dir}/buildSettings.ts"
  WORKING_DIRECTORY "${ui_dir}"
  COMMENT "Building the interface with a test Google client id"
  VERBATIM)
add_custom_target(lumra_google_e2e_ui DEPENDS "${google_dist}/index.html")
if(TARGET lumra_ui)
  add_dependencies(lumra_google_e2e_ui lumra_ui)  # its packages come from lumra_ui's npm ci
endif()
lumra_embed_assets(lumra_google_e2e_embedded_ui FOLDER "${google_dist}" FUNCTION embedded_ui_assets
                   DEPENDS lumra_google_e2e_ui)

pkg_check_modules(E2E_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
set(app_dir "${PROJECT_SOURCE_DIR}/shell/app")
add_executable(lumra-desktop-google-e2e "${app_dir}/main.cpp" "${app_dir}/run.cpp" "${app_dir}/page_scripts.cpp")
target_include_directories(lumra-desktop-google-e2e PRIVATE "${PROJECT_BINARY_DIR}/shell/app/generated")
target_link_libraries(lumra-desktop-google-e2e PRIVATE
  lumra_build_config lumra_commands lumra_platform_desktop lumra_platform_core lumra_google_e2e_embedded_ui
  lumra_window_icons lumra_signin Boost::json PkgConfig::E2E_GTK)

set(LUMRA_E2E_GOOGLE_DESKTOP lumra-desktop-google-e2e)
set(LUMRA_E2E_GOOGLE_CLIENT_ID "${google_client_id}")
