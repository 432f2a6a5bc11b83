# The one reader of the project's tables, targets.tsv, hosts.tsv and release-files.tsv, for
# tools/targets, tools/hosts and tools/release-files (which take the options and name the table)
# and through them for CMake and every tool. Lines starting with '#' are comments; the first
# other line is the header; fields are separated by one tab. It prints the columns named in TABLE_WANTED of the rows that the table's
# rule selects, tab-separated, one row a line. A column the table lacks, a row whose number of
# fields is not the header's, or no header fails with status 2, names the fault on stderr and
# prints nothing on stdout. POSIX awk only, so that a plain build needs neither bash nor Python.
# The environment (awk's -v would read backslashes in values as escapes):
#   TABLE_READER, TABLE_NAME   who reads which table, for the fault messages
#   TABLE_WANTED               the columns to print, space-separated
#   any table but hosts.tsv: TABLE_WHERE_COLUMN, TABLE_WHERE_VALUE, TABLE_NEGATED: only the
#     rows whose column is (or, negated, is not) the value, where a column is given
#   hosts.tsv: TABLE_PRESET, TABLE_HOST, TABLE_BY_PRESET, TABLE_BY_HOST: by its first-match rule
#     (tools/hosts says how)
function fault(message) {
  print ENVIRON["TABLE_READER"] ": " ENVIRON["TABLE_NAME"] ": " message > "/dev/stderr"
  failed = 1
  exit 2
}
# Whether the field LIST holds NAME: "*", the name itself, or a word ending in "*" that it begins.
function holds(list, name,   i, count, words, word) {
  count = split(list, words, " ")
  for (i = 1; i <= count; i++) {
    word = words[i]
    if (word == "*" || word == name) return 1
    if (word ~ /[*]$/ && substr(name, 1, length(word) - 1) == substr(word, 1, length(word) - 1)) return 1
  }
  return 0
}
# Whether this row of targets.tsv is one asked for.
function target_selected() {
  return where_column == "" || (($column[where_column] == where_value) != negated)
}
# Whether this row of hosts.tsv is one asked for: for a preset on a host the first row that
# holds both; for a host alone each row that holds it and holds for some preset there (a row
# each of whose presets an earlier row of the host holds says nothing for it); for a preset
# alone each row that holds it.
function host_selected(   count, words, w, r, held, taken) {
  if (by_preset && !holds($column["presets"], preset)) return 0
  if (by_host && !holds($column["hosts"], host)) return 0
  if (by_host && !by_preset) {
    count = split($column["presets"], words, " ")
    taken = 1
    for (w = 1; w <= count && taken; w++) {
      held = 0
      for (r = 1; r <= earlier && !held; r++) held = holds(earlier_presets[r], words[w])
      taken = held
    }
    earlier_presets[++earlier] = $column["presets"]
    if (taken) return 0
  }
  return 1
}
BEGIN {
  FS = OFS = "\t"
  table = ENVIRON["TABLE_NAME"]
  n = split(ENVIRON["TABLE_WANTED"], names, " ")
  where_column = ENVIRON["TABLE_WHERE_COLUMN"]
  where_value = ENVIRON["TABLE_WHERE_VALUE"]
  negated = ENVIRON["TABLE_NEGATED"] + 0
  preset = ENVIRON["TABLE_PRESET"]
  host = ENVIRON["TABLE_HOST"]
  by_preset = ENVIRON["TABLE_BY_PRESET"] + 0
  by_host = ENVIRON["TABLE_BY_HOST"] + 0
}
/^#/ { next }
!header {
  header = NF
  for (i = 1; i <= NF; i++) column[$i] = i
  if (where_column != "" && !(where_column in column)) fault("no column " where_column)
  for (i = 1; i <= n; i++)
    if (!(names[i] in column)) fault("no column " names[i])
  next
}
NF != header { fault("line " FNR " has " NF " fields, the header " header) }
(table == "hosts.tsv" ? host_selected() : target_selected()) {
  line = ""
  for (i = 1; i <= n; i++) line = line (i > 1 ? OFS : "") $column[names[i]]
  found[++rows] = line
  if (by_preset && by_host) exit
}
END {
  if (failed) exit 2
  if (!header) fault("no header")
  if (by_preset && by_host && !rows) fault("no row for " preset " on " host)
  for (i = 1; i <= rows; i++) print found[i]
}
