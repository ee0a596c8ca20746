# Writes one script made of several, in the order given. The page's own scripts travel without
# their comment lines and indentation, which are for their readers, not for the browser (none of
# them has a string or template that spans lines); the first script is kept as it is when
# KEEP_FIRST is set (the program's glue code, which its own tools have made small).
#   cmake -DOUTPUT=site/shipdrift.js -DSCRIPTS=glue.js,a.js,b.js [-DKEEP_FIRST=1] -P join-scripts.cmake
string(REPLACE "," ";" scripts "${SCRIPTS}")
set(joined "")
set(first TRUE)
foreach(script ${scripts})
  file(READ ${script} text)
  if(NOT (first AND KEEP_FIRST))
    string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
    string(REGEX REPLACE "\n\n+" "\n" text "${text}")
  endif()
  set(first FALSE)
  string(APPEND joined "${text}\n")
endforeach()
file(WRITE ${OUTPUT}.new "${joined}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
