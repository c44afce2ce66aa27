# The web page (emscripten only): vornak20.html, one self-contained file with
# the program in WebAssembly (inlined), its fonts and its pictures built in,
# the page around it (src/host/web/vornak20_shell.html) and the icon; and
# site/, the same page as a static https host serves it, an app to install
# (cmake/web_site.cmake).
#  - Only the program's one wait suspends it: Asyncify, with that import
#    alone able to unwind; the fatal end's exception is caught across it
#    (emscripten's JavaScript exceptions: its WebAssembly ones crash the
#    optimiser of Debian's binaryen 108 together with Asyncify).
#  - MODULARIZE: the page starts the program anew ("Start again", a loaded
#    profile) as a new instance.
#  - MINIFY_HTML=0: Debian's emscripten 3.1.6 fails in its HTML minifier.
set(web_pictures ${CMAKE_BINARY_DIR}/web_pictures.cpp)
add_custom_command(OUTPUT ${web_pictures}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_BINARY_DIR}/vornak20.pic -DOUTPUT=${web_pictures} -DNAME=kWebPictureFile
    -P ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
  DEPENDS ${CMAKE_BINARY_DIR}/vornak20.pic ${PROJECT_SOURCE_DIR}/cmake/embed_bytes.cmake
  COMMENT "Building vornak20.pic into the web page"
  VERBATIM)

# The shell with the icon and the clip that keeps the screen on inside it.
include(${PROJECT_SOURCE_DIR}/cmake/web_awake_clip.cmake)
set(web_shell_template ${PROJECT_SOURCE_DIR}/src/host/web/vornak20_shell.html)
set(web_icon ${CMAKE_BINARY_DIR}/web_icon.png)
set(web_shell ${CMAKE_BINARY_DIR}/vornak20_shell.html)
add_custom_command(OUTPUT ${web_icon}
  COMMAND make_icon ${PROJECT_SOURCE_DIR}/assets/rower_pictures.txt 192 ${web_icon}
  DEPENDS make_icon ${PROJECT_SOURCE_DIR}/assets/rower_pictures.txt
  COMMENT "Drawing the web page's icon"
  VERBATIM)
add_custom_command(OUTPUT ${web_shell}
  COMMAND ${CMAKE_COMMAND} -DSHELL=${web_shell_template} -DICON=${web_icon} -DOUTPUT=${web_shell}
    -DAWAKE_WEBM=${web_awake_webm} -DAWAKE_MP4=${web_awake_mp4} -P ${PROJECT_SOURCE_DIR}/cmake/web_shell.cmake
  DEPENDS ${web_shell_template} ${web_icon} ${web_awake_webm} ${web_awake_mp4}
    ${PROJECT_SOURCE_DIR}/cmake/web_shell.cmake
  COMMENT "Putting the icon and the clip into the web page's shell"
  VERBATIM)
add_custom_target(vornak_web_shell DEPENDS ${web_shell})
set(web_library ${PROJECT_SOURCE_DIR}/src/host/web/web_host_library.js)
add_executable(vornak20 src/main_web.cpp ${web_pictures})
add_dependencies(vornak20 vornak_layering_check vornak_pictures vornak_web_shell)
target_link_libraries(vornak20 PRIVATE vornak_core vornak_launch vornak_host_web)
set_target_properties(vornak20 PROPERTIES SUFFIX ".html" LINK_DEPENDS "${web_shell};${web_library}")
target_link_options(vornak20 PRIVATE
  --shell-file ${web_shell} --js-library ${web_library}
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['vornak_web_wait']"
  -sMODULARIZE=1 -sEXPORT_NAME=createVornak -sENVIRONMENT=web -sINVOKE_RUN=1
  -sSINGLE_FILE=1 -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_vornak_web_key','_vornak_web_frame','_vornak_web_tone_log','_vornak_web_layout','_vornak_web_at_menu','_vornak_web_screen_text','_vornak_web_check_profile','_vornak_web_bell','_vornak_web_bells']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8','HEAPU8','HEAP32']")

# The site: the page as index.html beside its manifest, its icons (the page's
# own and a large one, drawn from the same pictures) and its service worker.
set(web_site ${CMAKE_BINARY_DIR}/site)
set(web_site_sources ${PROJECT_SOURCE_DIR}/src/host/web/site)
set(web_icon_large ${CMAKE_BINARY_DIR}/web_icon_512.png)
add_custom_command(OUTPUT ${web_icon_large}
  COMMAND make_icon ${PROJECT_SOURCE_DIR}/assets/rower_pictures.txt 512 ${web_icon_large}
  DEPENDS make_icon ${PROJECT_SOURCE_DIR}/assets/rower_pictures.txt
  COMMENT "Drawing the site's large icon"
  VERBATIM)
set(web_site_files index.html manifest.webmanifest icon-192.png icon-512.png service-worker.js)
list(TRANSFORM web_site_files PREPEND ${web_site}/)
add_custom_command(OUTPUT ${web_site_files}
  COMMAND ${CMAKE_COMMAND} -DPAGE=$<TARGET_FILE:vornak20> -DSOURCES=${web_site_sources} -DICON_SMALL=${web_icon}
    -DICON_LARGE=${web_icon_large} -DSITE=${web_site} -P ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS vornak20 ${web_icon} ${web_icon_large} ${web_site_sources}/manifest.webmanifest
    ${web_site_sources}/service_worker.js ${web_site_sources}/worker_registration.js
    ${PROJECT_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Making the site: the page, its manifest, icons and service worker"
  VERBATIM)
add_custom_target(vornak_web_site ALL DEPENDS ${web_site_files})
