#!/usr/bin/env bash
# selftest.sh - the interface checker passes a sound library and names every
# fault of a faulty one.
#
# usage: selftest.sh <check_exports.sh> <sound probe library> <faulty probe library> <list>
set -uo pipefail

checker=$1
sound=$2
faulty=$3
list=$4
status=0

if ! out=$(bash "$checker" "$sound" "$list"); then
  echo "the sound probe library was refused:"
  echo "$out"
  status=1
fi
grep -qxF '            GYRXlatorProbe::Step() const' <<<"$out" ||
  { echo "no note for the unlisted member GYRXlatorProbe::Step() const"; status=1; }

out=$(bash "$checker" "$faulty" "$list")
rc=$?
echo "$out"
if [[ $rc -ne 1 ]]; then
  echo "the faulty probe library gave exit status $rc, not 1"
  status=1
fi
expected=(
  'MISSING     XlatorProbeAbsent(int)'
  'MISSING     ~ XlatorProbeConst\(char const\*\)'
  '            exported instead: XlatorProbeConst(char*)'
  'UNEXPECTED  T  XlatorProbeConst(char*)  (not part of the interface)'
  'UNEXPECTED  T  XlatorSaveTraceIsOn()  (internal function)'
  'UNEXPECTED  T  XlatorProbeHelper()  (not part of the interface)'
  'UNEXPECTED  T  GYRXlatorProbeUnlisted::Run() const  (not part of the interface)'
  'FAILED: 2 missing, 4 unexpected'
)
for line in "${expected[@]}"; do
  grep -qxF -- "$line" <<<"$out" || { echo "line not reported: $line"; status=1; }
done
exit $status
