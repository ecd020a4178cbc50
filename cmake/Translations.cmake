# Compiles ID-based translations (qtTrId keys) with lrelease and adds them to a target's resources
# under ":/i18n/<name>.qm".
#   jb_add_translations(TARGET RESOURCE_NAME file.ts...)
function(jb_add_translations target resource)
    set(qm_files)
    foreach(ts ${ARGN})
        get_filename_component(name ${ts} NAME_WE)
        set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/${name}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/i18n
            COMMAND Qt6::lrelease -idbased -silent ${ts} -qm ${qm}
            DEPENDS ${ts} COMMENT "Compiling ${name}.ts")
        list(APPEND qm_files ${qm})
    endforeach()
    set_source_files_properties(${qm_files} PROPERTIES GENERATED TRUE)
    qt_add_resources(${target} ${resource} PREFIX "/" BASE ${CMAKE_CURRENT_BINARY_DIR}
        FILES ${qm_files})
endfunction()
