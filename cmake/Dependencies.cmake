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
