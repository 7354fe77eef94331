# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(TBB REQUIRED)
find_package(Bullet REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Only the tests serve HTTP (a loopback server for the remote-config client).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(mowland_bullet INTERFACE)
target_include_directories(mowland_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(mowland_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(mowland_imgui INTERFACE)
target_include_directories(mowland_imgui SYSTEM INTERFACE ${IMGUI_INCLUDE_DIRS})
target_link_libraries(mowland_imgui INTERFACE PkgConfig::IMGUI SDL2::SDL2 PkgConfig::EPOXY)

# Recast/Detour ship no CMake package in Debian: headers under recastnavigation/, plain libraries.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(mowland_recast INTERFACE)
target_include_directories(mowland_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(mowland_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

# Found here as well as in tests/ so the precompiled headers of the test programs can see it.
if(MOWLAND_TESTS)
  find_package(GTest REQUIRED)
endif()
