#!/usr/bin/env bash
# scripts/run builds inside the clone but starts the game from the caller's folder, so that
# relative paths in its arguments (--data-dir mydata, --screenshot shot.png) land there. The
# real script runs in a copy of the clone's layout with the build steps stubbed out.
set -euo pipefail
source_root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

clone="$work/clone"
mkdir -p "$clone/scripts" "$clone/build/release/app" "$work/bin" "$work/caller"
cp "$source_root/scripts/run" "$clone/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$clone/scripts/deps"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
printf '#!/bin/sh\npwd > "%s/seen"\nprintf "%%s\\n" "$@" >> "%s/seen"\n' "$work" "$work" \
  > "$clone/build/release/app/slingclimb"
chmod +x "$clone/scripts/run" "$clone/scripts/deps" "$work/bin/cmake" \
  "$clone/build/release/app/slingclimb"

(cd "$work/caller" && PATH="$work/bin:$PATH" "$clone/scripts/run" --data-dir mydata \
  --screenshot shot.png)

expected="$(printf '%s\n' "$(cd "$work/caller" && pwd)" --data-dir mydata --screenshot shot.png)"
if [ "$(cat "$work/seen")" != "$expected" ]; then
  echo "scripts/run started the game as:" >&2
  cat "$work/seen" >&2
  echo "expected:" >&2
  echo "$expected" >&2
  exit 1
fi
