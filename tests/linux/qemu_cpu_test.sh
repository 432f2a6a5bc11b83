#!/bin/sh
# qemu-user's processor model is in effect for delay: the processor the probe sees when run as
# delay is (RUNNER, the row's model) differs from what it sees on qemu's default model (QEMU, with
# no QEMU_CPU). Should the runner drop the model, both are the default, and this fails. Where the
# probe has no way to tell the models apart it says "untold", and this is a skip (77). Then the
# probe and delay run on the model with an extra variable of every length from 0 to 300 bytes
# in their environment: a start-up that depends on where the stack's contents fall (Debian 13's
# static glibc on qemu's 970, tests/CMakeLists.txt) crashes at some of them.
# Usage: qemu_cpu_test.sh MODEL RUNNER QEMU PROBE DELAY   (MODEL, the row's, only names it)
model=$1
runner=$2
qemu=$3
probe=$4
delay=$5
on_model=$("$runner" "$probe") || { echo "not ok - the probe on $model"; exit 1; }
echo "# $model: $on_model"
case $on_model in
  untold:*)
    echo "ok - # SKIP the probe cannot tell $model from qemu's default"
    exit 77
    ;;
esac
on_default=$(env -u QEMU_CPU "$qemu" "$probe") || { echo "not ok - the probe on the default"; exit 1; }
echo "# qemu's default: $on_default"
if [ "$on_model" != "$on_default" ]; then
  echo "ok - delay runs on $model, not on qemu's default"
else
  echo "not ok - delay runs on qemu's default, not on $model"
  exit 1
fi

extra=""
length=0
failed=0
while [ $length -le 300 ]; do
  if ! seen=$(DELAY_EXTRA=$extra "$runner" "$probe") || [ "$seen" != "$on_model" ]; then
    echo "not ok - the probe with an extra variable of $length bytes: '$seen'"
    failed=1
  fi
  if ! DELAY_EXTRA=$extra "$runner" "$delay" 0; then
    echo "not ok - delay 0 with an extra variable of $length bytes"
    failed=1
  fi
  extra=${extra}x
  length=$((length + 1))
done
[ $failed -eq 1 ] || echo "ok - the probe and delay on $model with an extra variable of 0 to 300 bytes"
exit $failed
