# Writes ${SITE}/sw.js from ${TEMPLATE}: the list of the site's files, and a digest of all of
# them that names the worker's cache, so that every change of the site is a new cache. The font's
# licence is on the site for reading, not needed offline: the worker leaves it to the network.
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(FILTER files EXCLUDE REGEX "-license\\.txt$")
list(SORT files)
set(digests "")
set(SITE_FILES "\"./\"")
foreach(f IN LISTS files)
    file(SHA256 ${SITE}/${f} digest)
    string(APPEND digests "${f} ${digest}\n")
    string(APPEND SITE_FILES ", \"${f}\"")
endforeach()
string(SHA256 SITE_DIGEST "${digests}")
string(SUBSTRING ${SITE_DIGEST} 0 16 SITE_DIGEST)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
