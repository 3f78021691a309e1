# The browser build, configured by scripts/web with emcmake. The libraries
# come from build/web/deps (scripts/web-deps): Bullet and Recast/Detour built
# for wasm, and copies of the header-only glm, nlohmann-json, stb and tinygltf.
set(WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps" CACHE PATH "Libraries built for wasm")
if(NOT EXISTS "${WEB_DEPS}/lib/libBulletDynamics.a")
    message(FATAL_ERROR "${WEB_DEPS} has no wasm libraries; scripts/web builds them first")
endif()

# Debian's emscripten has coroutines only under std::experimental.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/cmake/emscripten/include" "${WEB_DEPS}/include")
add_compile_options(-Wno-deprecated-experimental-coroutine -fwasm-exceptions)
add_link_options(-fwasm-exceptions)

function(web_library name)
    add_library(${name} INTERFACE IMPORTED)
    set(libraries)
    foreach(library ${ARGN})
        list(APPEND libraries "${WEB_DEPS}/lib/lib${library}.a")
    endforeach()
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)  # the browser has a store of its own
# Debian links stb as a library of its own; here its parts are compiled once.
add_library(stackyard_stb STATIC ${CMAKE_SOURCE_DIR}/app/web/StbLibrary.cpp)
target_compile_options(stackyard_stb PRIVATE -w)
add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES stackyard_stb)
web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
set_target_properties(PkgConfig::BULLET PROPERTIES
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${WEB_DEPS}/src/bullet3-3.24/src"
    INTERFACE_INCLUDE_DIRECTORIES "${WEB_DEPS}/src/bullet3-3.24/src")
web_library(RecastNavigation::Recast Recast)
web_library(RecastNavigation::Detour Detour)
web_library(RecastNavigation::DetourCrowd DetourCrowd Detour)
foreach(component Recast Detour DetourCrowd)
    set_target_properties(RecastNavigation::${component} PROPERTIES
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${WEB_DEPS}/include/recastnavigation"
        INTERFACE_INCLUDE_DIRECTORIES "${WEB_DEPS}/include/recastnavigation")
endforeach()

add_subdirectory(platform)
add_subdirectory(game)
add_subdirectory(app/web)
