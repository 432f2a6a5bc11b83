# The README of the release archives, for whoever unpacked one: what delay is, its synopsis and
# argument table (the README's "about" part, between its markers, as plain text) and how to
# install the file; written with LF for Linux and with CRLF as README.txt for Windows, where
# Notepad shows it. Sets DELAY_USER_README to the file written.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../README.md
             ${CMAKE_CURRENT_LIST_DIR}/../packaging/archive/README.in)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../README.md readme)
set(inside FALSE)
set(about "")
foreach(line IN LISTS readme)
  if(line MATCHES "^<!-- about:")
    set(inside TRUE)
  elseif(line STREQUAL "<!-- end of about -->")
    set(inside FALSE)
  elseif(inside)
    # Markdown to plain text: no backticks, headings underlined, a table as two columns.
    string(REPLACE "`" "" line "${line}")
    if(line MATCHES "^## (.*)")
      string(LENGTH "${CMAKE_MATCH_1}" length)
      string(REPEAT "-" ${length} rule)
      string(APPEND about "${CMAKE_MATCH_1}\n${rule}\n")
    elseif(line MATCHES "^\\|---")
    elseif(line MATCHES "^\\| (.*) \\| (.*) \\|$")
      set(left "${CMAKE_MATCH_1}")
      set(right "${CMAKE_MATCH_2}")
      string(LENGTH "${left}" length)
      if(length LESS 28)
        math(EXPR pad "28 - ${length}")
        string(REPEAT " " ${pad} padding)
        string(APPEND about "  ${left}${padding}${right}\n")
      else()
        string(REPEAT " " 28 padding)
        string(APPEND about "  ${left}\n  ${padding}${right}\n")
      endif()
    else()
      string(APPEND about "${line}\n")
    endif()
  endif()
endforeach()
if(about STREQUAL "")
  message(FATAL_ERROR "README.md has no part between '<!-- about:' and '<!-- end of about -->'")
endif()
string(STRIP "${about}" DELAY_ABOUT)

string(LENGTH "delay ${PROJECT_VERSION}" length)
string(REPEAT "=" ${length} DELAY_TITLE_RULE)
if(WIN32)
  set(DELAY_INSTALL "Put delay.exe in a folder on PATH. It runs on every Windows from Windows 95 and
NT 4.0 on: it imports three functions that every 32-bit Windows has (KERNEL32's
GetCommandLineA, Sleep and ExitProcess) and needs no other DLL. Its command line is split
by the C runtime's rules (\"30\" is 30) and read in the system's ANSI code page.")
  set(DELAY_USER_README ${CMAKE_BINARY_DIR}/README.txt)
  set(newlines CRLF)
else()
  set(DELAY_INSTALL "The program is static and needs no library. Copy it, and its manual page, into
place:

    sudo install -m 755 bin/delay /usr/local/bin/delay
    sudo install -m 644 -D share/man/man1/delay.1 /usr/local/share/man/man1/delay.1

Then \"man delay\" has every rule.")
  set(DELAY_USER_README ${CMAKE_BINARY_DIR}/README)
  set(newlines UNIX)
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../packaging/archive/README.in template)
string(CONFIGURE "${template}" text @ONLY)
if(newlines STREQUAL CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
endif()
file(WRITE ${DELAY_USER_README} "${text}")
