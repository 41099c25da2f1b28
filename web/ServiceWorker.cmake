# Writes the site's service worker from its template once the site's other files are made:
#   cmake -DSITE_DIR=<folder> -DFILES=<a;b;...> -DVERSION=<x.y.z> -DTEMPLATE=<file.in>
#         -DOUTPUT=<file> -P ServiceWorker.cmake
# The build it names is the game's version and the start of a SHA-256 over the files' names and
# contents: a release with a new version, and also a rebuilt site whose version has not changed
# yet, is a new worker that replaces the files the browser keeps.
set(listing "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE_DIR}/${file}" digest)
  string(APPEND listing "${file} ${digest}\n")
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "'${file}'")
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING "${digest}" 0 16 digest)
set(VG_SITE_BUILD "${VERSION}-${digest}")
set(VG_SITE_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
