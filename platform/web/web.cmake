# The browser build's libraries: Bullet and pugixml built with emcc by scripts/web.sh into
# DUNKAVOR_WEB_PREFIX, glm and stb headers copied there. They take the names the desktop build gets
# from pkg-config, so the rest of the build is the same.
set(DUNKAVOR_WEB_PREFIX "" CACHE PATH "Prefix of the emcc-built dependencies (scripts/web.sh)")
if(NOT DUNKAVOR_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs -DDUNKAVOR_WEB_PREFIX: use scripts/web.sh")
endif()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm INTERFACE "${DUNKAVOR_WEB_PREFIX}/include")

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${DUNKAVOR_WEB_PREFIX}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE
  "${DUNKAVOR_WEB_PREFIX}/lib/libBulletDynamics.a" "${DUNKAVOR_WEB_PREFIX}/lib/libBulletCollision.a"
  "${DUNKAVOR_WEB_PREFIX}/lib/libLinearMath.a")

add_library(PkgConfig::PUGIXML INTERFACE IMPORTED)
target_link_libraries(PkgConfig::PUGIXML INTERFACE "${DUNKAVOR_WEB_PREFIX}/lib/libpugixml.a")

# The browser's fetch replaces libcurl (platform/web/FetchWebClient.cpp).
add_library(PkgConfig::CURL INTERFACE IMPORTED)
target_link_options(PkgConfig::CURL INTERFACE -sFETCH=1)

# C++20 pieces Emscripten 3.1.6's library lacks (<coroutine>, floating from_chars/to_chars), and
# exceptions caught as on the desktop (the loaders catch parse errors), as WebAssembly exceptions:
# Emscripten's JavaScript ones route every call that may throw through JavaScript.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/shim")
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
