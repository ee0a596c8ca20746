# Writes the page with its style sheet and its first scripts inside it: its first paint then
# waits for no other file, and its scripts come in the page's own round trip rather than one of
# their own. The page's Content-Security-Policy allows that style and those scripts by their
# SHA-256 digests, so that no other inline style or script can run.
#   cmake -DPAGE=index.html -DSTYLE=page.css "-DSCRIPTS=a.js;b.js" -DOUTPUT=site/index.html -P inline-page.cmake
# PAGE holds @PAGE_STYLE@ where the style goes and @PAGE_STYLE_DIGEST@ where the policy names it,
# @PAGE_SCRIPTS@ where the scripts go, each a <script> of its own in the order given, and
# @PAGE_SCRIPT_DIGESTS@ where the policy names them.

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

# A text's digest as the policy names it, taken as the browser takes it of the text inside the
# element.
function(policy_digest text result)
  string(SHA256 digest "${text}")
  base64_of_hex(${digest} base64)
  set(${result} ${base64} PARENT_SCOPE)
endfunction()

file(READ ${STYLE} PAGE_STYLE)
# Its comments are for its readers: the page goes without them.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" PAGE_STYLE "${PAGE_STYLE}")
string(REGEX REPLACE "\n[ \t]*\n+" "\n" PAGE_STYLE "${PAGE_STYLE}")
policy_digest("${PAGE_STYLE}" PAGE_STYLE_DIGEST)

set(PAGE_SCRIPTS "")
set(digests "")
foreach(script IN LISTS SCRIPTS)
  file(READ ${script} text)
  # Inside a page, a script ends at its first "</script" and "<!--" changes how the rest is read:
  # either would leave the page broken.
  string(TOLOWER "${text}" lower)
  string(FIND "${lower}" "</script" closing)
  string(FIND "${text}" "<!--" comment)
  if(NOT closing EQUAL -1 OR NOT comment EQUAL -1)
    message(FATAL_ERROR "${script} holds \"</script\" or \"<!--\", which cannot stand inside the page")
  endif()
  string(APPEND PAGE_SCRIPTS "<script>${text}</script>\n")
  policy_digest("${text}" digest)
  list(APPEND digests "'sha256-${digest}'")
endforeach()
list(JOIN digests " " PAGE_SCRIPT_DIGESTS)

# The page's comments, likewise (none is inside a script or a style).
file(READ ${PAGE} page)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->\n?" "" page "${page}")
file(WRITE ${OUTPUT}.in "${page}")
configure_file(${OUTPUT}.in ${OUTPUT} @ONLY)
file(REMOVE ${OUTPUT}.in)
