# cmake -DSOURCE_DIR=... -DCATALOGUES="a.ts|b.ts" -DLUPDATE_COMMAND="lupdate|option|..."
#       -P check_catalogues.cmake
# Fails when a catalogue is not what lupdate makes of the sources (a text missing or no longer
# used) or holds an entry not translated.
string(REPLACE "|" ";" CATALOGUES "${CATALOGUES}")
string(REPLACE "|" ";" LUPDATE_COMMAND "${LUPDATE_COMMAND}")
foreach(catalogue ${CATALOGUES})
    get_filename_component(name ${catalogue} NAME)
    string(RANDOM LENGTH 8 tag)
    set(copy_dir $ENV{TMPDIR})
    if(NOT copy_dir)
        set(copy_dir /tmp)
    endif()
    set(copy ${copy_dir}/luxora-check-${tag}-${name})
    configure_file(${catalogue} ${copy} COPYONLY)
    execute_process(COMMAND ${LUPDATE_COMMAND} -silent -ts ${copy}
        WORKING_DIRECTORY ${SOURCE_DIR}
        RESULT_VARIABLE status
        ERROR_VARIABLE errors)
    file(READ ${catalogue} before)
    file(READ ${copy} after)
    file(REMOVE ${copy})
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}: ${errors}")
    endif()
    if(errors)
        message(FATAL_ERROR "lupdate warns on the sources: ${errors}")
    endif()
    if(NOT before STREQUAL after)
        message(FATAL_ERROR "${name} is not up to date with the sources: build the target "
                            "luxora_update_translations and translate what it adds")
    endif()
    string(REGEX MATCHALL "type=\"(unfinished|vanished|obsolete)\"" untranslated "${before}")
    list(LENGTH untranslated count)
    if(count GREATER 0)
        message(FATAL_ERROR "${name} holds ${count} entries not translated")
    endif()
    message(STATUS "${name}: complete and up to date")
endforeach()
