# Composes the application icon as one SVG from the game's own art sources, the way the
# generator builds the window icon (face_icon_player): the icon background, the character's
# head cut from its drawing with rounded corners, then the icon frame, in its colours.
#   cmake -DASSETS=<assets dir> -DCHARACTER=player -DOUT=<file.svg> -P make_icon.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var ASSETS CHARACTER OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_icon.cmake needs -D${var}=...")
  endif()
endforeach()

# The character's colours: key,name,main,light,dark,accent.
file(STRINGS ${ASSETS}/characters.csv rows ENCODING UTF-8 REGEX "^${CHARACTER},")
list(LENGTH rows found)
if(NOT found EQUAL 1)
  message(FATAL_ERROR "${ASSETS}/characters.csv: no single row for ${CHARACTER}")
endif()
string(REPLACE "," ";" fields "${rows}")
list(GET fields 2 MAIN)
list(GET fields 3 LIGHT)
list(GET fields 4 DARK)

# The inside of an SVG file: everything between its root element's tags.
function(svg_body path out)
  file(READ ${path} text)
  string(REGEX REPLACE "^[^<]*<svg[^>]*>" "" text "${text}")
  string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" text "${text}")
  foreach(name MAIN LIGHT DARK)
    string(REPLACE "{{${name}}}" "${${name}}" text "${text}")
  endforeach()
  if(text MATCHES "{{")
    message(FATAL_ERROR "${path}: a template value the icon does not fill")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

svg_body(${ASSETS}/templates/icon_bg.svg background)
svg_body(${ASSETS}/characters/${CHARACTER}.svg figure)
svg_body(${ASSETS}/templates/icon_frame.svg frame)

# The head: the drawing's 176-unit square at (112, 52) shown in the icon's (3, 3, 42, 42),
# clipped to a rounded square of radius 9, as in the game's face icons.
file(WRITE ${OUT}.tmp
"<svg xmlns='http://www.w3.org/2000/svg' width='48' height='48' viewBox='0 0 48 48'>
<title>Mosaiq</title>
${background}
<defs><clipPath id='face-clip'><rect x='3' y='3' width='42' height='42' rx='9'/></clipPath></defs>
<g clip-path='url(#face-clip)'><svg x='3' y='3' width='42' height='42' viewBox='112 52 176 176'>${figure}</svg></g>
${frame}
</svg>
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
