# The docs' own facts, in the build that runs the code checks (their rules are doc_rules, run by
# every build): the man page names the version that the project declares and the changelog's
# release date, and a stale one says what it holds instead.
set(man_page_title "^\\.TH DELAY 1 ${DELAY_RELEASE_DATE} \"delay ${PROJECT_VERSION}\"")
add_test(NAME man_page_version_and_date
         COMMAND sh -c "grep -q \"$1\" \"$2\" || { echo \"$2: no line $1; its title: \$(grep '^\\.TH' \"$2\")\"; exit 1; }"
                 sh ${man_page_title} ${PROJECT_SOURCE_DIR}/doc/delay.1)
