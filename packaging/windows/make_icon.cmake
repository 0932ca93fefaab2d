# Draws the icon of the Windows programs from the project's SVG: each size the
# shell shows, drawn from the vector picture, in one .ico.
#   cmake -Dsvg=... -Dico=... -Drsvg=... -Dconvert=... -P make_icon.cmake
get_filename_component(folder ${ico} DIRECTORY)
set(pngs)
foreach(size 256 48 32 16)
    set(png ${folder}/cuprena-${size}.png)
    execute_process(COMMAND ${rsvg} -w ${size} -h ${size} -o ${png} ${svg}
                    COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND pngs ${png})
endforeach()
execute_process(COMMAND ${convert} ${pngs} ${ico} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${pngs})
