#!/usr/bin/env bash
# Keeps the source folders in one downward order (docs/architecture.md): a file
# may include its own folder and the folders below it, never one above it or a
# neighbour on its own floor; system code sees only platform/api of the
# platform layer (main alone picks a backend); the main window's global is
# named only in window/ and app/. Prints every offence; exit status 1 when
# there is one. The includes listed in `known` below are the order's open
# debts (docs/architecture.md); no new one may join them.
set -euo pipefail
cd "$(dirname "$0")/../src"

{
  find . \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true
  echo "--- g_gameWnd"
  grep -rlw g_gameWnd --include='*.h' --include='*.cpp' . || true
} | awk '
  BEGIN {
    # Floors from the bottom. Folders of one floor do not include each other,
    # except where the floor orders them (util below data, sound below
    # graphics, ui/panel below ui/message).
    split("platform 0 util 10 data 11 archive 20 save 30 sound 40 graphics 41 ui/panel 50 ui/message 51 " \
          "interpreter 60 screens 70 propsheets 70 window 80 app 90 main 100", f, " ")
    for (i = 1; i in f; i += 2) rank[f[i]] = f[i + 1]
    # The opcodes of the interpreter still drive the cursor manager and
    # click regions of the window, which the scenario host hands them.
    split("interpreter/ClickWait.cpp:window/CursorManager.h " \
          "interpreter/InputOpcodes.cpp:window/ClickRegions.h " \
          "interpreter/InputOpcodes.cpp:window/CursorManager.h " \
          "interpreter/MovieOpcode.cpp:window/CursorManager.h", k, " ")
    for (i in k) known[k[i]] = 1
  }
  function folder(path,   p) {
    sub(/^\.\//, "", path)
    split(path, p, "/")
    return p[1] == "ui" ? p[1] "/" p[2] : p[1]
  }
  function report(text) { print text; offences++ }
  /^--- g_gameWnd$/ { names = 1; next }
  names {
    from = folder($0)
    if (from != "window" && from != "app") { sub(/^\.\//, ""); report($0 ": g_gameWnd outside window/ and app/") }
    next
  }
  {
    colon = index($0, ":")
    file = substr($0, 1, colon - 1); sub(/^\.\//, "", file)
    line = substr($0, colon + 1)
    sub(/^[^"]*"/, "", line); sub(/".*$/, "", line)
    included = line
    from = folder(file); to = folder(included)
    if (!(from in rank)) { if (!(from in unknown)) report(file ": folder " from " has no floor"); unknown[from] = 1; next }
    if (!(to in rank) || to == from) next
    if (to == "platform") {
      if (included !~ /^platform\/api\// && from != "main") report(file " includes " included ": system code sees only platform/api")
      next
    }
    if (rank[to] >= rank[from] && !((file ":" included) in known))
      report(file " includes " included ": " to " is not below " from)
  }
  END {
    if (offences) { print offences " offence(s) against the folder order"; exit 1 }
    print "folder order kept"
  }'
