# Writes the site's service worker from its template: the list of every file in the site's
# folder, as it is at the end of the build, and a cache name made from their names and contents,
# so that each build that changes a file has a cache of its own.
#   cmake -DSITE=folder -DTEMPLATE=service-worker.js.in -P offline-cache.cmake
set(worker ${SITE}/service-worker.js)
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(fingerprints "")
set(quoted "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND fingerprints "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
endforeach()
list(JOIN quoted ", " SHIPDRIFT_SITE_FILES)
string(SHA256 build "${fingerprints}")
string(SUBSTRING ${build} 0 16 build)
set(SHIPDRIFT_CACHE_NAME shipdrift-${build})
configure_file(${TEMPLATE} ${worker} @ONLY)
