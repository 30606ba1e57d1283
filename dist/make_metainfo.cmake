# Fills in the AppStream metadata. The game ships no web address of its own: a packager who
# publishes it names the homepage and the address of docs/table.png, and only then do the
# metadata carry them.
#   cmake -DTEMPLATE=<metainfo.xml.in> -DOUTPUT=<metainfo.xml> [-DHOMEPAGE=https://...]
#         [-DSCREENSHOT=https://.../table.png] -P make_metainfo.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_metainfo.cmake needs -D${var}=...")
  endif()
endforeach()

# An address goes into XML as it stands: only plain https addresses are taken.
function(checked_address name value)
  if(NOT value STREQUAL "" AND NOT value MATCHES "^https://[A-Za-z0-9._~:/?#@!$'()*+,;=%-]+$")
    message(FATAL_ERROR "${name} must be a plain https:// address, not '${value}'")
  endif()
endfunction()
checked_address(HOMEPAGE "${HOMEPAGE}")
checked_address(SCREENSHOT "${SCREENSHOT}")

set(HOMEPAGE_LINE "")
if(NOT HOMEPAGE STREQUAL "")
  set(HOMEPAGE_LINE "  <url type=\"homepage\">${HOMEPAGE}</url>\n")
endif()
set(SCREENSHOT_LINES "")
if(NOT SCREENSHOT STREQUAL "")
  string(CONCAT SCREENSHOT_LINES
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>The battle table: your hand at the bottom, the rivers, a won hand's result</caption>\n"
    "      <image type=\"source\" width=\"800\" height=\"600\">${SCREENSHOT}</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
