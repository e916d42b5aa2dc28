# tavelnor_debian_gzip(<target> <file>...): each <file>, already configured into the current
# binary directory, compressed beside it to <file>.gz the way Debian installs manual pages and
# changelogs (gzip -9n: best compression, no name or time stamp, so the build is reproducible),
# by the target <target>, which is part of every build.
include_guard(GLOBAL)
find_program(TAVELNOR_GZIP gzip REQUIRED)

function(tavelnor_debian_gzip target)
    set(compressed "")
    foreach(file IN LISTS ARGN)
        set(in "${CMAKE_CURRENT_BINARY_DIR}/${file}")
        add_custom_command(
            OUTPUT "${in}.gz"
            COMMAND "${TAVELNOR_GZIP}" -9n -c "${in}" > "${in}.gz"
            DEPENDS "${in}"
            COMMENT "Compressing ${file}")
        list(APPEND compressed "${in}.gz")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${compressed})
endfunction()
