# Read by cpack: without dpkg-shlibdeps CPack would make a Debian package that silently lacks
# the Qt libraries in its Depends.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(LUXORA_SHLIBDEPS dpkg-shlibdeps)
    if(NOT LUXORA_SHLIBDEPS)
        message(FATAL_ERROR "dpkg-shlibdeps is missing: install dpkg-dev to build the package")
    endif()
endif()
