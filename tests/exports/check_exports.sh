#!/usr/bin/env bash
# check_exports.sh - compares what a shared library exports with its interface list.
#
# usage: check_exports.sh <shared library> <expected symbols file>
#
# Reads the library's dynamic symbols with GNU nm (nm -D --defined-only, once
# mangled and once demangled with -C), then fails when
#   - a symbol of the list is not exported (the exported symbols of the same
#     name, if any, are shown: they usually reveal a signature that differs);
#   - an internal function of the list is exported;
#   - anything else is exported: a symbol in an anonymous namespace, a free
#     function the list does not name, a class the list does not open with
#     "scope", or a strong standard-library symbol.
# Weak instantiations of standard-library templates are tolerated: every C++
# shared library carries them and no translator can mistake them for the API.
# The format of the list is described at the top of expected_symbols.txt.
# So are AddressSanitizer's ODR indicators of exported globals and the weak
# typeinfo of function types that UndefinedBehaviorSanitizer emits.
# Set NM to use another GNU nm.
#
# A Windows DLL (a PE file) is read from its export table instead, with GNU
# objdump -p (OBJDUMP, default x86_64-w64-mingw32-objdump) and demangled with
# GNU c++filt (CXXFILT); the export table tells no symbol types, so every name
# counts as a strong one ("T").
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 <shared library> <expected symbols file>" >&2
  exit 2
fi
lib=$1
list=$2
nm_tool=${NM:-nm}

for f in "$lib" "$list"; do
  if [[ ! -r $f ]]; then
    echo "check_exports: cannot read $f" >&2
    exit 2
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The list is written in GNU's demangled spelling; other demanglers space and
# order qualifiers differently.
if [[ $(head -c 2 "$lib") == MZ ]]; then
  objdump_tool=${OBJDUMP:-x86_64-w64-mingw32-objdump}
  cxxfilt_tool=${CXXFILT:-c++filt}
  if ! "$cxxfilt_tool" --version 2>/dev/null | grep -q 'GNU c++filt'; then
    echo "check_exports: $cxxfilt_tool is not GNU c++filt (set CXXFILT to GNU c++filt)" >&2
    exit 2
  fi
  "$objdump_tool" -p "$lib" | awk '/^\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
    table && /^[ \t]*\[ *[0-9]+\] / { sub(/^[ \t]*\[ *[0-9]+\] /, ""); print; next }
    table { table = 0 }' >"$work/names"
  sed 's/^/0 T /' "$work/names" >"$work/mangled"
  "$cxxfilt_tool" <"$work/names" | sed 's/^/0 T /' >"$work/demangled"
else
  if ! "$nm_tool" --version 2>/dev/null | grep -q 'GNU nm'; then
    echo "check_exports: $nm_tool is not GNU nm (set NM to GNU nm)" >&2
    exit 2
  fi
  # -p keeps the symbol table's order in both runs, so line i of one run is line
  # i of the other. Each line is "<value> <type> <name>"; the demangled name may
  # hold blanks, so everything after the type is the name.
  "$nm_tool" -D --defined-only -p "$lib" >"$work/mangled"
  "$nm_tool" -DC --defined-only -p "$lib" >"$work/demangled"
fi
if [[ $(wc -l <"$work/mangled") -ne $(wc -l <"$work/demangled") ]]; then
  echo "check_exports: nm gave different symbol counts with and without -C" >&2
  exit 2
fi
paste -d '\t' "$work/mangled" "$work/demangled" >"$work/symbols"

awk -v lib="$(basename "$lib")" -F '\t' '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
# "<value> <type> <name>" -> sets TYPE and returns the name, without a symbol
# version suffix ("@@VERS" or "@VERS").
function nmname(line,    rest) {
  rest = line
  sub(/^[0-9a-fA-F]* */, "", rest)
  TYPE = substr(rest, 1, 1)
  rest = substr(rest, 3)
  sub(/@@?[A-Za-z0-9_.]+$/, "", rest)
  return rest
}
# The name that a missing entry is filed under: the text before its parameter
# list, for a regex entry its leading literal part.
function entryname(e,    n) {
  n = e
  sub(/\\?\(.*$/, "", n)
  gsub(/\\/, "", n)
  return n
}
# Mangled prefix of a class-scope symbol: members (also const, local statics,
# guard variables, thunks), nested classes, vtable, typeinfo and its name, also
# for a pointer to the class.
function scopere(cls) {
  return "^_Z(GV|TV|TI|TS|TT|TH|TW|Th[n]?[0-9]+_|Tv[n]?[0-9]+_[n]?[0-9]+_)?Z?P?N?[rVKRO]*P?" length(cls) cls
}
FILENAME == ARGV[1] {
  line = trim($0)
  if (line == "" || substr(line, 1, 1) == "#") next
  if (substr(line, 1, 2) == "~ ") {
    nre++; re[nre] = trim(substr(line, 3)); refound[nre] = 0
  } else if (substr(line, 1, 6) == "scope ") {
    nscope++; scope[nscope] = scopere(trim(substr(line, 7)))
  } else if (substr(line, 1, 9) == "internal ") {
    ninternal++; internal[ninternal] = trim(substr(line, 10))
  } else if (!(line in exact)) {
    nexact++; exact[line] = 0; exactorder[nexact] = line
  }
  next
}
{
  mangled = nmname($1)
  name = nmname($2)
  type = TYPE
  nsym++; symname[nsym] = name; exported[mangled] = 1

  # AddressSanitizer marks each exported global with an ODR indicator; it is
  # sound exactly when the global it marks is exported too (checked at the end).
  if (mangled ~ /^__odr_asan(\.|_gen_)/) { odr[++nodr] = mangled; next }

  if (index(name, "(anonymous namespace)")) {
    bad[++nbad] = type "  " name "  (in an anonymous namespace)"; next
  }
  hit = 0
  for (i = 1; i <= ninternal; i++) {
    if (name == internal[i] || index(name, internal[i] "(") == 1) hit = i
  }
  if (hit) { bad[++nbad] = type "  " name "  (internal function)"; next }

  known = 0
  if (name in exact) { exact[name]++; known = 1 }
  for (i = 1; i <= nre; i++) {
    if (name ~ ("^(" re[i] ")$")) { refound[i]++; known = 1 }
  }
  if (known) next

  # typeinfo of plain function types: emitted by UndefinedBehaviorSanitizer
  # (clang, -fsanitize=function) for every function whose address is taken.
  if (mangled ~ /^_ZT[IS]F/ && type ~ /^[WwVvu]$/) { nfn++; next }
  if (mangled ~ /^_Z(GV|TV|TI|TS|TT|TH|TW)?Z?P?N?[rVKRO]*(St|S[absiod]|9__gnu_cxx)/) {
    if (type ~ /^[WwVvu]$/) { nstd++; next }
    bad[++nbad] = type "  " name "  (strong standard-library symbol)"; next
  }
  for (i = 1; i <= nscope; i++) {
    if (mangled ~ scope[i]) {
      if (!(name in extraseen)) { extraseen[name] = 1; extra[++nextra] = name }
      known = 1; break
    }
  }
  if (known) next
  if (name ~ /^(_init|_fini|_edata|_end|__bss_start)$/) next
  bad[++nbad] = type "  " name "  (not part of the interface)"
}
END {
  nmissing = 0
  for (i = 1; i <= nexact; i++) {
    if (!exact[exactorder[i]]) missing[++nmissing] = exactorder[i]
  }
  for (i = 1; i <= nre; i++) {
    if (!refound[i]) missing[++nmissing] = "~ " re[i]
  }
  for (i = 1; i <= nodr; i++) {
    g = odr[i]
    sub(/^__odr_asan(\.|_gen_)/, "", g)
    if (!(g in exported)) bad[++nbad] = "   " odr[i] "  (marks a global that is not exported)"
  }
  printf "%s: %d exported symbols checked against %d entries\n", lib, nsym, nexact + nre
  for (i = 1; i <= nmissing; i++) {
    printf "MISSING     %s\n", missing[i]
    n = entryname(substr(missing[i], 1, 2) == "~ " ? substr(missing[i], 3) : missing[i])
    for (j = 1; j <= nsym; j++) {
      if (index(symname[j], n "(") == 1 || symname[j] == n) {
        printf "            exported instead: %s\n", symname[j]
      }
    }
  }
  for (i = 1; i <= nbad; i++) printf "UNEXPECTED  %s\n", bad[i]
  if (nextra) {
    for (i = 2; i <= nextra; i++) {
      v = extra[i]
      for (j = i - 1; j >= 1 && extra[j] > v; j--) extra[j + 1] = extra[j]
      extra[j + 1] = v
    }
    printf "note: %d names exported with their class but not named in the list:\n", nextra
    for (i = 1; i <= nextra; i++) printf "            %s\n", extra[i]
  }
  if (nstd) printf "note: %d weak standard-library instantiations tolerated\n", nstd
  if (nfn) printf "note: %d weak function-type typeinfos (sanitizer) tolerated\n", nfn
  if (nmissing || nbad) {
    printf "FAILED: %d missing, %d unexpected\n", nmissing, nbad
    exit 1
  }
  print "OK: every listed symbol is exported and nothing else is"
}
' "$list" "$work/symbols"
