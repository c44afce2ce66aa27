# cmake -DSHELL=TEMPLATE -DICON=PNG -DAWAKE_WEBM=FILE -DAWAKE_MP4=FILE
#   -DOUTPUT=FILE -P web_shell.cmake: the web page's shell with the
# program's icon inside it (@VORNAK_ICON@ becomes a data: address of the
# PNG, every byte percent-encoded), so that the page asks for no icon file
# and a phone's home screen shows the program's own; and with the clip that
# keeps the screen on (@VORNAK_AWAKE_WEBM@, @VORNAK_AWAKE_MP4@: data:
# addresses in base64, a third larger than the bytes; see
# web_awake_clip.cmake).
file(READ ${ICON} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "%\\1" encoded "${hex}")
set(VORNAK_ICON "data:image/png,${encoded}")

# The base64 of FILE's bytes (RFC 4648, with its padding) into VARIABLE.
function(base64_of file variable)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(text "")
  # Three bytes at a time (the last group filled with zero bytes) give four
  # characters of six bits each.
  foreach(at RANGE 0 "${digits}" 6)
    if(at EQUAL digits)
      break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" group_digits)
    string(SUBSTRING "${group}000000" 0 6 group)
    math(EXPR bits "0x${group}")
    math(EXPR characters "${group_digits} / 2 + 1")
    foreach(shift 18 12 6 0)
      if(characters GREATER 0)
        math(EXPR index "(${bits} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND text "${character}")
        math(EXPR characters "${characters} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
  endforeach()
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
base64_of(${AWAKE_WEBM} webm)
base64_of(${AWAKE_MP4} mp4)
set(VORNAK_AWAKE_WEBM "data:video/webm;base64,${webm}")
set(VORNAK_AWAKE_MP4 "data:video/mp4;base64,${mp4}")
configure_file(${SHELL} ${OUTPUT} @ONLY)
