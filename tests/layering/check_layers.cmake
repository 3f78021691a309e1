# Each layer's sources see only their own folder and the layers they link
# (cmake/LayerIncludes.cmake). Preprocesses small probes with the include
# directories the libraries really compile with: an include of a layer above
# must not be found, and one of the layer itself or below must.
#   cmake -DCOMPILER=... -DPLATFORM="dirs|..." -DGAME="dirs|..." -DPROBES=dir -P check_layers.cmake
string(REPLACE "|" ";" platform_dirs "${PLATFORM}")
string(REPLACE "|" ";" game_dirs "${GAME}")

function(probe name dirs expect)
    set(flags -std=c++20 -E -o /dev/null)
    foreach(dir ${dirs})
        list(APPEND flags -I${dir})
    endforeach()
    execute_process(COMMAND ${COMPILER} ${flags} ${PROBES}/${name}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect STREQUAL "found" AND NOT result EQUAL 0)
        message(FATAL_ERROR "${name}: should preprocess with ${dirs}, but: ${err}")
    elseif(expect STREQUAL "missing")
        if(result EQUAL 0)
            message(FATAL_ERROR "${name}: a layer reaches the headers of a layer above it "
                                "(include directories: ${dirs})")
        elseif(NOT err MATCHES "No such file|file not found")
            message(FATAL_ERROR "${name}: failed for another reason than a header not found: ${err}")
        endif()
    endif()
    message(STATUS "${name}: ${expect}, as it should be")
endfunction()

probe(platform_sees_platform.cpp "${platform_dirs}" found)
probe(platform_sees_game.cpp "${game_dirs}" found)  # the header is there to be missed
probe(platform_sees_game.cpp "${platform_dirs}" missing)
probe(platform_sees_app.cpp "${platform_dirs}" missing)
probe(game_sees_game_and_platform.cpp "${game_dirs}" found)
probe(game_sees_app.cpp "${game_dirs}" missing)
