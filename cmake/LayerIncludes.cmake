# Layering the compiler enforces: a library's users reach its headers as
# "FOLDER/..." through an include root in the build tree that holds only that
# library's folder (a link to it), so a layer sees the layers it links and no
# others: a platform source that includes "game/..." does not compile.
function(stackyard_expose_folder target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
