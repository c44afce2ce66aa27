# cmake -DPAGE=HTML -DSOURCES=DIR -DICON_SMALL=PNG -DICON_LARGE=PNG -DSITE=DIR
#   -P web_site.cmake
# The site: the folder a static https host serves, SITE, made anew from the
# page (HTML), the site's files in SOURCES and the icons (192 and 512 px):
#  - index.html: the page with the lines an installed app needs, the
#    manifest's link and the theme colour in its head, and the service
#    worker's registration (SOURCES/worker_registration.js) at the end of its
#    body; nothing else of it changes;
#  - manifest.webmanifest, icon-192.png, icon-512.png;
#  - service-worker.js, its cache named by a hash of the four files above,
#    so that each build with another page or icon has a cache of its own.
file(READ ${PAGE} page)
string(FIND "${page}" "</head>" head_end)
string(FIND "${page}" "</body>" body_end REVERSE)
if(head_end EQUAL -1 OR body_end EQUAL -1 OR body_end LESS head_end)
  message(FATAL_ERROR "${PAGE} has no </head> and </body> to put the site's lines before")
endif()
string(SUBSTRING "${page}" 0 ${head_end} head)
math(EXPR body_length "${body_end} - ${head_end}")
string(SUBSTRING "${page}" ${head_end} ${body_length} body)
string(SUBSTRING "${page}" ${body_end} -1 tail)
file(READ ${SOURCES}/worker_registration.js registration)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(WRITE ${SITE}/index.html "${head}<link rel=\"manifest\" href=\"manifest.webmanifest\">
<meta name=\"theme-color\" content=\"#0000AA\">
${body}<script>
${registration}</script>
${tail}")
file(COPY_FILE ${SOURCES}/manifest.webmanifest ${SITE}/manifest.webmanifest)
file(COPY_FILE ${ICON_SMALL} ${SITE}/icon-192.png)
file(COPY_FILE ${ICON_LARGE} ${SITE}/icon-512.png)

set(hashes "")
foreach(name index.html manifest.webmanifest icon-192.png icon-512.png)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${hash} ${name}\n")
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING "${build_hash}" 0 16 build_hash)
set(VORNAK_SITE_CACHE "vornak20-${build_hash}")
configure_file(${SOURCES}/service_worker.js ${SITE}/service-worker.js @ONLY)
