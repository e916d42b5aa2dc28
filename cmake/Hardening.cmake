# The hardening a Debian build applies through dpkg-buildflags, for our own targets: fortified
# libc calls (they need optimisation, hence the optimised configurations only), a stack
# protector, and relocations made read-only after being resolved at start-up (relro, now).
# It rides on tavelnor_warnings, which every target of ours links. Left out under the
# sanitizers, which replace the same libc calls with their own checks.
if(LINUX AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND NOT TAVELNOR_SANITIZE)
    target_compile_options(tavelnor_warnings INTERFACE
        -fstack-protector-strong
        # Undefined first: some compilers define a level of their own, and redefining it warns.
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    target_link_options(tavelnor_warnings INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
