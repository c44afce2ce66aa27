# cmake -DSHELL=TEMPLATE -DICON=PNG -DOUTPUT=FILE -P web_shell.cmake: the web
# page's shell with the program's icon inside it (@VORNAK_ICON@ becomes a
# data: address of the PNG, every byte percent-encoded), so that the page
# asks for no icon file and a phone's home screen shows the program's own.
file(READ ${ICON} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "%\\1" encoded "${hex}")
set(VORNAK_ICON "data:image/png,${encoded}")
configure_file(${SHELL} ${OUTPUT} @ONLY)
