# The README of the release archives, for whoever unpacked one, as plain text of at most 80
# columns: what delay is, its synopsis and argument table (the README's "about" and "synopsis"
# parts, between their markers), its exit status and signals on this platform, and how to install the file; written
# with LF for Linux and with CRLF as README.txt for Windows, where Notepad shows it. Sets
# DELAY_USER_README to the file written, and DELAY_USER_LICENSE to the licence as packed (CRLF,
# as LICENSE.txt, on Windows).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../README.md
             ${CMAKE_CURRENT_LIST_DIR}/../packaging/archive/README.in)
set(readme_width 78)

# delay_wrap(TEXT INDENT WIDTH OUT): TEXT's words in lines of at most WIDTH columns, each after
# INDENT spaces but the first (which the caller has already placed).
function(delay_wrap text indent width out)
  # A ';' would split CMake's list of words: one character in its place, so lengths hold.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX MATCHALL "[^ ]+" words "${text}")
  string(REPEAT " " ${indent} padding)
  set(result "")
  set(line "")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(line STREQUAL "")
      set(line "${word}")
    elseif(length GREATER width)
      string(APPEND result "${line}\n${padding}")
      set(line "${word}")
    else()
      string(APPEND line " ${word}")
    endif()
  endforeach()
  string(APPEND result "${line}")
  string(REPLACE "${semicolon}" ";" result "${result}")
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# delay_plain_text(MARKDOWN_LINES OUT): Markdown to plain text: no backticks or bold, headings
# underlined, paragraphs wrapped, indented lines as they stand, a table as two columns.
function(delay_plain_text lines out)
  set(text "")
  set(paragraph "")
  list(APPEND lines "")  # ends the last paragraph
  foreach(line IN LISTS lines)
    string(REPLACE "`" "" line "${line}")
    string(REPLACE "**" "" line "${line}")
    if(NOT paragraph STREQUAL "" AND (line STREQUAL "" OR line MATCHES "^(    |\\||## )"))
      delay_wrap("${paragraph}" 0 ${readme_width} wrapped)
      string(APPEND text "${wrapped}\n")
      set(paragraph "")
    endif()
    if(line MATCHES "^## (.*)")
      string(LENGTH "${CMAKE_MATCH_1}" length)
      string(REPEAT "-" ${length} rule)
      string(APPEND text "${CMAKE_MATCH_1}\n${rule}\n")
    elseif(line MATCHES "^\\|---" OR line MATCHES "^<!--")
    elseif(line MATCHES "^\\| (.*) \\| (.*) \\|$")
      set(left "${CMAKE_MATCH_1}")
      delay_wrap("${CMAKE_MATCH_2}" 30 48 right)
      string(LENGTH "${left}" length)
      if(length LESS 28)
        math(EXPR pad "28 - ${length}")
        string(REPEAT " " ${pad} padding)
        string(APPEND text "  ${left}${padding}${right}\n")
      else()
        string(REPEAT " " 28 padding)
        string(APPEND text "  ${left}\n  ${padding}${right}\n")
      endif()
    elseif(line MATCHES "^    " OR line STREQUAL "")
      string(APPEND text "${line}\n")
    elseif(paragraph STREQUAL "")
      set(paragraph "${line}")
    else()
      string(APPEND paragraph " ${line}")
    endif()
  endforeach()
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# CMake's reader of the README's marked parts: part NAME's lines, between "<!-- NAME: ..." and
# "<!-- end of NAME -->", as plain text for the platform in question.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../README.md readme)
if(WIN32)
  # The zip the README names in its example, which a zip's own README names as itself.
  delay_release_file(zip example_zip version VERSION windows x86)
endif()
function(delay_readme_part name out)
  set(inside FALSE)
  set(part "")
  foreach(line IN LISTS readme)
    string(FIND "${line}" "<!-- ${name}:" begins)
    if(begins EQUAL 0)
      set(inside TRUE)
    elseif(line STREQUAL "<!-- end of ${name} -->")
      set(inside FALSE)
    elseif(inside)
      # Kept as list items, semicolons and all.
      string(REPLACE ";" "\\;" line "${line}")
      # A zip's README.txt names its own zip, at the real version, where the README's example
      # is the x86 one.
      if(WIN32)
        string(REPLACE "${example_zip}" "${DELAY_ARCHIVE_FILE}" line "${line}")
      endif()
      list(APPEND part "${line}")
    endif()
  endforeach()
  if(part STREQUAL "")
    message(FATAL_ERROR
            "README.md has no part between '<!-- ${name}: ...' and '<!-- end of ${name} -->'")
  endif()
  delay_plain_text("${part}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# What delay is, then its synopsis: two parts, between which the README has its own commands.
delay_readme_part(about about)
delay_readme_part(synopsis synopsis)
set(DELAY_ABOUT "${about}\n\n${synopsis}")
string(LENGTH "delay ${PROJECT_VERSION}" length)
string(REPEAT "=" ${length} DELAY_TITLE_RULE)
if(WIN32)
  delay_readme_part("windows ${DELAY_WINDOWS_NAME}" DELAY_INSTALL)
  delay_readme_part(windows windows)
  string(APPEND DELAY_INSTALL "\n\n${windows}")
  delay_readme_part("status windows" DELAY_STATUS)
  set(DELAY_USER_README ${CMAKE_BINARY_DIR}/README.txt)
  set(newlines CRLF)
else()
  set(DELAY_INSTALL "The program is static and needs no library. Copy it, and its manual page,
into place:

    sudo install -m 755 bin/delay /usr/local/bin/delay
    sudo install -Dm644 share/man/man1/delay.1 /usr/local/share/man/man1/delay.1

Then \"man delay\" has every rule. It writes nothing anywhere else; to remove it:

    sudo rm /usr/local/bin/delay /usr/local/share/man/man1/delay.1")
  delay_readme_part("status linux" DELAY_STATUS)
  set(DELAY_USER_README ${CMAKE_BINARY_DIR}/README)
  set(newlines UNIX)
endif()
set(DELAY_LICENSE_NAME LICENSE)
if(WIN32)
  set(DELAY_LICENSE_NAME LICENSE.txt)
endif()
file(READ ${CMAKE_CURRENT_LIST_DIR}/../packaging/archive/README.in template)
string(CONFIGURE "${template}" text @ONLY)
file(READ ${CMAKE_CURRENT_LIST_DIR}/../LICENSE licence)
# On Windows with its extension, so that Explorer opens it in Notepad instead of asking.
set(DELAY_USER_LICENSE ${CMAKE_BINARY_DIR}/user/${DELAY_LICENSE_NAME})
if(newlines STREQUAL CRLF)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(REPLACE "\n" "\r\n" licence "${licence}")
endif()
file(WRITE ${DELAY_USER_README} "${text}")
file(WRITE ${DELAY_USER_LICENSE} "${licence}")
