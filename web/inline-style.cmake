# Writes the page with its style sheet inside it: the page's first paint then waits for no other
# file. The page's Content-Security-Policy allows that one style by its SHA-256 digest, so that
# no other inline style can run.
#   cmake -DPAGE=index.html -DSTYLE=page.css -DOUTPUT=site/index.html -P inline-style.cmake
# PAGE holds @PAGE_STYLE@ where the style goes and @PAGE_STYLE_DIGEST@ where the policy names it.

# The digest as the policy writes it: base64 of the 32 bytes.
function(base64_of_hex hex result)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH ${hex} length)
  set(text "")
  # Three bytes (six hex digits) make four characters; the last one or two bytes are padded.
  foreach(start RANGE 0 ${length} 6)
    string(SUBSTRING ${hex} ${start} 6 group)
    string(LENGTH "${group}" digits)
    if(digits EQUAL 0)
      break()
    endif()
    math(EXPR bits "${digits} * 4")
    math(EXPR value "0x${group} << (24 - ${bits})")
    math(EXPR characters "(${bits} + 5) / 6")
    foreach(index RANGE 1 ${characters})
      math(EXPR sextet "(${value} >> (24 - 6 * ${index})) & 63")
      string(SUBSTRING ${alphabet} ${sextet} 1 character)
      string(APPEND text ${character})
    endforeach()
    if(characters LESS 4)
      math(EXPR pads "4 - ${characters}")
      string(REPEAT "=" ${pads} padding)
      string(APPEND text ${padding})
    endif()
  endforeach()
  set(${result} ${text} PARENT_SCOPE)
endfunction()

file(READ ${STYLE} PAGE_STYLE)
# Its comments are for its readers: the page goes without them.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" PAGE_STYLE "${PAGE_STYLE}")
string(REGEX REPLACE "\n[ \t]*\n+" "\n" PAGE_STYLE "${PAGE_STYLE}")
string(SHA256 digest "${PAGE_STYLE}")
base64_of_hex(${digest} PAGE_STYLE_DIGEST)
# The page's comments, likewise (none is inside a script or a style).
file(READ ${PAGE} page)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
file(WRITE ${OUTPUT}.in "${page}")
configure_file(${OUTPUT}.in ${OUTPUT} @ONLY)
file(REMOVE ${OUTPUT}.in)
