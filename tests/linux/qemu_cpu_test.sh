#!/bin/sh
# qemu-user's processor model is in effect for the tests: the processor the probe sees under
# QEMU_CPU, as every test of this build has it, differs from what it sees on qemu's default model.
# Should the model be dropped from the tests' environment, both are the default, and this fails.
# Where the probe has no way to tell the models apart it says "untold", and this is a skip (77).
# Usage: qemu_cpu_test.sh MODEL QEMU PROBE   (MODEL, the row's, only names it)
model=$1
qemu=$2
probe=$3
on_model=$("$qemu" "$probe") || { echo "not ok - the probe on $model"; exit 1; }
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
  echo "ok - the tests run on $model, not on qemu's default"
else
  echo "not ok - the tests run on qemu's default, not on $model"
  exit 1
fi
