# The programs' own pictures, made at build time from the icon theme Debian's adwaita-icon-theme
# installs (CC-BY-SA 3.0 or LGPL 3, see the README): the program icon and the buttons' glyphs,
# drawn by rsvg-convert (librsvg2-bin) and put together by icotool (icoutils) in
# <build>/pictures. The converted files live only there.
find_program(LUMIVO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(LUMIVO_ICOTOOL icotool REQUIRED)
set(LUMIVO_ICON_THEME /usr/share/icons/Adwaita/scalable CACHE PATH "The scalable pictures of the icon theme")
set(LUMIVO_PICTURES_DIR ${CMAKE_BINARY_DIR}/pictures)
file(MAKE_DIRECTORY ${LUMIVO_PICTURES_DIR})

# The program icon: the theme's wallpaper picture in the accent colour, at the sizes the shell
# asks for; 256 px is kept as PNG inside the icon, as Windows expects.
set(icon_source ${LUMIVO_ICON_THEME}/legacy/preferences-desktop-wallpaper-symbolic.svg)
set(icon_pngs)
foreach(size 16 20 24 32 48 256)
  set(png ${LUMIVO_PICTURES_DIR}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${LUMIVO_RSVG_CONVERT} --stylesheet ${PROJECT_SOURCE_DIR}/cmake/ProgramIcon.css
            -w ${size} -h ${size} -o ${png} ${icon_source}
    DEPENDS ${icon_source} ${PROJECT_SOURCE_DIR}/cmake/ProgramIcon.css VERBATIM)
  if(size EQUAL 256)
    list(APPEND icon_pngs --raw=${png})
  else()
    list(APPEND icon_pngs ${png})
  endif()
  list(APPEND icon_depends ${png})
endforeach()
set(LUMIVO_PROGRAM_ICON ${LUMIVO_PICTURES_DIR}/Lumivo.ico)
add_custom_command(OUTPUT ${LUMIVO_PROGRAM_ICON}
  COMMAND ${LUMIVO_ICOTOOL} -c -o ${LUMIVO_PROGRAM_ICON} ${icon_pngs}
  DEPENDS ${icon_depends} VERBATIM)

# The glyphs, by the name programs ask for them (kit::Pictures) and the theme's picture drawn:
# 16 px in the theme's own dark grey, for the light faces of the kit's buttons.
set(glyphs
  add actions/list-add-symbolic
  back actions/go-previous-symbolic
  close ui/window-close-symbolic
  comment actions/chat-message-new-symbolic
  download places/folder-download-symbolic
  forward actions/go-next-symbolic
  hidden actions/view-conceal-symbolic
  home actions/go-home-symbolic
  like emblems/emblem-favorite-symbolic
  link legacy/web-browser-symbolic
  monitor devices/video-display-symbolic
  new actions/document-new-symbolic
  open actions/document-open-symbolic
  preview actions/view-reveal-symbolic
  refresh actions/view-refresh-symbolic
  reload actions/system-reboot-symbolic
  remove places/user-trash-symbolic
  run actions/media-playback-start-symbolic
  save actions/document-save-symbolic
  snapshot devices/camera-photo-symbolic
  visible actions/view-reveal-symbolic)
set(rc_lines "// Made by cmake/Pictures.cmake: the glyphs as resources of type PICTURE, named as programs ask for them.\n")
set(glyph_pngs)
list(LENGTH glyphs count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET glyphs ${i} name)
  list(GET glyphs ${j} source)
  set(svg ${LUMIVO_ICON_THEME}/${source}.svg)
  set(png ${LUMIVO_PICTURES_DIR}/glyph-${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${LUMIVO_RSVG_CONVERT} -w 16 -h 16 -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
  list(APPEND glyph_pngs ${png})
  string(APPEND rc_lines "${name} PICTURE \"${png}\"\n")
endforeach()
# Written only when it changes, so that a new configure does not relink the programs.
file(CONFIGURE OUTPUT ${LUMIVO_PICTURES_DIR}/Pictures.rc CONTENT "${rc_lines}")

add_custom_target(lumivo_picture_files DEPENDS ${LUMIVO_PROGRAM_ICON} ${glyph_pngs})

# The glyphs as resources: an object library, so that they reach the program linking it.
add_library(lumivo_pictures OBJECT ${LUMIVO_PICTURES_DIR}/Pictures.rc)
set_source_files_properties(${LUMIVO_PICTURES_DIR}/Pictures.rc PROPERTIES OBJECT_DEPENDS "${glyph_pngs}")
add_dependencies(lumivo_pictures lumivo_picture_files)

# A program whose resource script names the program icon ("Lumivo.ico", found in the pictures
# folder) as its icon 1.
function(lumivo_program_icon target rc_file)
  target_include_directories(${target} PRIVATE ${LUMIVO_PICTURES_DIR})
  set_source_files_properties(${rc_file} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS ${LUMIVO_PROGRAM_ICON})
  add_dependencies(${target} lumivo_picture_files)
endfunction()
