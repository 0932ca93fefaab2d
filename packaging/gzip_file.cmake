# cmake [-Dscdoc=SCDOC] -Dinput=FILE -Doutput=FILE.gz -P gzip_file.cmake
# Compresses FILE as Debian wants its manual pages and changelogs: at the
# highest level, without the name and time stamp that would make two builds
# of the same text differ. With scdoc given, FILE is an scdoc source and the
# manual page made from it is compressed instead.
if(scdoc)
    get_filename_component(page "${output}" NAME_WLE)
    get_filename_component(folder "${output}" DIRECTORY)
    set(roff "${folder}/${page}")
    execute_process(COMMAND "${scdoc}" INPUT_FILE "${input}" OUTPUT_FILE "${roff}"
                    RESULT_VARIABLE failed)
    if(failed)
        file(REMOVE "${roff}")
        message(FATAL_ERROR "scdoc could not read ${input}")
    endif()
    set(input "${roff}")
endif()
execute_process(COMMAND gzip -9 -n -c "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE failed)
if(failed)
    file(REMOVE "${output}")
    message(FATAL_ERROR "gzip could not compress ${input}")
endif()
