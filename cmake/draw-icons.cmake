# Icons are drawn once, at build time, from their SVG drawings: the running program then shows plain PNGs and
# never loads an SVG renderer.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Draws `source` (an SVG) as a `size`x`size` PNG at `output`.
function(skarpo_draw_icon source size output)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${output} ${source}
        DEPENDS ${source}
        COMMENT "Drawing ${output}")
endfunction()
