#!/usr/bin/env bash
# End-to-end checks of the real program: run_e2e.sh <tessolan binary> <check>
#   cli       --version, --help and --control texts and exit codes
#   window    a plain start under its own Xvfb: the window, its title and
#             class, the bands of the first frame, and SIGTERM ending with 0
#             with the window state, the settings and the log left behind
#   file      a start with a file named as a URL and split at a space; SIGINT
#             ends it with 0
#   documents two PDFs named at start: the window is titled after the second
#             and its first page shows its red rectangle
#   password  an encrypted PDF named before a plain one: its password prompt
#             waits while the plain one opens; typing the password opens it
#   reload    a PDF replaced on disk (by rename) while it is open: the window
#             shows the new version's first page
#   commands  two PDFs named at start: Ctrl+Tab shows the other one, Ctrl+W
#             closes it, Ctrl+Q ends with 0 and the store written
#   settings  a stored settings record survives two starts: the dark theme
#             and a trimmed author come back as the program wrote them
#   toolbar   a PDF open: the tool bar floats over the page with Select
#             selected; H moves the selection to the Hand button below it;
#             Ctrl+1 then Ctrl+keypad-plus widens the page by 1.25
# Every process started here is ended on exit: only those still this shell's
# jobs, since the id of one already waited for may belong to another process.
set -uo pipefail

binary=$1
check=$2
work=$(mktemp -d /tmp/tessolan-e2e-XXXXXX)

cleanup() {
  local running
  running=$(jobs -p)
  [[ -n $running ]] && kill $running 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_eq() {  # expect_eq <what> <actual> <expected>
  [[ "$2" == "$3" ]] || fail "$1: got '$2', want '$3'"
}

check_cli() {
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile
  local out code
  out=$("$binary" --version 2>/dev/null); code=$?
  expect_eq "--version exit" "$code" 0
  [[ "$out" =~ ^Tessolan\ Local\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$out'"

  out=$("$binary" some.pdf --help 2>/dev/null); code=$?
  expect_eq "--help exit" "$code" 0
  expect_eq "--help text" "$out" $'Tessolan Local\nUsage: TessolanLocal [FILE.pdf]\nPDF scripts, external links, updates and automation listeners are disabled.'

  out=$("$binary" --control 2>&1 >/dev/null); code=$?
  expect_eq "--control exit" "$code" 2
  expect_eq "--control text" "$out" "Automation listeners are disabled in Tessolan Local"
  [[ ! -e $work/profile/tessolan-store.json ]] || fail "an early exit wrote the store"
}

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -n1 "$work/display")
  # The program must find a server that answers, not just one that chose a number.
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return
    sleep 0.1
  done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

# Why the program ended before its window showed, with the server's state.
ended_early() {
  local server="running"
  kill -0 "${xvfb:-0}" 2>/dev/null || server="gone"
  fail "the program ended early: $(cat "$work/err.txt") (Xvfb on ${DISPLAY:-?}: $server; $(cat "$work/xvfb.log" 2>/dev/null))"
}

# Exactly one colour in a rectangle of the screenshot: unique_colour <x> <y> <w> <h>
unique_colour() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -unique-colors -depth 8 txt:- |
    tail -n +2 | grep -o '#[0-9A-F]\{6\}' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

check_window() {
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  unset TESSOLAN_RENDERER TESSOLAN_LOG
  "$binary" >"$work/out.txt" 2>"$work/err.txt" &
  local app=$!

  wait_for_window "$app"
  expect_eq "title" "$(xdotool getwindowname "$window")" "Tessolan Local"
  xprop -id "$window" WM_CLASS | grep -q '"local.community.tessolan"' || fail "window class: $(xprop -id "$window" WM_CLASS)"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  expect_eq "window size" "${WIDTH}x${HEIGHT}" "1440x920"
  # A loaded machine may take a while to draw the first full frame.
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    [[ $(unique_colour $((X + 400)) "$Y" 600 38) == "#E9E9EB" ]] && break
    sleep 0.2
  done
  # The strip's fill between the Open button and the right-hand group, and
  # icons drawn at its start (Home, Open).
  expect_eq "tab strip rows 0-37" "$(unique_colour $((X + 400)) "$Y" 600 38)" "#E9E9EB"
  (( $(unique_colour "$X" "$Y" 120 38 | wc -w) > 3 )) || fail "no icons at the start of the tab strip"
  # Right of the Menu button.
  expect_eq "mode bar fill" "$(unique_colour $((X + 120)) $((Y + 39)) $((WIDTH - 121)) 46)" "#FFFFFF"
  expect_eq "mode bar outline" "$(unique_colour "$X" $((Y + 38)) "$WIDTH" 1)" "#E8E8EB"
  expect_eq "central area" "$(unique_colour "$X" $((Y + 86)) "$WIDTH" $((HEIGHT - 86)))" "#F1F1F3"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-window.png"

  kill -TERM "$app"
  local code=0
  wait "$app" || code=$?
  expect_eq "exit code after SIGTERM" "$code" 0
  local store=$work/profile/tessolan-store.json
  [[ -f $store ]] || fail "no store written"
  grep -q '"window"' "$store" || fail "no window state in the store"
  grep -q '"tessolan"' "$store" || fail "no settings in the store"
  grep -q 'Tessolan .*, log file .*/logs/tessolan.log' "$work/profile/logs/tessolan.log" ||
    fail "no start line in the log"
}

wait_for_window() {  # wait_for_window <pid>: sets window
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^Tessolan' 2>/dev/null | head -n1)
    [[ -n $window ]] && [[ $(xdotool getwindowname "$window" 2>/dev/null) == "Tessolan Local" ]] && return
    kill -0 "$1" 2>/dev/null || ended_early
    sleep 0.1
  done
  fail "no window named Tessolan"
}

check_file() {
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  mkdir -p "$work/My Files"
  printf '%%PDF-1.4\n%%%%EOF\n' >"$work/My Files/a b.pdf"
  "$binary" "file://$work/My%20Files/a" "b.pdf" --zoom 150 >"$work/out.txt" 2>"$work/err.txt" &
  local app=$!
  wait_for_window "$app"
  kill -INT "$app"
  local code=0
  wait "$app" || code=$?
  expect_eq "exit code after SIGINT" "$code" 0
  grep -q '"window"' "$work/profile/tessolan-store.json" || fail "no window state in the store"
}

# One 600 × 800 point page with a 400 × 400 rectangle of the colour:
# make_pdf <file> <r g b>
make_pdf() {
  local content="$2 rg 100 300 400 400 re f" raw=$work/raw.pdf
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R >> endobj\n4 0 obj << /Length %d >> stream\n%s\nendstream endobj\ntrailer << /Size 5 /Root 1 0 R >>\n%%%%EOF\n' \
    ${#content} "$content" >"$raw"
  # No cross-reference table: qpdf rebuilds it.
  qpdf --warning-exit-0 "$raw" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

wait_for_title() {  # wait_for_title <pid> <title>
  for _ in $(seq 300); do
    [[ $(xdotool getwindowname "$window" 2>/dev/null) == "$2" ]] && return
    kill -0 "$1" 2>/dev/null || ended_early
    sleep 0.1
  done
  fail "title: got '$(xdotool getwindowname "$window")', want '$2'"
}

# Waits until the middle of the first page's rectangle, and the page's margin
# above it, show the colours: wait_for_page <hex colour> <shot name>
wait_for_page() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local inside margin
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    inside=$(unique_colour $((X + 500)) $((Y + 450)) 400 300)
    # Right of the floating tool bar and left of the rectangle.
    margin=$(unique_colour $((X + 120)) $((Y + 140)) 120 100)
    [[ $inside == "$1" && $margin == "#FFFFFF" ]] && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-$2.png"
  expect_eq "inside the rectangle of page 1" "$inside" "$1"
  expect_eq "the margin of page 1" "$margin" "#FFFFFF"
}

start_with() {  # start_with <files...>: sets app and window
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  unset TESSOLAN_RENDERER TESSOLAN_LOG
  "$binary" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name 'Tessolan Local$' 2>/dev/null | head -n1)
    [[ -n $window ]] && return
    kill -0 "$app" 2>/dev/null || ended_early
    sleep 0.1
  done
  fail "no window named Tessolan"
}

check_documents() {
  make_pdf "$work/a.pdf" "0 0 1"
  make_pdf "$work/b.pdf" "1 0 0"
  start_with "$work/a.pdf" "$work/b.pdf"
  wait_for_title "$app" "b.pdf - Tessolan Local"
  wait_for_page "#FF0000" documents
}

check_reload() {
  make_pdf "$work/a.pdf" "0 0 1"
  make_pdf "$work/new.pdf" "1 0 0"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" reload-before
  mv "$work/new.pdf" "$work/a.pdf"
  wait_for_page "#FF0000" reload-after
}

check_password() {
  make_pdf "$work/plain.pdf" "1 0 0"
  make_pdf "$work/open.pdf" "0 0 1"
  qpdf --encrypt secret owner-secret 256 -- "$work/open.pdf" "$work/locked.pdf" ||
    fail "qpdf could not encrypt"
  start_with "$work/locked.pdf" "$work/plain.pdf"
  wait_for_title "$app" "plain.pdf - Tessolan Local"
  # The prompt dims the page behind it: wait until it is drawn before typing.
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local behind=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 40)) $((Y + 140)) 200 100)
    [[ -n $behind && $behind != "#FFFFFF" && $behind != "#000000" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-prompt.png"
  xdotool type --delay 50 secret
  # Held for a while: the toolkit sees keys only in the frame they are down.
  xdotool keydown Return; sleep 0.3; xdotool keyup Return
  wait_for_title "$app" "locked.pdf - Tessolan Local"
  wait_for_page "#0000FF" password
}

check_commands() {
  make_pdf "$work/a.pdf" "0 0 1"
  make_pdf "$work/b.pdf" "1 0 0"
  start_with "$work/a.pdf" "$work/b.pdf"
  wait_for_title "$app" "b.pdf - Tessolan Local"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+Tab
  wait_for_title "$app" "a.pdf - Tessolan Local"
  xdotool key --window "$window" ctrl+w
  wait_for_title "$app" "b.pdf - Tessolan Local"
  xdotool key --window "$window" ctrl+q
  local code=0
  for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  wait "$app" || code=$?
  expect_eq "exit code after Ctrl+Q" "$code" 0
  grep -q '"window"' "$work/profile/tessolan-store.json" || fail "no window state in the store"
}

# The settings text stored in the profile's store (a JSON string, so its
# quotes appear escaped in the file).
stored_settings_hold() {  # stored_settings_hold <escaped text>
  grep -qF -- "$1" "$work/profile/tessolan-store.json"
}

run_until_term() {  # starts the program, waits for its window, ends it with SIGTERM
  "$binary" >"$work/out.txt" 2>"$work/err.txt" &
  local app=$!
  wait_for_window "$app"
  sleep 1
  import -window root "$work/shot.png" || fail "no screenshot"
  kill -TERM "$app"
  local code=0
  wait "$app" || code=$?
  expect_eq "exit code after SIGTERM" "$code" 0
}

check_settings() {
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  mkdir -p "$work/profile"
  printf '{\n\t"tessolan": "{\\"theme\\":\\"Dark\\",\\"author\\":\\"  E2E Tester \\"}"\n}\n' \
    >"$work/profile/tessolan-store.json"
  run_until_term
  stored_settings_hold '\"theme\":\"Dark\"' || fail "first run: theme not kept: $(cat "$work/profile/tessolan-store.json")"
  stored_settings_hold '\"author\":\"E2E Tester\"' || fail "first run: author not trimmed"
  stored_settings_hold '\"javascript\":false' || fail "first run: no full record written"
  run_until_term
  stored_settings_hold '\"theme\":\"Dark\"' || fail "second run: theme not kept"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-settings.png"
  return 0
}

# The rows of the screenshot holding the tool bar's selected fill (light
# theme accent background) near the window's top-left:
# "first last", or "".
selected_fill_rows() {
  convert "$work/shot.png" -crop "150x500+$X+$Y" +repage -depth 8 txt:- |
    awk -F'[,:]' '/#FDEBEB/ { y = $2 + 0; if (min == "" || y < min) min = y; if (y > max) max = y }
                  END { if (min != "") print min, max }'
}

# The longest run of page pixels in the screenshot's row y of the window:
# white, the rectangle's blue, and the blends of the two at its edges.
page_width_at() {
  convert "$work/shot.png" -crop "${WIDTH}x1+$X+$1" +repage -depth 8 txt:- |
    awk 'match($0, /#[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]/) {
           h = substr($0, RSTART + 1, 6)
           if (substr(h, 1, 2) == substr(h, 3, 2) && substr(h, 5, 2) == "FF") { if (++run > best) best = run; next }
         }
         { run = 0 }
         END { print best + 0 }'
}

# Waits until the page in row y is the width, 3 pixels either way; sets width:
# wait_for_page_width <y> <width>
wait_for_page_width() {
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    width=$(page_width_at "$1")
    (( width >= $2 - 3 && width <= $2 + 3 )) && return
    sleep 0.2
  done
}

check_toolbar() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" toolbar-before
  local before after
  before=$(selected_fill_rows)
  [[ -n $before ]] || fail "no selected tool button in the tool bar"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" h
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    after=$(selected_fill_rows)
    [[ -n $after && $after != "$before" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-toolbar-hand.png"
  read -r first_before last_before <<<"$before"
  read -r first_after last_after <<<"$after"
  # The Hand button is one button (32) and one gap (2) below Select.
  expect_eq "selected fill moved down" "$((first_after - first_before)) $((last_after - last_before))" "34 34"

  # 600 points are 800 pixels at 100 % and 1000 at 125 %, less the edge
  # pixels blended into the background.
  local row=$((Y + 700)) width width_100
  xdotool key --window "$window" ctrl+1
  wait_for_page_width "$row" 800
  (( width >= 797 && width <= 803 )) || fail "page width at 100 %: $width"
  width_100=$width
  xdotool key --window "$window" ctrl+KP_Add
  wait_for_page_width "$row" 1000
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-toolbar-zoom.png"
  (( width * 100 >= width_100 * 124 && width * 100 <= width_100 * 126 )) ||
    fail "page width at 125 %: $width, at 100 %: $width_100"
}

case $check in
  cli) check_cli ;;
  window) check_window ;;
  file) check_file ;;
  documents) check_documents ;;
  password) check_password ;;
  reload) check_reload ;;
  settings) check_settings ;;
  commands) check_commands ;;
  toolbar) check_toolbar ;;
  *) fail "unknown check $check" ;;
esac
echo "ok: $check"
