#!/bin/sh
# qemu-user's processor model is in effect for the tests: QEMU_CPU, as every test of this build has
# it, is the row's model, and the processor the probe sees under it differs from what it sees on
# qemu's default model. Should the model be dropped from the tests, both are the default, and
# this fails.
# Usage: qemu_cpu_test.sh MODEL QEMU PROBE
model=$1
qemu=$2
probe=$3
[ "${QEMU_CPU:-}" = "$model" ] || { echo "not ok - QEMU_CPU is [${QEMU_CPU:-}], the row's model $model"; exit 1; }
on_model=$("$qemu" "$probe") || { echo "not ok - the probe on $model"; exit 1; }
on_default=$(env -u QEMU_CPU "$qemu" "$probe") || { echo "not ok - the probe on the default"; exit 1; }
echo "# $model: $on_model"
echo "# qemu's default: $on_default"
if [ "$on_model" != "$on_default" ]; then
  echo "ok - the tests run on $model, not on qemu's default"
else
  echo "not ok - the tests run on qemu's default, not on $model"
  exit 1
fi
