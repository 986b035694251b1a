# Writes a man page from the game's --help text: cmake -DHELP=file -DOUT=file -DVERSION=x -P ManPage.cmake
file(READ ${HELP} help)
string(REPLACE "\\" "\\\\" help "${help}")
string(REGEX REPLACE "\n\\." "\n\\\\&." help "${help}")
string(REGEX REPLACE "^\\." "\\\\&." help "${help}")
file(WRITE ${OUT} ".TH ZORVGUN 6 \"\" \"zorvgun ${VERSION}\" \"Games\"\n"
  ".SH NAME\nzorvgun \\- idle merge-and-shoot game\n"
  ".SH SYNOPSIS\n.B zorvgun\n[\\fIoptions\\fR]\n"
  ".SH DESCRIPTION\n.nf\n${help}.fi\n")
