# The release date, written once: the changelog's top entry (packaging/debian/changelog, its
# " -- NAME <MAIL>  Day, DD Mon YYYY HH:MM:SS +ZZZZ" line). It gives DELAY_SOURCE_DATE_EPOCH,
# every file's time in every release file and the images' creation, and DELAY_RELEASE_DATE
# (YYYY-MM-DD), which the man page's date must equal (a test compares them).
# DELAY_CHANGELOG names another changelog, for the test of this reading.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../packaging/debian/changelog)
if(DELAY_CHANGELOG)
  set(changelog ${DELAY_CHANGELOG})
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} trailer REGEX "^ -- " LIMIT_COUNT 1)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES
   "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "The changelog's top entry has no date of the form 'Sun, 20 Dec 2026 00:00:00 +0000': ${trailer}")
endif()
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
set(year ${CMAKE_MATCH_3})
math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
math(EXPR offset "${CMAKE_MATCH_7}1 * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
# Days since 1970-01-01 of a date in the proleptic Gregorian calendar (Howard Hinnant's
# days_from_civil), in CMake's integer arithmetic.
if(month LESS_EQUAL 2)
  math(EXPR y "${year} - 1")
  math(EXPR m "${month} + 9")
else()
  set(y ${year})
  math(EXPR m "${month} - 3")
endif()
math(EXPR era "${y} / 400")
math(EXPR year_of_era "${y} - ${era} * 400")
math(EXPR day_of_year "(153 * ${m} + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR DELAY_SOURCE_DATE_EPOCH "${days} * 86400 + ${seconds} - ${offset}")
# The date as the changelog writes it, in the man page's form.
string(LENGTH ${day} length)
if(length EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(DELAY_RELEASE_DATE ${year}-${month}-${day})
