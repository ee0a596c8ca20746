# Writes one script made of several, each as it is (their 'use strict' included), in the order given.
#   cmake -DOUTPUT=site/shipdrift.js -DSCRIPTS=glue.js,a.js,b.js -P join-scripts.cmake
string(REPLACE "," ";" scripts "${SCRIPTS}")
set(joined "")
foreach(script ${scripts})
  file(READ ${script} text)
  string(APPEND joined "${text}\n")
endforeach()
file(WRITE ${OUTPUT}.new "${joined}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
