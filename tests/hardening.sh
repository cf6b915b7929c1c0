#!/bin/sh
# Reads the built program: position independent, full RELRO, stack protector, fortified calls.
set -u
binary=$1
failed=0
check() {
    if eval "$2"; then echo "ok: $1"; else echo "missing: $1"; failed=1; fi
}
dynamic=$(readelf -dW "$binary")
symbols=$(readelf -sW --dyn-syms "$binary")
check "position independent executable" 'readelf -hW "$binary" | grep -q "Type:.*DYN" && echo "$dynamic" | grep -q "FLAGS_1.*PIE"'
check "read-only relocations" 'readelf -lW "$binary" | grep -q GNU_RELRO'
check "immediate binding (full RELRO)" 'echo "$dynamic" | grep -qE "BIND_NOW|FLAGS.*[^_]NOW"'
check "stack protector" 'echo "$symbols" | grep -q __stack_chk_fail'
check "fortified libc calls" 'echo "$symbols" | grep -qE "__[a-z]+_chk"'
exit $failed
