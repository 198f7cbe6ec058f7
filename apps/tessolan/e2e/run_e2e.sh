#!/usr/bin/env bash
# End-to-end checks of the real program: run_e2e.sh <tessolan binary> <check>
#   cli       --version, --help and --control texts and exit codes
#   window    a plain start under its own Xvfb: the window, its title and
#             class, the bands of the first frame, and SIGTERM ending with 0
#             with the window state, the settings and the log left behind
#   file      a start with a file named as a URL and split at a space; SIGINT
#             ends it with 0
#   documents three PDFs named at start: the window is titled after the
#             third and its first page shows its red rectangle as MuPDF
#             draws it; a click on the first tab makes it active (title,
#             page, tab fill)
#   find      Ctrl+F, "needle", Return on a three-page PDF: the log reports
#             two matches in three pages and the view shows the third page
#   tiles     --zoom 1600: a red bar 853 pixels wide with a sharp edge
#             (tiles at the screen's scale, not a stretched page picture)
#   password  an encrypted PDF named before a plain one: its password prompt
#             waits while the plain one opens; typing the password opens it
#   reload    a PDF replaced on disk (by rename) while it is open: the window
#             shows the new version's first page
#   dock_area a PDF with the tools pane and the comments panel: "Tools" and
#             "Inspector" headers beside the page; a drag of the first
#             separator by 60 points is stored at Ctrl+Q
#   panel_moves the same start: the Tools tab dragged onto the inspector's
#             tab strip joins its group; "Float panel" from the Inspector
#             tab's menu floats it, and Ctrl+Q stores the floating window
#   commands  two PDFs named at start: Ctrl+Tab shows the other one, Ctrl+W
#             closes it, Ctrl+Q ends with 0 and the store written
#   settings  a stored settings record survives two starts: the dark theme
#             and a trimmed author come back as the program wrote them
#   selection a PDF with a red word and a link: a double click on the word
#             paints the selection blue over it, hovering the link shows its
#             address as a tooltip
#   launch    read mode, two-up, 150 % and page 3 from the command line show
#             pages 3 and 4 side by side; a refused option is a warning line
#   palette   --palette rot opens the palette over the page
#   menus     with a PDF open: the mode bar's "Menu" popup, its File list, and
#             "Open…" starting the open dialog (a zenity process)
#   toolbar   a PDF open: the tool bar floats over the page with Select
#             selected; H moves the selection to the Hand button below it;
#             Ctrl+1 then Ctrl+keypad-plus widens the page by 1.25
#   snapshot  the snapshot tool (--quick snapshot) and a drag over the
#             page: the clipboard holds a PNG of the size the notice reports,
#             the dragged area at the screen's resolution
#   palette_dark    Ctrl+K, "dark", Enter: the window turns dark
#   palette_rotate  Ctrl+K, "rot", a click on the first row: page 1 turns
#   memory    paging through a 1,000-page file of text with the Right key:
#             the peak resident memory stays under 600 MB, and going back
#             to the first page does not take more
#   chrome    screenshots of a document at 1440 × 920 and at 1024 × 700: the
#             view bar's page field and zoom label lie whole inside the window
#   colon     a PDF in a folder "a:b/aux" (a colon and a Windows device name,
#             ordinary on Linux) opens from the command line
#   zoom      --zoom 150 shows the page at 150 %, not 150 % of the fitted zoom
#   hand      the Hand tool: a drag moves the page by the drag and selects
#             nothing; the middle button drags the page with the Select tool
#   escape    Escape in the middle of a snapshot drag: nothing is copied,
#             the clipboard keeps what it held
#   clicks    twelve zero-length clicks (press and release at once) on the
#             tool bar's Select and Hand buttons, in turn: each one registers
#   slow      a normal PDF named with a costly one, three times: a page tree
#             listing one page 200,000 times, a page of 50,000 page-sized
#             glyphs at one spot, and a form of 1,000,000 fields. The
#             window's first frame comes within moments, the normal tab
#             draws its page, closing the slow page's tab ends the render
#             threads' work on it, and quitting while the form still opens
#             ends the program within moments
#   print_paper the private print server's default printer offering A4 only:
#             Ctrl+P on a Letter document, "Print": the job arrives on A4
#   soak      under a 3 GB address-space limit (SOAK_ADDRESS_LIMIT in kB,
#             or "unlimited"), for SOAK_SECONDS (180): documents opened,
#             turned, saved, exported to Word, printed to PDF and closed, and
#             every fourth time a scanned page's text recognized and saved;
#             the address space sampled every 10 s stays under 1.5 GB (three
#             documents open) and the program's threads within their bound
#   typing    200 characters typed at 100 a second into the e-mail field of
#             "Configure a Digital ID" right after the click that focuses it:
#             within two seconds of the last key the field holds them all, in
#             order (Ctrl+A, Ctrl+C and the clipboard read by xclip); Ctrl+Q
#             then ends the program within a second, every thread joined
#   keys      Ctrl+Shift+F runs the advanced search (its command is logged),
#             not the plain find of Ctrl+F, and shows the find field
#   save      a page of a 0640 copy turned and saved with Ctrl+S: qpdf finds
#             the file sound, its mode is kept and no temporary file is left;
#             made 0444, turned and saved again: the read-only notice, the
#             file as it was
#   scrollbar the page view's floating scroll bar: thin at rest, full width
#             under the pointer, and dragging it scrolls the pages
#   watermark a page carrying this program's watermark layer (a green bar):
#             "Remove watermark" from the palette takes the bar away, and the
#             file saved with Ctrl+S is sound and holds no watermark
#   tags      a tagged page of text: "Tags panel" from the palette, the P tag
#             selected, a title typed and "Save tag properties", then Ctrl+S:
#             the saved file's structure tree (as pdfinfo reads it) holds the
#             title, and qpdf finds the file sound
#   alt_text  a tagged page with a red figure: "Add alternate text" from the
#             palette shows the figure's picture; a text typed and "Save &
#             Close", then Ctrl+S: qpdf reads the text as the figure's /Alt
#   autotag   an untagged page of text: "Automatically tag PDF" from the
#             palette and Ctrl+S give a file whose structure tree (as
#             pdfinfo reads it) holds one P element per text object, with
#             its text, and that qpdf finds sound
#   rectangle the Rectangle tool (--quick square) dragged over the page's
#             margin: a red outline shows there; Ctrl+Z takes it away
#   comments  a page whose square, highlight, text box, ink and note carry no
#             appearance: the program draws them at open, and the window
#             shows the square's red border and the yellow highlight
#   comments_panel a page with three comments by two authors, the Comments
#             tab open: "More options", "Author" sorts the cards under two
#             author headers; a reply typed under the selected card with
#             Return, its checkmark toggle, and "Set status", "Rejected" from
#             its menu: the card shows the red Rejected chip
#   organize  a page with a wide red bar turned by "Rotate pages clockwise"
#             (the bar stands tall), cropped by a drag of the crop tool round
#             the bar, and a page added by "Insert blank page"; saved, the
#             file is sound to qpdf with two pages, the first turned and
#             cropped
#   page_grid six pages of six colours with --organize on: six cards with
#             their thumbnails; the second card's rotate-right button turns
#             its thumbnail's bar upright, and the saved file has that page
#             (only) at /Rotate 90
#   page_clipboard a red, green, blue file and a magenta one: the Organize
#             pages tool, "2-3" typed into its range field and Return,
#             Ctrl+C, Ctrl+Tab to the other file, the tool again, Ctrl+V:
#             the grid's cards after the first are the pasted ones, and
#             the file saves with four pages, sound to qpdf
#   pages_tab five pages of five colours with --panel pages: page 4's
#             thumbnail dragged above page 1's; the first thumbnail and the
#             view's first page turn magenta, and the file saved with Ctrl+S
#             is sound to qpdf with five pages, MuPDF drawing magenta first
#   pages     a three-page file: "Duplicate pages" then "Delete pages" from the
#             palette on the first page, each saved with Ctrl+S: qpdf finds 4,
#             then 3 pages, the saved file sound; Ctrl+Z brings the deleted
#             page back (4 again)
#   highlight the Highlight tool (--quick highlight) dragged across the red
#             word: the word shows yellow, with no palette command
#   attach    the attachment tool (--quick attach) clicked on the page's
#             margin: the file typed into its file dialog becomes a comment
#             drawn there; Ctrl+S writes a file qpdf checks that holds the
#             file under its name alone
#   redaction a page with two redaction marks whose appearances draw green
#             boxes: "Clear redaction marks" from the palette takes both
#             away, and Ctrl+Z brings them back
#   quick_drag the redaction tool over a blue square: a press moved 30 px and
#             let go within a quarter second shows a red mark outline
#   sign_cancel signing, then Escape in the signed copy's save dialog: the
#             log says nothing was signed and no copy is written
#   insert_password Insert pages from a password-protected file: the password
#             prompt shows and the typed password inserts its page
#   find_redact "Find text and redact" from the palette over a page of text:
#             "Smith" typed and Return list its one match (nothing marked
#             yet), the dialog's Mark marks it (the mark's red outline shows
#             round it); "Apply redactions", Apply and Ctrl+S: poppler's
#             pdftotext finds no "Smith" in the saved file and all the other
#             text, and qpdf finds the file sound
#   sign      --dialog sign over a PDF in a fresh profile: a new self-signed
#             ID made on the configure page (Enter in its last field), Enter
#             on the list takes it, its password and Enter sign, and the save
#             dialog takes a typed path: the ID file is 0600, pdfsig finds the
#             signature valid, qpdf the copy sound, and the window is titled
#             after the signed copy and draws its page
#   sign_rectangle "Digitally sign" from the palette and a rectangle dragged
#             below the red bar: a new ID, its password and Enter sign into a
#             typed path; the reloaded page shows the appearance inside the
#             rectangle and no dark pixel around it, pdfsig finds it valid
#             and mutool reads the name and the label from it
#   signature a page signed with a stroke graphic and the signer's name in a
#             widget below its red bar: dark pixels inside the widget's
#             rectangle and none in a band around it
#   signature_badges a fresh profile trusting one certificate and three
#             files signed below a red bar: the one it signed shows the green
#             badge over its widget, one signed by another key the orange
#             one, and a copy with a signed byte changed the red one
#   dialogs   --dialog shortcuts over a PDF: the card stands centred, 560
#             pixels wide (520 points of content and two margins of 20) over
#             the dimmed page; Escape closes it and the page's pixels return
#   page_boxes --dialog page-boxes over a PDF: one inch typed into the four
#             margins and OK: the view shows the cropped page
#   watermark_dialog --dialog watermark over a PDF: the preview shows the
#             page's picture
#   extract   "Extract pages…" on page 2 of two, Extract: a new tab
#             "b (extract).pdf" shows that page
#   extract_selected --panel pages --select 1,3 over a red, green, blue
#             PDF, "Extract pages…", Extract: a new tab "c (extract).pdf"
#             of two pages shows page 1's red
#   extract_files the same two pages, "Delete pages after extracting" and
#             "Extract pages as separate files" ticked, Extract, a folder
#             typed into the folder dialog: "c (page 1).pdf" and
#             "c (page 3).pdf" of one page each, the document shows its green
#             page alone and saves with 1 page; Ctrl+Z brings both back (3)
#   protect   --dialog protect over a PDF: a password typed twice (Tab
#             between the fields, Return applies), Ctrl+S writes an
#             AES-256 file that qpdf opens only with it; started again on
#             the file, the program asks for the password and the page shows
#             once it is typed
#   unlock    an encrypted PDF alone: its password prompt over the dimmed
#             window; a wrong password brings the red error line, the right
#             one opens the document
#   form_clear a page with a text field showing a red "Ada" (no default
#             value): "Clear form" from the palette takes the red away from
#             the field's box, and Ctrl+Z brings it back
#   prepare_form the text-field tool (--quick field-text) with the form
#             tools open over the blue square of make_pdf: a click places a
#             144 x 22 field there, a drag draws a second one, V and a drag
#             move the first 30 points right; Ctrl+S writes a file qpdf
#             checks, whose two text fields qpdf lists, the clicked one
#             144 x 22 where it was moved
#   field_props the "Ada" field under --tool form: a double click on it
#             opens Field Properties with the name focused; "Surname" typed,
#             a click on "Read Only" and OK, then Ctrl+S: qpdf finds the
#             field named Surname with /Ff 1
#   field_format the same field's Format tab: the category "Date", the
#             pattern "yyyy-mm-dd" typed into "Custom:" (the example follows)
#             and OK, then Ctrl+S: qpdf finds its AFDate_FormatEx and
#             AFDate_KeystrokeEx scripts
#   form_fill the same field: a click into it, Ctrl+A, "Bo" typed and a click
#             on the page outside it store the value (the red text changes);
#             Ctrl+Z brings "Ada" back
#   fill_sign Fill & Sign on a form with a required field, opened with
#             --quick fill-check --fields on: the required field shows its
#             red outline; a click puts a check mark on the blue square;
#             "Add text" from the palette, a click, "Ada" typed and a click
#             elsewhere place the text; Ctrl+S writes a file qpdf checks
#             holding the mark and a FreeText "Ada", which pdftotext reads
#   fields_panel two text fields with tooltips and a check box on a blue
#             page, under --panel fields --tool form: the Fields tab lists
#             them; a Ctrl-click on each text field's row and "Properties…"
#             open Shared Field Properties for the two; "Read Only" and
#             "Tooltip:" ticked, "Yes" chosen, OK, Ctrl+S: qpdf finds both
#             text fields with /Ff bit 1 and no /TU, the check box untouched
#   form_tabs a form of three text fields, a check box and a list box: a
#             click into the first field, Tab, Tab, "Cy" typed into the third,
#             a click on the check box and one on the list's first row, Save
#             As: pikepdf reads Third, Agree and Pick's /V as set, the first
#             two fields still empty
#   preferences Ctrl+, opens Preferences over a two-page PDF; a click on the
#             dark theme card turns the window dark, "Two-page view" and OK
#             close it; Ctrl+Q stores both, and the next start shows the
#             two pages side by side
#   flatten   a page with a red square comment and a yellow highlight:
#             "Flatten comments" from the palette keeps both where they were,
#             and the file saved with Ctrl+S is sound and its page has no
#             /Annots
#   measure   "Distance" from the palette opens the measure panel; two clicks
#             on page 1 leave a measured line between them in the tool's blue
#   comment_tools the highlight tool chosen at start: its properties under
#             the tool bar show its yellow; the colour control opens the
#             swatches, Red picked there turns the control red, and the
#             settings written at Ctrl+Q hold the red highlight
#   combine   Ctrl+K, "multiple files", Enter starts the open dialog; a PDF
#             path typed into it makes the unsaved tab "Combined.pdf",
#             whose page 1 shows the file's blue rectangle
#   combine_files "Combine files" from the palette shows the empty Combine
#             view; its "Add files…" picks two PDFs in the file dialog (the
#             folder typed, Ctrl+A, Return): the summary line counts them; the
#             red Combine button makes the tab "Combined.pdf", which Save As
#             writes: qpdf checks it and pdftotext reads A1, A2, B1 in order
#   combine_list --combine-view list: the empty state's "Add folder…" takes
#             a folder of A, B (two pages) and C typed into the folder
#             dialog; "2-1" typed into B's Pages box, A clicked and Alt+Down,
#             Combine and Save As: pdftotext reads B2, B1, A1, C1
#   combine_grid grid view: the two files' cards show their rendered red
#             and blue pages; "Expand" in the three-page file's card menu
#             makes three red page cards, the third dragged before the
#             first (button down, moves, up); Combine and Save As:
#             pdftotext reads P3, P1, P2, B1
#   home      --home with a profile pinning a folder of three PDFs: the
#             screenshot shows the welcome, the tiles, the folder and its
#             three rows (their red file icons); a click on the newest row
#             opens that file
#   history   a page with a wide red bar turned by "Rotate pages clockwise":
#             Ctrl+Z stands it upright again, Ctrl+Shift+Z turns it back,
#             Ctrl+S saves an update qpdf finds sound; turned back,
#             Ctrl+W shows the save prompt and Escape keeps the tab; Ctrl+W
#             and Ctrl+D (Don't save) close it unsaved; started again on the
#             file, the bar stands tall
#   paragraph_edit the edit-text tool on a red line of page text: a double
#             click on its second word, "Gamma" typed over it and Ctrl+Enter,
#             then Save As: the saved page reads "Alpha Gamma" and the line
#             keeps its red fill
#   text_box  the add-text tool in Edit mode: a click on the page, "Hello",
#             a click beside the page: the text shows on the page at the
#             box; 24 pt picked in the Format text panel makes it larger
#   note_comment, text_box_comment, callout_comment the sticky note, text
#             box and callout tools (--quick note, freetext, callout): a click
#             on the page's margin (the callout a drag) opens the composer
#             there, typed text and Ctrl+Return place the comment; Save As
#             writes a file sound to qpdf in which mutool finds the comment
#             with its /Contents and /AP, and the file opened again shows it
#   word_count --dialog word-count over a three-page file of eleven words:
#             the card stands over the dimmed page once the count is done
#             (its grid of totals in the screenshot)
#   js_console --dialog js-console: Tab into the input, "1+1" typed and
#             Ctrl+Return: the card shows the echo and the error line
#   recovery  a page with a red bar turned, 61 s of waiting and a pointer
#             move for the autosave, then kill -9: the next start shows the
#             Recovery box listing the file; "Recover" opens it unsaved and
#             turned, and the dead instance's lock file is gone
#   links     a page whose blue rectangle links, on its left half, to page 2
#             of b.pdf beside it and, on its right half, to a web address: a
#             click on the left half opens b.pdf in a second tab at its red
#             page 2; back on the first tab, a click on the right half shows
#             the web-link prompt, and "Open link" ends in the notice that
#             external links are disabled
#   tools_panel a PDF with the tools panel open in All tools mode: the
#             panel's header and group rows beside the page; a click on
#             "Redact a PDF" shows that pane with its marks footer, whose
#             two buttons are drawn disabled
#   form_export a form of two text fields: "Export form data" from the
#             palette, a path ending in .xml typed into the save dialog: the
#             file is well-formed XML holding both values, and the
#             screenshot shows the notice "Exported to {path}"
#   xfa_data a static XFA form whose field Name is empty but whose XFA
#             data holds Ada: the field shows Ada; "Bo" typed into it and
#             Ctrl+S: qpdf checks the file, and the stream its AcroForm names
#             as the datasets holds <Name>Bo</Name>
#   office_export a page with a heading, the blue square and a table of
#             four rows and three columns: "Export to Word" from the palette,
#             a path ending in .docx typed into the save dialog: python-docx
#             reads the table's twelve cells from the file, and the
#             screenshot shows the notice "Exported to {path}"
#   image_menu a page whose red square is an image, with the edit tool: a
#             secondary click opens the image menu beside the pointer; its
#             last entry, "Delete", takes the image away and Ctrl+Z brings
#             it back; a drag moves it by the drag
#   image_clipboard the program's X selection owner (tessolan_e2e_clipboard)
#             with a copied file: xclip sees TARGETS, the file's URI as
#             text/uri-list and x-special/gnome-copied-files, and the file
#             it names holds the bytes; with a picture of several megabytes:
#             image/png arrives whole (in chunks); another client taking the
#             clipboard ends the offer
#   vulkan    the GPU renderer on Mesa's software Vulkan device (lavapipe):
#             a start with a PDF logs the adapter as a CPU device and shows
#             the notice about drawing without a graphics processor; once it
#             is gone the window matches a start drawn by OpenGL (at most 100
#             pixels differ by more than one level); with no Vulkan driver
#             (VK_ICD_FILENAMES naming none) the start logs the retry and
#             draws the page with OpenGL
#   recognize a scanned page of printed lines (a 300-ppi picture, no
#             text) and three blank pages: Ctrl+K "Recognize text", the
#             dialog confirmed: the log and the notice count the words on 4
#             pages, and Ctrl+F then finds "Delivered" once
#   camera    a photographed sheet at an angle on a dark table, the page's
#             only picture: "Enhance camera image" from the palette shows
#             the camera bar, "Enhance page" swaps the page for the
#             straightened sheet, "Black and white" remakes it, and after
#             Ctrl+S pdfimages lists one 8-bit grey picture on page 1 and
#             qpdf checks the file
#   reduce    thirty pages of 300-ppi grayscale scans: "Reduce file size…"
#             from the palette shows the progress notice, then the save
#             dialog; the path typed there gets a smaller copy that qpdf
#             checks and whose pages pdftotext reads as the original's, the
#             original stays as it was, and the notice shows both sizes
#   display_gone the program's X connections broken under it: the
#             clipboard's alone (killed by xkill) ends only that thread's
#             work, and Ctrl+Q still ends the program with 0; then the
#             Xvfb killed: the program ends once, with status 1 and its log
#             line, not with a fault
#   ask_ai    a text PDF and a scripted local model server on a free port:
#             "Ask local AI", Settings, both check boxes, the port, the model
#             list, "This page", Preview and Send; the window shows the
#             answer, and the request the server kept holds the page's words
#             as S1 and the question
# Every process started here is ended on exit: only those still this shell's
# jobs, since the id of one already waited for may belong to another process.
set -uo pipefail

# The checks draw with OpenGL unless they say otherwise: a start on a
# software Vulkan device shows its notice over the window for its first
# seconds. renderer=vulkan (or auto) in the environment runs them on the GPU
# renderer instead.
export TESSOLAN_RENDERER=${renderer:-gl}

binary=$1
check=$2
work=$(mktemp -d /tmp/tessolan-e2e-XXXXXX)

cleanup() {
  local running
  running=$(jobs -p)
  [[ -n $running ]] && kill $running 2>/dev/null
  wait 2>/dev/null
  # The program's log beside the screenshots, for a failed run's reasons.
  [[ -n ${E2E_SHOT_DIR:-} && -f $work/profile/logs/tessolan.log ]] &&
    cp "$work/profile/logs/tessolan.log" "$E2E_SHOT_DIR/tessolan-$check.log"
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

# Runs the command every 0.1 s until it succeeds; false when it has not
# within the seconds: wait_until <seconds> <command...>
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    (( SECONDS >= deadline )) && return 1
    sleep 0.1
  done
}

# The program's log holds the text: logged <text>
logged() {
  grep -qaF -- "$1" "$work/profile/logs/tessolan.log" 2>/dev/null
}

# Lines of the log holding the text: log_count <text>
log_count() {
  local n
  n=$(grep -caF -- "$1" "$work/profile/logs/tessolan.log" 2>/dev/null)
  echo "${n:-0}"
}

# The log holds more lines with the text than it did: logged_more <text> <lines before>
logged_more() {
  (( $(log_count "$1") > $2 ))
}

# Screenshots into $work/shot.png, every 0.2 s, until the command holds of
# one; false when none did within the seconds: shot_until <seconds> <command...>
shot_until() {
  local deadline=$((SECONDS + $1)); shift
  until import -window root "$work/shot.png" 2>/dev/null && "$@"; do
    (( SECONDS >= deadline )) && return 1
    sleep 0.2
  done
}

# The rectangle looks as it did in the screenshot before this one (kept as
# $work/last.png); a caret's blink may differ: region_settled <x> <y> <w> <h>
region_settled() {
  local differing=""
  if [[ -f $work/last.png ]]; then
    convert "$work/last.png" -crop "$3x$4+$1+$2" +repage "$work/last-region.png"
    convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage "$work/shot-region.png"
    differing=$(compare -metric AE -fuzz 2% "$work/shot-region.png" "$work/last-region.png" null: 2>&1 |
      cut -d' ' -f1)
  fi
  cp "$work/shot.png" "$work/last.png"
  [[ $differing =~ ^[0-9]+$ ]] && (( differing < 60 ))
}

# Waits until the rectangle stops changing (drawn, its animations over):
# wait_settled <what> <x> <y> <w> <h>
wait_settled() {
  local what=$1; shift
  rm -f "$work/last.png"
  shot_until 60 region_settled "$@" || fail "$what never stopped changing"
}

# Keeps the last screenshot as tessolan-<name>.png when E2E_SHOT_DIR is set.
keep_shot() {
  [[ -z ${E2E_SHOT_DIR:-} ]] || cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-$1.png"
}

# Ctrl+Q to the window, then the program must end with status 0 within a
# minute: quit_with_ctrl_q <pid>
quit_with_ctrl_q() {
  local app=$1 code=0
  xdotool key --window "$window" ctrl+q
  for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null && still_running_after_ctrl_q "$app"
  wait "$app" || code=$?
  expect_eq "exit code after Ctrl+Q" "$code" 0
}

# Fails with what a program still running a minute after Ctrl+Q shows:
# whether its window is still there (the key did nothing), where its main
# thread waits in the kernel, and its threads by name and wait. It is killed
# first, since the cleanup's wait would not end either:
# still_running_after_ctrl_q <pid>
still_running_after_ctrl_q() {
  local state="its window is gone" main threads task
  xdotool getwindowname "$window" >/dev/null 2>&1 && state="its window is still open"
  main=$(cat "/proc/$1/wchan" 2>/dev/null)
  threads=$(for task in /proc/"$1"/task/*; do
      echo "$(cat "$task/comm")@$(cat "$task/wchan")"
    done 2>/dev/null | sed 's/-[0-9]*@/@/' | sort | uniq -c | awk '{n = $1; sub(/^ *[0-9]+ /, ""); printf " %s x%d", $0, n}')
  kill -KILL "$1" 2>/dev/null
  fail "the program still ran a minute after Ctrl+Q, $state; main thread in ${main:-?}; threads:$threads"
}

check_cli() {
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile
  local out code
  out=$("$binary" --version 2>/dev/null); code=$?
  expect_eq "--version exit" "$code" 0
  [[ "$out" =~ ^Tessolan\ Local\ [0-9]+\.[0-9]+ ]] || fail "--version printed '$out'"

  out=$("$binary" some.pdf --help 2>/dev/null); code=$?
  expect_eq "--help exit" "$code" 0
  expect_eq "--help first lines" "$(head -n3 <<<"$out")" $'Tessolan Local\nUsage: TessolanLocal [FILE.pdf]\nPDF scripts, external links, updates and automation listeners are disabled.'
  local option
  for option in --page --zoom --mode --quick --palette --theme --ui-scale; do
    grep -q -- "^  $option " <<<"$out" || fail "--help does not list $option"
  done

  out=$("$binary" --control 2>&1 >/dev/null); code=$?
  expect_eq "--control exit" "$code" 2
  expect_eq "--control text" "$out" "Automation listeners are disabled in Tessolan Local"
  out=$("$binary" --control "$work/c.json" 2>&1 >/dev/null); code=$?
  expect_eq "--control with a file exit" "$code" 2
  expect_eq "--control with a file text" "$out" "Automation listeners are disabled in Tessolan Local"
  # Not taken as the value of the option before it.
  out=$("$binary" --page --control "$work/c.json" 2>&1 >/dev/null); code=$?
  expect_eq "--control after an option exit" "$code" 2
  expect_eq "--control after an option text" "$out" "Automation listeners are disabled in Tessolan Local"
  [[ ! -e $work/profile/tessolan-store.json ]] || fail "an early exit wrote the store"
}

start_xvfb() {
  # Numbers are taken through the server's own lock file, which holds its
  # pid; -displayfd keeps no lock, and a server trying a number in use can
  # unlink the socket of the one that has it. No reset when the last client
  # leaves: a server resetting after the readiness probe refuses the program.
  # No key repeat: on a loaded machine a key typed by xdotool can be held
  # long enough for the server to repeat it ("smaller.pddf").
  local n
  for n in $(seq 100 299); do
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset -r >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=:$n
    for _ in $(seq 600); do
      kill -0 "$xvfb" 2>/dev/null || break
      if [[ $( { tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null) == "$xvfb" ]] &&
         xdpyinfo >/dev/null 2>&1; then
        return
      fi
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  done
  fail "no Xvfb display could be started: $(cat "$work/xvfb.log")"
}

# Pixels of the toast's fill in the band above the window's bottom edge.
toast_pixels() {
  convert "$work/shot.png" -crop "800x100+$((X + 300))+$((Y + HEIGHT - 100))" +repage \
    -fill black +opaque "#2A2A2F" -fill white -opaque "#2A2A2F" -format '%[fx:round(mean*w*h)]' info:
}

# Pixels of the toast's fill in a grab of the band toast_pixels reads:
# band_toast_pixels <png>
band_toast_pixels() {
  convert "$1" +repage -fill black +opaque "#2A2A2F" -fill white -opaque "#2A2A2F" \
    -format '%[fx:round(mean*w*h)]' info:
}

# The top-level window of the program's clipboard connection: X numbers each
# client's resources from a base of its own above the low 21 bits, and the
# clipboard's connection is the program's one client besides the window's.
clipboard_window() {
  local id
  for id in $(xwininfo -root -children | grep -o '^ *0x[0-9a-f]*'); do
    (( (id >> 21) != (window >> 21) )) && { echo "$id"; return; }
  done
}

# Waits at most a minute for the program to end: ends_within_a_minute <pid>
ends_within_a_minute() {
  for _ in $(seq 600); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null
  fail "the program still ran a minute after its display went away"
}

check_display_gone() {
  make_pdf "$work/c.pdf" "1 0 0"
  start_with "$work/c.pdf"
  local clipboard
  clipboard=$(clipboard_window)
  [[ -n $clipboard ]] || fail "no window of the clipboard's connection: $(xwininfo -root -children)"
  xkill -id "$clipboard" >/dev/null || fail "xkill refused $clipboard"
  wait_until 30 grep -q "the clipboard's connection to the X display was lost" "$work/err.txt" ||
    fail "no record of the clipboard's lost connection: $(tail -n 5 "$work/err.txt")"
  kill -0 "$app" 2>/dev/null || fail "the clipboard's lost connection ended the program: $(tail -n 5 "$work/err.txt")"
  quit_with_ctrl_q "$app"

  start_with "$work/c.pdf"
  wait_for_page "#FF0000" display-gone
  local server=$DISPLAY code=0
  kill "$xvfb"
  ends_within_a_minute "$app"
  wait "$app" || code=$?
  expect_eq "exit code after the display went away" "$code" 1
  expect_eq "records of the lost display" \
    "$(grep -c "the connection to the X display $server was lost; ending now" "$work/err.txt")" 1
}

check_vulkan() {
  make_pdf "$work/c.pdf" "1 0 0"
  renderer=vulkan start_with "$work/c.pdf"
  wait_until 30 grep -q "renderer: GPU on .*(CPU, Vulkan [0-9.]*), largest texture" "$work/err.txt" ||
    fail "no GPU renderer record: $(grep renderer "$work/err.txt")"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local toast=0
  for _ in $(seq 30); do
    import -window root "$work/shot.png" || fail "no screenshot"
    toast=$(toast_pixels)
    ((toast > 5000)) && break
    sleep 0.1
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-vulkan-notice.png"
  ((toast > 5000)) || fail "no notice about drawing without a graphics processor ($toast pixels)"
  wait_for_page "#FF0000" vulkan
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    (($(toast_pixels) == 0)) && break
    sleep 0.2
  done
  (($(toast_pixels) == 0)) || fail "the notice did not go"
  cp "$work/shot.png" "$work/vulkan.png"
  kill -TERM "$app"
  wait "$app" || fail "the Vulkan start did not end with 0"

  renderer=gl start_with "$work/c.pdf"
  wait_for_page "#FF0000" opengl
  grep -q "renderer: OpenGL" "$work/err.txt" || fail "no OpenGL record"
  # Both renderers draw the same frame: count the pixels of the window where
  # a channel differs by more than one level.
  local differing
  differing=$(convert "$work/vulkan.png" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage \
    -compose difference -composite -separate -evaluate-sequence max -threshold 0.59% \
    -format '%[fx:round(mean*w*h)]' info:)
  ((differing <= 100)) || {
    [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/vulkan.png" "$E2E_SHOT_DIR/tessolan-vulkan.png"
    fail "$differing pixels differ between the Vulkan and the OpenGL frame"
  }
  kill -TERM "$app"
  wait "$app" || fail "the OpenGL start did not end with 0"

  renderer=auto VK_ICD_FILENAMES=$work/no-such-driver.json start_with "$work/c.pdf"
  wait_for_page "#FF0000" vulkan-retry
  grep -q "ERROR .*the GPU renderer didn't start: .*Starting with OpenGL instead" "$work/err.txt" ||
    fail "no retry record: $(grep -i renderer "$work/err.txt")"
  grep -q "renderer: OpenGL" "$work/err.txt" || fail "no OpenGL record after the retry"
  kill -TERM "$app"
  wait "$app" || fail "the retried start did not end with 0"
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
  unset TESSOLAN_LOG
  # With the tools pane closed the Home page is the dock area's one panel.
  "$binary" --left closed >"$work/out.txt" 2>"$work/err.txt" &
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
  # The mode bar: the mode tabs right of the Menu button, then blank up to
  # the search field.
  (( $(unique_colour $((X + 90)) $((Y + 39)) 310 46 | wc -w) > 3 )) || fail "no mode tabs in the mode bar"
  expect_eq "mode bar fill" "$(unique_colour $((X + 420)) $((Y + 39)) 500 46)" "#FFFFFF"
  expect_eq "mode bar outline" "$(unique_colour "$X" $((Y + 38)) "$WIDTH" 1)" "#E8E8EB"
  # The central area shows the Home page inside its blank 36-point margin.
  expect_eq "central area margin" "$(unique_colour "$X" $((Y + 86)) 30 $((HEIGHT - 86)))" "#FFFFFF"
  (( $(unique_colour $((X + 36)) $((Y + 114)) 400 200 | wc -w) > 3 )) || fail "no Home page in the central area"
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

# A PDF of pages of one size, one content stream each, with Helvetica as
# /F1: write_pdf <file> <width> <height> <content>...
write_pdf() {
  local out=$1 width=$2 height=$3; shift 3
  local count=$# kids="" objects="" number=4 content
  for content in "$@"; do
    kids+="$number 0 R "
    objects+="$number 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 $width $height] /Resources << /Font << /F1 3 0 R >> >> /Contents $((number + 1)) 0 R >> endobj\n"
    objects+="$((number + 1)) 0 obj << /Length ${#content} >> stream\n$content\nendstream endobj\n"
    number=$((number + 2))
  done
  printf "%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [$kids] /Count $count >> endobj\n3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n$objects""trailer << /Size $number /Root 1 0 R >>\n%%%%EOF\n" >"$work/raw.pdf"
  # No cross-reference table: qpdf rebuilds it.
  qpdf --warning-exit-0 "$work/raw.pdf" "$out" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

# One 600 × 800 point page with a 400 × 400 rectangle of the colour:
# make_pdf <file> <r g b>
make_pdf() {
  write_pdf "$1" 600 800 "$2 rg 100 300 400 400 re f"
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
  unset TESSOLAN_LOG
  export TESSOLAN_RENDERER=${renderer:-gl}
  # The palette's rows and the commands run are logged at debug level: the
  # checks wait for them. A check may ask for another filter.
  export TESSOLAN_LOG=${log_filter:-warn,tessolan*=debug}
  # The tools pane closed unless a check opens it: the checks of the page
  # view measure the document view filling the area beside the rail.
  "$binary" --left closed "$@" >"$work/out.txt" 2>"$work/err.txt" &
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

# The box of the pure red pixels of an image, as "<w> <h> <x> <y>".
red_box() {
  convert "$1" -fill black +opaque "#FF0000" -format '%@' info: | tr 'x+' '  '
}

# The last screenshot's page 1 beside plain MuPDF's rendering of the file at
# the same scale, over the page around its red rectangle (400 points wide):
# the rectangle gives the scale and lines the two images up. The mean channel
# difference must stay under 2 (of 255). matches_mupdf <pdf>
matches_mupdf() {
  local reference=${binary%/*}/tessolan_e2e_reference w h x y rw rh rx ry scale difference
  read -r w h x y <<<"$(red_box "$work/shot.png")"
  ((w > 100)) || fail "no red rectangle on the screen"
  scale=$(awk -v w="$w" 'BEGIN { printf "%.5f", w / 400 }')
  "$reference" "$1" "$scale" "$work/mupdf.ppm" || fail "MuPDF did not render $1"
  read -r rw rh rx ry <<<"$(red_box "$work/mupdf.ppm")"
  local region="$((w + 160))x420"
  convert "$work/shot.png" -crop "$region+$((x - 80))+$((y - 120))" +repage "$work/screen-region.png"
  convert "$work/mupdf.ppm" -crop "$region+$((rx - 80))+$((ry - 120))" +repage "$work/mupdf-region.png"
  difference=$(compare -metric MAE "$work/screen-region.png" "$work/mupdf-region.png" null: 2>&1 |
    sed -n 's/.*(\(.*\)).*/\1/p')
  [[ -n $difference ]] || fail "the two pages could not be compared"
  awk -v d="$difference" 'BEGIN { exit !(d * 255 < 2) }' ||
    fail "page 1 differs from MuPDF's rendering at scale $scale: mean channel difference $(awk -v d="$difference" 'BEGIN { print d * 255 }')"
}

check_documents() {
  make_pdf "$work/a.pdf" "0 0 1"
  make_pdf "$work/b.pdf" "0 1 0"
  make_pdf "$work/c.pdf" "1 0 0"
  start_with "$work/a.pdf" "$work/b.pdf" "$work/c.pdf"
  wait_for_title "$app" "c.pdf - Tessolan Local"
  wait_for_page "#FF0000" documents
  matches_mupdf "$work/c.pdf"
  # The first tab (a.pdf) lies right of the Home button; below its label
  # it shows the strip's fill while in the background, the panel's once
  # active.
  local tab_fill
  tab_fill=$(unique_colour $((X + 50)) $((Y + 30)) 60 4)
  expect_eq "background tab fill" "$tab_fill" "#E9E9EB"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  click_at $((X + 80)) $((Y + 18))
  wait_for_title "$app" "a.pdf - Tessolan Local"
  # Away from the tab, so that neither its hover nor its tooltip shows.
  xdotool mousemove $((X + 700)) $((Y + 500))
  wait_for_page "#0000FF" documents-clicked
  # The panel's white, give or take the last step of the hover fading out.
  local active_fill=""
  for _ in $(seq 20); do
    import -window root "$work/shot.png" || fail "no screenshot"
    active_fill=$(unique_colour $((X + 50)) $((Y + 30)) 60 4)
    [[ $active_fill =~ ^#F[0-9A-F]F[0-9A-F]F[0-9A-F]$ ]] && break
    sleep 0.2
  done
  [[ $active_fill =~ ^#F[0-9A-F]F[0-9A-F]F[0-9A-F]$ ]] ||
    fail "active tab fill: got '$active_fill', want the panel's white"
}

# Three 600 × 800 pages filled red, blue and green; the third also holds
# "needle" twice at its top: make_find_pdf <file>
make_find_pdf() {
  write_pdf "$1" 600 800 "1 0 0 rg 100 100 400 550 re f" "0 0 1 rg 100 100 400 550 re f" \
    "0 1 0 rg 100 100 400 550 re f 0 g BT /F1 24 Tf 100 700 Td (needle and needle) Tj ET"
}

check_find() {
  make_find_pdf "$work/find.pdf"
  start_with "$work/find.pdf"
  wait_for_title "$app" "find.pdf - Tessolan Local"
  wait_for_page "#FF0000" find-before
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --delay 150 ctrl+f
  # The bar's row (its check boxes and counter) above the page before typing:
  # the field takes the keyboard in the frame that draws it.
  local bar=""
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    bar=$(unique_colour $((X + 250)) $((Y + 88)) 350 20 | wc -w)
    (( bar > 3 )) && break
    sleep 0.2
  done
  (( bar > 3 )) || fail "Ctrl+F showed no find bar"
  xdotool type --delay 120 needle
  xdotool key Return
  local log=$work/profile/logs/tessolan.log
  for _ in $(seq 200); do
    grep -q 'search finished: 2 matches in 3 pages' "$log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q 'search finished: 2 matches in 3 pages' "$log" ||
    fail "no finished search in the log: $(grep -a find "$log" | tail -n3)"
  # The first match is on the third page: its green fills the middle.
  wait_for_page "#00FF00" find-first-match
}

check_tiles() {
  # A 40-point red bar near the page's top-left corner: at 1600 % it is
  # 853 pixels wide, far past one whole-page picture's resolution.
  write_pdf "$work/tile.pdf" 600 800 "1 0 0 rg 20 700 40 100 re f"
  start_with --zoom 1600 "$work/tile.pdf"
  wait_for_title "$app" "tile.pdf - Tessolan Local"
  local box="" edge=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(colour_box "#FF0000")
    if [[ -n $box ]]; then
      read -r bx by bw bh <<<"$box"
      # Across the bar's left edge: white, red and at most one blended pixel,
      # as tiles drawn at the screen's scale give; a stretched picture blurs.
      edge=$(unique_colour $((bx - 20)) $((by + bh / 2)) 40 1)
      (( bw > 800 )) && (( $(wc -w <<<"$edge") <= 3 )) && break
    fi
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-tiles.png"
  [[ -n $box ]] || fail "the red bar never showed"
  (( bw > 800 )) || fail "the red bar is not at 1600 %: $box"
  (( $(wc -w <<<"$edge") <= 3 )) || fail "the bar's edge is blurred: $edge"
}

check_reload() {
  make_pdf "$work/a.pdf" "0 0 1"
  make_pdf "$work/new.pdf" "1 0 0"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" reload-before
  local before
  before=$(date +%s%N)
  mv "$work/new.pdf" "$work/a.pdf"
  wait_for_page "#FF0000" reload-after
  # Reported, not bounded: under a loaded test run the screenshots alone take
  # a good part of a second.
  echo "reload: the new page showed $(( ($(date +%s%N) - before) / 1000000 )) ms after the rename"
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
  # Pressed and released at once: the shell's queue keeps the press for a
  # frame of its own.
  xdotool key Return
  wait_for_title "$app" "locked.pdf - Tessolan Local"
  wait_for_page "#0000FF" password
}

check_protect() {
  mkdir -p "$work/docs"
  make_pdf "$work/docs/p.pdf" "1 0 0"
  start_with --dialog protect "$work/docs/p.pdf"
  wait_for_title "$app" "p.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local behind=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 40)) $((Y + 140)) 200 100)
    [[ -n $behind && $behind != "#FFFFFF" && $behind != "#000000" ]] && break
  done
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool type --delay 50 "Tess-0lan pass"
  xdotool key Tab
  xdotool type --delay 50 "Tess-0lan pass"
  xdotool key Return
  # The card closes once the protection is set: the margin is no longer dimmed.
  shot_until 60 margin_not "$behind" || fail "the Protect card stayed open"
  keep_shot protect-applied
  save_and_wait "saved $work/docs/p.pdf"
  quit_with_ctrl_q "$app"
  qpdf --show-encryption --password="Tess-0lan pass" "$work/docs/p.pdf" >"$work/qpdf.txt" 2>&1 ||
    fail "qpdf can't open the file with its password: $(tail -n3 "$work/qpdf.txt")"
  grep -q '^R = 6$' "$work/qpdf.txt" || fail "not AES-256: $(head -n3 "$work/qpdf.txt")"
  qpdf --check "$work/docs/p.pdf" >/dev/null 2>&1 && fail "qpdf opens the file without its password"

  "$binary" --left closed "$work/docs/p.pdf" >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name 'Tessolan Local$' 2>/dev/null | head -n1)
    [[ -n $window ]] && break
    kill -0 "$app" 2>/dev/null || ended_early
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window on the second start"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  behind=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 40)) $((Y + 140)) 200 100)
    [[ -n $behind && $behind != "#FFFFFF" && $behind != "#000000" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-protect-prompt.png"
  [[ $(xdotool getwindowname "$window") != "p.pdf - Tessolan Local" ]] ||
    fail "the protected file opened without its password"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool type --delay 50 "Tess-0lan pass"
  xdotool key Return
  wait_for_title "$app" "p.pdf - Tessolan Local"
  wait_for_page "#FF0000" protect-reopened
  quit_with_ctrl_q "$app"
}

# On the configure page of a fresh profile: a new self-signed ID "E2E
# Signer" with the password (Enter in its last field), then Enter on the
# list takes it to the sign page: new_id_to_sign_page <password> <shot prefix>
new_id_to_sign_page() {
  local password=$1 id="$work/profile/Digital IDs/E2E Signer.p12"
  # The dialog may open frames after what opened it (a drag on the page): a
  # screen that stops changing before then would take the keys to the page.
  wait_for_card "$2-configure"
  wait_settled "the digital ID dialog" "$X" "$Y" "$WIDTH" "$HEIGHT"
  keep_shot "$2-configure"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool type --delay 50 "E2E Signer"
  # Organizational unit, organization, e-mail, country, the key algorithm,
  # then the password.
  xdotool key --delay 80 Tab Tab Tab Tab Tab Tab
  xdotool type --delay 50 "$password"
  xdotool key Tab
  xdotool type --delay 50 "$password"
  xdotool key Return
  wait_until 60 test -f "$id" || fail "no digital ID file was made"
  expect_eq "mode of the ID file" "$(stat -c %a "$id")" 600
  wait_settled "the digital ID list" "$X" "$Y" "$WIDTH" "$HEIGHT"
  keep_shot "$2-list"
  xdotool key Return
  wait_settled "the sign page" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

check_sign() {
  mkdir -p "$work/docs"
  make_pdf "$work/docs/contract.pdf" "1 0 0"
  start_with --dialog sign "$work/docs/contract.pdf"
  wait_for_title "$app" "contract.pdf - Tessolan Local"
  local password="Tess-0lan sign"
  new_id_to_sign_page "$password" sign
  xdotool type --delay 50 "$password"
  keep_shot sign-page
  xdotool key Return
  local copy=$work/docs/contract-signed-copy_signed.pdf
  type_zenity_path "$copy"
  wait_until 60 logged "signed copy saved to $copy" || fail "the signed copy was not saved"
  wait_for_title "$app" "contract-signed-copy_signed.pdf - Tessolan Local"
  # The reloaded copy's page is drawn again: its red rectangle shows.
  red_shown() { (( $(colour_count "#FF0000") > 10000 )); }
  shot_until 60 red_shown || fail "the signed copy's page is not drawn"
  keep_shot sign-done
  pdfsig "$copy" >"$work/pdfsig.txt" 2>&1
  grep -q "Signature is Valid." "$work/pdfsig.txt" || fail "pdfsig: $(cat "$work/pdfsig.txt")"
  grep -q "E2E Signer" "$work/pdfsig.txt" || fail "pdfsig names no signer: $(cat "$work/pdfsig.txt")"
  qpdf --check "$copy" >/dev/null 2>&1 || fail "qpdf finds the signed copy unsound"
  quit_with_ctrl_q "$app"
}

# Signing, then Cancel in the signed copy's save dialog: the log and the
# notice say nothing was signed, and no signed copy is written.
check_sign_cancel() {
  mkdir -p "$work/docs"
  make_pdf "$work/docs/contract.pdf" "1 0 0"
  start_with --dialog sign "$work/docs/contract.pdf"
  wait_for_title "$app" "contract.pdf - Tessolan Local"
  local password="Tess-0lan sign"
  new_id_to_sign_page "$password" sign
  xdotool type --delay 50 "$password"
  xdotool key Return
  zenity_window
  zenity_settled
  xdotool key --window "$box" Escape
  wait_until 60 logged "cancelled at the save dialog: nothing was signed" ||
    fail "cancelling the save dialog was not reported"
  shot_until 30 true
  keep_shot sign-cancelled
  [[ -z $(find "$work/docs" -name '*_signed.pdf') ]] || fail "a signed copy was written"
  wait_for_title "$app" "contract.pdf - Tessolan Local"
  quit_with_ctrl_q "$app"
}

# The page's margin left of the page shows another colour than the one it
# had: margin_not <hex colour>
margin_not() {
  local now
  now=$(unique_colour $((X + 40)) $((Y + 140)) 200 100)
  [[ -n $now && $now != "$1" ]]
}

# A one-page blue PDF whose Info has the title and whose viewer
# preferences show it in the window title: titled_pdf <file> <title>
titled_pdf() {
  local content="0 0 1 rg 100 300 400 400 re f"
  printf "%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /ViewerPreferences << /DisplayDocTitle true >> >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R >> endobj\n4 0 obj << /Length ${#content} >> stream\n$content\nendstream endobj\n5 0 obj << /Title ($2) >> endobj\ntrailer << /Size 6 /Root 1 0 R /Info 5 0 R >>\n%%%%EOF\n" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

# Document Properties shows the file's title in its Title field; a new one
# typed and confirmed renames the window at once and is saved.
check_properties() {
  mkdir -p "$work/docs"
  titled_pdf "$work/docs/t.pdf" "Old Title"
  start_with --dialog properties "$work/docs/t.pdf"
  wait_for_title "$app" "Old Title - Tessolan Local"
  wait_for_card properties-open
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key ctrl+a
  xdotool type --delay 50 "New Title"
  xdotool key Return
  wait_for_title "$app" "New Title - Tessolan Local"
  import -window root "$work/shot.png" || fail "no screenshot"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-properties-applied.png"
  save_and_wait "saved $work/docs/t.pdf"
  quit_with_ctrl_q "$app"
  qpdf --check "$work/docs/t.pdf" >/dev/null 2>&1 || fail "qpdf --check fails on the saved file"
  local json
  json=$(qpdf --json --json-key=qpdf "$work/docs/t.pdf")
  [[ $json == *'"/Title": "u:New Title"'* ]] ||
    fail "the saved file's title: $(grep -a '/Title' <<<"$json")"
}

# The white run of a screenshot row, as "<left> <right>" in screen pixels:
# white_run <x> <y> <width>
white_run() {
  convert "$work/shot.png" -crop "$3x1+$1+$2" +repage txt:- |
    awk -F'[,:]' -v x0="$1" '/#FFFFFF/ { if (first == "") first = $1; last = $1 }
      END { if (first != "") print x0 + first, x0 + last }'
}

check_dialogs() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --dialog shortcuts "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local middle=$((Y + HEIGHT / 2)) run="" behind=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 120)) $((Y + 140)) 120 100)
    run=$(white_run "$X" "$middle" "$WIDTH")
    [[ -n $run && $behind != *"#FFFFFF"* ]] && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-shortcuts.png"
  [[ $behind != *"#FFFFFF"* ]] || fail "the page margin is not dimmed: $behind"
  local left right
  read -r left right <<<"$run"
  [[ -n $left ]] || fail "no card in the middle row"
  # The 1-pixel border lies outside the white run.
  local width=$((right - left + 3)) centre=$(((left + right) / 2 - X))
  (( width >= 558 && width <= 562 )) || fail "card width $width, want 560"
  (( centre >= WIDTH / 2 - 2 && centre <= WIDTH / 2 + 2 )) || fail "card centre $centre, window $WIDTH"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" Escape
  wait_for_page "#0000FF" shortcuts-closed
  quit_with_ctrl_q "$app"
}

# The lowest row of the white run down a screen column from a row:
# white_bottom <x> <y> <height>
white_bottom() {
  convert "$work/shot.png" -crop "1x$3+$1+$2" +repage txt:- |
    awk -F'[,:]' -v y0="$2" '/#FFFFFF/ { last = $2 } END { if (last != "") print y0 + last }'
}

# Clicks the dialog card's primary (rightmost) footer button: the card's
# white run across the middle row gives its sides, the white run down its
# right margin its bottom.
click_card_primary() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  import -window root "$work/shot.png" || fail "no screenshot"
  local left right bottom
  read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
  [[ -n $right ]] || fail "no dialog card in the middle row"
  bottom=$(white_bottom $((right - 6)) $((Y + HEIGHT / 2)) $((HEIGHT / 2 - 4)))
  [[ -n $bottom ]] || fail "no bottom of the dialog card"
  xdotool mousemove $((right - 42)) $((bottom - 28)) click 1
}

# The share (in percent) of the blue pixels among the white and blue ones of
# a screen row: blue_share <y>
blue_share() {
  convert "$work/shot.png" -crop "$WIDTH"x1+"$X"+"$1" +repage txt:- |
    awk '/#0000FF/ { b++ } /#FFFFFF/ { w++ } END { if (b + w) printf "%d\n", 100 * b / (b + w) }'
}

# Set Page Boxes over a 600 x 800 page with its 400-point blue square: one
# inch (the Units preference) typed into the four margins, OK: the view shows
# the cropped page, in which the square takes a larger share of the width.
check_page_boxes() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --dialog page-boxes "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local behind=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 40)) $((Y + 140)) 200 100)
    [[ -n $behind && $behind != "#FFFFFF" && $behind != "#000000" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-page-boxes-open.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local field
  # The shell's queue hands the program each key and the typed text in
  # order, in frames of their own. Tab passes the Box and Units choices to
  # reach the margins.
  xdotool key Tab
  xdotool key Tab
  for field in top bottom left right; do
    xdotool key Tab
    xdotool key ctrl+a
    xdotool type --delay 50 1
  done
  xdotool key Return
  click_card_primary
  local share=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    share=$(blue_share $((Y + HEIGHT / 2)))
    [[ -n $share ]] && (( share >= 80 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-page-boxes-applied.png"
  # Uncropped the square is 400 of 600 points (66 %); cropped 400 of 456.
  [[ -n $share ]] && (( share >= 80 )) || fail "the square takes $share % of the page row"
  # The changed document would ask to be saved on quitting; the exit trap
  # ends the program.
}

# The watermark dialog over a PDF: its preview shows the current page's
# blue square once the page is drawn.
check_watermark_dialog() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --dialog watermark "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local left right blue=0
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
    [[ -n $right ]] || continue
    blue=$(convert "$work/shot.png" -crop "$((right - left))x$((HEIGHT))+$left+$Y" +repage \
      -fill black +opaque "#0000FF" -fill white -opaque "#0000FF" -format '%[fx:int(mean*w*h)]' info:)
    (( blue > 400 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-watermark-dialog.png"
  (( blue > 400 )) || fail "the preview shows no page picture ($blue blue pixels in the card)"
  quit_with_ctrl_q "$app"
}

# "Extract pages…" from the palette on the second page of a two-page PDF,
# then Extract: a new tab "b (extract).pdf" shows the extracted (green) page.
check_extract() {
  write_pdf "$work/b.pdf" 600 800 "0 0 1 rg 100 300 400 400 re f" "0 1 0 rg 100 300 400 400 re f"
  start_with --page 2 "$work/b.pdf"
  wait_for_title "$app" "b.pdf - Tessolan Local"
  run_palette "extract pages"
  wait_for_card extract-dialog
  click_card_primary
  wait_for_title "$app" "b (extract).pdf - Tessolan Local"
  local green=0
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    green=$(colour_count "#00FF00")
    (( green > 10000 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-extract-tab.png"
  (( green > 10000 )) || fail "the new tab shows no green page ($green pixels)"
}

# One 600 × 800 page with a blue 400 × 400 rectangle whose left half links to
# page 2 of b.pdf (a relative file specification) and whose right half to
# https://example.org/: make_linked_pdf <file>
make_linked_pdf() {
  local content="0 0 1 rg 100 300 400 400 re f"
  printf "%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R 6 0 R] >> endobj\n4 0 obj << /Length ${#content} >> stream\n$content\nendstream endobj\n5 0 obj << /Type /Annot /Subtype /Link /Rect [100 300 300 700] /Border [0 0 0] /A << /S /GoToR /F (b.pdf) /D [1 /Fit] >> >> endobj\n6 0 obj << /Type /Annot /Subtype /Link /Rect [300 300 500 700] /Border [0 0 0] /A << /S /URI /URI (https://example.org/) >> >> endobj\ntrailer << /Size 7 /Root 1 0 R >>\n%%%%EOF\n" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the linked PDF"
}

check_links() {
  mkdir -p "$work/docs"
  make_linked_pdf "$work/docs/a.pdf"
  write_pdf "$work/docs/b.pdf" 600 800 "0 1 0 rg 100 300 400 400 re f" \
    "1 0 0 rg 100 300 400 400 re f" "0 1 0 rg 100 300 400 400 re f"
  start_with "$work/docs/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" links-before
  local bx by bw bh
  read -r bx by bw bh <<<"$(colour_box "#0000FF")"
  [[ -n $bh ]] || fail "no blue rectangle on the page"
  click_at $((bx + bw / 4)) $((by + bh / 2))
  wait_for_title "$app" "b.pdf - Tessolan Local"
  local red=0
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(colour_count "#FF0000")
    (( red > 10000 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-links-linked-tab.png"
  (( red > 10000 )) || fail "the linked tab does not show the red page 2 ($red pixels)"

  xdotool key --window "$window" ctrl+Tab
  wait_for_title "$app" "a.pdf - Tessolan Local"
  # The rectangle may stand elsewhere in the view now: found again.
  bh=""
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r bx by bw bh <<<"$(colour_box "#0000FF")"
    [[ -n $bh ]] && (( bh > 20 )) && break
    bh=""
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-links-back.png"
  [[ -n $bh ]] || fail "the first tab shows no blue rectangle"
  # The strip above the window's bottom edge where the notice toast shows.
  local toast_area="600x60+$((X + WIDTH / 2 - 300))+$((Y + HEIGHT - 90))" quiet
  quiet=$(convert "$work/shot.png" -crop "$toast_area" +repage -format '%k' info:)
  click_at $((bx + 3 * bw / 4)) $((by + bh / 2))
  # The prompt's backdrop dims the page: no pure blue is left, and the only
  # white across the middle row is the card's.
  local left="" right=""
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    (( $(colour_count "#0000FF") < 100 )) || continue
    read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
    [[ -n $right ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-links-prompt.png"
  [[ -n $right ]] || fail "no link prompt card over the page"
  local bottom
  bottom=$(white_bottom $((right - 6)) $((Y + HEIGHT / 2)) $((HEIGHT / 2 - 4)))
  [[ -n $bottom ]] || fail "no bottom of the link prompt"
  # "Open link" stands left of the primary "Cancel".
  xdotool mousemove $((right - 135)) $((bottom - 28)) click 1
  # The prompt closes (the page's blue is back) and a toast shows.
  local blue=0 colours=$quiet
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    blue=$(colour_count "#0000FF")
    colours=$(convert "$work/shot.png" -crop "$toast_area" +repage -format '%k' info:)
    (( blue > 10000 )) && [[ $colours != "$quiet" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-links-notice.png"
  (( blue > 10000 )) || fail "the link prompt did not close"
  [[ $colours != "$quiet" ]] || fail "no notice toast after Open link"
  (( $(xdotool search --name 'Tessolan Local$' | wc -l) == 1 )) || fail "another window opened"
  return 0
}

# Red, green and blue pages, with pages 1 and 3 selected; "Extract pages…"
# opened from the palette: start_extract_dialog
start_extract_dialog() {
  mkdir -p "$work/docs"
  write_pdf "$work/docs/c.pdf" 600 800 "1 0 0 rg 100 300 400 400 re f" \
    "0 1 0 rg 100 300 400 400 re f" "0 0 1 rg 100 300 400 400 re f"
  start_with --panel pages --select 1,3 "$work/docs/c.pdf"
  wait_for_title "$app" "c.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  run_palette "extract pages"
  wait_for_card extract-dialog
}

check_extract_selected() {
  start_extract_dialog
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-extract-selected-dialog.png"
  click_card_primary
  wait_for_title "$app" "c (extract).pdf - Tessolan Local"
  local red=0
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(colour_count "#FF0000")
    (( red > 10000 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-extract-selected-tab.png"
  (( red > 10000 )) || fail "the new tab shows no red page 1 ($red pixels)"
  # The view is the window's left half; the Pages tab beside it shows every page.
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  (( $(colour_pixels "#0000FF" $((WIDTH / 2)) "$HEIGHT" "$X" "$Y") < 100 )) ||
    fail "the new tab shows page 3 first"
  # Ctrl+S on the unsaved tab asks where; its name field takes a whole path.
  local copy=$work/docs/copy.pdf
  xdotool key --window "$window" ctrl+s
  type_zenity_path "$copy"
  for _ in $(seq 600); do
    grep -qa -- "saved $copy" "$work/profile/logs/tessolan.log" 2>/dev/null && break
    sleep 0.1
  done
  [[ -f $copy ]] || fail "the extracted document was not saved"
  expect_eq "pages of the extracted document" "$(qpdf --show-npages "$copy")" 2
}

# The program's file dialog, shown and focused: sets box
zenity_window() {
  local dialog=""
  box=""
  for _ in $(seq 600); do
    dialog=$(pgrep -P "$app" -x zenity | head -n1)
    [[ -n $dialog ]] && break
    sleep 0.1
  done
  [[ -n $dialog ]] || fail "no file dialog started"
  for _ in $(seq 600); do
    box=$(xdotool search --pid "$dialog" --onlyvisible 2>/dev/null | head -n1)
    [[ -n $box ]] && break
    sleep 0.1
  done
  [[ -n $box ]] || fail "the file dialog shows no window"
  xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
  wait_until 60 has_focus "$box" || fail "the file dialog never took the keyboard"
  zenity_settled
}

# A key to the file dialog, then waits until its window shows the change:
# zenity_key <key> <what it shows>
zenity_key() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$box")"
  import -window root "$work/before.png" || fail "no screenshot"
  xdotool key --window "$box" "$1"
  shot_until 60 region_changed "$X" "$Y" "$WIDTH" "$HEIGHT" 50 || fail "$1 showed no $2 in the file dialog"
  wait_settled "the file dialog" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# Ctrl+L in the file dialog, once its location field shows: zenity_location
zenity_location() {
  zenity_key ctrl+l "location field"
}

# The window's rectangle on the screen: sets X, Y, WIDTH, HEIGHT of the
# caller: window_box <window>
window_box() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# The file dialog has drawn itself and stopped changing: zenity_settled
zenity_settled() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  window_box "$box"
  wait_settled "the file dialog" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

# Types a path into the file dialog that opens and takes it:
# type_zenity_path <path>
# On a loaded machine the dialog may drop a typed key and stay open on a
# path that does not exist ("/mp/..." for "/tmp/..."); while it shows
# nothing but its own window (no question about replacing a file), the path
# is typed again.
type_zenity_path() {
  zenity_window
  local try
  for try in 1 2 3; do
    xdotool key --window "$box" ctrl+a
    xdotool type --window "$box" --delay 40 "$1"
    zenity_settled
    xdotool key --window "$box" Return
    wait_until 10 zenity_answered && return
    xdotool key --window "$box" ctrl+l
  done
}

# The file dialog has closed, or shows a window of its own beside its main
# one (a question to answer): zenity_answered
zenity_answered() {
  window_gone "$box" && return
  local dialog
  dialog=$(pgrep -P "$app" -x zenity | head -n1)
  [[ -z $dialog ]] || (( $(xdotool search --pid "$dialog" --onlyvisible 2>/dev/null | wc -l) > 1 ))
}

# The window has the keyboard focus: has_focus <window>
has_focus() {
  [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" || $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

# The window is gone: window_gone <window>
window_gone() {
  ! xdotool getwindowname "$1" >/dev/null 2>&1
}

# The folder typed into the folder dialog's location field from the home
# folder's view (its first view, the recent files, takes no typed folder):
# choose_folder <folder>
choose_folder() {
  zenity_window
  zenity_key alt+Home "home folder"
  zenity_location
  xdotool type --window "$box" --delay 40 "$1"
  zenity_settled
  xdotool key --window "$box" Return
  # The first Return may only have entered the folder; the second takes it.
  wait_until 3 window_gone "$box" || xdotool key --window "$box" Return
  wait_until 60 window_gone "$box" || fail "the folder dialog stayed open"
}

check_extract_files() {
  start_extract_dialog
  # The two check boxes at the card's left margin, above its footer.
  local left right bottom
  read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
  bottom=$(white_bottom $((right - 6)) $((Y + HEIGHT / 2)) $((HEIGHT / 2 - 4)))
  [[ -n $bottom ]] || fail "no Extract pages card"
  click_at $((left + 30)) $((bottom - 96))
  click_at $((left + 30)) $((bottom - 74))
  click_card_primary
  mkdir -p "$work/out"
  choose_folder "$work/out"
  local green=0
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    green=$(colour_count "#00FF00")
    (( green > 10000 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-extract-files-left.png"
  (( green > 10000 )) || fail "the document does not show its green page ($green pixels)"
  local page
  for page in 1 3; do
    [[ -f "$work/out/c (page $page).pdf" ]] || fail "no c (page $page).pdf in the folder: $(ls "$work/out")"
    expect_eq "pages of c (page $page).pdf" "$(qpdf --show-npages "$work/out/c (page $page).pdf")" 1
  done
  expect_eq "files in the folder" "$(ls "$work/out" | wc -l)" 2
  pages_saved_become "$work/docs/c.pdf" 1 "pages after extracting with deletion"
  # The undo runs before the save: the shell's queue keeps the keys in order.
  xdotool key --window "$window" ctrl+z
  pages_saved_become "$work/docs/c.pdf" 3 "pages after Ctrl+Z"
}

# A key to the window, then waits until a prompt's backdrop dims the window
# left of the middle; keeps the screenshot: key_until_dimmed <key> <shot name>
key_until_dimmed() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  import -window root "$work/before.png" || fail "no screenshot"
  xdotool key --window "$window" "$1"
  shot_until 60 region_changed $((X + 40)) $((Y + 140)) 200 100 10000 || fail "$1 showed no prompt"
  keep_shot "$2"
}

# Waits until a card stands in the middle row of the window over the
# dimmed page, then keeps the screenshot as tessolan-<name>.png.
wait_for_card() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local middle=$((Y + HEIGHT / 2)) run="" behind=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 120)) $((Y + 140)) 120 100)
    run=$(white_run "$X" "$middle" "$WIDTH")
    # Dimmed: no pure white left there (page text in the region must not
    # pass for the dimming before the card is up).
    [[ -n $run && $behind != *"#FFFFFF"* ]] && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-$1.png"
  [[ -n $run ]] || fail "no card in the middle row"
  [[ $behind != *"#FFFFFF"* ]] || fail "the page margin is not dimmed: $behind"
}

check_word_count() {
  write_pdf "$work/words.pdf" 600 800 \
    "BT /F1 24 Tf 100 700 Td (The quick brown fox) Tj 0 -30 Td (jumps over) Tj ET" \
    "BT /F1 24 Tf 100 700 Td (Table below) Tj 0 -30 Td (cell one two) Tj ET" \
    "0 0 1 rg 100 300 400 400 re f"
  start_with --dialog word-count "$work/words.pdf"
  wait_for_title "$app" "words.pdf - Tessolan Local"
  wait_for_card word-count
  quit_with_ctrl_q "$app"
}

# Types the path into the open save dialog and takes it: save_in_dialog <path>
save_in_dialog() {
  type_zenity_path "$1"
  wait_until 60 window_gone "$box" || fail "the save dialog stayed open"
}

# The file exists and qpdf finds it sound: sound_pdf <file>
sound_pdf() {
  wait_until 60 test -s "$1" || fail "no $1 written"
  qpdf --check "$1" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check $1: $(tail -n3 "$work/qpdf.txt")"
}

# Pixels darker than 40 % of white in a rectangle of the last screenshot:
# the text of a page picture, where a page still waiting for its picture
# shows only a light grey number: preview_ink <x> <y> <w> <h>
preview_ink() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -threshold 40% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}

# The preview's picture area (320 × 380 at the right of the card, below its
# title) shows page text left, and with "both" also right, of its middle.
# The card's top is measured on each screenshot, as the card settles:
# preview_inked <card left> <both|left>
preview_inked() {
  local top
  top=$(white_top $(($1 + 6)) "$Y" $((HEIGHT / 2)))
  [[ -n $top ]] || return 1
  local x=$(($1 + 506)) y=$((top + 60))
  (( $(preview_ink "$x" "$y" 155 360) > 20 )) || return 1
  [[ $2 == left ]] || (( $(preview_ink $((x + 155)) "$y" 155 360) > 20 ))
}

# A three-page Letter document opened with the Print dialog: the preview
# shows the first page's own picture; "Save as PDF" (no printer service
# here) writes the print-ready PDF of the three pages; the dialog opened
# again with "Multiple" chosen shows two pages on the sheet and writes two
# sheets.
check_print() {
  # No print server answers, so the dialog offers "Save as PDF" whatever the
  # machine has installed.
  export CUPS_SERVER=127.0.0.1:9
  # Large text, so that the preview's small pictures of it still show ink.
  write_pdf "$work/three.pdf" 612 792 \
    "BT /F1 96 Tf 72 650 Td (P1) Tj ET" \
    "BT /F1 96 Tf 72 650 Td (P2) Tj ET" \
    "BT /F1 96 Tf 72 650 Td (P3) Tj ET"
  start_with --dialog print "$work/three.pdf"
  wait_for_title "$app" "three.pdf - Tessolan Local"
  wait_for_card print
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local left right top
  read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
  [[ -n $left ]] || fail "no left edge of the Print card"
  # "P1" stands at the page's upper left: only the left half has text.
  shot_until 60 preview_inked "$left" left ||
    { keep_shot print-no-picture; fail "the preview shows no picture of page 1"; }
  keep_shot print-preview
  click_card_primary
  save_in_dialog "$work/three-print.pdf"
  sound_pdf "$work/three-print.pdf"
  expect_eq "sheets of the print-ready PDF" "$(qpdf --show-npages "$work/three-print.pdf")" 3
  expect_eq "the text of sheet 2" "$(pdftotext -f 2 -l 2 "$work/three-print.pdf" - | tr -d '[:space:]')" P2
  # Ctrl+P opens the dialog again with the last choices; "Multiple" sits in
  # the row of sizing buttons, found from the card's left and top edges.
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+p
  wait_for_card print-again
  cp "$work/shot.png" "$work/before.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
  top=$(white_top $((left + 6)) "$Y" $((HEIGHT / 2)))
  [[ -n $top ]] || fail "no top of the Print card"
  # Measured on the card: the middle of "Multiple" is 169 across, 438 down.
  click_at $((left + 169)) $((top + 438))
  shot_until 60 card_changed 200 || fail "choosing Multiple changed nothing"
  wait_settled "the Print card" "$left" "$top" $((right - left)) 400
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-print-multiple.png"
  shot_until 60 preview_inked "$left" both ||
    { keep_shot print-no-pictures; fail "the preview does not show pages 1 and 2 side by side"; }
  click_card_primary
  save_in_dialog "$work/two-up.pdf"
  sound_pdf "$work/two-up.pdf"
  expect_eq "sheets with two pages each" "$(qpdf --show-npages "$work/two-up.pdf")" 2
  quit_with_ctrl_q "$app"
}

# A private CUPS server in $work/cups on a free port, its queues those of
# tests/fixtures/cups (tessolan-test, the default, writes out/job.pdf); the
# program and the CUPS commands reach it through CUPS_SERVER. It is a job of
# this script, so the cleanup stops it.
start_private_cups() {
  local fixtures port
  fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tests/fixtures/cups" && pwd)
  [[ -x /usr/sbin/cupsd ]] || fail "no CUPS daemon (install cups-daemon and cups-client)"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cups_root=$work/cups
  mkdir -p "$cups_root"
  # The filter runs as CUPS's own user when the server runs as root: it
  # must pass through the check's folder to reach the spooled file.
  chmod 711 "$work"
  "$fixtures/prepare_root.sh" "$cups_root" "$port" || fail "the CUPS folder was not prepared"
  export CUPS_SERVER=127.0.0.1:$port
  /usr/sbin/cupsd -f -c "$cups_root/cupsd.conf" -s "$cups_root/cups-files.conf" \
    >"$work/cupsd.txt" 2>&1 &
  wait_until 30 sh -c 'lpstat -r 2>/dev/null | grep -q "is running"' || fail "cupsd did not start"
  "$fixtures/add_queues.sh" "$cups_root" || fail "the test queues were not added"
}

# Ctrl+P on a three-page document finds the private server's default
# printer; "Print" sends the job, which arrives whole in the queue's file.
# Opens $work/<file> and prints it with Ctrl+P through the Print card's
# primary button once the printer search found <printers>, then waits for
# the job of <sheets> to leave <queue> for its file:
# print_through_cups <file> <card shot> <printers> <queue> <sheets> <queue file>
print_through_cups() {
  local file=$1 card=$2 printers=$3 queue=$4 sheets=$5 out=$6
  start_with "$work/$file"
  wait_for_title "$app" "$file - Tessolan Local"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+p
  wait_for_card "$card"
  wait_until 60 logged "printer search over: $printers printer(s)" ||
    fail "the printer search found nothing: $(grep -a "print" "$work/profile/logs/tessolan.log" | tail -n5)"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  wait_settled "the Print card" $((X + WIDTH / 2 - 260)) $((Y + HEIGHT / 2 - 200)) 520 400
  keep_shot "$card-ready"
  click_card_primary
  wait_until 60 logged "print job to $queue: spooled $sheets sheet(s)" ||
    fail "the job was not sent: $(grep -a 'print job to' "$work/profile/logs/tessolan.log")"
  wait_until 60 sh -c '[ -z "$(lpstat -o "$1")" ] && [ -s "$0" ]' "$out" "$queue" ||
    fail "no job reached the queue's file: $(grep -a '^E' "$cups_root/log/error_log" | tail -n3)"
}

check_print_cups() {
  start_private_cups
  write_pdf "$work/three.pdf" 612 792 \
    "BT /F1 36 Tf 72 650 Td (P1) Tj ET" \
    "BT /F1 36 Tf 72 650 Td (P2) Tj ET" \
    "BT /F1 36 Tf 72 650 Td (P3) Tj ET"
  print_through_cups three.pdf print-cups 2 tessolan-test 3 "$cups_root/out/job.pdf"
  qpdf --check "$cups_root/out/job.pdf" >"$work/qpdf.txt" 2>&1 ||
    fail "qpdf --check of the job: $(tail -n3 "$work/qpdf.txt")"
  expect_eq "pages of the printed job" \
    "$(pdfinfo "$cups_root/out/job.pdf" | awk '/^Pages:/ { print $2 }')" 3
  expect_eq "the text of sheet 2" \
    "$(pdftotext -f 2 -l 2 "$cups_root/out/job.pdf" - | tr -d '[:space:]')" P2
  expect_eq "completed jobs in the queue" "$(lpstat -W completed -o tessolan-test | wc -l)" 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  wait_settled "the window after sending" "$X" "$Y" "$WIDTH" "$HEIGHT"
  keep_shot print-cups-sent
  quit_with_ctrl_q "$app"
}

# The private server's default printer made one without Letter paper (its
# driver offers A4 only): Ctrl+P on a Letter document chooses A4 for it, so
# that "Print" sends the job instead of failing after the dialog closed, and
# the sheets arrive on A4.
check_print_paper() {
  start_private_cups
  sed -e '/Letter\|Legal/d' -e 's/^\*Default\(PageSize\|PageRegion\|ImageableArea\|PaperDimension\): .*/*Default\1: A4/' \
    "$cups_root/ppd/tessolan-test.ppd" >"$cups_root/ppd/tessolan-a4.ppd"
  lpadmin -p tessolan-a4 -E -v "file://$cups_root/out/a4.pdf" -P "$cups_root/ppd/tessolan-a4.ppd" 2>/dev/null ||
    fail "the A4 queue was not added"
  lpadmin -d tessolan-a4
  write_pdf "$work/letter.pdf" 612 792 "BT /F1 36 Tf 72 650 Td (L1) Tj ET"
  print_through_cups letter.pdf print-paper 3 tessolan-a4 1 "$cups_root/out/a4.pdf"
  expect_eq "the sheet's size" \
    "$(pdfinfo "$cups_root/out/a4.pdf" | awk '/^Page size:/ { printf "%.0f x %.0f", $3, $5 }')" "595 x 842"
  quit_with_ctrl_q "$app"
}

# The first white row from the top in a column: white_top <x> <y> <height>
white_top() {
  convert "$work/shot.png" -crop "1x$3+$1+$2" +repage txt:- |
    awk -F'[,:]' -v y0="$2" '/#FFFFFF/ { print y0 + $2; exit }'
}

check_js_console() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --dialog js-console "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_card js-console-empty
  cp "$work/shot.png" "$work/before.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" Tab
  xdotool type --window "$window" --delay 60 "1+1"
  xdotool key --window "$window" ctrl+Return
  # The echo and the error line change the card's output area.
  shot_until 60 card_changed 200 || fail "the console shows nothing after Ctrl+Return"
  wait_for_card js-console
  quit_with_ctrl_q "$app"
}

# More than <pixels> pixels of the middle of the window (where the cards
# stand) differ from $work/before.png: card_changed <pixels>
card_changed() {
  (( $(changed_pixels $((X + WIDTH / 2 - 260)) $((Y + HEIGHT / 2 - 200)) 520 400) > $1 ))
}

check_unlock() {
  make_pdf "$work/open.pdf" "0 0 1"
  qpdf --encrypt secret owner-secret 256 -- "$work/open.pdf" "$work/locked.pdf" ||
    fail "qpdf could not encrypt"
  start_with "$work/locked.pdf"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local behind="" red=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    behind=$(unique_colour $((X + 40)) $((Y + 140)) 200 100)
    [[ -n $behind && $behind != "#FFFFFF" && $behind != "#000000" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-unlock-prompt.png"
  # Red text pixels in the card's left half (the red Open button lies in
  # the right half), kept inside the card so that the Home page's red
  # accents behind it do not count: anti-aliased, so counted by hue, not by
  # one colour.
  red_pixels() {
    convert "$work/shot.png" -crop "195x180+$((X + WIDTH / 2 - 215))+$((Y + HEIGHT / 2 - 90))" +repage \
      -fx '(r - g > 0.2 && r - b > 0.2) ? 1 : 0' -format '%[fx:int(mean*w*h)]' info:
  }
  (( $(red_pixels) == 0 )) || fail "an error line before any answer"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool type --delay 50 wrong
  xdotool key Return
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(red_pixels)
    (( red > 20 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-unlock-wrong.png"
  (( red > 20 )) || fail "no red error line after a wrong password ($red red pixels)"
  xdotool type --delay 50 secret
  xdotool key Return
  wait_for_title "$app" "locked.pdf - Tessolan Local"
  wait_for_page "#0000FF" unlock-open
  quit_with_ctrl_q "$app"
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
  quit_with_ctrl_q "$app"
  grep -q '"window"' "$work/profile/tessolan-store.json" || fail "no window state in the store"
}

# Over the blue rectangle of page 1 (window geometry in X and Y), pressed
# and moved in steps so the toolkit sees a drag; the button stays down.
press_and_drag_over_blue() {
  xdotool mousemove $((X + 520)) $((Y + 460)); sleep 0.3
  xdotool mousedown 1; sleep 0.3
  for step in 1 2 3 4 5; do
    xdotool mousemove $((X + 520 + step * 30)) $((Y + 460 + step * 20)); sleep 0.1
  done
  sleep 0.3
}

check_snapshot() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --quick snapshot "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" snapshot-before
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  press_and_drag_over_blue
  xdotool mouseup 1
  local notice=""
  for _ in $(seq 600); do
    notice=$(grep -rhao 'The selected area has been copied ([0-9]* × [0-9]* pixels)' \
      "$work/profile" 2>/dev/null | tail -n1)
    [[ -n $notice ]] && break
    sleep 0.1
  done
  [[ -n $notice ]] || fail "no snapshot notice in the log: $(grep -rha snapshot "$work/profile" | tail -n3)"
  xclip -o -selection clipboard -t image/png >"$work/clip.png" 2>/dev/null ||
    fail "the clipboard holds no PNG"
  local size
  size=$(identify -format '%w × %h' "$work/clip.png") || fail "the clipboard's PNG does not read"
  expect_eq "snapshot notice" "$notice" "The selected area has been copied ($size pixels)"
  [[ -n ${E2E_SHOT_DIR:-} ]] && import -window root "$E2E_SHOT_DIR/tessolan-snapshot.png"
  return 0
}

# One 600 × 800 point page drawing a 2 × 2 red image over the square of
# make_pdf: make_image_pdf <file>
make_image_pdf() {
  local content="q 400 0 0 400 100 300 cm /Im1 Do Q" image="ff0000ff0000ff0000ff0000>"
  printf "%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /XObject << /Im1 5 0 R >> >> /Contents 4 0 R >> endobj\n4 0 obj << /Length ${#content} >> stream\n$content\nendstream endobj\n5 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /ASCIIHexDecode /Length ${#image} >> stream\n$image\nendstream endobj\ntrailer << /Size 6 /Root 1 0 R >>\n%%%%EOF\n" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

# The box of the pixels of exactly one colour, as "<w> <h> <x> <y>":
# pixel_box <image> <hex colour>
pixel_box() {
  convert "$1" -fill black +opaque "$2" -format '%@' info: | tr 'x+' '  '
}

# Waits until the colour's box in the screenshot is the given one within 2
# pixels on each figure ("-" matches any), or with "none" until the colour
# is gone:
# wait_for_pixel_box <hex colour> <"w h x y" | none> <what>
wait_for_pixel_box() {
  local box="" a b
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(pixel_box "$work/shot.png" "$1")
    if [[ $2 == none ]]; then
      [[ -z $box || $box == 0\ 0\ * ]] && return
    else
      read -r -a a <<<"$box"; read -r -a b <<<"$2"
      if (( ${#a[@]} == 4 )); then
        local i near=1
        for i in 0 1 2 3; do
          [[ ${b[i]} == - ]] && continue
          (( a[i] - b[i] <= 2 && b[i] - a[i] <= 2 )) || near=0
        done
        (( near )) && return
      fi
    fi
    sleep 0.2
  done
  fail "$3: the box of $1 is '$box', want '$2'"
}

check_image_menu() {
  make_image_pdf "$work/a.pdf"
  start_with --quick edit-text "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#FF0000" image-menu-before
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local before w h x y
  before=$(red_box "$work/shot.png")
  read -r w h x y <<<"$before"
  (( w > 100 && h > 100 )) || fail "no red image on the page: $before"
  # Near the top-left corner, so the menu below the pointer ends over the image.
  local cx=$((x + 15)) cy=$((y + 15))
  xdotool mousemove "$cx" "$cy" click 3
  # The menu lies right of and below the pointer, over the red image.
  shot_until 60 menu_at $((cx + 10)) $((cy + 10)) || fail "no menu beside the pointer"
  keep_shot image-menu
  # Its last row, "Delete", above the lowest white pixel row of the menu's
  # column (its shadow below is neither white nor red).
  local column bottom=0 row colour
  column=$(convert "$work/shot.png" -crop "1x$((y + h - cy - 12))+$((cx + 30))+$((cy + 2))" +repage txt:- | tail -n +2)
  while read -r row colour; do
    row=${row#*,}; row=${row%%:*}
    [[ $colour == *"#FFFFFF"* ]] && bottom=$row
  done < <(sed -E 's/^[^,]*,([0-9]+):.*(#[0-9A-F]{6}).*/x,\1: \2/' <<<"$column")
  (( bottom > 100 )) || fail "the menu has no rows below the pointer"
  (( bottom < y + h - cy - 14 )) || fail "the menu reaches past the image: $bottom"
  click_at $((cx + 30)) $((cy + 2 + bottom - 16))
  wait_for_pixel_box "#FF0000" none "after Delete"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-image-deleted.png"
  xdotool key --window "$window" ctrl+z
  wait_for_pixel_box "#FF0000" "$before" "after Ctrl+Z"
  # Select (the selection's faint red fill turns the image #FD0202), then
  # drag by (-60, -40).
  cx=$((x + w / 2)) cy=$((y + h / 2))
  click_at "$cx" "$cy"
  local frame=""
  for _ in $(seq 30); do
    import -window root "$work/shot.png" || fail "no screenshot"
    frame=$(pixel_box "$work/shot.png" "#FD0202")
    read -r w h x y <<<"$frame"
    (( w > 100 )) && break
    sleep 0.2
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-image-click.png"
  (( w > 100 )) || fail "no selection after the click: '$frame'"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-image-selected.png"
  drag_from_to "$cx" "$cy" $((cx - 60)) $((cy - 40))
  # The image reaches below the view: moved up, more of it shows.
  wait_for_pixel_box "#FD0202" "$w - $((x - 60)) $((y - 40))" "the selected image after the drag"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-image-moved.png"
  return 0
}

# The strip above the window's bottom edge where the notice toasts show
# differs from $work/before.png: toast_changed
toast_changed() {
  (( $(changed_pixels $((X + WIDTH / 2 - 300)) $((Y + HEIGHT - 90)) 600 60) > 50 ))
}

# A menu (more than one colour) in the 60 x 40 area from the point: menu_at <x> <y>
menu_at() {
  (( $(unique_colour "$1" "$2" 60 40 | wc -w) > 1 ))
}

# Starts the clipboard owner with its arguments; it holds the selection until
# descriptor 3 closes: start_clipboard_owner <args...>
start_clipboard_owner() {
  local owner=${binary%/*}/tessolan_e2e_clipboard
  rm -f "$work/owner-in" "$work/owner.txt"
  mkfifo "$work/owner-in"
  "$owner" "$@" <"$work/owner-in" >"$work/owner.txt" 2>&1 &
  owner_pid=$!
  exec 3>"$work/owner-in"
  for _ in $(seq 600); do
    grep -q ready "$work/owner.txt" 2>/dev/null && return
    kill -0 "$owner_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the clipboard owner did not start: $(cat "$work/owner.txt")"
}

stop_clipboard_owner() {
  exec 3>&-
  wait "$owner_pid" || fail "the clipboard owner ended with an error: $(cat "$work/owner.txt")"
}

check_image_clipboard() {
  start_xvfb
  local folder="$work/data/Tessolan/Clipboard" name="Q3 report.final p1 img2.jpg"
  mkdir -p "$folder"
  head -c 300000 /dev/urandom >"$folder/$name"
  start_clipboard_owner file "$folder/$name"
  local targets
  targets=$(xclip -o -selection clipboard -t TARGETS) || fail "no TARGETS answer"
  for target in TARGETS TIMESTAMP text/uri-list x-special/gnome-copied-files; do
    grep -qx "$target" <<<"$targets" || fail "TARGETS lacks $target: $targets"
  done
  local uri_list gnome uri
  uri_list=$(xclip -o -selection clipboard -t text/uri-list | od -An -c | tr -s ' \n' ' ')
  uri="file://${folder// /%20}/Q3%20report.final%20p1%20img2.jpg"
  expect_eq "text/uri-list" "$(xclip -o -selection clipboard -t text/uri-list | tr -d '\r')" "$uri"
  [[ $uri_list == *'\r \n'* ]] || fail "text/uri-list does not end its line with CR LF: $uri_list"
  gnome=$(xclip -o -selection clipboard -t x-special/gnome-copied-files)
  expect_eq "x-special/gnome-copied-files" "$gnome" $'copy\n'"$uri"
  local path=${uri#file://}
  path=${path//%20/ }
  expect_eq "the named file's SHA-256" "$(sha256sum <"$path" | cut -d' ' -f1)" \
    "$(sha256sum <"$folder/$name" | cut -d' ' -f1)"
  xclip -o -selection clipboard -t image/png >/dev/null 2>&1 && fail "a file copy answered image/png"
  stop_clipboard_owner

  # About 6 MB of noise: more than one request carries, so it goes in chunks.
  start_clipboard_owner png 1500 1000 "$work/offered.png"
  targets=$(xclip -o -selection clipboard -t TARGETS) || fail "no TARGETS answer"
  grep -qx image/png <<<"$targets" || fail "TARGETS lacks image/png: $targets"
  xclip -o -selection clipboard -t image/png >"$work/clip.png" || fail "no image/png answer"
  expect_eq "PNG size" "$(identify -format '%w × %h' "$work/clip.png")" "1500 × 1000"
  cmp -s "$work/clip.png" "$work/offered.png" || fail "the PNG read differs from the one offered"
  # Another client takes the clipboard: the picture is no longer offered.
  printf 'other text' | xclip -selection clipboard -i 3>&-  # its daemon keeps no owner input
  wait_until 60 clipboard_holds "other text"
  expect_eq "clipboard after another copy" "$(xclip -o -selection clipboard)" "other text"
  xclip -o -selection clipboard -t TARGETS | grep -qx image/png && fail "the picture is still offered"
  stop_clipboard_owner
  return 0
}

# The settings text stored in the profile's store (a JSON string, so its
# quotes appear escaped in the file).
stored_settings_hold() {  # stored_settings_hold <escaped text>
  grep -qF -- "$1" "$work/profile/tessolan-store.json"
}

# The window shows its tab strip's icons at the start of its first row;
# sets X, Y, WIDTH, HEIGHT: window_drawn
window_drawn() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  (( $(unique_colour "$X" "$Y" 120 38 | wc -w) > 3 ))
}

run_until_term() {  # starts the program, waits for its window, ends it with SIGTERM
  "$binary" >"$work/out.txt" 2>"$work/err.txt" &
  local app=$!
  wait_for_window "$app"
  shot_until 60 window_drawn || fail "the window's first frame never showed"
  kill -TERM "$app"
  local code=0
  wait "$app" || code=$?
  expect_eq "exit code after SIGTERM" "$code" 0
}

# The mean brightness (0 to 1) of a rectangle of the screenshot:
# mean_brightness <x> <y> <w> <h>
mean_brightness() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -format '%[fx:mean]' info:
}

# A key pressed and released: the shell's queue gives the press a frame of
# its own. hold_key <key>
hold_key() {
  xdotool keydown --window "$window" "$1"; xdotool keyup --window "$window" "$1"
}

# The query of the palette's last logged rows: palette_query
palette_query() {
  local line
  line=$(grep -a 'palette rows for "' "$work/profile/logs/tessolan.log" 2>/dev/null | tail -n1)
  line=${line#*palette rows for \"}
  echo "${line%%\": *}"
}

# The palette's last rows were listed for a non-empty start of the query:
# palette_took <query>
palette_took() {
  local taken
  taken=$(palette_query)
  [[ -n $taken && ${1,,} == "${taken,,}"* ]]
}

# Ctrl+K and a query typed into the palette, once it lists its rows (at
# debug level in the log): open_palette <query>
open_palette() {
  local before
  before=$(log_count 'palette rows for "')
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+k
  wait_until 60 logged_more 'palette rows for "' "$before" || fail "Ctrl+K opened no palette"
  xdotool type --window "$window" --delay 80 "$1"
  wait_until 60 palette_took "$1" || fail "the palette did not take \"$1\": \"$(palette_query)\""
}

# A command from the palette (Ctrl+K, the query, Return), waited for until
# it runs: run_palette <query>
run_palette() {
  local before
  before=$(log_count "running command ")
  open_palette "$1"
  hold_key Return
  wait_until 60 logged_more "running command " "$before" ||
    fail "\"$1\" and Return in the palette ran no command"
}

check_palette_dark() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" palette-dark-before
  # The mode bar, right of its mode tabs: white in the light theme.
  local bar="$((X + 420)) $((Y + 39)) 500 46" light dark=""
  light=$(mean_brightness $bar)
  awk -v b="$light" 'BEGIN { exit !(b > 0.9) }' || fail "the mode bar is not light at first: $light"
  run_palette dark
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    dark=$(mean_brightness $bar)
    awk -v b="$dark" 'BEGIN { exit !(b < 0.3) }' && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-palette-dark.png"
  awk -v b="$dark" 'BEGIN { exit !(b < 0.3) }' || fail "Enter on \"dark\" left the mode bar at $dark"
}

check_combine() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with
  run_palette "multiple files"
  zenity_window
  # The dialog's location field takes a typed path; the keys wait in the
  # dialog's queue in order.
  zenity_location
  xdotool type --window "$box" --delay 40 "$work/a.pdf"
  zenity_settled
  xdotool key --window "$box" Return
  local title=""
  for _ in $(seq 300); do
    title=$(xdotool getwindowname "$window" 2>/dev/null)
    [[ $title == *Combined.pdf* ]] && break
    kill -0 "$app" 2>/dev/null || ended_early
    sleep 0.1
  done
  [[ $title == *Combined.pdf* ]] || fail "title: got '$title', want the Combined.pdf tab"
  # The combined tab opens in the Organize Pages grid with its page
  # selected: the first card's picture shows the rectangle, the card's
  # white page below it.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local inside="" margin=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    inside=$(unique_colour $((X + 100)) $((Y + 145)) 60 60)
    margin=$(unique_colour $((X + 85)) $((Y + 225)) 90 40)
    [[ $inside == "#0000FF" && $margin == "#FFFFFF" ]] && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-combine-page.png"
  expect_eq "inside the rectangle of page 1" "$inside" "#0000FF"
  expect_eq "the margin of page 1" "$margin" "#FFFFFF"
}

# The middle of the box of the accent red (#C62828) in a band of the last
# screenshot, left in cx and cy; with a third argument, only a box whose
# middle lies within that many pixels of the window's middle counts:
# accent_in_band <top> <height> [<from the middle>]
accent_in_band() {
  local found
  found=$(convert "$work/shot.png" -crop "${WIDTH}x$2+$X+$1" +repage -fill black +opaque "#C62828" \
    -fill white -opaque "#C62828" -trim -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+' |
    awk '$3 > 20 && $4 > 10 { print $1 + int($3 / 2), $2 + int($4 / 2) }')
  [[ -n $found ]] || return 1
  read -r cx cy <<<"$found"
  if [[ -n ${3:-} ]]; then
    local off=$((cx - WIDTH / 2))
    (( off < 0 )) && off=$((-off))
    (( off <= $3 )) || { cx=""; return 1; }
  fi
  cx=$((cx + X)); cy=$((cy + $1))
}

# Waits for the accent red in the band and clicks its middle:
# click_accent_in_band <top> <height> <what> [<from the middle>]
click_accent_in_band() {
  local cx="" cy=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    accent_in_band "$1" "$2" "${4:-}" && break
    cx=""
    sleep 0.3
  done
  [[ -n $cx ]] || fail "no red $3 shown"
  click_at "$cx" "$cy"
}

check_combine_files() {
  mkdir -p "$work/in"
  write_pdf "$work/in/a.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (A1) Tj ET" "BT /F1 30 Tf 50 150 Td (A2) Tj ET"
  write_pdf "$work/in/b.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (B1) Tj ET"
  start_with
  wait_for_title "$app" "Tessolan Local"
  run_palette "Combine files"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # The empty state's primary "Add files…" is the one accent-red control
  # below the heading row.
  click_accent_in_band $((Y + 200)) $((HEIGHT - 260)) '"Add files…" button' 200
  keep_shot combine-files-empty
  zenity_window
  zenity_location
  xdotool type --window "$box" --delay 40 "$work/in/"
  zenity_settled
  xdotool key --window "$box" Return
  zenity_settled
  zenity_key ctrl+a "selection of both files"
  xdotool key --window "$box" Return
  wait_until 100 logged "added 2 files to the Combine list" || fail "the two files were not added"
  local summary=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    summary=$(convert "$work/shot.png" -crop "${WIDTH}x70+$X+$((Y + HEIGHT - 110))" +repage \
      -format '%k' info: 2>/dev/null)
    (( ${summary:-0} > 2 )) && break
    sleep 0.3
  done
  keep_shot combine-files-listed
  # Below the mode bar, whose active tab is underlined in the same red.
  click_accent_in_band $((Y + 95)) 90 "Combine button"
  wait_for_title "$app" "Combined.pdf - Tessolan Local"
  import -window root "$work/shot.png" || true
  keep_shot combine-files-combined
  local log=$work/profile/logs/tessolan.log out=$work/combined-out.pdf
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  wait_until 60 has_focus "$window" || fail "the window never took the keyboard back"
  xdotool key --window "$window" ctrl+shift+s
  type_zenity_path "$out"
  for _ in $(seq 600); do
    grep -qa "saved $out" "$log" 2>/dev/null && break
    sleep 0.1
  done
  [[ -f $out ]] || fail "Save As wrote no combined file"
  qpdf --check "$out" >/dev/null 2>&1 || fail "qpdf --check fails on the combined file"
  expect_eq "pages of the combined file" "$(qpdf --show-npages "$out")" 3
  expect_eq "text of the combined file" "$(pdftotext "$out" - | tr -s ' \n\f' ' ' | sed 's/ *$//')" "A1 A2 B1"
}

# The red page pictures (x y w h, left to right) of the Combine grid in the
# last screenshot.
combine_red_pages() {
  convert "$work/shot.png" -crop "${WIDTH}x$((HEIGHT - 200))+$X+$((Y + 200))" +repage \
    -fuzz 8% -fill black +opaque "#FF0000" -fill white -opaque "#FF0000" \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '$NF ~ /255,255,255/ { split($2, g, /[x+]/); if (g[1] >= 60 && g[2] >= 40) print g[3], g[4], g[1], g[2] }' |
    sort -n | awk -v x="$X" -v y="$((Y + 200))" '{ print $1 + x, $2 + y, $3, $4 }'
}

check_combine_grid() {
  mkdir -p "$work/in"
  local page
  local -a pages=()
  for page in 1 2 3; do
    pages+=("1 0 0 rg 0 0 400 300 re f 0 g BT /F1 40 Tf 60 40 Td (P$page) Tj ET")
  done
  write_pdf "$work/in/a.pdf" 400 300 "${pages[@]}"
  write_pdf "$work/in/b.pdf" 400 300 "0 0 1 rg 0 0 400 300 re f 1 g BT /F1 40 Tf 60 40 Td (B1) Tj ET"
  start_with
  wait_for_title "$app" "Tessolan Local"
  run_palette "Combine files"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  click_accent_in_band $((Y + 200)) $((HEIGHT - 260)) '"Add files…" button' 200
  zenity_window
  zenity_location
  xdotool type --window "$box" --delay 40 "$work/in/"
  zenity_settled
  xdotool key --window "$box" Return
  zenity_settled
  zenity_key ctrl+a "selection of both files"
  xdotool key --window "$box" Return
  wait_until 100 logged "added 2 files to the Combine list" || fail "the two files were not added"
  # The first card's picture arrives from its render pool.
  local reds=""
  shot_until 60 eval 'reds=$(combine_red_pages); [[ -n $reds ]]' || fail "no card shows its red page"
  keep_shot combine-grid-files
  local rx ry rw rh
  read -r rx ry rw rh <<<"$(sed -n 1p <<<"$reds")"
  # "Expand" from the card's context menu: a right click near the picture's
  # top-left corner opens the menu right of and below the pointer, over the
  # red picture; its rows are the bar's buttons last first, so "Expand" is
  # the lowest.
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local cx=$((rx + 8)) cy=$((ry + 8))
  xdotool mousemove "$cx" "$cy" click 3
  shot_until 30 menu_at $((cx + 10)) $((cy + 10)) || fail "no menu beside the pointer"
  keep_shot combine-grid-menu
  # Its last row lies above the lowest white pixel row of the menu's column.
  local column bottom=0 row colour
  column=$(convert "$work/shot.png" -crop "1x$((ry + rh - cy - 2))+$((cx + 30))+$((cy + 2))" +repage txt:- | tail -n +2)
  while read -r row colour; do
    row=${row#*,}; row=${row%%:*}
    [[ $colour == *"#FFFFFF"* ]] && bottom=$row
  done < <(sed -E 's/^[^,]*,([0-9]+):.*(#[0-9A-F]{6}).*/x,\1: \2/' <<<"$column")
  (( bottom > 40 )) || fail "the card's menu has no rows below the pointer"
  (( bottom < ry + rh - cy - 4 )) || fail "the card's menu reaches past the picture: $bottom"
  click_at $((cx + 30)) $((cy + 2 + bottom - 16))
  shot_until 60 eval 'reds=$(combine_red_pages); (( $(wc -l <<<"$reds") == 3 ))' ||
    fail "Expand shows $(wc -l <<<"$reds") red page cards, not 3: $reds"
  keep_shot combine-grid-expanded
  local ax ay aw ah cx cy cw ch
  read -r ax ay aw ah <<<"$(sed -n 1p <<<"$reds")"
  read -r cx cy cw ch <<<"$(sed -n 3p <<<"$reds")"
  # The third page card dragged to the left edge of the first.
  local fx=$((cx + cw / 2)) fy=$((cy + ch / 2)) tx=$((ax - 20)) ty=$((ay + ah / 2)) step
  xdotool mousemove "$fx" "$fy"; sleep 0.2
  xdotool mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((fx + (tx - fx) * step / 10)) $((fy + (ty - fy) * step / 10)); sleep 0.05
  done
  cp "$work/shot.png" "$work/before.png"
  # The drop line shows before the button goes up.
  shot_until 30 region_changed $((tx - 10)) $((ay - 20)) 40 $((ah + 40)) 20 || fail "no drop line while dragging"
  xdotool mouseup 1
  # The first card's label turns from "Page 1" to "Page 3".
  cp "$work/shot.png" "$work/before.png"
  shot_until 30 region_changed "$ax" $((ay + ah + 4)) "$aw" 40 20 || fail "the dragged page card did not move"
  keep_shot combine-grid-moved
  click_accent_in_band $((Y + 95)) 90 "Combine button"
  wait_for_title "$app" "Combined.pdf - Tessolan Local"
  local log=$work/profile/logs/tessolan.log out=$work/combined-grid.pdf
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  wait_until 60 has_focus "$window" || fail "the window never took the keyboard back"
  xdotool key --window "$window" ctrl+shift+s
  type_zenity_path "$out"
  wait_until 60 logged "saved $out" || fail "Save As wrote no combined file"
  qpdf --check "$out" >/dev/null 2>&1 || fail "qpdf --check fails on the combined file"
  expect_eq "text of the combined file" "$(pdftotext "$out" - | tr -s ' \n\f' ' ' | sed 's/ *$//')" "P3 P1 P2 B1"
}

# The boxes (x y w h, top to bottom) of the Combine table's Pages fields
# in the last screenshot: the straight top and bottom edges of their
# 88-point outline in the border grey (the rounded corners part them).
combine_page_boxes() {
  convert "$work/shot.png" -crop "${WIDTH}x$((HEIGHT - 150))+$X+$((Y + 150))" +repage \
    -fuzz 4% -fill black +opaque "#DADADE" -fill white -opaque "#DADADE" \
    -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
    awk '$NF ~ /255,255,255/ { split($2, g, /[x+]/); if (g[1] >= 76 && g[1] <= 90 && g[2] == 1) print g[3], g[4], g[1] }' |
    sort -n -k2 | awk -v x="$X" -v y="$((Y + 150))" '
      NR % 2 == 1 { left = $1; top = $2; width = $3 }
      NR % 2 == 0 && $2 - top > 15 && $2 - top < 45 { print left - 3 + x, top + y, width + 6, $2 - top }'
}

check_combine_list() {
  mkdir -p "$work/in"
  write_pdf "$work/in/a.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (A1) Tj ET"
  write_pdf "$work/in/b.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (B1) Tj ET" "BT /F1 30 Tf 50 150 Td (B2) Tj ET"
  write_pdf "$work/in/c.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (C1) Tj ET"
  start_with --combine-view list
  wait_for_title "$app" "Tessolan Local"
  run_palette "Combine files"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # "Add folder…" stands 8 points right of the empty state's red "Add
  # files…", the one red control near the middle of the view.
  local red=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(convert "$work/shot.png" -crop "${WIDTH}x$((HEIGHT - 260))+$X+$((Y + 200))" +repage \
      -fill black +opaque "#C62828" -fill white -opaque "#C62828" -trim -format '%X %Y %w %h' info: \
      2>/dev/null | tr -d '+' |
      awk -v mid=$((WIDTH / 2)) '$3 > 20 && $4 > 10 && ($1 + $3 / 2 - mid)^2 < 250^2')
    [[ -n $red ]] && break
    sleep 0.3
  done
  [[ -n $red ]] || fail "no red \"Add files…\" in the empty state"
  keep_shot combine-list-empty
  local rx ry rw rh
  read -r rx ry rw rh <<<"$red"
  click_at $((X + rx + rw + 8 + 45)) $((Y + 200 + ry + rh / 2))
  choose_folder "$work/in"
  wait_until 100 logged "added 3 files to the Combine list" || fail "the folder's three files were not added"
  local boxes=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    boxes=$(combine_page_boxes)
    (( $(wc -l <<<"$boxes") == 3 )) && break
    sleep 0.3
  done
  keep_shot combine-list-listed
  (( $(wc -l <<<"$boxes") == 3 )) || fail "the table shows $(wc -l <<<"$boxes") Pages boxes, not 3: $boxes"
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah <<<"$(sed -n 1p <<<"$boxes")"
  read -r bx by bw bh <<<"$(sed -n 2p <<<"$boxes")"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  click_at $((bx + bw / 2)) $((by + bh / 2))
  wait_settled "the Pages box" "$bx" "$by" "$bw" "$bh"
  cp "$work/shot.png" "$work/before.png"
  xdotool type --window "$window" --delay 60 "2-1"
  shot_until 60 region_changed "$bx" "$by" "$bw" "$bh" 20 || fail "the Pages box shows no typed range"
  keep_shot combine-list-range
  # A's file name, left of its Pages box, then Alt+Down moves A below B.
  click_at $((ax - 60)) $((ay + ah / 2))
  wait_settled "the table" "$X" "$ay" "$WIDTH" $((by + bh - ay))
  cp "$work/shot.png" "$work/before.png"
  xdotool key --window "$window" alt+Down
  shot_until 60 region_changed "$bx" "$ay" "$bw" $((by + bh - ay)) 40 || fail "Alt+Down moved no row"
  keep_shot combine-list-moved
  click_accent_in_band $((Y + 95)) 90 "Combine button"
  wait_for_title "$app" "Combined.pdf - Tessolan Local"
  local log=$work/profile/logs/tessolan.log out=$work/combined-list.pdf
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  wait_until 60 has_focus "$window" || fail "the window never took the keyboard back"
  xdotool key --window "$window" ctrl+shift+s
  type_zenity_path "$out"
  wait_until 60 logged "saved $out" || fail "Save As wrote no combined file"
  qpdf --check "$out" >/dev/null 2>&1 || fail "qpdf --check fails on the combined file"
  expect_eq "text of the combined file" "$(pdftotext "$out" - | tr -s ' \n\f' ' ' | sed 's/ *$//')" "B2 B1 A1 C1"
}

# Width and height of the box of one colour: box_size <hex colour>
box_size() {
  local box
  box=$(colour_box "$1")
  [[ -n $box ]] && echo "$box" | awk '{ print $3, $4 }'
}

# A wide red bar near the top of a portrait page: upright it is wider than
# tall, turned a quarter it is taller than wide. Writes the file, starts the
# program on it and waits for the upright bar: start_on_red_bar <file>
start_on_red_bar() {
  write_pdf "$1" 600 800 "1 0 0 rg 100 600 400 100 re f"
  start_with "$1"
  wait_for_title "$app" "$(basename "$1") - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local w=0 h=0
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h <<<"$(box_size "#FF0000")"
    (( ${w:-0} > 3 * ${h:-1} )) && break
    sleep 0.5
  done
  (( ${w:-0} > 3 * ${h:-1} )) || fail "no upright red bar: ${w}x${h}"
}

check_palette_rotate() {
  start_on_red_bar "$work/r.pdf"
  open_palette rot
  # The palette's first row, "Rotate pages clockwise", at the top centre.
  click_at $((X + WIDTH / 2)) $((Y + 158))
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h <<<"$(box_size "#FF0000")"
    (( ${h:-0} > 3 * ${w:-1} )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-palette-rotate.png"
  (( ${h:-0} > 3 * ${w:-1} )) || fail "a click on the row left the bar at ${w}x${h}"
}

# The box of the Home page's red file icons (rgb 224, 62, 62) as
# "<w> <h> <x> <y>".
file_icon_box() {
  convert "$work/shot.png" -fill black +opaque "#E03E3E" -format '%@' info: | tr 'x+' '  '
}

check_home() {
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  unset TESSOLAN_LOG
  mkdir -p "$work/profile" "$work/Scans"
  make_pdf "$work/Scans/older.pdf" "0 0 1"
  make_pdf "$work/Scans/middle.pdf" "0 1 0"
  make_pdf "$work/Scans/newest.pdf" "1 0 0"
  touch -d '2026-01-01 10:00' "$work/Scans/older.pdf"
  touch -d '2026-01-02 10:00' "$work/Scans/middle.pdf"
  touch -d '2026-01-03 10:00' "$work/Scans/newest.pdf"
  write_settings_store "{\"pinned_folders\":[\"$work/Scans/\"]}"
  "$binary" --left closed --home any >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  wait_for_window "$app"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local w=0 h x y
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h x y <<<"$(file_icon_box)"
    # Three rows of 38 points: the icons span two row heights and one icon.
    ((h > 90)) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-home.png"
  ((h > 90 && h < 110)) || fail "three file rows: red icon box $w x $h at $x,$y"
  ((w > 5 && w < 24)) || fail "one column of file icons: width $w"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # The top row is the newest file.
  click_at $((x + 200)) $((y + 8))
  wait_for_title "$app" "newest.pdf - Tessolan Local"
  wait_for_page "#FF0000" home-opened
}

check_recovery() {
  start_on_red_bar "$work/r.pdf"
  rotate_page
  local w=0 h=0
  for _ in $(seq 20); do
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h <<<"$(box_size "#FF0000")"
    (( ${h:-0} > 3 * ${w:-1} )) && break
    sleep 0.3
  done
  (( ${h:-0} > 3 * ${w:-1} )) || fail "the page did not turn: ${w}x${h}"
  # The autosave runs at the first frame a minute after start; an idle
  # window draws no frame, so the pointer moves.
  local recovery=$work/profile/Recovery snapshot="" deadline=$((SECONDS + 95)) i=0
  until [[ -n $snapshot && -f ${snapshot%.pdf}.json ]] || (( SECONDS >= deadline )); do
    i=$(( (i + 1) % 50 ))
    xdotool mousemove $((X + 300 + i)) $((Y + 400))
    sleep 0.5
    snapshot=$(ls "$recovery"/*.pdf 2>/dev/null | head -n1)
  done
  [[ -n $snapshot ]] || fail "no snapshot in $recovery: $(ls -a "$recovery" 2>&1)"
  grep -q '"name": "r.pdf"' "${snapshot%.pdf}.json" || fail "metadata: $(cat "${snapshot%.pdf}.json")"
  local dead_lock
  dead_lock=$(ls "$recovery"/instance-*.lock)
  kill -KILL "$app"
  wait "$app" 2>/dev/null
  [[ -f $dead_lock ]] || fail "the killed instance left no lock file"

  "$binary" --left closed >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  wait_for_window "$app"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  [[ ! -e $dead_lock ]] || fail "the stale lock file stayed"
  # The Recover button: the accent-filled box in the window's right half
  # (the heading's clock icon, left, has the accent colour too).
  local box="" half=$((X + WIDTH / 2))
  for _ in $(seq 60); do
    import -window root "$work/full.png" || fail "no screenshot"
    convert "$work/full.png" -crop "$((WIDTH / 2))x${HEIGHT}+${half}+${Y}" +repage "$work/shot.png"
    box=$(colour_box "#C62828")
    [[ -n $box ]] && break
    sleep 0.3
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/full.png" "$E2E_SHOT_DIR/tessolan-recovery-prompt.png"
  [[ -n $box ]] || fail "no Recovery box with its Recover button"
  local bx by bw bh
  read -r bx by bw bh <<<"$box"
  click_at $((half + bx + bw / 2)) $((Y + by + bh / 2))
  wait_for_title "$app" "r.pdf - Tessolan Local"
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h <<<"$(box_size "#FF0000")"
    (( ${h:-0} > 3 * ${w:-1} )) && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-recovered.png"
  (( ${h:-0} > 3 * ${w:-1} )) || fail "the recovered page is not turned: ${w}x${h}"
  # Unsaved: Ctrl+Q asks to save instead of quitting.
  key_until_dimmed ctrl+q recovery-quit-prompt
  kill -0 "$app" 2>/dev/null || fail "Ctrl+Q quit a recovered document without asking"
  [[ -f $snapshot ]] || fail "the snapshot went before the document was saved"
}

# A PDF of <pages> pages of text, 40 lines each, and a green box near the top of the
# last page: make_long_pdf <file> <pages>
make_long_pdf() {
  awk -v pages="$2" 'BEGIN {
    line = "The quick brown fox jumps over the lazy dog while the page keeps its words.";
    n = 4; kids = "";
    printf "%%PDF-1.4\n";
    for (p = 1; p <= pages; p++) {
      content = "BT /F1 10 Tf 40 760 Td 13 TL";
      for (l = 1; l <= 40; l++) content = content " (" p "." l " " line ") '"'"'";
      content = content " ET";
      if (p == pages) content = content " 0 1 0 rg 100 500 400 200 re f";
      kids = kids n " 0 R ";
      printf "%d 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >> endobj\n", n, n + 1;
      printf "%d 0 obj << /Length %d >> stream\n%s\nendstream endobj\n", n + 1, length(content), content;
      n += 2;
    }
    printf "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [%s] /Count %d >> endobj\n3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\ntrailer << /Size %d /Root 1 0 R >>\n%%%%EOF\n", kids, pages, n;
  }' >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the long PDF"
}

# Resident memory of a process in MB, now (VmRSS) or at its peak (VmHWM):
# memory_mb <pid> <VmRSS|VmHWM>
# The page view shows lines of text (dark pixels) and no green box (which
# only the last page has): page_text_drawn, first_page_back
page_text_drawn() {
  (( $(inked_pixels $((X + 300)) $((Y + 150)) 700 500) > 500 ))
}
first_page_back() {
  page_text_drawn && [[ -z $(colour_box "#00FF00") ]]
}

# The render threads spent no CPU time over half a second: renders_idle
renders_idle() {
  local before
  before=$(render_ticks)
  sleep 0.5
  (( $(render_ticks) == before ))
}

memory_mb() {
  awk -v field="$2:" '$1 == field { printf "%d", $2 / 1024 }' "/proc/$1/status"
}

check_memory() {
  make_long_pdf "$work/long.pdf" 1000
  start_with "$work/long.pdf"
  wait_for_title "$app" "long.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  shot_until 60 page_text_drawn || fail "the first page's text never showed"
  wait_until 60 renders_idle || fail "the render threads never rested"
  local before peak at_end back green=""
  before=$(memory_mb "$app" VmRSS)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # Page by page to the last page, each shown for a moment; a busy machine
  # draws fewer frames than keys arrive, and a frame takes one step.
  for _ in $(seq 20); do
    xdotool key --window "$window" --delay 100 --repeat 100 Right
    sleep 1
    import -window root "$work/shot.png" || fail "no screenshot"
    green=$(colour_box "#00FF00")
    [[ -n $green ]] && break
  done
  [[ -n $green ]] || fail "paging did not reach the last page"
  wait_until 60 renders_idle || fail "the render threads never rested at the last page"
  at_end=$(memory_mb "$app" VmRSS)
  xdotool key --window "$window" Home
  shot_until 60 first_page_back || fail "Home did not show the first page again"
  wait_until 60 renders_idle || fail "the render threads never rested back at the first page"
  back=$(memory_mb "$app" VmRSS)
  peak=$(memory_mb "$app" VmHWM)
  echo "memory: ${before} MB at the first page, ${at_end} MB at page 1000, ${back} MB back at page 1, peak ${peak} MB"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-memory-end.png"
  (( peak < 600 )) || fail "peak resident memory ${peak} MB (before ${before}, at the end ${at_end})"
  (( back <= at_end + 20 )) || fail "going back took memory: ${at_end} MB at the end, ${back} MB back"
}

# The window has the size: window_size_is <width> <height>
window_size_is() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$window")"
  [[ "${WIDTH}x${HEIGHT}" == "$1x$2" ]]
}

# The mode bar's outline row spans the window: mode_bar_outlined
mode_bar_outlined() {
  [[ $(unique_colour "$X" $((Y + 38)) "$WIDTH" 1) == "#E8E8EB" ]]
}

# The screenshot of the window at the size: chrome_at <width> <height> <name>
chrome_at() {
  xdotool windowsize --sync "$window" "$1" "$2" 2>/dev/null || xdotool windowsize "$window" "$1" "$2"
  wait_until 60 window_size_is "$1" "$2"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # Drawn at the new size: the mode bar's outline across the whole width.
  shot_until 60 mode_bar_outlined || fail "no frame at $1 x $2"
  convert "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$work/window-$3.png"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/window-$3.png" "$E2E_SHOT_DIR/tessolan-chrome-$3.png"
  expect_eq "window size" "${WIDTH}x${HEIGHT}" "$1x$2"
}

# The costly files built here: two of about a megabyte, and a form of
# 1,000,000 fields in one flat /Fields array (about 60 MB) that takes the
# engine seconds to open:
# write_costly_pdfs <same-spot file> <same-kid file> <many-fields file>
write_costly_pdfs() {
  PYTHONPATH="$(dirname "$0")" python3 - "$1" "$2" "$3" <<'PY' || fail "python3 could not write the costly PDFs"
import sys
from pdf_writer import write_pdf

def write(path, objects):
    write_pdf(path, dict(enumerate(objects, 1)))

font = b"<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"
content = b"BT /F1 700 Tf 0 100 Td\n" + b"(W) Tj 0 0 Td\n" * 50000 + b"ET"
write(sys.argv[1], [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources " + font + b" /Contents 4 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
])
square = b"0 0 1 rg 100 300 400 400 re f"
write(sys.argv[2], [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [" + b"3 0 R " * 200000 + b"] /Count 200000 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(square) + square + b"\nendstream",
])
fields = 1000000
write(sys.argv[3], [
    b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields 4 0 R >> >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>",
    b"[" + b"".join(b"%d 0 R " % (5 + i) for i in range(fields)) + b"]",
] + [b"<</T(f%d)/FT/Tx/V(v)>>" % i for i in range(fields)])
PY
}

# CPU time in clock ticks spent so far by the program's live render threads.
render_ticks() {
  local task ticks=0 fields
  for task in /proc/"$app"/task/*; do
    [[ $(cat "$task/comm" 2>/dev/null) == tessolan-rend* ]] || continue
    read -r -a fields <"$task/stat" 2>/dev/null || continue
    ticks=$((ticks + fields[13] + fields[14]))
  done
  echo "$ticks"
}

# CPU time in clock ticks spent so far by the program's live open workers.
open_ticks() {
  local task ticks=0 fields
  for task in /proc/"$app"/task/*; do
    [[ $(cat "$task/comm" 2>/dev/null) == tessolan-open ]] || continue
    read -r -a fields <"$task/stat" 2>/dev/null || continue
    ticks=$((ticks + fields[13] + fields[14]))
  done
  echo "$ticks"
}

# The CPU ticks a count of ticks (render_ticks, open_ticks) gains over one
# second of measuring: ticks_per_second <count>
ticks_per_second() {
  local before
  before=$("$1")
  sleep 1
  echo $(($("$1") - before))
}

# Starts the program on the files and waits for its first frame on the
# screen; sets app and window and reports the times: launch_timed <name> <files...>
launch_timed() {
  local name=$1; shift
  local start mapped drawn
  start=$(date +%s%N)
  # The tools pane closed unless a check opens it: the checks of the page
  # view measure the document view filling the area beside the rail.
  "$binary" --left closed "$@" >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  window=""
  for _ in $(seq 1000); do
    window=$(xdotool search --onlyvisible --name 'Tessolan Local$' 2>/dev/null | head -n1)
    [[ -n $window ]] && break
    kill -0 "$app" 2>/dev/null || ended_early
    sleep 0.01
  done
  [[ -n $window ]] || fail "no window named Tessolan"
  mapped=$((($(date +%s%N) - start) / 1000000))
  # The first frame: the tab strip's fill drawn.
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  for _ in $(seq 200); do
    import -window root "$work/shot.png" || fail "no screenshot"
    [[ $(unique_colour $((X + 600)) "$Y" 300 30) == "#E9E9EB" ]] && break
    sleep 0.02
  done
  drawn=$((($(date +%s%N) - start) / 1000000))
  echo "slow ($name): window mapped ${mapped} ms and its first frame on the screen ${drawn} ms after launch"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-slow-$name-first.png"
  # About a second on an idle machine, several on a loaded one; a file
  # opened before the first frame would hold it for a minute.
  (( drawn < 10000 )) || fail "$name: the first frame came ${drawn} ms after launch"
}

check_slow() {
  make_pdf "$work/normal.pdf" "1 0 0"
  write_costly_pdfs "$work/spot.pdf" "$work/kids.pdf" "$work/fields.pdf"
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  unset TESSOLAN_LOG

  # The page tree that lists one page 200,000 times is read first, on the
  # open worker, with the window already up; the normal file named after it
  # opens next and draws.
  launch_timed kids "$work/kids.pdf" "$work/normal.pdf"
  wait_for_title "$app" "normal.pdf - Tessolan Local"
  wait_for_page "#FF0000" slow-kids-normal
  kill -TERM "$app"
  wait "$app" 2>/dev/null

  launch_timed spot "$work/normal.pdf" "$work/spot.pdf"
  wait_for_title "$app" "spot.pdf - Tessolan Local"
  local busy="" idle=""
  for _ in $(seq 20); do
    busy=$(ticks_per_second render_ticks)
    (( busy >= 50 )) && break
  done
  import -window root "$work/shot.png" || fail "no screenshot"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-slow-spot-drawing.png"
  (( busy >= 50 )) || fail "the render threads never got busy with the slow page (${busy} ticks/s)"

  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+w
  wait_for_title "$app" "normal.pdf - Tessolan Local"
  wait_for_page "#FF0000" slow-spot-normal
  for _ in $(seq 10); do
    idle=$(ticks_per_second render_ticks)
    (( idle < 20 )) && break
  done
  echo "slow: render threads ${busy} ticks/s on the slow page, ${idle} ticks/s after its tab closed"
  (( idle < 20 )) || fail "the render threads kept working after the slow tab closed (${idle} ticks/s)"
  kill -TERM "$app"
  wait "$app" 2>/dev/null

  # The form of a million fields is still opening when the normal file named
  # after it has opened and drawn; quitting then ends the program at once
  # instead of after the open.
  launch_timed fields "$work/fields.pdf" "$work/normal.pdf"
  wait_for_title "$app" "normal.pdf - Tessolan Local"
  wait_for_page "#FF0000" slow-fields-normal
  local before opening
  # An open that has ended uses no CPU at all; one still reading uses some
  # even on a machine busy with other tests, so a low bar over a second tells
  # the two apart.
  opening=$(ticks_per_second open_ticks)
  import -window root "$work/shot.png" || fail "no screenshot"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-slow-fields-opening.png"
  (( opening >= 5 )) || fail "the many-fields file was no longer opening (${opening} ticks in 1 s)"
  local quit ended
  quit=$(date +%s%N)
  kill -TERM "$app"
  wait "$app" 2>/dev/null
  ended=$((($(date +%s%N) - quit) / 1000000))
  echo "slow: the open worker used ${opening} ticks in 1 s; the program ended ${ended} ms after SIGTERM"
  # About 0.3-0.6 s, most of it freeing what the open had read; the bound
  # leaves room for the whole suite running beside it.
  (( ended < 4000 )) || fail "quitting during the slow open took ${ended} ms"
}

check_chrome() {
  make_pages "$work/doc.pdf" "1 0 0/0 0 1" "0 1 0/0 0 1" "0 0 1/1 0 0"
  start_with "$work/doc.pdf"
  wait_for_title "$app" "doc.pdf - Tessolan Local"
  wait_for_boxes "#FF0000" "#0000FF"
  chrome_at 1440 920 1440x920
  chrome_at 1024 700 1024x700
}

# The page view's floating scroll bar: thin at rest over the right edge of
# the pages, full width under the pointer (a point beside the thin bar still
# takes it), and a drag of the bar scrolls the pages by the bar's ratio.
check_scrollbar() {
  make_pages "$work/doc.pdf" "1 0 0/0 0 1" "0 1 0/0 0 1" "0 0 1/1 0 0"
  start_with "$work/doc.pdf"
  wait_for_title "$app" "doc.pdf - Tessolan Local"
  wait_for_boxes "#FF0000" "#0000FF"
  xdotool windowsize --sync "$window" 1440 920 2>/dev/null || xdotool windowsize "$window" 1440 920
  wait_until 60 window_size_is 1440 920
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # The resting grab: the only pixels of its grey left of the side rail (its
  # translucent fill over the dock area's body background).
  local left=$((X + WIDTH - 120)) bar="" bx by bw bh
  resting_bar() {
    convert "$work/shot.png" -crop "70x$((HEIGHT - 100))+$left+$((Y + 90))" +repage "$work/bar.png"
    bar=$(convert "$work/bar.png" -fill black +opaque "#B2B2B3" -fill white -opaque "#B2B2B3" -trim \
      -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+')
    read -r bx by bw bh <<<"$bar"
    [[ -n $bar ]] && ((bh > 10))
  }
  shot_until 60 resting_bar || fail "no resting scroll bar found ($bar)"
  ((bw <= 4)) || fail "the resting scroll bar is $bw pixels wide, not thin"
  bx=$((left + bx)); by=$((Y + 90 + by))
  # Beside the thin bar, inside the zone: the bar widens to take the pointer.
  local wide=0
  bar_widened() {
    wide=$(convert "$work/shot.png" -crop "20x1+$((bx - 12))+$((by + bh / 2))" +repage -colorspace gray \
      -threshold 80% -negate -format '%[fx:int(mean*w+0.5)]' info:)
    ((wide >= 7))
  }
  xdotool mousemove $((bx - 4)) $((by + bh / 2))
  shot_until 60 bar_widened || fail "the hovered scroll bar is $wide pixels wide, not the full 8"
  keep_shot scrollbar-hover
  # A drag of the bar by 60 pixels moves the pages up by more than that.
  local before red_y after_y
  before=$(colour_box "#FF0000")
  read -r _ red_y _ _ <<<"$before"
  drag 1 $((bx + 1)) $((by + bh / 2)) 0 60
  wait_box_moved "#FF0000" "$before"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-scrollbar-dragged.png"
  read -r _ after_y _ _ <<<"$box"
  [[ -n $box ]] && ((red_y - after_y > 60)) ||
    fail "dragging the scroll bar by 60 moved the page from $before to $box"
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

# The settings record as the store holds it: one JSON string under "tessolan".
write_settings_store() {  # write_settings_store <settings JSON>
  local escaped=${1//\\/\\\\}
  printf '{\n\t"tessolan": "%s"\n}\n' "${escaped//\"/\\\"}" >"$work/profile/tessolan-store.json"
}

# Starts the program on the stored settings, shows it for a moment and quits
# with Ctrl+Q.
run_until_quit() {
  "$binary" >"$work/out.txt" 2>"$work/err.txt" &
  local app=$!
  wait_for_window "$app"
  shot_until 60 window_drawn || fail "the window's first frame never showed"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  quit_with_ctrl_q "$app"
}

check_docking() {
  start_xvfb
  export TESSOLAN_LOCAL_PROFILE_DIR=$work/profile LIBGL_ALWAYS_SOFTWARE=1
  mkdir -p "$work/profile"
  # The tools pane on the right of the document view, the inspector hidden
  # with its place remembered: the flags alone would give another layout.
  local hidden='{"hidden":[["inspector",{"anchor":"canvas","floating":null,"placement":{"Split":"Right"},"sibling":["canvas"],"size":{"FixedSecond":330.0},"stack":null}]],"layout":{"floating":[],"root":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["canvas"]}},"second":{"Tabs":{"active":0,"panels":["tools"]}},"size":{"FixedSecond":300.0}}}}}'
  write_settings_store "{\"docking\":$hidden,\"docking_left_open\":true,\"docking_right\":null}"
  run_until_quit
  local stored=\"docking\":$hidden
  stored_settings_hold "${stored//\"/\\\"}" ||
    fail "the stored docking state was not kept: $(cat "$work/profile/tessolan-store.json")"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-docking-hidden.png"
  # A layout that does not read gives the default state back.
  write_settings_store '{"docking":{"layout":5},"docking_right":"Comments"}'
  run_until_quit
  local default='"docking":{"hidden":[],"layout":{"floating":[],"root":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["tools"]}},"second":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["canvas"]}},"second":{"Tabs":{"active":0,"panels":["inspector"]}},"size":{"FixedSecond":330.0}}},"size":{"FixedFirst":272.0}}}}}'
  stored_settings_hold "${default//\"/\\\"}" ||
    fail "an unreadable docking value did not give the default: $(cat "$work/profile/tessolan-store.json")"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-docking-default.png"
  return 0
}

# The docked panels of a document with the tools pane and the comments
# side panel: "Tools" 272 points wide on the left, "Inspector" 330 on the
# right of the page (left of the 48-point rail), below the 86-point bands.
# A drag of the first separator by 60 points is stored at Ctrl+Q.
# A blue page opened with the tools pane and the comments panel, shown
# between them; sets X, Y, WIDTH, HEIGHT, the panels' top and the
# inspector's left edge.
open_page_between_panels() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --left open --panel comments "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  top=$((Y + 86)) inspector=$((X + WIDTH - 48 - 330))
  local inside=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    inside=$(unique_colour $((X + 500)) $((Y + 300)) 300 300)
    [[ $inside == "#0000FF" ]] && break
    sleep 0.5
  done
  expect_eq "the page between the panels" "$inside" "#0000FF"
}

check_dock_area() {
  open_page_between_panels
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-dock-area.png"
  header_holds_text "tools" $((X + 1)) "$top"
  header_holds_text "inspector" $((inspector + 1)) "$top"
  [[ $(colour_share $((X + 280)) $((top + 200)) 20 20 "#0000FF") == 0 ]] ||
    fail "the page reaches into the gap beside the tools pane"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local gap=$((X + 274)) y=$((top + 300))
  cp "$work/shot.png" "$work/before.png"
  drag_from_to "$gap" "$y" $((gap + 60)) "$y"
  # The tools pane's edge has moved over the page.
  shot_until 60 region_changed $((gap - 20)) $((top + 100)) 120 200 500 ||
    fail "the separator drag moved nothing"
  keep_shot dock-area-dragged
  quit_with_ctrl_q "$app"
  stored_settings_hold '\"size\":{\"FixedFirst\":332.0}' ||
    fail "the dragged width was not stored: $(grep -o 'FixedFirst[^}]*' "$work/profile/tessolan-store.json")"
}

# The tools panel of a blue page: "All tools" and its rows, then the Redact
# a PDF pane after a click on its row (the tenth).
check_tools_panel() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --left open "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  top=$((Y + 86))
  local inside=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    inside=$(unique_colour $((X + 600)) $((Y + 400)) 200 200)
    [[ $inside == "#0000FF" ]] && break
    sleep 0.5
  done
  expect_eq "the page beside the tools panel" "$inside" "#0000FF"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-tools-all.png"
  # The header "All tools" and the rows under it have text in the panel.
  header_holds_text "All tools" $((X + 15)) $((top + 40))
  header_holds_text "group rows" $((X + 15)) $((top + 200))
  # The foot of the panel is empty under the list of all tools.
  local foot="240x44+$((X + 16))+$((Y + HEIGHT - 58))"
  foot_colours() {
    convert "$work/shot.png" -crop "$foot" +repage -unique-colors txt:- | tail -n +2 | wc -l
  }
  expect_eq "colours at the foot of the tools panel" "$(foot_colours)" 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # Rows are 34 points high with 6 between them; the first is centred 110
  # below the panels' top.
  click_at $((X + 80)) $((top + 110 + 9 * 40))
  # There the Redact pane keeps its marks footer: "Clear all", "Redact all".
  foot_drawn() { (( $(foot_colours) > 2 )); }
  shot_until 60 foot_drawn || fail "no marks footer in the Redact a PDF pane"
  keep_shot tools-redact
  quit_with_ctrl_q "$app"
}

# The dark pixels of a rectangle of the last screenshot (text on a pale
# page): text_pixels <x> <y> <w> <h>
text_pixels() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 50% \
    -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The rows holding dark pixels in a rectangle, read in the red channel so
# that the red frame of a selected item is not counted: text_rows <x> <y> <w> <h>
text_rows() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -channel R -separate +channel -threshold 50% \
    -negate -trim -format '%h' info: 2>/dev/null || echo 0
}

check_text_box() {
  make_pdf "$work/a.pdf" "1 1 0.8"
  start_with --left open --mode edit --tool edit --quick add-text "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local box=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(convert "$work/shot.png" -fill black +opaque "#FFFFCC" -format '%@' info: | tr 'x+' '  ')
    [[ ${box%% *} -gt 100 ]] 2>/dev/null && break
    sleep 0.5
  done
  read -r bw bh bx by <<<"$box"
  (( bw > 100 )) || fail "no pale rectangle on the page ($box)"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-text-box-before.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # A click in the rectangle's upper left opens a box there.
  local cx=$((bx + 30)) cy=$((by + 40))
  cp "$work/shot.png" "$work/before.png"
  click_at "$cx" "$cy"
  # The box opens there (its frame and caret) before the text is typed.
  shot_until 60 region_changed $((cx - 20)) $((cy - 30)) 220 80 30 || fail "no text box opened at the click"
  xdotool type --delay 120 Hello
  # Finished by a click on the grey beside the page.
  click_at $((bx + bw + bw / 4 + 60)) $((by + bh / 2))
  local area="$cx $((cy - 10)) 160 50" dark=0
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    dark=$(text_pixels $area)
    (( dark > 40 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-text-box-added.png"
  (( dark > 40 )) || fail "no text on the page where the box was typed ($dark dark pixels)"
  local small large=0
  small=$(text_rows $area)
  # The new box is selected: the Format text panel's size list, then 24 pt.
  cp "$work/shot.png" "$work/before.png"
  click_at $((X + 154)) $((Y + 284))
  # The list of sizes drops down over the panel.
  shot_until 60 region_changed $((X + 100)) $((Y + 320)) 150 170 300 || fail "no list of sizes opened"
  keep_shot text-box-sizes
  click_at $((X + 154)) $((Y + 472))
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    large=$(text_rows $area)
    (( large > small * 3 / 2 )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-text-box-24pt.png"
  (( large > small * 3 / 2 )) || fail "the text did not grow at 24 pt ($small rows, then $large)"
  # Closed without saving, then the program ends.
  key_until_dimmed ctrl+w text-box-close-prompt
  xdotool key --window "$window" ctrl+d
  for _ in $(seq 600); do
    [[ $(xdotool getwindowname "$window") == "Tessolan Local" ]] && break
    sleep 0.1
  done
  quit_with_ctrl_q "$app"
}

# Starts the program on $work/<file> with the edit tool and waits until
# the page's red text, wider than <min width>, shows; its screen box goes
# to bw bh bx by (the caller's locals), the shot is kept as <shot>, and the
# window has the keyboard:
# open_for_editing <file> <min width> <failure text> <shot>
open_for_editing() {
  local file=$1 min_width=$2 missing=$3 shot=$4 box=""
  start_with --mode edit --tool edit --quick edit-text "$work/$file"
  wait_for_title "$app" "$file - Tessolan Local"
  red_text_shows() {
    box=$(red_box "$work/shot.png")
    [[ ${box%% *} -gt $min_width ]] 2>/dev/null
  }
  shot_until 60 red_text_shows || fail "$missing ($box)"
  read -r bw bh bx by <<<"$box"
  keep_shot "$shot"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

check_paragraph_edit() {
  mkdir -p "$work/out"
  write_pdf "$work/para.pdf" 600 800 "BT /F1 36 Tf 1 0 0 rg 100 600 Td (Alpha Beta) Tj ET"
  local target=$work/out/para-edited.pdf
  local bw bh bx by
  open_for_editing "para.pdf" 100 "the red line does not show" paragraph-edit-before
  # "Beta" runs from 58 % along the line (Helvetica's widths): a double
  # click in it opens the editor with the word selected, and typing
  # replaces it.
  cp "$work/shot.png" "$work/before.png"
  xdotool mousemove $((bx + bw * 75 / 100)) $((by + bh / 2)); sleep 0.3
  xdotool click --repeat 2 --delay 80 1
  # The editor's field opens over the line.
  shot_until 60 region_changed $((bx - 10)) $((by - 10)) $((bw + 20)) $((bh + 20)) 30 ||
    fail "no editor opened over the line"
  keep_shot paragraph-edit-open
  sleep 1; import -window root "$work/shot.png"; keep_shot paragraph-edit-later
  xdotool type --delay 120 Gamma
  sleep 1; import -window root "$work/shot.png"; keep_shot paragraph-edit-typed
  xdotool key ctrl+Return
  xdotool key --window "$window" ctrl+shift+s
  type_zenity_path "$target"
  local log=$work/profile/logs/tessolan.log
  wait_until 60 grep -qa -- "saved $target" "$log" || fail "Save As logged no 'saved $target'"
  qpdf --check "$target" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  expect_eq "the saved page's text" "$(pdftotext "$target" - | tr -s ' \n\f' ' ' | sed 's/ $//')" \
    "Alpha Gamma"
  local content
  content=$(qpdf --qdf --object-streams=disable "$target" - 2>/dev/null | tr -d '\r')
  grep -qa "Gamma" <<<"$content" || fail "the new word is not in the content"
  grep -qa "^1 0 0 rg" <<<"$content" || fail "the edited line lost its red fill: $(grep -a ' rg' <<<"$content")"
  ! grep -qa -E "^0?\.[0-9]+ 0?\.?[0-9]* 0?\.?[0-9]* rg" <<<"$content" ||
    fail "the edited line was written in a sampled colour: $(grep -a ' rg' <<<"$content")"
  quit_with_ctrl_q "$app"
}

# Where pdftotext puts a word of the file: "<xMin> <yMax>" in points.
word_place() {  # word_place <pdf> <word>
  pdftotext -bbox "$1" - 2>/dev/null |
    sed -n "s/.*xMin=\"\([0-9.]*\)\" yMin=\"[0-9.]*\" xMax=\"[0-9.]*\" yMax=\"\([0-9.]*\)\">$2<.*/\1 \2/p" | head -n1
}

check_object_move() {
  write_pdf "$work/words.pdf" 600 800 \
    "BT /F1 36 Tf 1 0 0 rg 100 600 Td (Alpha) Tj ET BT /F1 36 Tf 1 0 0 rg 100 500 Td (Beta) Tj ET"
  local alpha_before beta_before
  alpha_before=$(word_place "$work/words.pdf" Alpha)
  beta_before=$(word_place "$work/words.pdf" Beta)
  [[ -n $alpha_before && -n $beta_before ]] || fail "pdftotext does not find the two words"
  local bw bh bx by
  open_for_editing "words.pdf" 60 "the two red words do not show" object-move-before
  # A marquee over empty space from above left of the words to below right.
  drag_from_to $((bx - 30)) $((by - 30)) $((bx + bw + 30)) $((by + bh + 30))
  # Both words get the selection's blue frames and the bounds around them.
  framed() { (( $(colour_count "#1473E6") > 200 )); }
  shot_until 60 framed || fail "no selection frames after the marquee"
  keep_shot object-move-selected
  # Dragged by the first word 80 points to the right.
  drag_from_to $((bx + 20)) $((by + 15)) $((bx + 100)) $((by + 15))
  moved_right() {
    local now
    now=$(red_box "$work/shot.png")
    read -r _ _ nx _ <<<"$now"
    (( nx > bx + 40 ))
  }
  shot_until 60 moved_right || fail "the words did not move on the page"
  keep_shot object-move-moved
  # Saves, waits until Alpha's saved place differs from $1, and reads both
  # words' places into alpha_saved and beta_saved.
  local saved="" alpha_saved beta_saved
  save_and_read_words() {
    local before=$1 what=$2
    xdotool key --window "$window" ctrl+s
    words_saved() {
      saved=$(word_place "$work/words.pdf" Alpha)
      [[ -n $saved && $saved != "$before" ]]
    }
    wait_until 60 words_saved || fail "the saved file does not show $what ($saved)"
    alpha_saved=$(word_place "$work/words.pdf" Alpha)
    beta_saved=$(word_place "$work/words.pdf" Beta)
  }
  save_and_read_words "$alpha_before" "the move"
  local ax0 ay0 bx0 by0 ax1 ay1 bx1 by1
  read -r ax0 ay0 <<<"$alpha_before"
  read -r bx0 by0 <<<"$beta_before"
  read -r ax1 ay1 <<<"$alpha_saved"
  read -r bx1 by1 <<<"$beta_saved"
  awk -v a="$ax0" -v b="$ax1" -v c="$bx0" -v d="$bx1" -v e="$ay0" -v f="$ay1" -v g="$by0" -v h="$by1" \
    'BEGIN { da = b - a; db = d - c; ok = da > 20 && (da - db < 0.5 && db - da < 0.5) &&
             (e - f < 0.5 && f - e < 0.5) && (g - h < 0.5 && h - g < 0.5); exit !ok }' ||
    fail "both words should move right together: Alpha $alpha_before -> $ax1 $ay1, Beta $beta_before -> $bx1 $by1"
  qpdf --check "$work/words.pdf" >/dev/null || fail "qpdf --check refuses the saved file"
  # The selection follows the move: Shift+Right twice and Up move both
  # words 20 points right and 1 up. The selection's blue frames show it (its
  # faint fill tints the red words).
  local framed_x framed_y
  read -r _ _ framed_x framed_y <<<"$(pixel_box "$work/shot.png" "#1473E6")"
  xdotool key --window "$window" shift+Right shift+Right Up
  nudged() {
    local nx ny
    read -r _ _ nx ny <<<"$(pixel_box "$work/shot.png" "#1473E6")"
    (( ${nx:-0} > framed_x + 20 && ${ny:-framed_y} < framed_y ))
  }
  shot_until 60 nudged || fail "the arrow keys did not move the selected words"
  keep_shot object-move-nudged
  save_and_read_words "$ax1 $ay1" "the arrow keys' move"
  local ax2 ay2 bx2 by2
  read -r ax2 ay2 <<<"$alpha_saved"
  read -r bx2 by2 <<<"$beta_saved"
  awk -v a="$ax1" -v b="$ax2" -v c="$bx1" -v d="$bx2" -v e="$ay1" -v f="$ay2" -v g="$by1" -v h="$by2" \
    'function near(x, y) { return x - y < 0.5 && y - x < 0.5 }
     BEGIN { ok = near(b - a, 20) && near(d - c, 20) && near(f - e, -1) && near(h - g, -1); exit !ok }' ||
    fail "both words should move 20 right and 1 up: Alpha $ax1 $ay1 -> $ax2 $ay2, Beta $bx1 $by1 -> $bx2 $by2"
  quit_with_ctrl_q "$app"
}

# A page holding one text box added by this program: the red word Gamma,
# 36 points, its box's left edge at 100.
write_added_box_pdf() {  # write_added_box_pdf <file>
  local drawn="BT /F1 36 Tf 1 0 0 rg 100 500 Td (Gamma) Tj ET"
  local marker="/TSMark /Added /TSAdded << /Kind /Text /Text (Gamma) /Size 36 /Color [1 0 0] /Rect [100 490 300 540] >>"
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Font << /F1 4 0 R >> >> /Contents [5 0 R] >> endobj\n4 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n5 0 obj << %s /Length %d >> stream\n%s\nendstream endobj\ntrailer << /Size 6 /Root 1 0 R >>\n%%%%EOF\n' \
    "$marker" ${#drawn} "$drawn" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

# The added box's own rectangle in a file: "<x0> <y0> <x1> <y1>".
added_box_rect() {  # added_box_rect <pdf>
  qpdf --qdf --object-streams=disable "$1" - 2>/dev/null | tr -d '\n' |
    LC_ALL=C sed -n 's/.*\/TSAdded *<<[^>]*\/Rect *\[ *\([0-9. -]*\)\].*/\1/p' | head -n1 |
    awk '{ $1 = $1; print }'
}

check_added_item_move() {
  write_added_box_pdf "$work/box.pdf"
  local before
  before=$(word_place "$work/box.pdf" Gamma)
  [[ -n $before ]] || fail "pdftotext does not find the added box's word"
  [[ $(added_box_rect "$work/box.pdf") == "100 490 300 540" ]] || fail "the test file has no added box"
  local bw bh bx by
  open_for_editing "box.pdf" 40 "the added box's red word does not show" added-item-before
  # Dragged by its word 80 points to the right with the edit tool.
  drag_from_to $((bx + bw / 2)) $((by + bh / 2)) $((bx + bw / 2 + 80)) $((by + bh / 2))
  # Looked for right of the tools pane, whose colour swatch turns red once
  # the box is selected.
  local from_x=$((bx - 50))
  moved_right() {
    local now
    now=$(convert "$work/shot.png" -crop "+$from_x+0" +repage -fill black +opaque "#FF0000" -format '%@' info: | tr 'x+' '  ')
    read -r _ _ nx _ <<<"$now"
    (( ${nx:-0} + from_x > bx + 40 ))
  }
  shot_until 60 moved_right || fail "the added box did not move on the page"
  keep_shot added-item-moved
  xdotool key --window "$window" ctrl+s
  local saved=""
  box_saved() {
    saved=$(word_place "$work/box.pdf" Gamma)
    [[ -n $saved && $saved != "$before" ]]
  }
  wait_until 60 box_saved || fail "the saved file does not show the move ($saved)"
  local x0 x1 rect
  read -r x0 _ <<<"$before"
  read -r x1 _ <<<"$saved"
  awk -v a="$x0" -v b="$x1" 'BEGIN { exit !(b - a > 20) }' ||
    fail "the word should move right: $before -> $saved"
  # Still the program's own box: its rectangle moved right by as much, as
  # wide and with its top kept (the engine fits its height to the text).
  rect=$(added_box_rect "$work/box.pdf")
  awk -v r="$rect" -v a="$x0" -v b="$x1" 'BEGIN { split(r, v, " ");
      m = v[1] - 100; w = b - a; exit !(m - w < 0.5 && w - m < 0.5 && v[3] - v[1] > 199.5 &&
      v[3] - v[1] < 200.5 && v[4] > 539.5 && v[4] < 540.5) }' ||
    fail "the added box's rectangle should move right with its word: $rect"

  qpdf --check "$work/box.pdf" >/dev/null || fail "qpdf --check refuses the saved file"
  quit_with_ctrl_q "$app"
}

check_panel_moves() {
  open_page_between_panels
  local step
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # The Tools tab onto the inspector's strip, right of its only tab.
  local from_x=$((X + 20)) from_y=$((top + 13)) to_x=$((inspector + 200))
  drag_from_to "$from_x" "$from_y" "$to_x" "$from_y"
  # The tools pane left its place: the page, fitted to the wider view,
  # shows where the pane was.
  pane_gone() { [[ $(colour_share $((X + 220)) $((top + 300)) 20 20 "#0000FF") == 1 ]]; }
  shot_until 60 pane_gone || fail "the tools pane still shows on the left"
  keep_shot panel-joined
  header_holds_text "joined" $((inspector + 1)) "$top"
  # A right click on the Inspector tab, then the menu's first entry. The
  # menu shows without more input: its entries' text below the tab, where
  # the inspector's body is otherwise plain.
  local menu_colours=0
  panel_menu_shown() {
    menu_colours=$(convert "$work/shot.png" -crop "90x50+$((inspector + 30))+$((top + 30))" +repage -unique-colors txt:- | tail -n +2 | wc -l)
    (( menu_colours > 2 ))
  }
  xdotool mousemove $((inspector + 20)) "$from_y" click 3
  shot_until 60 panel_menu_shown || fail "the panel menu did not show after the right click"
  keep_shot panel-menu
  # The shell's queue runs the click before Ctrl+Q.
  click_at $((inspector + 50)) $((from_y + 16))
  quit_with_ctrl_q "$app"
  stored_settings_hold '\"floating\":[{\"active\":0,\"panels\":[\"inspector\"]' ||
    fail "no floating inspector stored: $(grep -o 'floating[^]]*]' "$work/profile/tessolan-store.json" | head -3)"
}

# A 26-point header strip at <x> <top>, 260 points wide, with a title drawn
# in it: more than one colour, and not the page's blue.
header_holds_text() {  # header_holds_text <what> <x> <top>
  local colours
  colours=$(convert "$work/shot.png" -crop "260x24+$2+$(($3 + 1))" +repage -unique-colors txt:- | tail -n +2 | wc -l)
  (( colours > 2 )) || fail "no $1 header text at x $2: $colours colours"
  [[ $(colour_share "$2" $(($3 + 1)) 260 24 "#0000FF") == 0 ]] || fail "the page shows in the $1 header"
}

# One 600 × 400 point page: the red word "Hello" at 48 points, and a link
# to https://example.org/ over a green box lower down.
make_text_pdf() {
  local content="BT /F1 48 Tf 1 0 0 rg 100 340 Td (Hello) Tj ET 0 0.5 0 rg 100 220 100 40 re f" raw=$work/raw.pdf
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 400] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> /Annots [6 0 R] >> endobj\n4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n6 0 obj << /Type /Annot /Subtype /Link /Rect [100 220 200 260] /Border [0 0 0] /A << /S /URI /URI (https://example.org/) >> >> endobj\ntrailer << /Size 7 /Root 1 0 R >>\n%%%%EOF\n' \
    ${#content} "$content" >"$raw"
  qpdf --warning-exit-0 "$raw" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

# The share of a rectangle's pixels within 2% of a colour, 0..1:
# colour_share <x> <y> <w> <h> <colour>
colour_share() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -fuzz 2% -fill black +opaque "$5" \
    -fill white -opaque "$5" -format "%[fx:mean]" info:
}

# Opens the text PDF (with any options given) and finds the red word's box
# on the screen, below the window's bands; sets top, w, h, bx and by.
find_red_word() {
  make_text_pdf "$work/text.pdf"
  start_with "$@" "$work/text.pdf"
  wait_for_title "$app" "text.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  top=$((Y + 90))
  local box=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(convert "$work/shot.png" -crop "${WIDTH}x$((HEIGHT - 90))+$X+$top" +repage -fuzz 10% \
      -fill black +opaque "#FF0000" -format "%@" info: 2>/dev/null)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] > 40)) && break
    box=""
    sleep 0.5
  done
  [[ -n $box ]] || fail "the red word never showed"
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} bx=$((X + BASH_REMATCH[3])) by=$((top + BASH_REMATCH[4]))
}

# Double-clicks the red word until it shows selected; sets share.
select_red_word() {
  local blue="rgb(201,219,251)"  # the selection blue at alpha 70 over white
  xdotool mousemove $((bx + w / 2)) $((by + h / 2))
  # A loaded run can draw one frame across both clicks, which then count as
  # one: the double click is tried again, up to three times.
  share=0
  local attempt
  for attempt in 1 2 3; do
    xdotool click --repeat 2 --delay 80 1
    for _ in $(seq 10); do
      sleep 0.3
      import -window root "$work/shot.png" || fail "no screenshot"
      share=$(colour_share "$bx" "$by" "$w" "$h" "$blue")
      awk "BEGIN { exit !($share > 0.2) }" && return
    done
    sleep 0.5
  done
}

check_selection() {
  find_red_word
  [[ $(colour_share "$bx" "$by" "$w" "$h" "rgb(201,219,251)") == 0 ]] || fail "blue before any selection"
  select_red_word
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-selection.png"
  awk "BEGIN { exit !($share > 0.2) }" || fail "the double-clicked word is not painted blue (share $share)"

  # The link covers a green box; its tooltip shows right below the pointer.
  local green
  green=$(convert "$work/shot.png" -crop "${WIDTH}x$((HEIGHT - 90))+$X+$top" +repage -fuzz 10% \
    -fill black +opaque "#008000" -format "%@" info:)
  [[ $green =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no green box: $green"
  local lx=$((X + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) ly=$((top + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
  local before under=""
  before=$(unique_colour $((lx + 14)) $((ly + 14)) 100 14)
  xdotool mousemove "$lx" "$ly" mousemove $((lx + 1)) "$ly"
  for _ in $(seq 20); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    under=$(unique_colour $((lx + 14)) $((ly + 14)) 100 14)
    [[ $under != "$before" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-link-tip.png"
  [[ $under != "$before" ]] || fail "no tooltip under the pointer over the link"
}

# Pages of 200 × 260 points, each with two rectangles side by side in the
# colours given as "r g b/r g b": make_pages <file> <page colours...>
make_pages() {
  local out=$1 page contents=(); shift
  for page in "$@"; do
    contents+=("${page%/*} rg 10 10 85 240 re f ${page#*/} rg 105 10 85 240 re f")
  done
  write_pdf "$out" 200 260 "${contents[@]}"
}

# The box of the pixels of one colour in the screenshot, as "x y w h"; empty
# when none: colour_box <hex colour>
colour_box() {
  convert "$work/shot.png" -fill black +opaque "$1" -fill white -opaque "$1" -trim \
    -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+' | awk '$3 > 1 && $4 > 1 { print $1, $2, $3, $4 }'
}

# Waits until both colours show; sets box_a and box_b: wait_for_boxes <hex> <hex>
wait_for_boxes() {
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box_a=$(colour_box "$1"); box_b=$(colour_box "$2")
    [[ -n $box_a && -n $box_b ]] && return
    sleep 0.5
  done
  fail "colours $1 and $2 not both shown (got '$box_a' and '$box_b')"
}

check_preferences() {
  make_pages "$work/doc.pdf" "1 0 0/1 0 0" "0 0 1/0 0 1"
  start_with "$work/doc.pdf"
  wait_for_title "$app" "doc.pdf - Tessolan Local"
  wait_for_colour "#FF0000" shown preferences-before
  [[ -n $box ]] || fail "the page's red never showed"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+comma
  # The dark card's sketch: its document area (25, 25, 28) shows only there.
  wait_for_colour "#19191C" shown preferences-light
  [[ -n $box ]] || fail "Ctrl+, showed no dark theme card"
  local bx by bw bh
  read -r bx by bw bh <<<"$box"
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  # The mode bar behind the dimmed backdrop turns dark.
  local bar="$((X + 420)) $((Y + 39)) 500 46" dark=""
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    dark=$(mean_brightness $bar)
    awk -v b="$dark" 'BEGIN { exit !(b < 0.2) }' && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-preferences-dark.png"
  awk -v b="$dark" 'BEGIN { exit !(b < 0.2) }' || fail "the dark card left the mode bar at $dark"
  # "Two-page view" in the row "Default page display", below the cards.
  # Its circle stands 94 pixels left of the dark sketch's document area and
  # 236 to 240 below its top (measured on the screenshots of this check).
  # The wheel reaches the program at once, not through the shell's queue:
  # the click must have turned the option on before the body scrolls.
  wait_settled "the Preferences card" $((bx - 200)) $((by - 100)) 500 400
  cp "$work/shot.png" "$work/before.png"
  xdotool mousemove $((bx - 94)) $((by + 238)) click 1
  shot_until 60 region_changed $((bx - 104)) $((by + 228)) 20 20 10 || fail "Two-page view did not turn on"
  # To the end of the body, where OK is the only accent-filled shape.
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  local _i
  for _i in $(seq 40); do xdotool click 5; done
  wait_for_colour "#EF7070" shown preferences-end
  [[ -n $box ]] || fail "no OK button at the end of the dialog"
  read -r bx by bw bh <<<"$box"
  xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
  # Closed: the page's red shows undimmed again.
  wait_for_colour "#FF0000" shown preferences-closed
  [[ -n $box ]] || fail "OK did not close the dialog"
  quit_with_ctrl_q "$app"
  stored_settings_hold '\"theme\":\"Dark\"' || fail "theme not stored: $(cat "$work/profile/tessolan-store.json")"
  stored_settings_hold '\"default_layout\":\"two-up\"' || fail "page display not stored"

  "$binary" "$work/doc.pdf" >"$work/out.txt" 2>"$work/err.txt" &
  app=$!
  # Titled after the document from its first frames on.
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^doc.pdf - Tessolan Local$' 2>/dev/null | head -n1)
    [[ -n $window ]] && break
    kill -0 "$app" 2>/dev/null || ended_early
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window titled after doc.pdf on the second start"
  wait_for_boxes "#FF0000" "#0000FF"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-preferences-two-up.png"
  read -r ax ay aw ah <<<"$box_a"
  read -r bx by bw bh <<<"$box_b"
  (( ax + aw < bx )) || fail "page 1 ($box_a) is not left of page 2 ($box_b)"
  (( ay - by <= 2 && by - ay <= 2 )) || fail "pages 1 and 2 are not side by side: $box_a, $box_b"
  quit_with_ctrl_q "$app"
}

check_launch() {
  make_pages "$work/doc.pdf" "1 0 0/1 0 0" "0 1 0/0 1 0" "0 0 1/0 0 1" "1 1 0/1 1 0"
  start_with --mode read --layout two-up --zoom 150 --rotate 45 --page 3 "$work/doc.pdf"
  wait_for_title "$app" "doc.pdf - Tessolan Local"
  wait_for_boxes "#0000FF" "#FFFF00"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-launch.png"
  read -r ax ay aw ah <<<"$box_a"
  read -r bx by bw bh <<<"$box_b"
  (( ax + aw < bx )) || fail "page 3 ($box_a) is not left of page 4 ($box_b)"
  (( ay - by <= 2 && by - ay <= 2 )) || fail "pages 3 and 4 are not side by side: $box_a, $box_b"
  # Two rectangles of 85 × 240 points at 150 %, 4/3 view points per point.
  (( ah >= 470 && ah <= 490 )) || fail "page 3 is not at 150 %: $box_a"
  grep -q -- '--rotate 45: rotate: 0, 90, 180 or 270' "$work/profile/logs/tessolan.log" ||
    fail "no warning line for the refused option"
}

check_palette() {
  make_pages "$work/doc.pdf" "0 1 0/0 0 1"
  # The palette logs the labels of its rows (at debug level) when they change.
  local log_filter="warn,tessolan*=debug"
  start_with --palette rot "$work/doc.pdf"
  wait_for_title "$app" "doc.pdf - Tessolan Local"
  wait_for_boxes "#00FF00" "#0000FF"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # The palette's first rows cover the pages' rectangles at the top centre.
  local covered
  covered=$(unique_colour $((X + WIDTH / 2 - 80)) $((Y + 175)) 160 20)
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-palette.png"
  [[ -n $covered && $covered != *"#00FF00"* && $covered != *"#0000FF"* ]] ||
    fail "no palette over the page: $covered"
  # The rows listed once the document is open: the last line logged for the
  # query, read until its first row is the expected one or time runs out.
  local rows="" first=""
  for _ in $(seq 600); do
    rows=$(grep -a 'palette rows for "rot": ' "$work/profile/logs/tessolan.log" 2>/dev/null | tail -n1)
    first=${rows#*palette rows for \"rot\": }
    first=${first%% | *}
    [[ $first == "Rotate pages clockwise" ]] && break
    sleep 0.1
  done
  expect_eq "the palette's first row" "$first" "Rotate pages clockwise"
}

click_at() {  # click_at <x> <y>: held a moment so a frame sees the press
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
}

# The assistant window's place and width when it first opens.
ai_window_x=70 ai_window_y=60 ai_window_w=620

# The scripted local model server's port once it listens: ai_server_port
ai_server_port() { [[ -s $work/ai-port ]]; }

check_ask_ai() {
  write_pdf "$work/ai.pdf" 600 800 "BT /F1 24 Tf 100 700 Td (Quarterly revenue rose) Tj ET"
  python3 "$(dirname "$0")/local_model_server.py" "$work/ai-port" "$work/ai-request.json" &
  wait_until 20 ai_server_port || fail "the scripted model server did not start"
  local port
  port=$(cat "$work/ai-port")
  start_with "$work/ai.pdf"
  wait_for_title "$app" "ai.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # "Ask local AI" at the right end of the mode bar.
  click_at $((X + WIDTH - 45)) $((Y + 52))
  local left=$((X + ai_window_x + 16)) top=$((Y + ai_window_y + 23 + 16))
  local right=$((X + ai_window_x + ai_window_w - 16))
  window_shown() { [[ $(unique_colour "$left" "$top" 400 30) != "#FFFFFF" ]]; }
  shot_until 30 window_shown || fail "Ask local AI opened no window"
  keep_shot ai-window
  # Settings at the first row's right end; its popup below it, its rows
  # 35 points apart (the window's own spacing and padding).
  click_at $((right - 53)) $((top + 16))
  # Where the popup draws its first check box the window is plain white.
  popup_shown() { [[ $(unique_colour $((X + 331)) $((Y + 178)) 25 17) != "#FFFFFF" ]]; }
  local row_x=$((X + 343)) port_x=$((X + 495)) enable_y=$((Y + 187))
  shot_until 30 popup_shown || fail "Settings opened no popup"
  click_at "$row_x" "$enable_y"
  # The port: a double click turns the drag field into a text field.
  xdotool mousemove "$port_x" $((enable_y + 35)); sleep 0.3
  xdotool click --repeat 2 --delay 60 1; sleep 0.3
  xdotool key --window "$window" ctrl+a
  xdotool type --delay 50 "$port"
  xdotool key --window "$window" Return
  # The on-device box is ticked once its inside is more than its plain
  # fill. A click right after the port's Return can land while the field is
  # still being left, so the box is clicked until it shows the tick (at most
  # thrice).
  box_ticked() { (( $(unique_colour $((X + 337)) $((enable_y + 64)) 12 12 | wc -w) > 1 )); }
  local tries
  for tries in 1 2 3; do
    click_at "$row_x" $((enable_y + 70))
    shot_until 5 box_ticked && break
  done
  box_ticked || fail "the on-device box could not be ticked"
  click_at $((X + 384)) $((enable_y + 105))   # List local models
  # The listed model closes the popup and names itself in the first row.
  popup_gone() { ! popup_shown; }
  shot_until 30 popup_gone || { keep_shot ai-no-list; fail "the model list never arrived"; }
  keep_shot ai-listed
  # Scope "This page", the combo's second entry.
  click_at $((X + 330)) $((Y + 161))
  click_at $((X + 171)) $((Y + 219))
  click_at $((X + 131)) $((Y + 266))   # Preview
  local area_x=$((X + 86)) area_y=$((Y + 350))
  wait_settled "the preview" "$area_x" "$area_y" 580 120
  keep_shot ai-preview
  cp "$work/shot.png" "$work/preview.png"
  click_at $((X + 258)) $((Y + 266))   # Send to local AI
  wait_until 30 test -s "$work/ai-request.json" || fail "the server received no question"
  answer_shown() {
    convert "$work/preview.png" -crop "580x120+$area_x+$area_y" +repage "$work/before.png"
    convert "$work/shot.png" -crop "580x120+$area_x+$area_y" +repage "$work/after.png"
    local differing
    differing=$(compare -metric AE -fuzz 2% "$work/before.png" "$work/after.png" null: 2>&1 | cut -d' ' -f1)
    [[ $differing =~ ^[0-9]+$ ]] && (( differing > 200 ))
  }
  shot_until 30 answer_shown || fail "no answer shown in the content area"
  wait_settled "the answer" "$area_x" "$area_y" 580 120
  keep_shot ai-answer
  python3 - "$work/ai-request.json" <<'PY' || fail "the request lacks the page's words as S1 or the question"
import json, sys
body = json.load(open(sys.argv[1]))
assert body["model"] == "e2e-model", body["model"]
user = json.loads(body["messages"][-1]["content"])
excerpt = user["excerpts"][0]
assert excerpt["id"] == "S1", excerpt
assert "Quarterly revenue rose" in excerpt["text"], excerpt
assert user["question"] == "Summarize the main points.", user["question"]
PY
  quit_with_ctrl_q "$app"
}

check_menus() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" menus-page
  # The Menu button at the left end of the mode bar; its popup hangs under
  # the button with File as its first entry (on row fy), whose list opens to
  # the right.
  local mx=$((X + 30)) my=$((Y + 52)) fy=$((Y + 90))
  # The popup's labels, and then the File list's, over the page area: many
  # shades where the page margin was plain white.
  menu_popup_drawn() { (( $(unique_colour $((mx + 10)) $((my + 30)) 120 80 | wc -w) > 3 )); }
  file_list_drawn() { (( $(unique_colour $((mx + 200)) "$my" 200 300 | wc -w) > 4 )); }
  click_at "$mx" "$my"
  shot_until 60 menu_popup_drawn || fail "the Menu button opened no popup"
  xdotool mousemove $((mx + 30)) "$fy"
  shot_until 60 file_list_drawn || fail "no File list drawn"
  # Along the File row into the list, which stays open.
  xdotool mousemove $((mx + 300)) "$fy"
  shot_until 60 file_list_drawn || fail "the File list closed under the pointer"
  keep_shot file-menu
  # "Open…" is the list's first entry, on the row of File.
  click_at $((mx + 300)) "$fy"
  local dialog=""
  for _ in $(seq 600); do
    dialog=$(pgrep -P "$app" -x zenity | head -n1)
    [[ -n $dialog ]] && break
    sleep 0.1
  done
  [[ -n $dialog ]] || fail "Open… started no file dialog"
  # Not a job of this shell: ended here, by its id.
  kill "$dialog"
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

check_colon() {
  mkdir -p "$work/a:b/aux"
  make_pdf "$work/a:b/aux/con.pdf" "0 0 1"
  start_with "$work/a:b/aux/con.pdf"
  wait_for_title "$app" "con.pdf - Tessolan Local"
  wait_for_page "#0000FF" colon
}

check_zoom() {
  make_pdf "$work/a.pdf" "1 0 0"
  start_with --zoom 150 "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  # The 400-point rectangle at 150 %, 4/3 view points per point: 800 pixels.
  local box="" bw=0
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(colour_box "#FF0000")
    [[ -n $box ]] && read -r _ _ bw _ <<<"$box" && (( bw >= 796 && bw <= 804 )) && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-zoom.png"
  (( bw >= 796 && bw <= 804 )) || fail "the page is not at 150 %: red box $box"
}

# Presses at (x, y), moves by (dx, dy) in steps, releases: drag <button> <x> <y> <dx> <dy>
drag() {
  local button=$1 x=$2 y=$3 dx=$4 dy=$5 step
  xdotool mousemove "$x" "$y"; sleep 0.3
  xdotool mousedown "$button"; sleep 0.3
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + dx * step / 10)) $((y + dy * step / 10)); sleep 0.05
  done
  sleep 0.3
  xdotool mouseup "$button"; sleep 0.5
}

# Waits until the colour's box differs from <box>; sets box: wait_box_moved <hex> <box>
wait_box_moved() {
  for _ in $(seq 30); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(colour_box "$1")
    [[ -n $box && $box != "$2" ]] && return
    sleep 0.2
  done
}

check_hand() {
  # A blue rectangle and a line of text over it to select.
  write_pdf "$work/a.pdf" 600 800 \
    "0 0 1 rg 100 300 400 380 re f 0 g BT /F1 24 Tf 120 720 Td (select me if you can) Tj ET"
  start_with --quick hand "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_boxes "#0000FF" "#0000FF"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local before=$box_a bx by bw bh ax ay
  read -r bx by bw bh <<<"$before"
  # Upwards by 150 pixels across the text: the page follows the pointer.
  drag 1 $((bx + 40)) $((by + 150)) 0 -150
  wait_box_moved "#0000FF" "$before"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-hand.png"
  read -r ax ay _ _ <<<"$box"
  (( ax == bx )) || fail "the hand moved the page sideways: $before -> $box"
  (( by - ay >= 147 && by - ay <= 153 )) || fail "the hand drag of 150 moved the page by $((by - ay)): $before -> $box"
  local blue="rgb(201,219,251)"  # the selection blue over white
  [[ $(colour_share "$X" "$((Y + 90))" "$WIDTH" "$((HEIGHT - 90))" "$blue") == 0 ]] ||
    fail "the hand drag selected text"

  # The middle button drags with the Select tool too: back down by 100. V
  # moves the tool bar's selected fill up from the Hand button.
  local hand_rows
  hand_rows=$(selected_fill_rows)
  select_tool_chosen() { local rows; rows=$(selected_fill_rows); [[ -n $rows && $rows != "$hand_rows" ]]; }
  xdotool key --window "$window" v
  shot_until 60 select_tool_chosen || fail "V did not choose the Select tool"
  before=$box
  drag 2 $((ax + 40)) $((ay + 100)) 0 100
  wait_box_moved "#0000FF" "$before"
  read -r _ by _ _ <<<"$box"
  (( by - ay >= 97 && by - ay <= 103 )) || fail "the middle-button drag of 100 moved the page by $((by - ay))"
}

check_escape() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --quick snapshot "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" escape-before
  cp "$work/shot.png" "$work/before.png"
  printf 'kept text' | xclip -selection clipboard -i 2>/dev/null &
  wait_until 60 clipboard_holds "kept text"
  expect_eq "clipboard before" "$(xclip -o -selection clipboard 2>/dev/null)" "kept text"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  press_and_drag_over_blue
  # The dragged area's marquee shows, and goes with Escape while the button
  # is still down.
  local drag_area="$((X + 500)) $((Y + 440)) 200 140"
  shot_until 60 region_changed $drag_area 50 || fail "no marquee over the dragged area"
  xdotool key --window "$window" Escape
  marquee_gone() { (( $(changed_pixels $drag_area) < 50 )); }
  shot_until 60 marquee_gone || fail "Escape left the marquee"
  xdotool mousemove $((X + 700)) $((Y + 580))
  xdotool mouseup 1
  # The palette opened after the release lists its rows once the release
  # has been handled; then it closes again.
  local rows_before
  rows_before=$(log_count 'palette rows for "')
  xdotool key --window "$window" ctrl+k
  wait_until 60 logged_more 'palette rows for "' "$rows_before" || fail "Ctrl+K after the drag opened no palette"
  xdotool key --window "$window" Escape
  [[ -n ${E2E_SHOT_DIR:-} ]] && import -window root "$E2E_SHOT_DIR/tessolan-escape.png"
  ! grep -rqa 'The selected area has been copied' "$work/profile" 2>/dev/null ||
    fail "a snapshot was copied after Escape"
  expect_eq "clipboard after" "$(xclip -o -selection clipboard 2>/dev/null)" "kept text"
}

# The clipboard's text: clipboard_holds <text>
clipboard_holds() {
  [[ $(xclip -o -selection clipboard 2>/dev/null) == "$1" ]]
}

check_keys() {
  make_find_pdf "$work/find.pdf"
  # Commands are logged (at debug level) as they run.
  local log_filter="warn,tessolan*=debug"
  start_with "$work/find.pdf"
  wait_for_title "$app" "find.pdf - Tessolan Local"
  wait_for_page "#FF0000" keys-before
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local log=$work/profile/logs/tessolan.log
  xdotool key --window "$window" ctrl+shift+f
  for _ in $(seq 600); do
    grep -qa 'running command edit.advanced_search' "$log" && break
    sleep 0.1
  done
  grep -qa 'running command edit.advanced_search' "$log" ||
    fail "Ctrl+Shift+F did not run the advanced search: $(grep -a 'running command' "$log" | tail -n2)"
  grep -qa 'running command edit.find$' "$log" && fail "Ctrl+Shift+F also ran the plain find"
  # The find field shows above the page.
  local bar=""
  for _ in $(seq 30); do
    import -window root "$work/shot.png" || fail "no screenshot"
    bar=$(unique_colour $((X + 250)) $((Y + 88)) 350 20 | wc -w)
    (( bar > 3 )) && break
    sleep 0.2
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-advanced-search.png"
  (( bar > 3 )) || fail "Ctrl+Shift+F showed no find field"
}

# Ctrl+Q to the window: the program ends with status 0 within a second, and
# its log names no thread left running: quit_within_a_second <pid>
quit_within_a_second() {
  local app=$1 code=0 start log=$work/profile/logs/tessolan.log
  start=$(date +%s%N)
  xdotool key --window "$window" ctrl+q
  for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.02
  done
  local took=$((($(date +%s%N) - start) / 1000000))
  kill -0 "$app" 2>/dev/null && still_running_after_ctrl_q "$app"
  wait "$app" || code=$?
  expect_eq "exit code after Ctrl+Q" "$code" 0
  echo "Ctrl+Q to exit: ${took} ms"
  (( took < 1000 )) || fail "Ctrl+Q took ${took} ms to end the program"
  grep -a "still running at exit" "$log" && fail "a thread was left running at exit"
  return 0
}

# The text of the focused field, by Ctrl+A and Ctrl+C: field_text
field_text() {
  xdotool key --window "$window" ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null
}

check_typing() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --dialog sign "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_card typing-configure
  wait_settled "the digital ID dialog" "$X" "$Y" "$WIDTH" "$HEIGHT"
  local text seen="" deadline
  text=$(python3 -c "print(('test@example.com the quick brown fox jumps over the lazy dog 0123456789 ' * 4)[:200])")
  expect_eq "characters to type" "${#text}" 200
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # The e-mail field, the fourth of the dialog's fields, clicked and typed
  # into at once.
  xdotool mousemove $((X + WIDTH / 2 - 20)) $((Y + HEIGHT / 2 + 7)) click 1 type --delay 10 "$text"
  deadline=$((SECONDS + 2))
  until seen=$(field_text) && [[ $seen == "$text" ]]; do
    (( SECONDS >= deadline )) && break
    sleep 0.2
  done
  import -window root "$work/shot.png"
  keep_shot typing
  [[ $seen == "$text" ]] || fail "the field holds '${seen}' (${#seen} characters), not the 200 typed"
  xdotool key --window "$window" Escape
  quit_within_a_second "$app"
}

# One sample of the program's address space, threads and resident memory,
# as "<seconds> <VmSize kB> <threads> <own threads> <VmRSS kB>" (own: not
# Mesa's llvmpipe rasterisers, whose number follows the processors):
# soak_sample <pid>
soak_sample() {
  local size threads own resident
  size=$(awk '$1 == "VmSize:" { print $2 }' "/proc/$1/status" 2>/dev/null) || return
  threads=$(awk '$1 == "Threads:" { print $2 }' "/proc/$1/status" 2>/dev/null)
  resident=$(awk '$1 == "VmRSS:" { print $2 }' "/proc/$1/status" 2>/dev/null)
  own=$(cat /proc/"$1"/task/*/comm 2>/dev/null | grep -vc '^llvmpipe')
  [[ -n $size ]] && echo "$SECONDS $size $threads $own $resident"
}

# The log has more than <count> lines matching <pattern>:
# more_log_lines <pattern> <count>
more_log_lines() {
  (( $(grep -ac -- "$1" "$work/profile/logs/tessolan.log" 2>/dev/null) > $2 ))
}

# Opens a copy of the scanned page, recognizes its text, saves it and
# closes it; the saved file holds the recognized words:
# soak_recognize <cycle>
soak_recognize() {
  local scan=$work/docs/scan-$1.pdf log=$work/profile/logs/tessolan.log before
  local recognized='text recognition: Recognized [0-9]* words\? on 4 pages'
  cp "$work/scan.pdf" "$scan"
  before=$(grep -ac "$recognized" "$log")
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+o
  type_zenity_path "$scan"
  wait_for_title "$app" "scan-$1.pdf - Tessolan Local"
  run_palette "recognize text"
  wait_for_card soak-recognize
  click_card_primary
  # Recognition shares the processors with whatever else the machine runs.
  wait_until 480 more_log_lines "$recognized" "$before" ||
    fail "cycle $1: no recognition: $(grep -a -i recogni "$log" | tail -n2)"
  save_and_wait "saved $scan"
  pdftotext -q "$scan" - | grep -q Delivered || fail "cycle $1: the saved scan holds no recognized text"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+w
  wait_for_title "$app" "second.pdf - Tessolan Local"
}

# A day's work pressed into minutes (SOAK_SECONDS, 180 unless set), under an
# address-space limit (SOAK_ADDRESS_LIMIT kB, 3 GB unless set): with two
# documents open, a third is opened (Ctrl+O), a page turned, saved (Ctrl+S),
# exported to Word, printed to PDF and closed (Ctrl+W), again and again, and
# in the first cycle and every fourth one a scanned page's text is
# recognized. Every 10 seconds the address space, the threads and the
# resident memory are sampled: the address space stays under 1.5 GB, the
# program's own threads within the worker bound and its fixed threads, and
# Ctrl+Q then ends it within a second.
check_soak() {
  ulimit -v "${SOAK_ADDRESS_LIMIT:-3000000}"
  export CUPS_SERVER=127.0.0.1:9  # no printers: Print is "Save as PDF"
  local seconds=${SOAK_SECONDS:-180} cycles=0 doc log=$work/profile/logs/tessolan.log
  mkdir -p "$work/docs" "$work/out"
  make_text_scan_pdf "$work/scan.pdf"
  write_pdf "$work/template.pdf" 612 792 \
    "0 0 1 rg 100 300 400 400 re f 0 g BT /F1 24 Tf 100 740 Td (Soak page one) Tj ET" \
    "BT /F1 24 Tf 100 740 Td (Soak page two) Tj ET"
  cp "$work/template.pdf" "$work/docs/first.pdf"
  cp "$work/template.pdf" "$work/docs/second.pdf"
  start_with "$work/docs/first.pdf" "$work/docs/second.pdf"
  wait_for_title "$app" "second.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  ( while kill -0 "$app" 2>/dev/null; do soak_sample "$app"; sleep 10; done ) >"$work/samples.txt" &
  local sampler=$!
  local end=$((SECONDS + seconds))
  while (( SECONDS < end )); do
    cycles=$((cycles + 1))
    doc=$work/docs/doc-$cycles.pdf
    cp "$work/template.pdf" "$doc"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --window "$window" ctrl+o
    type_zenity_path "$doc"
    wait_for_title "$app" "doc-$cycles.pdf - Tessolan Local"
    rotate_page
    save_and_wait "saved $doc"
    run_palette "export to word"
    type_zenity_path "$work/out/doc-$cycles.docx"
    wait_until 60 test -s "$work/out/doc-$cycles.docx" || fail "cycle $cycles: nothing exported"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --window "$window" ctrl+p
    wait_for_card "soak-print"
    click_card_primary
    save_in_dialog "$work/out/doc-$cycles-print.pdf"
    wait_until 60 test -s "$work/out/doc-$cycles-print.pdf" || fail "cycle $cycles: nothing printed"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key --window "$window" ctrl+w
    wait_for_title "$app" "second.pdf - Tessolan Local"
    (( cycles % 4 == 1 )) && soak_recognize "$cycles"
  done
  soak_sample "$app" >>"$work/samples.txt"
  kill "$sampler" 2>/dev/null
  wait "$sampler" 2>/dev/null
  qpdf --check "$work/docs/doc-$cycles.pdf" >/dev/null 2>&1 || fail "the last saved document is unsound"
  local most_size most_threads most_own least_own most_resident samples
  samples=$(wc -l <"$work/samples.txt")
  read -r most_size most_threads most_own least_own most_resident <<<"$(awk '$2 > s { s = $2 } $3 > t { t = $3 }
    $4 > o { o = $4 } NR == 1 || $4 < l { l = $4 } $5 > r { r = $5 } END { print s, t, o, l, r }' "$work/samples.txt")"
  echo "soak: $cycles cycles in $seconds s, $samples samples; most address space $((most_size / 1024)) MB," \
    "most threads $most_threads ($most_own of the program's own, $least_own between cycles)," \
    "most resident $((most_resident / 1024)) MB"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/samples.txt" "$E2E_SHOT_DIR/tessolan-soak-samples.txt"
  (( cycles >= 2 )) || fail "only $cycles cycles in $seconds s"
  (( samples >= seconds / 10 )) || fail "only $samples samples in $seconds s"
  # Three documents open, one of them recognized now and then.
  (( most_size < 1536 * 1024 )) || fail "address space reached $((most_size / 1024)) MB"
  # The worker bound (at most 32) over the program's fixed threads, the
  # fewest it held: those include the Vulkan driver's own pool, which takes
  # the program's name and, like llvmpipe's, follows the processors.
  (( most_own <= least_own + 32 )) ||
    fail "the program held $most_own threads of its own, $least_own at the fewest"
  grep -a "could not spawn\|Resource temporarily unavailable" "$log" && fail "a thread or an allocation was refused"
  quit_within_a_second "$app"
}

check_clicks() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" clicks-before
  local select_rows first last
  select_rows=$(selected_fill_rows)
  [[ -n $select_rows ]] || fail "no selected tool button in the tool bar"
  read -r first last <<<"$select_rows"
  # The Hand button lies one button (32) and one gap (2) below Select.
  local hand_rows="$((first + 34)) $((last + 34))" registered=0 i want y rows
  local x=$((X + (first + last) / 2 - first + 20))
  for i in $(seq 12); do
    if (( i % 2 )); then want=$hand_rows; y=$((Y + first + 34 + (last - first) / 2))
    else want=$select_rows; y=$((Y + first + (last - first) / 2)); fi
    # The pointer comes to rest on the button, clicks there and goes away
    # again: a hovered button shows its hover fill, not the selected one.
    xdotool mousemove "$x" "$y"; sleep 0.2
    xdotool click 1
    sleep 0.1; xdotool mousemove $((X + 700)) $((Y + 500))
    rows_are() { rows=$(selected_fill_rows); [[ $rows == "$want" ]]; }
    shot_until 60 rows_are && registered=$((registered + 1))
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-clicks.png"
  expect_eq "zero-length clicks registered" "$registered" 12
}

# The palette's first row for "rot", "Rotate pages clockwise": rotate_page
rotate_page() {
  palette_command rot
}

# Ctrl+S, then waits for a log line matching <pattern>: save_and_wait <pattern>
save_and_wait() {
  local log=$work/profile/logs/tessolan.log
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+s
  for _ in $(seq 600); do
    grep -qa -- "$1" "$log" 2>/dev/null && return
    sleep 0.1
  done
  fail "Ctrl+S logged no '$1': $(grep -a 'tessolan::files' "$log" | tail -n2)"
}

check_save() {
  mkdir -p "$work/docs"
  make_pdf "$work/docs/s.pdf" "1 0 0"
  chmod 0640 "$work/docs/s.pdf"
  start_with "$work/docs/s.pdf"
  wait_for_title "$app" "s.pdf - Tessolan Local"
  wait_for_page "#FF0000" save-before
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  rotate_page
  save_and_wait "saved $work/docs/s.pdf"
  qpdf --check "$work/docs/s.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  grep -q '/Rotate 90' <(qpdf --qdf --object-streams=disable "$work/docs/s.pdf" -) ||
    fail "the saved file has no turned page"
  expect_eq "mode after the save" "$(stat -c %a "$work/docs/s.pdf")" 640
  expect_eq "files beside the saved one" "$(ls -A "$work/docs")" "s.pdf"

  chmod 0444 "$work/docs/s.pdf"
  local before
  before=$(md5sum <"$work/docs/s.pdf")
  rotate_page
  save_and_wait "couldn't save $work/docs/s.pdf: the file is read-only; save a copy with Save As"
  import -window root "$work/shot.png" || fail "no screenshot"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-save-read-only.png"
  expect_eq "the read-only file" "$(md5sum <"$work/docs/s.pdf")" "$before"
  expect_eq "files beside the read-only one" "$(ls -A "$work/docs")" "s.pdf"
}

# A page with a blue square and, as this program writes them, its own
# content wrapped and a watermark layer drawing a green bar over its top:
# make_watermarked_pdf <file>
make_watermarked_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f" mark="q 0 1 0 rg 100 700 400 60 re f Q"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents [4 0 R 5 0 R 6 0 R 7 0 R] >> endobj\n'
    printf '4 0 obj << /TSMark /Wrap /Length 12 >> stream\nq %%Tessolan\n\nendstream endobj\n'
    printf '5 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '6 0 obj << /TSMark /Wrap /Length 13 >> stream\n\nQ %%Tessolan\n\nendstream endobj\n'
    printf '7 0 obj << /TSMark /Watermark /Length %d >> stream\n%s\nendstream endobj\n' "${#mark}" "$mark"
    printf 'trailer << /Size 8 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the watermarked PDF"
}

check_watermark() {
  mkdir -p "$work/docs"
  make_watermarked_pdf "$work/docs/w.pdf"
  start_with "$work/docs/w.pdf"
  wait_for_title "$app" "w.pdf - Tessolan Local"
  wait_for_page "#0000FF" watermark-before
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  [[ -n $(colour_box "#00FF00") ]] || fail "the watermark's green bar is not shown"
  run_palette "remove watermark"
  local bar="x" inside=""
  # The page is drawn again after the edit: wait until the bar is gone and
  # the square shows, not for the first frame without the bar.
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    bar=$(colour_box "#00FF00")
    inside=$(unique_colour $((X + 500)) $((Y + 450)) 400 300)
    [[ -z $bar && $inside == "#0000FF" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-watermark-removed.png"
  [[ -z $bar ]] || fail "the green bar is still shown after Remove watermark: $bar"
  expect_eq "inside the blue square" "$inside" "#0000FF"
  save_and_wait "saved $work/docs/w.pdf"
  qpdf --check "$work/docs/w.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  ! grep -qa -e '/TSMark /Watermark' -e '/TSMark /Wrap' \
    <(qpdf --qdf --object-streams=disable "$work/docs/w.pdf" -) ||
    fail "the saved file still holds the watermark or its wrapper"
}

# An image and a text file named at start-up open as new PDFs named after
# them; "New blank PDF" and "Create PDF from clipboard" (a PNG another
# program put there) from the palette open new unsaved tabs.
check_create() {
  convert -size 300x200 gradient:red-blue "$work/scan.png" || fail "no scan.png"
  printf 'Notes for the check\nsecond line\n' >"$work/notes.txt"
  start_with "$work/scan.png" "$work/notes.txt"
  wait_for_title "$app" "notes.pdf - Tessolan Local"
  run_palette "New blank PDF"
  wait_for_title "$app" "Untitled.pdf - Tessolan Local"
  start_clipboard_owner png 240 160 "$work/offered.png"
  run_palette "Create PDF from clipboard"
  wait_for_title "$app" "Clipboard.pdf - Tessolan Local"
  import -window root "$work/shot.png" || fail "no screenshot"
  keep_shot create
  stop_clipboard_owner
}

# A tagged page: Document > P over one line of text.
write_tagged_pdf() {
  local content="/P <</MCID 0>> BDC BT /F1 24 Tf 100 700 Td (Tagged words) Tj ET EMC"
  printf '%%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << /Marked true >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 8 0 R /StructParents 0 /Resources << /Font << /F1 9 0 R >> >> >> endobj
4 0 obj << /Type /StructTreeRoot /K 5 0 R /ParentTree 7 0 R >> endobj
5 0 obj << /Type /StructElem /S /Document /P 4 0 R /K [6 0 R] >> endobj
6 0 obj << /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K 0 >> endobj
7 0 obj << /Nums [0 [6 0 R]] >> endobj
8 0 obj << /Length %d >> stream\n%s\nendstream endobj
9 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
trailer << /Size 10 /Root 1 0 R >>\n%%%%EOF\n' "${#content}" "$content" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

check_tags() {
  mkdir -p "$work/docs"
  write_tagged_pdf "$work/docs/tagged.pdf"
  local log=$work/profile/logs/tessolan.log
  start_with "$work/docs/tagged.pdf"
  wait_for_title "$app" "tagged.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  open_palette "tags panel"
  hold_key Return
  wait_until 60 logged 'running command a11y.tags' || fail "the palette did not run a11y.tags"
  # The Tags tab of the inspector at the right: its list, then the editor.
  local panel="$((X + 1070)) $((Y + 120)) 320 560"
  panel_drawn() { (( $(inked_pixels $panel) > 800 )); }
  shot_until 60 panel_drawn || fail "no Tags panel shown"
  wait_settled "the Tags panel" $panel
  keep_shot tags-panel
  # The P tag's row, second in the list.
  cp "$work/shot.png" "$work/before.png"
  click_at $((X + 1125)) $((Y + 284))
  shot_until 60 region_changed $panel 20 || fail "selecting the P tag changed nothing"
  wait_settled "the P tag selected" $panel
  # Its Title box (below "Go to page 1"), the title typed, "Save tag
  # properties".
  click_at $((X + 1190)) $((Y + 447))
  xdotool type --delay 60 "Greeting words"
  sleep 0.5
  click_at $((X + 1136)) $((Y + 650))
  local saves structure=""
  for _ in $(seq 20); do
    saves=$(log_count "saved $work/docs/tagged.pdf")
    xdotool key --window "$window" ctrl+s
    wait_until 10 logged_more "saved $work/docs/tagged.pdf" "$saves"
    structure=$(pdfinfo -struct "$work/docs/tagged.pdf" 2>&1)
    [[ $structure == *"Greeting words"* ]] && break
  done
  import -window root "$work/shot.png" || fail "no screenshot"
  keep_shot tags-saved
  [[ $structure == *'P "Greeting words"'* ]] || fail "pdfinfo -struct: $structure"
  qpdf --check "$work/docs/tagged.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
}

# A tagged page: Document > Figure, a red box.
write_figure_pdf() {
  local content="/Figure <</MCID 0>> BDC 1 0 0 rg 100 400 300 200 re f EMC"
  printf '%%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << /Marked true >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 8 0 R /StructParents 0 >> endobj
4 0 obj << /Type /StructTreeRoot /K 5 0 R /ParentTree 7 0 R >> endobj
5 0 obj << /Type /StructElem /S /Document /P 4 0 R /K [6 0 R] >> endobj
6 0 obj << /Type /StructElem /S /Figure /P 5 0 R /Pg 3 0 R /K 0 >> endobj
7 0 obj << /Nums [0 [6 0 R]] >> endobj
8 0 obj << /Length %d >> stream\n%s\nendstream endobj
trailer << /Size 9 /Root 1 0 R >>\n%%%%EOF\n' "${#content}" "$content" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

check_alt_text() {
  mkdir -p "$work/docs"
  write_figure_pdf "$work/docs/figure.pdf"
  start_with "$work/docs/figure.pdf"
  wait_for_title "$app" "figure.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  open_palette "add alternate text"
  hold_key Return
  wait_until 60 logged 'running command a11y.alt_text' || fail "the palette did not run a11y.alt_text"
  # The figure's picture arrives in the dialog's box, over the dimmed page.
  local red=0
  picture_shown() { red=$(red_pixels $((X + 520)) $((Y + 320)) 280 180); ((red > 20000)); }
  shot_until 60 picture_shown || fail "no picture of the figure: $red red pixels"
  keep_shot alt-text-dialog
  # The text box under "Alternate text", the text typed, "Save & Close".
  click_at $((X + 646)) $((Y + 595))
  xdotool type --delay 60 "A red box"
  sleep 0.5
  import -window root "$work/shot.png" || fail "no screenshot"
  keep_shot alt-text-typed
  click_at $((X + 935)) $((Y + 678))
  local saves alt=""
  for _ in $(seq 20); do
    saves=$(log_count "saved $work/docs/figure.pdf")
    xdotool key --window "$window" ctrl+s
    wait_until 10 logged_more "saved $work/docs/figure.pdf" "$saves"
    alt=$(qpdf --json=2 "$work/docs/figure.pdf" 2>&1 | grep -o '"/Alt": "[^"]*"' || true)
    [[ -n $alt ]] && break
  done
  import -window root "$work/shot.png" || fail "no screenshot"
  keep_shot alt-text-saved
  expect_eq "the figure's /Alt" "$alt" '"/Alt": "u:A red box"'
  qpdf --check "$work/docs/figure.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
}

# Two pages of text under a structure tree that tags none of it; the second
# page holds a blue box.
write_untagged_pdf() {
  local first="BT /F1 24 Tf 100 700 Td (First page) Tj ET"
  local second="0 0 1 rg 100 300 400 400 re f BT /F1 24 Tf 100 740 Td (Second page) Tj ET"
  printf '%%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R /StructTreeRoot 5 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 6 0 R /Resources << /Font << /F1 8 0 R >> >> >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 7 0 R /Resources << /Font << /F1 8 0 R >> >> >> endobj
5 0 obj << /Type /StructTreeRoot >> endobj
6 0 obj << /Length %d >> stream\n%s\nendstream endobj
7 0 obj << /Length %d >> stream\n%s\nendstream endobj
8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
trailer << /Size 9 /Root 1 0 R >>\n%%%%EOF\n' "${#first}" "$first" "${#second}" "$second" >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
}

check_accessibility() {
  mkdir -p "$work/docs" "$work/out"
  write_untagged_pdf "$work/docs/Report.pdf"
  start_with "$work/docs/Report.pdf"
  wait_for_title "$app" "Report.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  open_palette "check for accessibility"
  hold_key Return
  wait_until 60 logged 'running command a11y.check' || fail "the palette did not run a11y.check"
  wait_for_card accessibility-options
  click_card_primary
  wait_until 60 logged 'checked Report.pdf: ' || fail "Start Checking ran no check"
  # The Accessibility tab of the inspector at the right, with its red marks
  # of the failed rules.
  local panel="$((X + 1070)) $((Y + 120)) 320 800"
  failures_shown() { (( $(red_pixels $panel) > 300 )); }
  shot_until 60 failures_shown || fail "the panel shows no failed rule"
  wait_settled "the Accessibility panel" $panel
  keep_shot accessibility-panel
  # "Tagged content - Failed" lists its findings, one a page.
  cp "$work/shot.png" "$work/before.png"
  click_at $((X + 1181)) $((Y + 575))
  shot_until 60 region_changed $panel 200 || fail "the rule listed no findings"
  wait_settled "the findings" $panel
  keep_shot accessibility-findings
  # The second page's finding brings that page, with its blue box, into view.
  click_at $((X + 1160)) $((Y + 619))
  blue_page_shown() { (( $(colour_count "#0000FF") > 10000 )); }
  shot_until 60 blue_page_shown || fail "the finding did not show page 2"
  keep_shot accessibility-finding-page
  # "Report" writes the HTML report into the folder chosen.
  click_at $((X + 1248)) $((Y + 181))
  choose_folder "$work/out"
  local report="$work/out/Report Accessibility Report.html"
  wait_until 60 test -s "$report" || fail "no report in the folder: $(ls "$work/out")"
  python3 - "$report" <<'PY' || fail "the report is no well-formed HTML page naming Report.pdf"
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}

class Balance(HTMLParser):
    def __init__(self):
        super().__init__()
        self.open, self.seen, self.text = [], set(), ""
    def handle_starttag(self, tag, attrs):
        self.seen.add(tag)
        if tag not in VOID:
            self.open.append(tag)
    def handle_endtag(self, tag):
        if not self.open or self.open.pop() != tag:
            sys.exit(f"</{tag}> closes nothing open")
    def handle_data(self, data):
        self.text += data

page = Balance()
page.feed(open(sys.argv[1], encoding="utf-8").read())
page.close()
if page.open:
    sys.exit(f"left open: {page.open}")
if not {"html", "head", "body", "title"} <= page.seen:
    sys.exit(f"missing parts: {page.seen}")
if "Report.pdf" not in page.text or "Tagged content" not in page.text:
    sys.exit("the report does not name the file and the rule")
PY
  # The title rule's menu: "Fix" sets the file name as the title and shows it,
  # then opens Document Properties.
  xdotool mousemove $((X + 1154)) $((Y + 443)); sleep 0.3
  xdotool mousedown 3; sleep 0.2; xdotool mouseup 3
  sleep 0.5
  import -window root "$work/shot.png" || fail "no screenshot"
  keep_shot accessibility-rule-menu
  local edits
  edits=$(log_count 'checked Report.pdf: ')
  click_at $((X + 1154 + 40)) $((Y + 443 + 18))  # "Fix", the first entry
  wait_until 60 logged_more 'checked Report.pdf: ' "$edits" || fail "Fix did not check the document again"
  wait_for_card accessibility-fixed-properties
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" Escape
  # The blue box left of the card is no longer dimmed.
  undimmed() { [[ $(unique_colour $((X + 210)) $((Y + 400)) 150 200) == "#0000FF" ]]; }
  shot_until 60 undimmed || fail "Escape left Document Properties open"
  local saves title=""
  for _ in $(seq 20); do
    saves=$(log_count "saved $work/docs/Report.pdf")
    xdotool key --window "$window" ctrl+s
    wait_until 10 logged_more "saved $work/docs/Report.pdf" "$saves"
    title=$(pdfinfo "$work/docs/Report.pdf" 2>/dev/null | sed -n 's/^Title: *//p')
    [[ $title == Report ]] && break
  done
  expect_eq "the title after Fix" "$title" "Report"
  [[ $(qpdf --json "$work/docs/Report.pdf") == *'"/DisplayDocTitle": true'* ]] ||
    fail "the saved file does not show its title"
}

check_autotag() {
  mkdir -p "$work/docs"
  write_pdf "$work/docs/text.pdf" 600 800 \
    "BT /F1 24 Tf 100 700 Td (First paragraph) Tj ET BT /F1 24 Tf 100 600 Td (Second paragraph) Tj ET"
  local log_filter="warn,tessolan*=debug" log=$work/profile/logs/tessolan.log
  start_with "$work/docs/text.pdf"
  wait_for_title "$app" "text.pdf - Tessolan Local"
  open_palette "automatically tag"
  hold_key Return
  for _ in $(seq 50); do
    grep -qa 'running command a11y.autotag$' "$log" && break
    sleep 0.1
  done
  grep -qa 'running command a11y.autotag$' "$log" ||
    fail "the palette did not run a11y.autotag: $(grep -a 'running command' "$log" | tail -n2)"
  # The edit runs on a worker: save until the saved file holds its tags.
  local saves structure=""
  for _ in $(seq 20); do
    saves=$(grep -ca "saved $work/docs/text.pdf" "$log" || true)
    xdotool key --window "$window" ctrl+s
    for _ in $(seq 100); do
      (( $(grep -ca "saved $work/docs/text.pdf" "$log" || true) > saves )) && break
      sleep 0.1
    done
    structure=$(pdfinfo -struct-text "$work/docs/text.pdf" 2>&1)
    [[ $structure == *"Second paragraph"* ]] && break
  done
  import -window root "$work/shot.png" || fail "no screenshot"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-autotag.png"
  [[ $(grep -c "P (block)" <<<"$structure") == 2 ]] || fail "pdfinfo -struct-text: $structure"
  [[ $structure == *"First paragraph"*"Second paragraph"* ]] || fail "pdfinfo -struct-text: $structure"
  qpdf --check "$work/docs/text.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
}

# The pixels of the last screenshot within a few percent of the colour:
# colour_count <hex colour>. They are marked in a colour of their own first,
# so that the white of the page is not counted with them.
colour_count() {
  local mean
  mean=$(convert "$work/shot.png" -alpha off -fuzz 6% -fill "#13F7A9" -opaque "$1" -fuzz 0 \
    -fill black +opaque "#13F7A9" -fill white -opaque "#13F7A9" -precision 12 -format "%[fx:mean*w*h]" info:)
  printf '%.0f\n' "$mean"
}

# The share of yellowish pixels (red and green high, blue held back, as a
# highlight of any opacity leaves white): yellow_share <x> <y> <w> <h>
yellow_share() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage \
    -fx "(r > 0.8 && g > 0.8 && b < 0.75) ? 1 : 0" -format "%[fx:mean]" info:
}

# A word selected and highlighted from the palette turns yellow behind its
# letters; undo takes the highlight away again.
check_markup() {
  find_red_word
  select_red_word
  awk "BEGIN { exit !($share > 0.2) }" || fail "the word was never selected (share $share)"
  palette_command "highlight"
  local yellow=0
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    yellow=$(yellow_share "$bx" "$by" "$w" "$h")
    awk "BEGIN { exit !($yellow > 0.2) }" && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-highlight.png"
  awk "BEGIN { exit !($yellow > 0.2) }" || fail "no yellow over the highlighted word (share $yellow)"
  xdotool key --window "$window" ctrl+z
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    yellow=$(yellow_share "$bx" "$by" "$w" "$h")
    awk "BEGIN { exit !($yellow < 0.02) }" && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-highlight-undone.png"
  awk "BEGIN { exit !($yellow < 0.02) }" || fail "the highlight stayed after undo (share $yellow)"
}

check_highlight() {
  find_red_word --quick highlight
  local yellow=0 y=$((by + h / 2)) step
  awk "BEGIN { exit !($(yellow_share "$bx" "$by" "$w" "$h") < 0.02) }" || fail "yellow before the drag"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # Pressed inside the first letter, so the drag selects text.
  drag_from_to $((bx + 8)) "$y" $((bx + w - 4)) "$y"
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    yellow=$(yellow_share "$bx" "$by" "$w" "$h")
    awk "BEGIN { exit !($yellow > 0.2) }" && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-highlight-drag.png"
  awk "BEGIN { exit !($yellow > 0.2) }" || fail "no yellow over the dragged word (share $yellow)"
}

check_attach() {
  make_pdf "$work/a.pdf" "1 0 0"
  mkdir -p "$work/files"
  printf 'three' >"$work/files/notes.txt"
  start_with --quick attach "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#FF0000" attach-before
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local mx=$((X + 170)) my=$((Y + 200)) area shown=""
  area="$((X + 130)) $((Y + 150)) 90 90"
  [[ $(unique_colour $area) == "#FFFFFF" ]] || fail "the margin is not blank before the click"
  click_at "$mx" "$my"
  zenity_window
  zenity_location
  xdotool type --window "$box" --delay 40 "$work/files/notes.txt"
  zenity_settled
  xdotool key --window "$box" Return
  for _ in $(seq 600); do
    pgrep -P "$app" -x zenity >/dev/null || break
    sleep 0.1
  done
  ! pgrep -P "$app" -x zenity >/dev/null || fail "the file dialog did not close"
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    shown=$(unique_colour $area)
    [[ $shown != "#FFFFFF" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-attach.png"
  [[ $shown != "#FFFFFF" ]] || fail "no attachment drawn where the page was clicked"
  xdotool key --window "$window" ctrl+s
  for _ in $(seq 600); do
    grep -qa "notes.txt" "$work/a.pdf" && break
    sleep 0.1
  done
  qpdf --check "$work/a.pdf" >/dev/null 2>&1 || fail "qpdf finds the saved file damaged"
  grep -qa "/F (notes.txt)\|notes.txt" "$work/a.pdf" || fail "the saved file holds no notes.txt"
  ! grep -qa "$work/files" "$work/a.pdf" || fail "the saved file names the folder"
  quit_with_ctrl_q "$app"
}

# The share of the stamp's green (about 0.13 0.55 0.13) in a box:
# green_share <x> <y> <w> <h>
green_share() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage \
    -fx "(g > 0.4 && r < 0.35 && b < 0.35) ? 1 : 0" -format "%[fx:mean]" info:
}

# The stamp tool started on APPROVED places it where the page is clicked,
# in its green; undo takes it away.
check_stamp() {
  make_pages "$work/white.pdf" "1 1 1/1 1 1"
  start_with --quick stamp-Approved "$work/white.pdf"
  wait_for_title "$app" "white.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2)) area=$((WIDTH - 120)) green=0
  # The white page is drawn in the middle of the view.
  page_white_at_centre() { [[ $(unique_colour $((cx - 50)) $((cy - 50)) 100 100) == "#FFFFFF" ]]; }
  shot_until 60 page_white_at_centre || fail "the white page never showed"
  click_at "$cx" "$cy"
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    green=$(green_share $((X + 60)) $((Y + 90)) "$area" $((HEIGHT - 120)))
    awk "BEGIN { exit !($green > 0.002) }" && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-stamp.png"
  awk "BEGIN { exit !($green > 0.002) }" || fail "no green APPROVED stamp (share $green)"
  xdotool key --window "$window" ctrl+z
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    green=$(green_share $((X + 60)) $((Y + 90)) "$area" $((HEIGHT - 120)))
    awk "BEGIN { exit !($green < 0.0005) }" && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-stamp-undone.png"
  awk "BEGIN { exit !($green < 0.0005) }" || fail "the stamp stayed after undo (share $green)"
}

# A placed signature picture (blue) dragged with the pointer held: once its
# preview is ready, the stamp's blue is under the pointer and the page shows
# none at its old place.
check_stamp_drag() {
  local form='q 96 0 0 32 0 0 cm /Im Do Q'
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 300] /Annots [4 0 R] >> endobj\n'
    printf '4 0 obj << /Type /Annot /Subtype /Stamp /Name /TSCustomSignature /TSPictureImage true /TSPicture 5 0 R /Rect [100 130 196 162] /F 4 /AP << /N 6 0 R >> >> endobj\n'
    printf '5 0 obj << /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length 12 >> stream\n'
    printf '\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\xff\nendstream endobj\n'
    printf '6 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 96 32] /Resources << /XObject << /Im 5 0 R >> >> /Length %d >> stream\n%s\nendstream endobj\n' "${#form}" "$form"
    printf 'trailer << /Size 7 /Root 1 0 R >>\n%%%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$work/signed.pdf" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
  start_with "$work/signed.pdf"
  wait_for_title "$app" "signed.pdf - Tessolan Local"
  local box="" x y w h
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(colour_box "#0000FF")
    [[ -n $box ]] && break
    sleep 0.5
  done
  [[ -n $box ]] || fail "the signature stamp never showed"
  read -r x y w h <<<"$box"
  local cx=$((x + w / 2)) cy=$((y + h / 2)) to_x=$((x + w / 2 + 2 * w)) moved=""
  click_at "$cx" "$cy"  # selects the stamp; its drag is prepared meanwhile
  xdotool mousemove "$cx" "$cy"; sleep 0.3
  xdotool mousedown 1; sleep 0.3
  local step
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((cx + (to_x - cx) * step / 6)) "$cy"; sleep 0.1
  done
  # Held: wait for the preview, nudging the pointer so that frames are drawn.
  for step in $(seq 60); do
    xdotool mousemove $((to_x + step % 2)) "$cy"
    import -window root "$work/shot.png" || fail "no screenshot"
    moved=$(colour_box "#0000FF")
    if [[ -n $moved ]]; then
      read -r mx my mw mh <<<"$moved"
      # All the blue lies to the right of the old place, around the pointer.
      ((mx > x + w && mx < to_x && mx + mw > to_x)) && break
    fi
    moved=""
    sleep 0.3
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-stamp-drag.png"
  xdotool mouseup 1
  [[ -n $moved ]] || fail "mid-drag the stamp's blue was not under the pointer alone (blue at '$(colour_box "#0000FF")', was '$box')"
}

check_comments() {
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 300] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R] >> endobj
4 0 obj << /Type /Annot /Subtype /Square /Rect [40 160 280 280] /C [1 0 0] /BS << /W 8 >> >> endobj
5 0 obj << /Type /Annot /Subtype /Highlight /Rect [320 160 560 280] /C [1 1 0] /QuadPoints [320 280 560 280 320 160 560 160] >> endobj
6 0 obj << /Type /Annot /Subtype /FreeText /Rect [40 20 280 140] /DA (0 0 1 rg /Helv 14 Tf) /Contents (Drawn at open) >> endobj
7 0 obj << /Type /Annot /Subtype /Ink /Rect [320 20 540 140] /C [0 0 1] /BS << /W 3 >> /InkList [[330 30 380 130 430 40 530 130]] >> endobj
8 0 obj << /Type /Annot /Subtype /Text /Rect [560 20 580 40] /Contents (Note) >> endobj
trailer << /Size 9 /Root 1 0 R >>\n%%%%EOF\n' >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$work/comments.pdf" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
  start_with "$work/comments.pdf"
  wait_for_title "$app" "comments.pdf - Tessolan Local"
  local red=0 yellow=0
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(colour_count "#FF0000")
    yellow=$(colour_count "#FFFF00")
    ((red > 2000 && yellow > 10000)) && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-comments.png"
  ((red > 2000)) || fail "the square's red border: $red red pixels"
  ((yellow > 10000)) || fail "the highlight: $yellow yellow pixels"
}

# Drags with the left button from one point to another in steps, so that
# the toolkit sees a drag: drag_from_to <x0> <y0> <x1> <y1>
drag_from_to() {
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.3
  local step
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $(($1 + ($3 - $1) * step / 6)) $(($2 + ($4 - $2) * step / 6)); sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
}

# Runs the palette's first row for a query: palette_command <query>
palette_command() {
  local before
  before=$(log_count "running command ")
  open_palette "$1"
  click_at $((X + WIDTH / 2)) $((Y + 158))
  wait_until 60 logged_more "running command " "$before" || fail "the palette's first row for \"$1\" ran no command"
}

# Two layers, a red square ("Red") on the left and a blue one ("Blue") on
# the right, and an attached text file; the Layers tab hides the blue one.
check_layers() {
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [4 0 R 5 0 R] /D << >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Resources << /Properties << /L1 4 0 R /L2 5 0 R >> >> /Contents 6 0 R >> endobj
4 0 obj << /Type /OCG /Name (Red) >> endobj
5 0 obj << /Type /OCG /Name (Blue) >> endobj
6 0 obj << /Length 93 >> stream
/OC /L1 BDC 1 0 0 rg 60 400 200 200 re f EMC /OC /L2 BDC 0 0 1 rg 340 400 200 200 re f EMC
endstream endobj
trailer << /Size 7 /Root 1 0 R >>\n%%%%EOF\n' >"$work/raw.pdf"
  printf 'Notes for the layered page.\n' >"$work/notes.txt"
  qpdf --warning-exit-0 "$work/raw.pdf" --add-attachment "$work/notes.txt" -- "$work/layers.pdf" 2>/dev/null ||
    fail "qpdf could not rewrite the test PDF"
  start_with --panel layers "$work/layers.pdf"
  wait_for_title "$app" "layers.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local blue red
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    blue=$(colour_count "#0000FF")
    ((blue > 2000)) && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-layers-open.png"
  ((blue > 2000)) || fail "the blue layer is not drawn: $blue blue pixels"
  # The second row of the Layers tab ("Blue").
  click_at $((X + 1150)) $((Y + 222))
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    blue=$(colour_count "#0000FF")
    ((blue < 50)) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-layers-hidden.png"
  red=$(colour_count "#FF0000")
  ((blue < 50)) || fail "the blue layer is still drawn: $blue blue pixels"
  ((red > 2000)) || fail "the red layer went too: $red red pixels"
  # Hiding a layer changes the view only: the window closes without asking.
  quit_with_ctrl_q "$app"
}

check_comments_panel() {
  printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 300] /Annots [4 0 R 5 0 R 6 0 R] >> endobj
4 0 obj << /Type /Annot /Subtype /Square /Rect [40 160 280 280] /C [1 0 0] /T (Ann) /NM (a1) /Contents (First point) >> endobj
5 0 obj << /Type /Annot /Subtype /Square /Rect [320 160 560 280] /C [0 0 1] /T (Bob) /NM (b1) /Contents (Second point) >> endobj
6 0 obj << /Type /Annot /Subtype /Square /Rect [40 20 280 140] /C [0 0.6 0] /T (Ann) /NM (a2) /Contents (Third point) >> endobj
trailer << /Size 7 /Root 1 0 R >>\n%%%%EOF\n' >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$work/panel.pdf" 2>/dev/null || fail "qpdf could not rewrite the test PDF"
  start_with --panel comments "$work/panel.pdf"
  wait_for_title "$app" "panel.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # The page's squares and the panel's three cards drawn.
  local panel="$((X + 1000)) $((Y + 90)) 390 $((HEIGHT - 100))"
  panel_shown() { (( $(colour_count "#0000FF") > 1000 && $(inked_pixels $panel) > 500 )); }
  shot_until 60 panel_shown || fail "no page and Comments panel shown"
  wait_settled "the Comments panel" $panel
  keep_shot comments-panel-open
  # Each step waits until the panel shows its effect and settles:
  # step <name> <input...>
  step() {
    local name=$1; shift
    cp "$work/shot.png" "$work/before.png"
    "$@"
    shot_until 60 region_changed $panel 20 || fail "$name: the panel did not change"
    wait_settled "the Comments panel after $name" $panel
    keep_shot "comments-panel-$name"
  }
  # "More options" at the right of the panel's header, left of the filter;
  # its menu hangs under it, "Author" its third row.
  step menu click_at $((X + 1299)) $((Y + 137))
  step author click_at $((X + 1125)) $((Y + 205))
  # The first card ("First point") selected, its reply box below its text.
  step selected click_at $((X + 1098)) $((Y + 266))
  reply() { click_at $((X + 1226)) $((Y + 322)); xdotool type --delay 60 "Looks good"; xdotool key Return; }
  step replied reply
  # The checkmark toggle in the selected card's header, then its menu.
  click_at $((X + 1336)) $((Y + 264))
  # The card's menu opens at the pointer, "Set status" its second row.
  step card-menu xdotool mousemove $((X + 1110)) $((Y + 264)) click 3
  step status-menu xdotool mousemove $((X + 1142)) $((Y + 296)) mousemove $((X + 1150)) $((Y + 296))
  # Right along the row into the status list, then its last row.
  xdotool mousemove $((X + 1286)) $((Y + 290))
  click_at $((X + 1294)) $((Y + 365))
  # The "Rejected" chip in its red under the card's text.
  local chip=0
  # Reddish pixels under the card's text, left of its checkmark toggle
  # (whose outline is red too).
  chip_shown() { chip=$(red_pixels $((X + 1080)) $((Y + 300)) 200 40); ((chip > 20)); }
  shot_until 60 chip_shown || fail "no Rejected chip: $chip red pixels"
  keep_shot comments-panel-status
  # Ctrl+Q, then Ctrl+D at the save prompt: leave without saving.
  key_until_dimmed ctrl+q comments-panel-quit-prompt
  xdotool key --window "$window" ctrl+d
  local code=0
  for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  wait "$app" || code=$?
  expect_eq "exit code after leaving without saving" "$code" 0
}

# The red bar of start_on_red_bar: waits until it stands tall (a quarter
# turn) or lies wide: wait_for_bar <tall|wide> <shot name>
wait_for_bar() {
  local w=0 h=0 shape=""
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h <<<"$(box_size "#FF0000")"
    shape=none
    (( ${h:-0} > 3 * ${w:-1} )) && shape=tall
    (( ${w:-0} > 3 * ${h:-1} )) && shape=wide
    [[ $shape == "$1" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-$2.png"
  [[ $shape == "$1" ]] || fail "$2: the bar is ${w}x${h}, not $1"
}

check_history() {
  mkdir -p "$work/docs"
  local file=$work/docs/h.pdf
  start_on_red_bar "$file"
  local original
  original=$(md5sum <"$file")
  palette_command "rotate pages clockwise"
  wait_for_bar tall history-turned
  xdotool key --window "$window" ctrl+z
  wait_for_bar wide history-undone
  xdotool key --window "$window" ctrl+shift+z
  wait_for_bar tall history-redone
  save_and_wait "saved $file"
  qpdf --check "$file" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  [[ $(md5sum <"$file") != "$original" ]] || fail "Ctrl+S left the file as it was"
  local saved
  saved=$(md5sum <"$file")

  palette_command "rotate pages counterclockwise"
  wait_for_bar wide history-changed
  xdotool key --window "$window" ctrl+w
  # The prompt's card hides the page behind its dimmed backdrop.
  no_red_shown() { [[ -z $(colour_box "#FF0000") ]]; }
  shot_until 60 no_red_shown || fail "Ctrl+W on a changed tab showed no prompt over the page"
  keep_shot history-save-prompt
  xdotool key --window "$window" Escape
  wait_for_bar wide history-cancelled
  [[ $(xdotool getwindowname "$window") == *h.pdf* ]] || fail "Cancel closed the tab"
  xdotool key --window "$window" ctrl+w
  shot_until 60 no_red_shown || fail "the second Ctrl+W showed no prompt over the page"
  xdotool key --window "$window" ctrl+d
  for _ in $(seq 600); do
    [[ $(xdotool getwindowname "$window") == "Tessolan Local" ]] && break
    sleep 0.1
  done
  expect_eq "title after Don't save" "$(xdotool getwindowname "$window")" "Tessolan Local"
  expect_eq "the file after Don't save" "$(md5sum <"$file")" "$saved"
  quit_with_ctrl_q "$app"

  start_with "$file"
  wait_for_title "$app" "h.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  wait_for_bar tall history-reopened
}

check_organize() {
  mkdir -p "$work/docs"
  start_on_red_bar "$work/docs/o.pdf"

  palette_command "rotate pages clockwise"
  for _ in $(seq 50); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    read -r w h <<<"$(box_size "#FF0000")"
    (( ${h:-0} > 3 * ${w:-1} )) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-organize-rotated.png"
  (( ${h:-0} > 3 * ${w:-1} )) || fail "Rotate pages clockwise left the bar at ${w}x${h}"

  # The crop tool, and a drag 20 pixels round the standing bar.
  palette_command "crop pages"
  local bx by
  read -r bx by w h <<<"$(colour_box "#FF0000")"
  [[ -n $bx ]] || fail "no red bar to crop round"
  cp "$work/shot.png" "$work/before.png"
  drag_from_to $((bx - 20)) $((by - 20)) $((bx + w + 20)) $((by + h + 20))
  # Cropped, the page shows only the bar and its surroundings, larger.
  shot_until 60 region_changed $((X + 100)) $((Y + 100)) $((WIDTH - 200)) $((HEIGHT - 200)) 2000 ||
    fail "the crop drag changed nothing"
  keep_shot organize-cropped
  xdotool key --window "$window" Escape

  palette_command "insert blank page"
  # The next page is the new one: the lower part of the view turns plain
  # white. Right is pressed again while it does not show, in case the page
  # was still being inserted.
  local blank=""
  for _ in $(seq 20); do
    hold_key Right
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    blank=$(unique_colour $((X + 100)) $((Y + 600)) 1200 250)
    [[ $blank == "#FFFFFF" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-organize-blank.png"
  expect_eq "the page after the cropped one" "$blank" "#FFFFFF"

  save_and_wait "saved $work/docs/o.pdf"
  qpdf --check "$work/docs/o.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  expect_eq "pages of the saved file" "$(qpdf --show-npages "$work/docs/o.pdf")" 2
  qpdf --qdf --object-streams=disable "$work/docs/o.pdf" "$work/qdf.pdf" 2>/dev/null
  grep -q '/Rotate 90' "$work/qdf.pdf" || fail "the saved file has no turned page"
  grep -q '/CropBox' "$work/qdf.pdf" || fail "the saved file has no cropped page"
}

# The /Rotate of each page of a PDF in page order (0 when absent), read from
# qpdf's JSON: page_rotations <file>
page_rotations() {
  qpdf --json --json-key=pages --json-key=qpdf "$1" | python3 -c '
import json, sys
doc = json.load(sys.stdin)
objects = doc["qpdf"][1]
print(" ".join(str(objects["obj:" + page["object"]]["value"].get("/Rotate", 0))
               for page in doc["pages"]))'
}

# The page grid of "--organize on": six cards with their thumbnails; the
# second card's rotate-clockwise button turns its thumbnail, and the saved
# file has the page turned.
check_page_grid() {
  mkdir -p "$work/docs"
  local file=$work/docs/grid.pdf
  # Each page a wide bar of its own colour, a quarter of the page's height
  # below its top edge and centred across it.
  write_pdf "$file" 600 800 "0 0 1 rg 100 500 400 100 re f" "1 0 0 rg 100 500 400 100 re f" \
    "0 1 0 rg 100 500 400 100 re f" "1 0 1 rg 100 500 400 100 re f" \
    "1 1 0 rg 100 500 400 100 re f" "0 1 1 rg 100 500 400 100 re f"
  start_with --organize on "$file"
  wait_for_title "$app" "grid.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  all_cards_shown() {
    local colour
    for colour in "#0000FF" "#FF0000" "#00FF00" "#FF00FF" "#FFFF00" "#00FFFF"; do
      [[ -n $(colour_box "$colour") ]] || return 1
    done
  }
  shot_until 60 all_cards_shown || fail "the grid did not show six thumbnails"
  keep_shot page-grid
  local bx by w h
  read -r bx by w h <<<"$(colour_box "#FF0000")"
  (( w > 3 * h )) || fail "the second thumbnail's bar is not upright: ${w}x${h}"
  # The bar is an eighth of the picture's height and its top a quarter down.
  # Under a portrait picture come its label and the row of rotate left,
  # rotate right and delete: the middle button's centre is 199 points below
  # the picture's top, under the picture's centre.
  click_at $((bx + w / 2)) $((by - 2 * h + 199))
  bar_stands() {
    read -r w h <<<"$(box_size "#FF0000")"
    (( ${h:-0} > 3 * ${w:-1} ))
  }
  shot_until 60 bar_stands || fail "rotate right left the second thumbnail at ${w}x${h}"
  keep_shot page-grid-rotated
  save_and_wait "saved $file"
  qpdf --check "$file" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  expect_eq "the pages' turns" "$(page_rotations "$file")" "0 90 0 0 0 0"
  quit_with_ctrl_q "$app"
}

# The Organize pages panel's range field: its left end, below the panel's
# header and the "Pages selected" heading.
range_field_at() {
  echo $((X + 60)) $((Y + 86 + 136))
}

# "Organize pages" from the palette, waited for until its pane replaces the
# tools pane's list: organize_pages_pane
organize_pages_pane() {
  import -window root "$work/before.png" || fail "no screenshot"
  palette_command "organize pages"
  shot_until 60 region_changed $((X + 10)) $((Y + 130)) 190 120 300 || fail "no Organize pages pane"
}

check_page_clipboard() {
  mkdir -p "$work/docs"
  local a=$work/docs/a.pdf b=$work/docs/b.pdf fx fy
  write_pdf "$a" 600 800 "1 0 0 rg 100 300 400 400 re f" "0 1 0 rg 100 300 400 400 re f" \
    "0 0 1 rg 100 300 400 400 re f"
  write_pdf "$b" 600 800 "1 0 1 rg 100 300 400 400 re f" "1 0 1 rg 100 300 400 400 re f"
  start_with --left open "$b" "$a"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    (( $(colour_count "#FF0000") > 10000 )) && break
    sleep 0.5
  done
  (( $(colour_count "#FF0000") > 10000 )) || fail "no red first page"
  organize_pages_pane
  read -r fx fy <<<"$(range_field_at)"
  click_at "$fx" "$fy"
  # The keys reach the program in order through the shell's queue.
  xdotool type --window "$window" --delay 80 "2-3"
  hold_key Return
  xdotool key --window "$window" ctrl+c
  xdotool key --window "$window" ctrl+Tab
  wait_for_title "$app" "b.pdf - Tessolan Local"
  organize_pages_pane
  xdotool key --window "$window" ctrl+v
  # The Organize pages view is the page grid: the pasted green and blue
  # pages show as the second and third cards, between the magenta ones.
  pasted_cards_shown() { [[ -n $(colour_box "#00FF00") && -n $(colour_box "#0000FF") ]]; }
  shot_until 60 pasted_cards_shown || fail "the grid shows no pasted pages"
  keep_shot page-clipboard-next
  local mx gx bx
  read -r mx _ <<<"$(colour_box "#FF00FF")"
  read -r gx _ <<<"$(colour_box "#00FF00")"
  read -r bx _ <<<"$(colour_box "#0000FF")"
  (( mx < gx && gx < bx )) || fail "the pasted cards are not after the first: $mx $gx $bx"
  save_and_wait "saved $b"
  qpdf --check "$b" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  expect_eq "pages of the pasted-into file" "$(qpdf --show-npages "$b")" 4
  quit_with_ctrl_q "$app"
}

# A page with a blue square and two redaction marks, each with an appearance
# that fills its box green: make_redaction_pdf <file>
make_redaction_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f" mark="0 1 0 rg 0 0 120 40 re f"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R 6 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Redact /Rect [100 720 220 760] /AP << /N 7 0 R >> >> endobj\n'
    printf '6 0 obj << /Type /Annot /Subtype /Redact /Rect [300 720 420 760] /AP << /N 7 0 R >> >> endobj\n'
    printf '7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 120 40] /Length %d >> stream\n%s\nendstream endobj\n' "${#mark}" "$mark"
    printf 'trailer << /Size 8 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the redaction PDF"
}

# Waits until a colour is shown or gone, as asked, and sets box to the
# bounding box of its pixels (empty when none):
# wait_for_colour <colour> <shown|gone> <shot name>
wait_for_colour() {
  box=""
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(colour_box "$1")
    [[ $2 == shown && -n $box ]] && break
    [[ $2 == gone && -z $box ]] && break
    sleep 0.2
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-$3.png"
}

# The redaction file's blue square, right of the comments panel, filling its
# sample area: wait_for_blue_square
wait_for_blue_square() {
  local inside=""
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    inside=$(unique_colour $((X + 500)) $((Y + 450)) 300 300)
    [[ $inside == "#0000FF" ]] && break
    sleep 0.5
  done
  expect_eq "inside the blue square" "$inside" "#0000FF"
}

check_redaction() {
  mkdir -p "$work/docs"
  make_redaction_pdf "$work/docs/r.pdf"
  start_with "$work/docs/r.pdf"
  wait_for_title "$app" "r.pdf - Tessolan Local"
  # The marks open the comments panel beside the page, so the page is
  # narrower than wait_for_page measures: its blue square from X+187.
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  wait_for_blue_square
  wait_for_colour "#00FF00" shown redaction-marks
  [[ -n $box ]] || fail "the redaction marks' green boxes are not shown"
  local shown=$box
  run_palette "clear redaction marks"
  wait_for_colour "#00FF00" gone redaction-cleared
  [[ -z $box ]] || fail "the marks are still shown after Clear redaction marks: $box"
  # The page is drawn again after the edit: wait for the square as at the start.
  wait_for_blue_square
  xdotool key --window "$window" ctrl+z
  wait_for_colour "#00FF00" shown redaction-undone
  expect_eq "the marks after Ctrl+Z" "$box" "$shown"
}

check_find_redact() {
  mkdir -p "$work/docs"
  local file=$work/docs/f.pdf log=$work/profile/logs/tessolan.log
  write_pdf "$file" 600 800 "0 0 1 rg 100 300 400 400 re f 0 g BT /F1 28 Tf 100 730 Td (Agent Smith reports) Tj ET BT /F1 28 Tf 100 250 Td (Public words stay) Tj ET"
  start_with "$file"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown find-redact-before
  [[ -n $box ]] || fail "the page's blue square never showed"
  local marked found
  marked=$(log_count "text marked for redaction: ")
  found=$(log_count "text to redact found: ")
  run_palette "find text and redact"
  wait_for_card find-redact-dialog
  # The field has the focus as the dialog opens. The marks outline in
  # (0.89, 0.13, 0.13), #E22121 on the screen.
  xdotool type --window "$window" --delay 80 "Smith"
  hold_key Return
  # Enter lists the matches to check; nothing is marked before Mark.
  wait_until 60 logged_more "text to redact found: " "$found" ||
    fail "Enter in the field found nothing"
  grep -qa "text to redact found: 1 match(es), 0 page(s) not searched" "$log" ||
    fail "the search did not list one match: $(grep -a 'text to redact found' "$log" | tail -n1)"
  logged_more "text marked for redaction: " "$marked" && fail "the search marked before Mark"
  shot_until 30 true
  keep_shot find-redact-list
  click_card_primary
  wait_until 60 logged_more "text marked for redaction: " "$marked" ||
    fail "Mark under the list marked nothing"
  grep -qa "text marked for redaction: 1 of 1 match(es), 0 page(s) not searched" "$log" ||
    fail "Mark did not mark the one match: $(grep -a 'text marked' "$log" | tail -n1)"
  shot_until 30 true
  keep_shot find-redact-count
  hold_key Escape
  wait_for_colour "#E22121" shown find-redact-marked
  [[ -n $box ]] || fail "no red mark outline shows round the word"
  run_palette "apply redactions"
  wait_for_card find-redact-apply
  click_card_primary
  # The dialog gone, the page shows undimmed again; then the mark is gone.
  wait_for_colour "#0000FF" shown find-redact-closed
  [[ -n $box ]] || fail "the Apply redactions dialog stays open"
  wait_for_colour "#E22121" gone find-redact-applied
  [[ -z $box ]] || fail "the mark's outline still shows after Apply: $box"
  save_and_wait "saved $file"
  local text
  text=$(pdftotext -q "$file" -) || fail "pdftotext could not read the saved file"
  [[ $text != *Smith* ]] || fail "the saved file still holds Smith: $text"
  [[ $text == *"Public words stay"* && $text == *Agent* ]] || fail "the other text is gone: $text"
  qpdf --check "$file" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
}

# A quick drag with the redaction tool over the blue square: the press moves
# 30 px and is let go within a quarter second, and a red mark outline shows.
check_quick_drag() {
  mkdir -p "$work/docs"
  local file=$work/docs/q.pdf
  write_pdf "$file" 600 800 "0 0 1 rg 100 300 400 400 re f"
  start_with "$file"
  wait_for_title "$app" "q.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown quick-drag-before
  [[ -n $box ]] || fail "the page's blue square never showed"
  local bx by bw bh
  read -r bx by bw bh <<<"$box"
  run_palette "redact text and images"
  local x=$((bx + bw / 2)) y=$((by + bh / 2))
  xdotool mousemove "$x" "$y"; sleep 0.3
  # The move and the release come together, before a frame saw the press move.
  xdotool mousedown 1; sleep 0.1
  xdotool mousemove $((x + 30)) $((y + 20)) mouseup 1
  wait_for_colour "#E22121" shown quick-drag-marked
  [[ -n $box ]] || fail "the quick drag made no mark"
}

# The blue square of make_pdf and, above it, a text field holding "Ada"
# whose appearance draws it in red: make_form_pdf <file>
make_form_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f" ada="BT /Helv 30 Tf 1 0 0 rg 10 10 Td (Ada) Tj ET"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ada) /DA (/Helv 30 Tf 1 0 0 rg) /F 4 /P 3 0 R /Rect [100 720 300 770] /AP << /N 7 0 R >> >> endobj\n'
    printf '7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 200 50] /Resources << /Font << /Helv 8 0 R >> >> /Length %d >> stream\n%s\nendstream endobj\n' "${#ada}" "$ada"
    printf '8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n'
    printf 'trailer << /Size 9 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the form PDF"
}

# A form of two text fields, Name holding "Ada" and City "Oslo", over the
# blue square of make_pdf: make_two_field_form_pdf <file>
make_two_field_form_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R 6 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ada) /DA (/Helv 20 Tf 0 g) /F 4 /P 3 0 R /Rect [100 720 300 770] >> endobj\n'
    printf '6 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (City) /V (Oslo) /DA (/Helv 20 Tf 0 g) /F 4 /P 3 0 R /Rect [320 720 520 770] >> endobj\n'
    printf '8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n'
    printf 'trailer << /Size 9 /Root 1 0 R >>\n%%%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the form PDF"
}

check_form_export() {
  mkdir -p "$work/docs" "$work/out"
  make_two_field_form_pdf "$work/docs/form.pdf"
  start_with "$work/docs/form.pdf"
  wait_for_title "$app" "form.pdf - Tessolan Local"
  wait_for_page "#0000FF" form-export-before
  cp "$work/shot.png" "$work/before.png"
  run_palette "export form data"
  local target=$work/out/values.xml
  type_zenity_path "$target"
  for _ in $(seq 600); do
    [[ -s $target ]] && break
    sleep 0.1
  done
  [[ -s $target ]] || fail "nothing was exported to $target: $(ls "$work/out")"
  xmllint --noout "$target" || fail "the export is not well-formed XML: $(head -c 300 "$target")"
  grep -q ">Ada<" "$target" || fail "the export lacks Ada: $(head -c 300 "$target")"
  grep -q ">Oslo<" "$target" || fail "the export lacks Oslo: $(head -c 300 "$target")"
  shot_until 60 toast_changed || fail "no notice after the export"
  keep_shot form-export
  return 0
}

check_office_export() {
  mkdir -p "$work/docs" "$work/out"
  local table="" r c
  for r in 0 1 2 3; do
    for c in 0 1 2; do
      table+="BT /F1 14 Tf $((120 + 130 * c)) $((260 - 24 * r)) Td (R${r}C${c}) Tj ET "
    done
  done
  write_pdf "$work/docs/report.pdf" 600 800 \
    "0 0 1 rg 100 300 400 400 re f 0 g BT /F1 24 Tf 100 740 Td (Export check) Tj ET $table"
  start_with "$work/docs/report.pdf"
  wait_for_title "$app" "report.pdf - Tessolan Local"
  wait_for_page "#0000FF" office-export-before
  cp "$work/shot.png" "$work/before.png"
  run_palette "export to word"
  local target=$work/out/report.docx
  type_zenity_path "$target"
  for _ in $(seq 600); do
    [[ -s $target ]] && break
    sleep 0.1
  done
  [[ -s $target ]] || fail "nothing was exported to $target: $(ls "$work/out")"
  local cells
  cells=$(/usr/bin/python3 -c 'import sys, docx
for t in docx.Document(sys.argv[1]).tables:
    print(";".join("|".join(c.text for c in r.cells) for r in t.rows))' "$target") ||
    fail "python-docx could not read $target"
  expect_eq "the table python-docx reads" "$cells" \
    "R0C0|R0C1|R0C2;R1C0|R1C1|R1C2;R2C0|R2C1|R2C2;R3C0|R3C1|R3C2"
  shot_until 60 toast_changed || fail "no notice after the export"
  keep_shot office-export
  return 0
}

# Pages of 2000 × 2000 grayscale scans drawn 480 points wide (300 ppi),
# each with a line of text: make_scan_pdf <file> <pages>
make_scan_pdf() {
  PYTHONPATH="$(dirname "$0")" /usr/bin/python3 - "$1" "$2" <<'PY' || fail "could not write the scan PDF"
import random, sys, zlib
from pdf_writer import write_pdf
out, pages = sys.argv[1], int(sys.argv[2])
rng = random.Random(7)
objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>", 3: b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}
kids = []
ramps = [int.from_bytes(bytes(40 + (x * 150) // 2000 + shade for x in range(2000)), "big") for shade in range(40)]
for page in range(pages):
    number = 4 + 3 * page
    kids.append(f"{number} 0 R")
    # A grey ramp with a little grain; each row the ramp plus the row's
    # shade plus the grain, summed as big numbers (no byte exceeds 255).
    rows = bytearray()
    for y in range(2000):
        grain = int.from_bytes(rng.randbytes(2000).translate(bytes(i % 2 for i in range(256))), "big")
        rows += (ramps[(y * 40) // 2000] + grain).to_bytes(2000, "big")
    samples = zlib.compress(bytes(rows), 6)
    content = f"BT /F1 18 Tf 72 740 Td (Scanned page {page + 1}) Tj ET q 480 0 0 480 66 200 cm /Scan Do Q".encode()
    objects[number] = (f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
                       f"/XObject << /Scan {number + 2} 0 R >> >> /Contents {number + 1} 0 R >>").encode()
    objects[number + 1] = f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream"
    objects[number + 2] = (f"<< /Type /XObject /Subtype /Image /Width 2000 /Height 2000 /ColorSpace /DeviceGray "
                           f"/BitsPerComponent 8 /Filter /FlateDecode /Length {len(samples)} >>\nstream\n").encode() + samples + b"\nendstream"
objects[2] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {pages} >>".encode()
write_pdf(out, objects)
PY
}

# A page holding only a 300-ppi grayscale picture of two printed lines,
# then three tall blank pages (so that a search reads pages not in view):
# make_text_scan_pdf <file>
make_text_scan_pdf() {
  convert -size 1800x600 xc:white -font DejaVu-Sans -pointsize 60 -fill black \
    -annotate +90+220 'Invoice number 2024 for the quarter' \
    -annotate +90+420 'Delivered goods and services' -depth 8 "gray:$work/scan.gray" ||
    fail "could not draw the scanned lines"
  PYTHONPATH="$(dirname "$0")" /usr/bin/python3 - "$1" "$work/scan.gray" <<'PY' || fail "could not write the scanned PDF"
import sys, zlib
from pdf_writer import write_pdf
out, gray = sys.argv[1], open(sys.argv[2], "rb").read()
samples = zlib.compress(gray, 6)
content = b"q 432 0 0 144 0 0 cm /Scan Do Q"
objects = {
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R 6 0 R 7 0 R 8 0 R] /Count 4 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 144] /Resources << /XObject << /Scan 5 0 R >> >> /Contents 4 0 R >>",
    4: f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream",
    5: (f"<< /Type /XObject /Subtype /Image /Width 1800 /Height 600 /ColorSpace /DeviceGray "
        f"/BitsPerComponent 8 /Filter /FlateDecode /Length {len(samples)} >>\nstream\n").encode() + samples + b"\nendstream",
}
for number in (6, 7, 8):
    objects[number] = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 432 1000] /Resources << >> >>"
write_pdf(out, objects)
PY
}

check_recognize() {
  make_text_scan_pdf "$work/scan.pdf"
  [[ -z $(pdftotext -q "$work/scan.pdf" - | tr -d '[:space:]\f') ]] || fail "the scan already has text"
  start_with "$work/scan.pdf"
  wait_for_title "$app" "scan.pdf - Tessolan Local"
  local log=$work/profile/logs/tessolan.log
  run_palette "recognize text"
  wait_for_card recognize-text
  click_card_primary
  local counted=""
  # Recognition shares the processors with every other check of a parallel
  # run: a loaded machine takes minutes for what an idle one does in seconds.
  for _ in $(seq 4800); do
    counted=$(grep -ao 'text recognition: Recognized [0-9]* words\? on 4 pages' "$log" 2>/dev/null | tail -n1)
    [[ -n $counted ]] && break
    sleep 0.1
  done
  [[ -n $counted ]] || fail "no recognition notice in the log: $(grep -a -i recogni "$log" | tail -n3)"
  local words=${counted#text recognition: Recognized }
  words=${words%% *}
  (( words >= 6 )) || fail "only $words words recognized: $counted"
  shot_until 60 progress_shown || fail "no notice after the recognition"
  keep_shot recognize-notice
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # The find bar's row above the page: the page's top edge there before.
  import -window root "$work/shot.png" || fail "no screenshot"
  local before bar=""
  before=$(unique_colour $((X + 250)) $((Y + 88)) 350 20)
  xdotool key --delay 150 ctrl+f
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    bar=$(unique_colour $((X + 250)) $((Y + 88)) 350 20)
    [[ $bar != "$before" ]] && break
    sleep 0.2
  done
  [[ $bar != "$before" ]] || fail "Ctrl+F showed no find bar"
  keep_shot recognize-find-bar
  xdotool type --delay 120 Delivered
  xdotool key Return
  for _ in $(seq 200); do
    grep -q 'search finished: 1 matches in 4 pages' "$log" 2>/dev/null && break
    sleep 0.1
  done
  grep -q 'search finished: 1 matches in 4 pages' "$log" ||
    fail "the recognized word was not found: $(grep -a find "$log" | tail -n3)"
  import -window root "$work/shot.png" && keep_shot recognize-found
  return 0
}

# A notice box is in the screenshot, at the bottom of the window: progress_shown
progress_shown() {
  (( $(toast_pixels) > 5000 ))
}

# A photograph of a printed sheet lying at an angle on a dark table, the
# only picture of its page (1200 x 1600 grey pixels at 150 ppi), with the
# sheet's corners at 200,150 1000,200 950,1450 150,1400: make_photo_pdf <file>
make_photo_pdf() {
  convert -size 850x1100 xc:white -font DejaVu-Sans -pointsize 44 -fill black \
    -annotate +70+160 'Camera clean-up' -pointsize 30 \
    -annotate +70+260 'The sheet was photographed' -annotate +70+320 'at an angle on a table.' \
    -annotate +70+380 'Its corners are found and' -annotate +70+440 'the page is straightened.' \
    "$work/sheet.png" || fail "could not draw the sheet"
  convert "$work/sheet.png" -alpha set -virtual-pixel transparent \
    -define distort:viewport=1200x1600+0+0 \
    -distort Perspective '0,0 200,150 850,0 1000,200 850,1100 950,1450 0,1100 150,1400' \
    "$work/warped.png" || fail "could not warp the sheet"
  convert -size 1200x1600 xc:'#303030' "$work/warped.png" -composite -colorspace Gray -depth 8 \
    "gray:$work/photo.gray" || fail "could not lay the sheet on the table"
  PYTHONPATH="$(dirname "$0")" /usr/bin/python3 - "$1" "$work/photo.gray" <<'PY' || fail "could not write the photo PDF"
import sys, zlib
from pdf_writer import write_pdf
out, gray = sys.argv[1], open(sys.argv[2], "rb").read()
samples = zlib.compress(gray, 6)
content = b"q 576 0 0 768 0 0 cm /Photo Do Q"
objects = {
    1: b"<< /Type /Catalog /Pages 2 0 R >>",
    2: b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    3: b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 576 768] /Resources << /XObject << /Photo 5 0 R >> >> /Contents 4 0 R >>",
    4: f"<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream",
    5: (f"<< /Type /XObject /Subtype /Image /Width 1200 /Height 1600 /ColorSpace /DeviceGray "
        f"/BitsPerComponent 8 /Filter /FlateDecode /Length {len(samples)} >>\nstream\n").encode() + samples + b"\nendstream",
}
write_pdf(out, objects)
PY
}

# The middle of an item of the camera bar, on the screen, as the bar's
# last layout in the log (at debug level) places it, with a frame drawn
# since; empty when the bar shows no such item: bar_item <label>
bar_item() {
  local line
  line=$(grep -a 'camera bar: ' "$work/profile/logs/tessolan.log" 2>/dev/null | tail -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  grep -o "$1 at [0-9]*,[0-9]* [0-9]*x[0-9]*" <<<"$line" | head -n1 |
    awk -v x="$X" -v y="$Y" '{ split($(NF - 1), p, ","); split($NF, s, "x");
      print x + p[1] + int(s[1] / 2), y + p[2] + int(s[2] / 2) }'
}

bar_has() { [[ -n $(bar_item "$1") ]]; }

check_camera() {
  make_photo_pdf "$work/photo.pdf"
  start_with "$work/photo.pdf"
  wait_for_title "$app" "photo.pdf - Tessolan Local"
  local log=$work/profile/logs/tessolan.log
  run_palette "enhance camera"
  wait_until 60 bar_has "Enhance page" || fail "no camera bar with Enhance page"
  import -window root "$work/shot.png" && keep_shot camera-corners
  local x y
  read -r x y <<<"$(bar_item "Enhance page")"
  click_at "$x" "$y"
  wait_until 120 logged "page 1 enhanced: mode 1, strength 50" ||
    fail "Enhance page enhanced nothing: $(grep -a 'tessolan::camera' "$log" | tail -n2)"
  wait_until 60 bar_has "Black and white" || fail "no modes in the camera bar"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  wait_settled "the enhanced page" "$X" "$Y" "$WIDTH" "$HEIGHT"
  keep_shot camera-enhanced
  read -r x y <<<"$(bar_item "Black and white")"
  click_at "$x" "$y"
  wait_until 120 logged "page 1 enhanced: mode 3, strength 50" ||
    fail "Black and white remade nothing: $(grep -a 'tessolan::camera' "$log" | tail -n2)"
  wait_settled "the black-and-white page" "$X" "$Y" "$WIDTH" "$HEIGHT"
  keep_shot camera-black-and-white
  save_and_wait "saved $work/photo.pdf"
  local images
  images=$(pdfimages -list "$work/photo.pdf" | tail -n +3)
  [[ $(wc -l <<<"$images") == 1 ]] || fail "not one picture on the page: $images"
  read -r -a row <<<"$images"
  # page num type width height color comp bpc
  [[ ${row[0]} == 1 && ${row[5]} == gray && ${row[6]} == 1 && ${row[7]} == 8 ]] ||
    fail "the page's picture is no 8-bit grey image: $images"
  qpdf --check "$work/photo.pdf" >/dev/null || fail "qpdf finds the saved file damaged"
  return 0
}

check_reduce() {
  mkdir -p "$work/docs" "$work/out"
  make_scan_pdf "$work/docs/scans.pdf" 30
  qpdf --check "$work/docs/scans.pdf" >/dev/null || fail "the scan PDF does not pass qpdf --check"
  cp "$work/docs/scans.pdf" "$work/original.pdf"
  start_with "$work/docs/scans.pdf"
  wait_for_title "$app" "scans.pdf - Tessolan Local"
  # Thirty scans take the run several seconds: the band where notices show
  # is grabbed over and over, from before the command until the save dialog
  # follows the run, and a grab showing the progress notice is looked for
  # afterwards. Only the band: a whole screen takes a loaded machine a
  # second or more to grab and write.
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local band="800x100+$((X + 300))+$((Y + HEIGHT - 100))"
  mkdir -p "$work/frames"
  (for i in $(seq 5000); do
     import -window root -crop "$band" "$work/frames/$(printf %05d "$i").png" 2>/dev/null
   done) &
  local frames=$!
  run_palette "reduce file size"
  # The save dialog follows the run, which a loaded machine takes long over.
  save_dialog_started() { pgrep -P "$app" -x zenity >/dev/null; }
  wait_until 240 save_dialog_started || fail "no save dialog after the run"
  zenity_window
  kill "$frames" 2>/dev/null
  wait "$frames" 2>/dev/null
  local target=$work/out/smaller.pdf
  xdotool key --window "$box" ctrl+a
  xdotool type --window "$box" --delay 40 "$target"
  zenity_settled
  xdotool key --window "$box" Return
  for _ in $(seq 600); do
    [[ -s $target ]] && break
    sleep 0.1
  done
  [[ -s $target ]] || fail "no reduced copy at $target: $(ls "$work/out")"
  # The notice of the saved copy shows for a few seconds: the band again,
  # grabbed until it shows.
  saved_notice_grabbed() {
    import -window root -crop "$band" "$work/band.png" 2>/dev/null &&
      (( $(band_toast_pixels "$work/band.png") > 5000 ))
  }
  wait_until 60 saved_notice_grabbed || fail "no notice after the copy was saved"
  [[ -z ${E2E_SHOT_DIR:-} ]] || cp "$work/band.png" "$E2E_SHOT_DIR/tessolan-reduce-saved.png"
  local grab progress=""
  for grab in "$work"/frames/*.png; do
    (( $(band_toast_pixels "$grab") > 5000 )) && { progress=$grab; break; }
  done
  [[ -n $progress ]] || fail "no progress notice in $(ls "$work/frames" | wc -l) grabs while the file was reduced"
  [[ -z ${E2E_SHOT_DIR:-} ]] || cp "$progress" "$E2E_SHOT_DIR/tessolan-reduce-progress.png"
  cmp -s "$work/docs/scans.pdf" "$work/original.pdf" || fail "the original file changed"
  qpdf --check "$target" >/dev/null || fail "the reduced copy does not pass qpdf --check"
  local before after
  before=$(stat -c %s "$work/docs/scans.pdf")
  after=$(stat -c %s "$target")
  (( after * 2 < before )) || fail "the copy is not much smaller: $before -> $after bytes"
  expect_eq "the copy's text" "$(pdftotext "$target" -)" "$(pdftotext "$work/docs/scans.pdf" -)"
  quit_with_ctrl_q "$app"
}

# The first row down a screen column from a row that is not white:
# first_not_white <x> <y> <height>
first_not_white() {
  convert "$work/shot.png" -crop "1x$3+$1+$2" +repage txt:- |
    awk -F'[,:]' -v y0="$2" 'NR > 1 && !/#FFFFFF/ { print y0 + $2; exit }'
}

# Both results are in the folder: action_results_written <folder>
action_results_written() {
  [[ -s $1/a.pdf && -s $1/b.pdf ]]
}

check_actions() {
  mkdir -p "$work/in" "$work/out"
  write_pdf "$work/in/a.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (A1) Tj ET" "BT /F1 30 Tf 50 150 Td (A2) Tj ET"
  write_pdf "$work/in/b.pdf" 400 300 "BT /F1 30 Tf 50 150 Td (B1) Tj ET" "BT /F1 30 Tf 50 150 Td (B2) Tj ET"
  cp "$work/in/a.pdf" "$work/a-before.pdf"
  # An open document behind the dialog shows that the card is up (dimmed).
  make_pdf "$work/open.pdf" "0 0 1"
  start_with "$work/open.pdf"
  wait_for_title "$app" "open.pdf - Tessolan Local"
  wait_for_page "#0000FF" actions-before
  run_palette "Action Wizard"
  wait_for_card actions-list
  # The list pane (grey) starts under the title, at the card's left margin;
  # "Add Page Numbers" is its third row.
  local left right top pane
  read -r left right <<<"$(white_run "$X" $((Y + HEIGHT / 2)) "$WIDTH")"
  [[ -n $left ]] || fail "no Action Wizard card"
  top=$(white_top $((left + 190)) "$Y" "$HEIGHT")
  pane=$(first_not_white $((left + 190)) $((top + 2)) 200)
  [[ -n $pane ]] || fail "no list pane in the Action Wizard card"
  # Rows of 19 pixels from the pane's inner margin of 6.
  cp "$work/shot.png" "$work/before.png"
  click_at $((left + 80)) $((pane + 6 + 19 * 5 / 2))
  shot_until 60 card_changed 200 || fail "choosing the third action changed nothing"
  wait_settled "the Action Wizard card" "$left" "$top" $((right - left)) 300
  keep_shot actions-chosen
  click_card_primary
  # The two files of one folder, then the results folder.
  zenity_window
  zenity_location
  xdotool type --window "$box" --delay 40 "$work/in/"
  zenity_settled
  xdotool key --window "$box" Return
  zenity_settled
  zenity_key ctrl+a "selection of both files"
  xdotool key --window "$box" Return
  wait_until 60 window_gone "$box" || fail "the file dialog stayed open"
  choose_folder "$work/out"
  wait_until 300 action_results_written "$work/out" || fail "no results in the folder: $(ls "$work/out")"
  shot_until 60 progress_shown || true
  keep_shot actions-done
  local name
  for name in a b; do
    qpdf --check "$work/out/$name.pdf" >/dev/null || fail "$name.pdf does not pass qpdf --check"
    pdftotext "$work/out/$name.pdf" - | grep -q "Page 1 of 2" || fail "$name.pdf has no page numbers: $(pdftotext "$work/out/$name.pdf" -)"
    pdftotext "$work/out/$name.pdf" - | grep -q "Page 2 of 2" || fail "$name.pdf lacks its second page number"
  done
  expect_eq "files in the results folder" "$(ls "$work/out" | wc -l)" 2
  cmp -s "$work/in/a.pdf" "$work/a-before.pdf" || fail "the input a.pdf changed"
  quit_with_ctrl_q "$app"
}

# Two versions of a page, one word replaced and the figure moved: Compare
# Files from the palette with the older one chosen, then both versions side
# by side with the replaced word marked blue on each and the moved figure
# orange.
check_compare() {
  mkdir -p "$work/docs"
  write_pdf "$work/docs/old.pdf" 600 800 \
    "BT /F1 24 Tf 100 700 Td (The quick brown fox jumps) Tj ET 0 0 1 rg 100 300 150 150 re f"
  write_pdf "$work/docs/new.pdf" 600 800 \
    "BT /F1 24 Tf 100 700 Td (The quick red fox jumps) Tj ET 0 0 1 rg 300 300 150 150 re f"
  start_with "$work/docs/old.pdf" "$work/docs/new.pdf"
  wait_for_title "$app" "new.pdf - Tessolan Local"
  wait_for_page "#FFFFFF" compare-before
  local before
  before=$(log_count "compared 5 words with 5 words: 1 text differences")
  run_palette "compare files"
  wait_for_card compare-dialog
  click_card_primary
  wait_until 60 logged_more "compared 5 words with 5 words: 1 text differences" "$before" ||
    fail "no comparison ran: $(grep -a compare "$work/profile/logs/tessolan.log" | tail -n3)"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # The replaced word's mark, light blue over the white page, in each half.
  halves_marked() {
    local half=$((WIDTH / 2)) left right orange
    convert "$work/shot.png" -crop "${half}x${HEIGHT}+${X}+${Y}" +repage "$work/left.png"
    convert "$work/shot.png" -crop "${half}x${HEIGHT}+$((X + half))+${Y}" +repage "$work/right.png"
    left=$(convert "$work/left.png" -alpha off -fuzz 4% -fill black +opaque "#C1D7FB" -fill white -opaque "#C1D7FB" -format "%[fx:mean*w*h]" info:)
    right=$(convert "$work/right.png" -alpha off -fuzz 4% -fill black +opaque "#C1D7FB" -fill white -opaque "#C1D7FB" -format "%[fx:mean*w*h]" info:)
    orange=$(colour_count "#FBDFBF")
    awk -v l="$left" -v r="$right" -v o="$orange" 'BEGIN { exit !(l > 40 && r > 40 && o > 200) }'
  }
  shot_until 60 halves_marked || { keep_shot compare-failed; fail "no blue marks in both halves or no orange mark"; }
  keep_shot compare-side-by-side
  quit_with_ctrl_q "$app"
}

check_form_clear() {
  mkdir -p "$work/docs"
  make_form_pdf "$work/docs/f.pdf"
  start_with "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_page "#0000FF" form-before
  wait_for_colour "#FF0000" shown form-filled
  [[ -n $box ]] || fail "the field's red Ada is not shown"
  local shown=$box
  run_palette "clear form"
  wait_for_colour "#FF0000" gone form-cleared
  [[ -z $box ]] || fail "the field still shows red after Clear form: $box"
  wait_for_page "#0000FF" form-redrawn
  xdotool key --window "$window" ctrl+z
  wait_for_colour "#FF0000" shown form-undone
  expect_eq "the red Ada after Ctrl+Z" "$box" "$shown"
}

# A printed form ("Name:" and a box beside it) scanned at 300 dpi: a page
# that is only a grey picture, without text.
make_scanned_form_pdf() {
  local page="BT /F1 14 Tf 20 150 Td (Name:) Tj ET 90 140 180 30 re S"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n'
    printf 'trailer << /Size 6 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/printed.pdf"
  mutool draw -q -r 300 -c gray -o "$work/scan.png" "$work/printed.pdf" 1 2>/dev/null ||
    fail "mutool could not draw the printed form"
  mutool convert -o "$1" "$work/scan.png" 2>/dev/null || fail "mutool could not make the scan PDF"
  [[ -z $(pdftotext "$1" - 2>/dev/null | tr -d '[:space:]') ]] || fail "the scan has text of its own"
}

check_form_scan() {
  mkdir -p "$work/docs"
  make_scanned_form_pdf "$work/docs/scan.pdf"
  start_with "$work/docs/scan.pdf"
  wait_for_title "$app" "scan.pdf - Tessolan Local"
  wait_for_page "#FFFFFF" form-scan-before  # the scan is drawn: the paper below the box
  open_palette "detect form fields"
  hold_key Return
  save_and_wait "saved $work/docs/scan.pdf"
  wait_for_page "#FFFFFF" form-scan-saved
  qpdf --json "$work/docs/scan.pdf" >"$work/scan.json" 2>&1 || fail "qpdf --json: $(tail -n2 "$work/scan.json")"
  grep -q '"fullname": "Name"' "$work/scan.json" ||
    fail "the saved scan has no field Name: $(grep -o '"fullname": "[^"]*"' "$work/scan.json")"
}

# The box of the selected field's blue frame and handles, once it differs
# from <box> (empty: any): wait_for_selected_frame <box> <shot name>
wait_for_selected_frame() {
  box=""
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    box=$(colour_box "#1473E6")
    [[ -n $box && $box != "$1" ]] && break
    sleep 0.2
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-$2.png"
  [[ -n $box && $box != "$1" ]] || fail "no new selected field frame ($2): '$box'"
}

check_prepare_form() {
  mkdir -p "$work/docs"
  make_pdf "$work/docs/f.pdf" "0 0 1"
  start_with --left open --tool form --quick field-text "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown prepare-page
  [[ -n $box ]] || fail "the blue square is not shown"
  local sx sy sw sh
  read -r sx sy sw sh <<<"$box"
  # The square is 400 points wide: screen pixels per point, in thousandths.
  local scale=$((sw * 1000 / 400))
  local cx=$((sx + 40)) cy=$((sy + 40))
  click_at "$cx" "$cy"
  wait_for_selected_frame "" prepare-click
  local first=$box
  drag 1 $((sx + 60)) $((sy + 200)) 200 40
  wait_for_selected_frame "$first" prepare-drag
  xdotool key --window "$window" v
  # The form's notice above the page has moved it down: the clicked field
  # lies 40 pixels inside the square's top-left corner. Into it, then 30
  # pixels to the right.
  local frame=$box nx ny
  wait_for_colour "#0000FF" shown prepare-select
  read -r nx ny _ _ <<<"$box"
  box=$frame
  drag 1 $((nx + 60)) $((ny + 48)) 30 0
  wait_for_selected_frame "$box" prepare-moved
  save_and_wait "saved $work/docs/f.pdf"
  qpdf --check "$work/docs/f.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --json "$work/docs/f.pdf" >"$work/form.json" || fail "qpdf --json failed"
  # Where the click was in PDF space (the square's top-left is 100, 700),
  # moved by 30 pixels.
  local want_x want_y
  want_x=$(awk -v c="$cx" -v s="$sx" -v k="$scale" 'BEGIN { printf "%.2f", 100 + (c - s + 30) * 1000 / k }')
  want_y=$(awk -v c="$cy" -v s="$sy" -v k="$scale" 'BEGIN { printf "%.2f", 700 - (c - s) * 1000 / k }')
  python3 - "$work/form.json" "$want_x" "$want_y" <<'PY' || fail "the saved fields are not as placed"
import json, sys
data = json.load(open(sys.argv[1]))
want_x, want_y = float(sys.argv[2]), float(sys.argv[3])
objects = data["qpdf"][1]
fields = [f for f in data["acroform"]["fields"] if f["fieldtype"] == "/Tx"]
rects = [objects["obj:" + f["annotation"]["object"]]["value"]["/Rect"] for f in fields]
print("fields:", [(f["fullname"], r) for f, r in zip(fields, rects)], "want", want_x, want_y)
assert len(fields) == 2, "two text fields"
clicked = [r for r in rects if abs(r[2] - r[0] - 144) < 0.01 and abs(r[3] - r[1] - 22) < 0.01]
assert len(clicked) == 1, "one 144 x 22 field"
r = clicked[0]
# Within 2 points: the click lands on whole pixels.
assert abs(r[0] - want_x) < 2 and abs(r[3] - want_y) < 2, (r, want_x, want_y)
PY
}

# The box of the accent red right of the tools pane, as "<x> <y> <w> <h>"
# in screen pixels: with Field Properties open, from its selected tab's
# underline down to its OK button. accent_box
accent_box() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  convert "$work/shot.png" -crop "$((WIDTH - 300))x$HEIGHT+$((X + 300))+$Y" +repage \
    -fill black +opaque "#C62828" -fill white -opaque "#C62828" -trim \
    -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+' |
    awk -v x="$((X + 300))" -v y="$Y" '$4 > 300 { print $1 + x, $2 + y, $3, $4 }'
}

# Field Properties is open: a screenshot has its accent box. dialog_shown
dialog_shown() {
  import -window root "$work/shot.png" 2>/dev/null && [[ -n $(accent_box) ]]
}

# Dark pixels (a tick) in the region of the screenshot: box_ticked <geometry>
box_ticked() {
  local dark
  dark=$(convert "$work/shot.png" -crop "$1" +repage -colorspace gray -threshold 50% -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
  (( dark > 8 ))
}

check_field_props() {
  mkdir -p "$work/docs"
  make_form_pdf "$work/docs/f.pdf"
  start_with --tool form "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown field-props-page
  [[ -n $box ]] || fail "the blue square is not shown"
  local x y w h attempt
  read -r x y w h <<<"$box"
  # The field spans 100 to 300 points across and 20 to 70 above the square,
  # which is 400 points wide: its middle.
  xdotool mousemove $((x + w / 4)) $((y - w * 45 / 400))
  # A loaded run can draw one frame across both clicks, which then count as
  # one: the double click is tried again.
  for attempt in 1 2 3; do
    xdotool click --repeat 2 --delay 80 1
    wait_until 10 dialog_shown && break
  done
  dialog_shown || fail "no Field Properties dialog after a double click on the field"
  keep_shot field-props-open
  # The name has the keyboard focus when the dialog opens.
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 50 "Surname"
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(accent_box)"
  # "Read Only" lies 164 pixels below the General tab's underline, at its
  # left end; its box shows the tick once the pointer has left it.
  local tick="12x12+$((ax - 8))+$((ay + 158))"
  box_ticked "$tick" && fail "Read Only shows ticked before the click"
  click_at $((ax - 2)) $((ay + 164))
  xdotool mousemove $((ax + 300)) $((ay + 300))
  shot_until 20 box_ticked "$tick" || fail "Read Only never showed ticked"
  keep_shot field-props-dialog
  click_at $((ax + aw - 20)) $((ay + ah - 14))
  wait_for_colour "#0000FF" shown field-props-closed
  [[ -n $box ]] || fail "the dialog did not close on OK"
  save_and_wait "saved $work/docs/f.pdf"
  quit_with_ctrl_q "$app"
  qpdf --check "$work/docs/f.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --json=2 --json-key=qpdf "$work/docs/f.pdf" >"$work/form.json" || fail "qpdf --json failed"
  python3 - "$work/form.json" <<'PY' || fail "the saved field is not renamed read-only"
import json, sys
objects = json.load(open(sys.argv[1]))["qpdf"][1]
fields = [o["value"] for o in objects.values()
          if isinstance(o.get("value"), dict) and "/T" in o["value"]]
print("fields:", [(f["/T"], f.get("/Ff")) for f in fields])
assert [(f["/T"], f.get("/Ff")) for f in fields] == [("u:Surname", 1)]
PY
}

# The left edge of the accent box is no longer at <x>: accent_moved <x>
accent_moved() {
  local now
  read -r now _ <<<"$(accent_box)"
  [[ -n $now ]] && (( now != $1 ))
}

check_field_format() {
  mkdir -p "$work/docs"
  make_form_pdf "$work/docs/f.pdf"
  start_with --tool form "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown field-format-page
  [[ -n $box ]] || fail "the blue square is not shown"
  local x y w h attempt
  read -r x y w h <<<"$box"
  xdotool mousemove $((x + w / 4)) $((y - w * 45 / 400))
  for attempt in 1 2 3; do
    xdotool click --repeat 2 --delay 80 1
    wait_until 10 dialog_shown && break
  done
  dialog_shown || fail "no Field Properties dialog after a double click on the field"
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(accent_box)"
  # "Format", the fifth tab, 298 pixels right of the General tab's underline.
  click_at $((ax + 298)) $((ay - 22))
  xdotool mousemove $((ax + 300)) $((ay + 300))
  shot_until 20 accent_moved "$ax" || fail "the Format tab was not selected"
  keep_shot field-format-tab
  # The category drop-down, right of "Select format category:"; its list
  # opens over the page below it.
  cp "$work/shot.png" "$work/before.png"
  click_at $((ax + 195)) $((ay + 38))
  shot_until 20 region_changed $((ax - 20)) $((ay + 60)) 300 160 200 ||
    fail "the category list did not open"
  keep_shot field-format-list
  # "Date", the fourth entry: the page shows the date row instead of the note.
  cp "$work/shot.png" "$work/before.png"
  click_at $((ax + 140)) $((ay + 119))
  xdotool mousemove $((ax + 300)) $((ay + 300))
  shot_until 20 region_changed $((ax - 20)) $((ay + 60)) 300 40 100 ||
    fail "choosing Date changed nothing"
  keep_shot field-format-date
  # "Custom:" holds the pattern as typed; the example below follows it.
  cp "$work/shot.png" "$work/before.png"
  click_at $((ax + 325)) $((ay + 81))
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 50 "yyyy-mm-dd"
  xdotool mousemove $((ax + 300)) $((ay + 300))
  shot_until 20 region_changed $((ax - 20)) $((ay + 108)) 300 22 30 ||
    fail "the example did not follow the typed pattern"
  wait_settled "the typed pattern" $((ax - 20)) $((ay + 60)) 450 70
  keep_shot field-format-typed
  local bx by bw bh
  read -r bx by bw bh <<<"$(accent_box)"
  click_at $((bx + bw - 20)) $((by + bh - 14))
  wait_for_colour "#0000FF" shown field-format-closed
  [[ -n $box ]] || fail "the dialog did not close on OK"
  save_and_wait "saved $work/docs/f.pdf"
  quit_with_ctrl_q "$app"
  qpdf --check "$work/docs/f.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --json=2 --json-key=qpdf "$work/docs/f.pdf" >"$work/form.json" || fail "qpdf --json failed"
  python3 - "$work/form.json" <<'PY' || fail "the saved field has no date format"
import json, sys
objects = json.load(open(sys.argv[1]))["qpdf"][1]
def value(v):
    return objects.get("obj:" + v, {}).get("value", v) if isinstance(v, str) else v
fields = [o["value"] for o in objects.values()
          if isinstance(o.get("value"), dict) and "/T" in o["value"]]
assert len(fields) == 1, fields
actions = value(fields[0].get("/AA", {}))
scripts = {key: value(actions[key]).get("/JS") for key in ("/F", "/K")}
print("scripts:", scripts)
assert scripts == {"/F": 'u:AFDate_FormatEx("yyyy-mm-dd");',
                   "/K": 'u:AFDate_KeystrokeEx("yyyy-mm-dd");'}, scripts
PY
}

check_form_fill() {
  mkdir -p "$work/docs"
  make_form_pdf "$work/docs/f.pdf"
  start_with "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_page "#0000FF" fill-before
  wait_for_colour "#FF0000" shown fill-ada
  [[ -n $box ]] || fail "the field's red Ada is not shown"
  local shown=$box x y w h
  read -r x y w h <<<"$box"
  # The click, the keys and the text reach the field in order.
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 120 "Bo"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 500)) $((Y + 450)) click 1  # the blue square, outside the field
  local changed=""
  for _ in $(seq 50); do
    wait_for_colour "#FF0000" shown fill-bo
    [[ -n $box && $box != "$shown" ]] && { changed=$box; break; }
    sleep 0.2
  done
  [[ -n $changed ]] || fail "the field still shows '$box' after typing Bo (was '$shown')"
  xdotool key --window "$window" ctrl+z
  for _ in $(seq 50); do
    wait_for_colour "#FF0000" shown fill-undone
    [[ $box == "$shown" ]] && break
    sleep 0.2
  done
  expect_eq "the red Ada after Ctrl+Z" "$box" "$shown"
}

# A dynamic XFA form as a viewer that cannot lay it out finds it: the draw
# "Hello XFA", a yellow field Name in DejaVu Serif with a caption in Courier,
# the data Ada, and a placeholder page saying "Please wait":
# make_xfa_form_pdf <file>
make_xfa_form_pdf() {
  local xdp wait="BT /F1 24 Tf 72 700 Td (Please wait) Tj ET"
  xdp="<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'><template xmlns='http://www.xfa.org/schema/xfa-template/3.3/'>"
  xdp+="<subform name='form1' layout='tb'><draw name='hello' w='200pt' h='20pt'><value><text>Hello XFA</text></value></draw>"
  xdp+="<field name='Name' w='300pt' h='24pt'><caption reserve='80pt'><font typeface='Courier'/><value><text>Your name</text></value></caption>"
  xdp+="<ui><textEdit/></ui><border><fill><color value='255,255,0'/></fill></border><font typeface='DejaVu Serif' size='14pt'/></field>"
  xdp+="</subform></template><xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data>"
  xdp+="<form1><Name>Ada</Name></form1></xfa:data></xfa:datasets></xdp:xdp>"
  {
    printf '%%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R /NeedsRendering true >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n'
    printf '4 0 obj << /Fields [] /XFA 5 0 R >> endobj\n'
    printf '5 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#xdp}" "$xdp"
    printf '6 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#wait}" "$wait"
    printf 'trailer << /Size 7 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the XFA form"
}

# The field's yellow box once its text has settled; sets box: xfa_field_box <shot name>
xfa_field_box() {
  wait_for_colour "#FFFF00" shown "$1"
  [[ -n $box ]] || fail "the XFA field's yellow box is not shown"
  wait_settled "the XFA field" $box
  box=$(colour_box "#FFFF00")
}

# A static XFA form: the text field Name (red text) over the blue square,
# empty in the AcroForm, while the form's XFA data holds Ada:
# make_static_xfa_form_pdf <file>
make_static_xfa_form_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f" pre="<xdp:xdp xmlns:xdp='http://ns.adobe.com/xdp/'><template/>"
  local data="<xfa:datasets xmlns:xfa='http://www.xfa.org/schema/xfa-data/1.0/'><xfa:data><form1><Name>Ada</Name></form1></xfa:data></xfa:datasets>"
  local post="</xdp:xdp>"
  {
    printf '%%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> /XFA [(preamble) 9 0 R (datasets) 10 0 R (postamble) 11 0 R] >> >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /TSSom (form1[0].Name[0]) /DA (/Helv 30 Tf 1 0 0 rg) /F 4 /P 3 0 R /Rect [100 720 300 770] >> endobj\n'
    printf '8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n'
    printf '9 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#pre}" "$pre"
    printf '10 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#data}" "$data"
    printf '11 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#post}" "$post"
    printf 'trailer << /Size 12 /Root 1 0 R >>\n%%%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the static XFA form"
}

# The text of the stream the saved form's AcroForm names as its datasets:
# xfa_datasets_text <file>
xfa_datasets_text() {
  local number
  number=$(qpdf --json=2 --json-key=qpdf "$1" | python3 -c '
import json, sys
objects = json.load(sys.stdin)["qpdf"][1]
catalog = next(v["value"] for v in objects.values() if isinstance(v.get("value"), dict) and v["value"].get("/Type") == "/Catalog")
form = catalog["/AcroForm"]
form = objects["obj:" + form]["value"] if isinstance(form, str) else form
items = form["/XFA"]
print(items[items.index("u:datasets") + 1].split()[0])') || fail "no datasets packet in $1"
  qpdf --show-object="$number" --filtered-stream-data "$1"
}

check_xfa_data() {
  mkdir -p "$work/docs"
  make_static_xfa_form_pdf "$work/docs/s.pdf"
  start_with "$work/docs/s.pdf"
  wait_for_title "$app" "s.pdf - Tessolan Local"
  wait_for_page "#0000FF" xfa-data-opened
  # The field is empty in the file: its red text is the data's Ada.
  wait_for_colour "#FF0000" shown xfa-data-ada
  [[ -n $box ]] || fail "the field does not show the XFA data's Ada"
  local shown=$box x y w h
  read -r x y w h <<<"$box"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 120 "Bo"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 500)) $((Y + 450)) click 1  # the blue square, outside the field
  local changed=""
  for _ in $(seq 50); do
    wait_for_colour "#FF0000" shown xfa-data-bo
    [[ -n $box && $box != "$shown" ]] && { changed=$box; break; }
    sleep 0.2
  done
  [[ -n $changed ]] || fail "the field still shows '$box' after typing Bo (was '$shown')"
  save_and_wait "saved $work/docs/s.pdf"
  quit_with_ctrl_q "$app"

  qpdf --check "$work/docs/s.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  xfa_datasets_text "$work/docs/s.pdf" >"$work/datasets.xml"
  grep -q "<Name>Bo</Name>" "$work/datasets.xml" || fail "the saved XFA data does not hold Bo: $(head -c 400 "$work/datasets.xml")"
}

check_xfa() {
  mkdir -p "$work/docs"
  make_xfa_form_pdf "$work/docs/x.pdf"
  start_with "$work/docs/x.pdf"
  wait_for_title "$app" "x.pdf - Tessolan Local"
  xfa_field_box xfa-opened
  local x y w h
  read -r x y w h <<<"$box"
  (( $(dark_pixels "$w" "$h" "$x" "$y") > 20 )) || fail "the field's box shows no value"
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/ada.png"

  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 120 "Bo"
  xdotool mousemove $((x + w / 2)) $((y + h + 200)) click 1  # the page below the field
  save_and_wait "saved $work/docs/x.pdf"
  quit_with_ctrl_q "$app"

  qpdf --check "$work/docs/x.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --json=2 --json-key=acroform "$work/docs/x.pdf" >"$work/fields.json" || fail "qpdf --json failed"
  grep -q '"fullname": "Name"' "$work/fields.json" || fail "no field Name: $(head -c 400 "$work/fields.json")"
  grep -q '"value": "u:Bo"' "$work/fields.json" || fail "the field Name does not hold Bo: $(grep '"value"' "$work/fields.json")"
  mutool draw -q -F txt -o "$work/x.txt" "$work/docs/x.pdf" 1 || fail "mutool could not draw the saved form"
  grep -q "Hello XFA" "$work/x.txt" || fail "the saved page has no Hello XFA: $(cat "$work/x.txt")"
  grep -q "Please wait" "$work/x.txt" && fail "the saved page still shows the placeholder"
  # The value typed in is drawn in the field's typeface, which nothing else uses.
  pdffonts "$work/docs/x.pdf" >"$work/fonts.txt" 2>&1 || fail "pdffonts failed: $(cat "$work/fonts.txt")"
  grep -q "^DejaVuSerif " "$work/fonts.txt" || fail "the field's value is not drawn in DejaVu Serif: $(cat "$work/fonts.txt")"
  pdftotext "$work/docs/x.pdf" - | grep -q "Bo" || fail "pdftotext does not read the typed value"

  # Opened again, the form keeps its pages and shows Bo, not the data's Ada.
  start_with "$work/docs/x.pdf"
  wait_for_title "$app" "x.pdf - Tessolan Local"
  xfa_field_box xfa-reopened
  expect_eq "the field's box when reopened" "$box" "$x $y $w $h"
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/bo.png"
  local differing
  differing=$(compare -metric AE -fuzz 10% "$work/bo.png" "$work/ada.png" null: 2>&1 | cut -d' ' -f1)
  (( differing > 20 )) || fail "the reopened field looks as it did with Ada ($differing pixels differ)"
  quit_with_ctrl_q "$app"
}

# A form of three text fields (the first carrying a red appearance that
# shows where the form lies on the screen), a check box whose off state is
# drawn green, and a list box of three colours: make_tab_form_pdf <file>
make_tab_form_pdf() {
  local red="1 0 0 rg 0 0 200 30 re f" green="0 1 0 rg 0 0 30 30 re f" yellow="1 1 0 rg 0 0 30 30 re f"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 9 0 R 10 0 R 13 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [5 0 R 6 0 R 9 0 R 10 0 R 13 0 R] >> endobj\n'
    printf '5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (First) /DA (/Helv 14 Tf 0 g) /F 4 /P 3 0 R /Rect [100 720 300 750] /AP << /N 7 0 R >> >> endobj\n'
    printf '6 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Second) /DA (/Helv 14 Tf 0 g) /F 4 /P 3 0 R /Rect [320 720 520 750] >> endobj\n'
    printf '7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 200 30] /Length %d >> stream\n%s\nendstream endobj\n' "${#red}" "$red"
    printf '8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n'
    printf '9 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Third) /DA (/Helv 14 Tf 0 g) /F 4 /P 3 0 R /Rect [100 660 300 690] >> endobj\n'
    printf '10 0 obj << /Type /Annot /Subtype /Widget /FT /Btn /T (Agree) /V /Off /AS /Off /F 4 /P 3 0 R /Rect [320 660 350 690] /AP << /N << /Yes 11 0 R /Off 12 0 R >> >> >> endobj\n'
    printf '11 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 30 30] /Length %d >> stream\n%s\nendstream endobj\n' "${#yellow}" "$yellow"
    printf '12 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 30 30] /Length %d >> stream\n%s\nendstream endobj\n' "${#green}" "$green"
    printf '13 0 obj << /Type /Annot /Subtype /Widget /FT /Ch /T (Pick) /Opt [(Red) (Green) (Blue)] /DA (/Helv 12 Tf 0 g) /F 4 /P 3 0 R /Rect [100 560 300 640] >> endobj\n'
    printf 'trailer << /Size 14 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the form PDF"
}

# Two text fields with tooltips and a check box over a blue page:
# make_fields_pdf <file>
make_fields_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (First) /TU (First name) /DA (/Helv 12 Tf 0 g) /F 4 /P 3 0 R /Rect [100 740 300 770] >> endobj\n'
    printf '6 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Second) /TU (Last name) /DA (/Helv 12 Tf 0 g) /F 4 /P 3 0 R /Rect [100 700 300 730] >> endobj\n'
    printf '7 0 obj << /Type /Annot /Subtype /Widget /FT /Btn /T (Agree) /V /Off /AS /Off /F 4 /P 3 0 R /Rect [320 740 350 770] >> endobj\n'
    printf '8 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n'
    printf 'trailer << /Size 9 /Root 1 0 R >>\n%%%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the fields PDF"
}

# The box of the Fields tab's kind icons, in the window's right half, where
# the panel stands; their purple is blended at the strokes' edges.
fields_icons_box() {
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local left=$((X + WIDTH / 2))
  convert "$work/shot.png" -crop "$((WIDTH / 2))x$HEIGHT+$left+$Y" +repage -fuzz 12% \
    -fill black +opaque "#8E4EE6" -fill white -opaque "#8E4EE6" -trim \
    -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+' |
    awk -v x="$left" -v y="$Y" '$3 > 1 && $4 > 1 { print $1 + x, $2 + y, $3, $4 }'
}

# The three rows are drawn: fields_rows_shown
fields_rows_shown() {
  local ih
  box=$(fields_icons_box)
  read -r _ _ _ ih <<<"$box"
  [[ -n $ih ]] && (( ih > 60 ))
}

check_fields_panel() {
  mkdir -p "$work/docs"
  make_fields_pdf "$work/docs/t.pdf"
  start_with --panel fields --tool form "$work/docs/t.pdf"
  wait_for_title "$app" "t.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown fields-panel-page
  [[ -n $box ]] || fail "the blue page is not shown"
  shot_until 20 fields_rows_shown || fail "the Fields tab shows no three rows: '$box'"
  keep_shot fields-panel-rows
  local ix iy iw ih
  read -r ix iy iw ih <<<"$box"
  # Three rows: the first icon's top to the last one's bottom.
  local pitch=$(((ih - iw) / 2))
  xdotool keydown ctrl
  click_at $((ix + 80)) $((iy + 6))
  click_at $((ix + 80)) $((iy + pitch + 6))
  xdotool keyup ctrl
  xdotool mousemove $((ix + 80)) $((iy + 3 * pitch + 40))
  # "Properties…" stands right of "{n} selected", above the page heading.
  local px=$((ix + 92)) py=$((iy - 64))
  import -window root "$work/shot.png"
  keep_shot fields-panel-selected
  click_at "$px" "$py"
  wait_until 10 dialog_shown || fail "no Shared Field Properties dialog after Properties…"
  keep_shot fields-panel-dialog
  # From the General tab's underline: the rows' boxes 3 pixels left of it,
  # "Tooltip:" 38 pixels below, "Read Only" 71; their editors to the right.
  local ax ay aw ah
  read -r ax ay aw ah <<<"$(accent_box)"
  click_at $((ax - 3)) $((ay + 38))
  click_at $((ax + 216)) $((ay + 42))
  xdotool key --window "$window" ctrl+a BackSpace
  click_at $((ax - 3)) $((ay + 71))
  xdotool mousemove $((ax + 300)) $((ay + 250))
  # The drop-down's closed text, and the rows under it that its list covers.
  local closed="100x18+$((ax + 100))+$((ay + 66))" under="130x36+$((ax + 100))+$((ay + 88))"
  shot_until 10 box_ticked "12x12+$((ax - 9))+$((ay + 65))" || fail "Read Only never showed ticked"
  convert "$work/shot.png" -crop "$closed" +repage "$work/closed-no.png"
  convert "$work/shot.png" -crop "$under" +repage "$work/under.png"
  click_at $((ax + 157)) $((ay + 75))
  shot_until 10 region_differs "$under" "$work/under.png" || fail "the Read Only list never opened"
  # The list under the drop-down: "Yes", then "No".
  click_at $((ax + 157)) $((ay + 101))
  xdotool mousemove $((ax + 300)) $((ay + 250))
  shot_until 10 yes_chosen || fail "Read Only never showed Yes"
  keep_shot fields-panel-ticked
  click_at $((ax + aw - 20)) $((ay + ah - 14))
  shot_until 10 dialog_gone || fail "the dialog did not close on OK"
  keep_shot fields-panel-closed
  save_and_wait "saved $work/docs/t.pdf"
  quit_with_ctrl_q "$app"
  qpdf --check "$work/docs/t.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --json=2 --json-key=qpdf "$work/docs/t.pdf" >"$work/form.json" || fail "qpdf --json failed"
  python3 - "$work/form.json" <<'PY' || fail "the two text fields are not read-only without tooltips"
import json, sys
objects = json.load(open(sys.argv[1]))["qpdf"][1]
fields = {o["value"]["/T"]: o["value"] for o in objects.values()
          if isinstance(o.get("value"), dict) and "/T" in o["value"]}
print("fields:", {name: (f.get("/Ff"), f.get("/TU")) for name, f in fields.items()})
for name in ("u:First", "u:Second"):
    assert fields[name].get("/Ff", 0) & 1 == 1, name
    assert "/TU" not in fields[name], name
assert fields["u:Agree"].get("/Ff", 0) & 1 == 0
PY
}

# The screenshot's region differs from the picture: region_differs <geometry> <png>
region_differs() {
  convert "$work/shot.png" -crop "$1" +repage "$work/region.png"
  local differing
  differing=$(compare -metric AE "$work/region.png" "$2" null: 2>&1 | cut -d' ' -f1)
  (( ${differing%.*} > 20 ))
}

# The Read Only list has closed on "Yes": the rows under it are back and the
# closed text is no longer "No". Reads closed and under of the caller.
yes_chosen() {
  ! region_differs "$under" "$work/under.png" && region_differs "$closed" "$work/closed-no.png"
}

# No dialog: a screenshot without the accent box. dialog_gone
dialog_gone() { [[ -z $(accent_box) ]]; }

check_form_tabs() {
  mkdir -p "$work/docs"
  make_tab_form_pdf "$work/docs/f.pdf"
  start_with "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_colour "#FF0000" shown tabs-before
  [[ -n $box ]] || fail "the first field's red is not shown"
  local x y w h
  read -r x y w h <<<"$box"
  # Screen pixels per PDF unit, and a PDF point of the page on the screen.
  local scale sx sy
  scale=$(awk "BEGIN { print $w / 200 }")
  at() { sx=$(awk "BEGIN { printf \"%d\", $x + ($1 - 100) * $scale }"); sy=$(awk "BEGIN { printf \"%d\", $y + (750 - $2) * $scale }"); }
  wait_for_colour "#00FF00" shown tabs-check
  [[ -n $box ]] || fail "the check box's green is not shown"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # The click opens the first field's editor (its box changes); the two
  # Tabs and the text follow it through the shell's queue in order.
  cp "$work/shot.png" "$work/before.png"
  click_at $((x + w / 2)) $((y + h / 2))
  shot_until 60 region_changed "$x" "$y" "$w" "$h" 20 || fail "the click opened no editor in the first field"
  xdotool key --window "$window" Tab
  xdotool key --window "$window" Tab
  xdotool type --window "$window" --delay 80 "Cy"
  # The typed text stands at the start of the third field, white under it.
  at 100 675
  local typed=$((sx + 4)) band=$(awk "BEGIN { printf \"%d\", 40 * $scale }")
  for _ in $(seq 50); do
    import -window root "$work/shot.png" || fail "no screenshot"
    (( $(unique_colour "$typed" $((sy - 8)) "$band" 16 | wc -w) > 1 )) && break
    sleep 0.2
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-tabs-typed.png"
  (( $(unique_colour "$typed" $((sy - 8)) "$band" 16 | wc -w) > 1 )) || fail "no text typed into the third field"
  at 335 675
  click_at "$sx" "$sy"
  wait_for_colour "#FFFF00" shown tabs-ticked
  [[ -n $box ]] || fail "the check box does not show its ticked (yellow) state"
  # The list's first row: 2 units of inset, rows of at least 12.
  at 200 635
  click_at "$sx" "$sy"
  # The window's input comes in order: Save As follows the pick.
  local log=$work/profile/logs/tessolan.log
  xdotool key --window "$window" ctrl+shift+s
  type_zenity_path "$work/docs/filled.pdf"
  for _ in $(seq 600); do
    grep -qa "saved $work/docs/filled.pdf" "$log" 2>/dev/null && break
    sleep 0.1
  done
  grep -qa "saved $work/docs/filled.pdf" "$log" || fail "Save As logged no save: $(grep -a 'tessolan' "$log" | tail -n3)"
  import -window root "$work/shot.png" || true
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-tabs-saved.png"
  # Debian's interpreter, which python3-pikepdf serves, whatever python3 the
  # path finds first.
  local values
  values=$(/usr/bin/python3 -c '
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
shown = []
for field in pdf.Root.AcroForm.Fields:
    v = field.get("/V")
    shown.append("%s=%s" % (field.T, "-" if v is None else str(v)))
print(" ".join(shown))
' "$work/docs/filled.pdf") || fail "pikepdf could not read the saved form"
  expect_eq "the saved values" "$values" "First=- Second=- Third=Cy Agree=/Yes Pick=Red"
}

# A blue square page with a red square comment and a yellow highlight above
# it, both with appearances and clear of the areas wait_for_page samples:
# make_comments_pdf <file>
make_comments_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f" red="1 0 0 rg 0 0 100 80 re f" yellow="1 1 0 rg 0 0 150 50 re f"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R 6 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Square /F 4 /P 3 0 R /Rect [150 705 250 785] /C [1 0 0] /AP << /N 7 0 R >> >> endobj\n'
    printf '6 0 obj << /Type /Annot /Subtype /Highlight /F 4 /P 3 0 R /Rect [300 720 450 770] /C [1 1 0] /QuadPoints [300 770 450 770 300 720 450 720] /AP << /N 8 0 R >> >> endobj\n'
    printf '7 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 100 80] /Length %d >> stream\n%s\nendstream endobj\n' "${#red}" "$red"
    printf '8 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 150 50] /Length %d >> stream\n%s\nendstream endobj\n' "${#yellow}" "$yellow"
    printf 'trailer << /Size 9 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the comments PDF"
}

# A new screenshot shows both colours at the boxes: boxes_at <hex> <box> <hex> <box>
boxes_at() {
  import -window root "$work/shot.png" || fail "no screenshot"
  box_a=$(colour_box "$1"); box_b=$(colour_box "$3")
  [[ $box_a == "$2" && $box_b == "$4" ]]
}

check_flatten() {
  mkdir -p "$work/docs"
  make_comments_pdf "$work/docs/c.pdf"
  # Commands are logged (at debug level) as they run.
  local log_filter="warn,tessolan*=debug"
  start_with "$work/docs/c.pdf"
  wait_for_title "$app" "c.pdf - Tessolan Local"
  # The comments panel opens beside the page, so the page is not where
  # wait_for_page looks: the three colours are waited for instead.
  wait_for_colour "#0000FF" shown flatten-before
  [[ -n $box ]] || fail "the blue square is not shown"
  local blue=$box
  wait_for_boxes "#FF0000" "#FFFF00"
  local red=$box_a yellow=$box_b
  [[ -n $red && -n $yellow ]] || fail "the square and the highlight are not shown: '$red' '$yellow'"
  run_palette "flatten comments"
  wait_until 60 logged "running command comment.flatten" ||
    fail "Return did not flatten the comments: $(grep -a 'running command' "$work/profile/logs/tessolan.log" | tail -n2)"
  # The palette closes and the page is drawn again from its flattened
  # content: the colours come back where they were.
  wait_until 60 boxes_at "#FF0000" "$red" "#FFFF00" "$yellow"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-flattened.png"
  expect_eq "the red square after flattening" "$box_a" "$red"
  expect_eq "the yellow highlight after flattening" "$box_b" "$yellow"
  expect_eq "the blue square after flattening" "$(colour_box "#0000FF")" "$blue"
  save_and_wait "saved $work/docs/c.pdf"
  qpdf --check "$work/docs/c.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  local annots
  annots=$(qpdf --json --json-key=pages --json-key=qpdf "$work/docs/c.pdf" | python3 -c '
import json, sys
j = json.load(sys.stdin)
page = j["qpdf"][1]["obj:" + j["pages"][0]["object"]]["value"]
print("/Annots" in page)')
  expect_eq "the saved page has /Annots" "$annots" "False"
}

# Ctrl+S, and a wait for one more "saved <path>" line than before in the log;
# then the pages qpdf finds: save_and_count <path>
save_and_count() {
  local log=$work/profile/logs/tessolan.log before
  before=$(grep -ca -- "saved $1" "$log" 2>/dev/null)
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+s
  for _ in $(seq 600); do
    (( $(grep -ca -- "saved $1" "$log" 2>/dev/null) > ${before:-0} )) && break
    sleep 0.1
  done
  (( $(grep -ca -- "saved $1" "$log" 2>/dev/null) > ${before:-0} )) || fail "Ctrl+S logged no 'saved $1'"
  qpdf --check "$1" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --show-npages "$1"
}

# Saves with Ctrl+S until the file qpdf reads has the pages: an edit still
# running on its worker when a save comes ends before the next one.
# pages_saved_become <path> <pages> <what>
pages_saved_become() {
  local count="" deadline=$((SECONDS + 30))
  while :; do
    count=$(save_and_count "$1")
    [[ $count == "$2" ]] && return
    (( SECONDS >= deadline )) && fail "$3: got '$count', want '$2'"
    sleep 0.5
  done
}

# The box of the pixels of one colour in an image, as "<w> <h> <x> <y>":
# image_colour_box <image> <hex>
image_colour_box() {
  convert "$1" -fill black +opaque "$2" -format '%@' info: 2>/dev/null | tr 'x+' '  '
}

# The last screenshot's right-hand 400 pixels of the window, where the
# inspector panel shows the thumbnails: sets rx (their left edge on screen).
thumbnail_strip() {
  rx=$((X + WIDTH - 400))
  convert "$work/shot.png" -crop "400x$HEIGHT+$rx+$Y" +repage "$work/strip.png"
}

check_pages_tab() {
  mkdir -p "$work/docs"
  local file=$work/docs/five.pdf colour contents=()
  # Wide pages, so that all five thumbnails show at once.
  for colour in "1 0 0" "0 1 0" "0 0 1" "1 0 1" "0 1 1"; do
    contents+=("$colour rg 100 100 600 200 re f")
  done
  write_pdf "$file" 800 400 "${contents[@]}"
  start_with --panel pages "$file"
  wait_for_title "$app" "five.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local rw rh rxx ry mw mh mx my rx
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    thumbnail_strip
    read -r rw rh rxx ry <<<"$(image_colour_box "$work/strip.png" "#FF0000")"
    read -r mw mh mx my <<<"$(image_colour_box "$work/strip.png" "#FF00FF")"
    ((${rw:-0} > 20 && ${mw:-0} > 20)) && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-pages-tab-before.png"
  ((${rw:-0} > 20 && ${mw:-0} > 20)) || fail "no red and magenta thumbnails in the panel"
  ((my > ry)) || fail "page 4's thumbnail is not below page 1's"
  # Press on page 4, move in steps (the drag starts past a few pixels) to the
  # upper part of page 1, release.
  local sx=$((rx + mx + mw / 2)) sy=$((Y + my + mh / 2)) ty=$((Y + ry + 2))
  drag_from_to "$sx" "$sy" "$sx" "$ty"
  local top_colour=""
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    thumbnail_strip
    read -r rw rh rxx ry <<<"$(image_colour_box "$work/strip.png" "#FF0000")"
    read -r mw mh mx my <<<"$(image_colour_box "$work/strip.png" "#FF00FF")"
    ((${rw:-0} > 20 && ${mw:-0} > 20 && my < ry)) && top_colour=magenta && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-pages-tab-after.png"
  expect_eq "the first thumbnail after the drag" "$top_colour" magenta
  # The view's first page: magenta now covers more of the window than red.
  (( $(colour_count "#FF00FF") > $(colour_count "#FF0000") )) ||
    fail "the view does not show the moved page first"
  pages_saved_become "$file" 5 "pages after the move"
  local reference=${binary%/*}/tessolan_e2e_reference
  "$reference" "$file" 0.5 "$work/first.ppm" || fail "MuPDF did not render $file"
  read -r mw mh mx my <<<"$(image_colour_box "$work/first.ppm" "#FF00FF")"
  ((${mw:-0} > 100)) || fail "the saved file's first page is not the magenta one"
}

check_pages() {
  mkdir -p "$work/docs"
  make_find_pdf "$work/docs/p.pdf"
  start_with "$work/docs/p.pdf"
  wait_for_title "$app" "p.pdf - Tessolan Local"
  wait_for_page "#FF0000" pages-before
  expect_eq "pages at the start" "$(qpdf --show-npages "$work/docs/p.pdf")" 3
  run_palette "duplicate pages"
  pages_saved_become "$work/docs/p.pdf" 4 "pages after Duplicate pages"
  run_palette "delete pages"
  pages_saved_become "$work/docs/p.pdf" 3 "pages after Delete pages"
  xdotool key --window "$window" ctrl+z
  pages_saved_become "$work/docs/p.pdf" 4 "pages after Ctrl+Z"
}

# Insert pages from a password-protected file: the password prompt comes up,
# and the typed password inserts its page.
check_insert_password() {
  mkdir -p "$work/docs"
  make_find_pdf "$work/docs/p.pdf"
  make_pdf "$work/open.pdf" "0 0 1"
  qpdf --encrypt secret owner-secret 256 -- "$work/open.pdf" "$work/locked.pdf" ||
    fail "qpdf could not encrypt"
  start_with "$work/docs/p.pdf"
  wait_for_title "$app" "p.pdf - Tessolan Local"
  wait_for_page "#FF0000" insert-password-before
  run_palette "insert pages"
  type_zenity_path "$work/locked.pdf"
  wait_for_card insert-password-prompt
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool type --delay 50 secret
  xdotool key Return
  pages_saved_become "$work/docs/p.pdf" 4 "pages after inserting the protected file"
}

# The dark pixels (below a fifth of full brightness) of the last screenshot's
# area: dark_pixels <w> <h> <x> <y>
dark_pixels() {
  convert "$work/shot.png" -crop "$1x$2+$3+$4" +repage -colorspace Gray -threshold 20% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}

# The signed page of the signature checks: a wide short page, so that the
# fitted width shows all of it, with a red bar at [100 200 500 280] and the
# widget [150 40 450 170] below it.
signed_page() {
  write_pdf "$work/plain.pdf" 800 300 "1 0 0 rg 100 200 400 80 re f"
}

# The widget's screen rectangle from the red bar of the last screenshot: sets
# w h x y (the bar), s (pixels per point), left top width height, and band
# (15 points); fails while no bar shows.
widget_box() {
  read -r w h x y <<<"$(red_box "$work/shot.png")"
  ((${w:-0} > 100)) || return 1
  # Page point (px, py) lies at x + (px - 100) s, y + (280 - py) s.
  s=$(awk -v w="$w" 'BEGIN { print w / 400 }')
  left=$(awk -v x="$x" -v s="$s" 'BEGIN { printf "%d", x + 50 * s }')
  top=$(awk -v y="$y" -v s="$s" 'BEGIN { printf "%d", y + 110 * s }')
  width=$(awk -v s="$s" 'BEGIN { printf "%d", 300 * s }')
  height=$(awk -v s="$s" 'BEGIN { printf "%d", 130 * s }')
  band=$(awk -v s="$s" 'BEGIN { printf "%d", 15 * s }')
}

check_signature() {
  signed_page
  "${binary%/*}/tessolan_e2e_sign" "$work/plain.pdf" "$work/signed.pdf" ||
    fail "the test PDF could not be signed"
  start_with "$work/signed.pdf"
  wait_for_title "$app" "signed.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local w=0 h=0 x=0 y=0 inside=0 s left top width height band
  for _ in $(seq 60); do
    sleep 0.5
    import -window root "$work/shot.png" || fail "no screenshot"
    widget_box || continue
    inside=$(dark_pixels "$width" "$height" "$left" "$top")
    ((inside > 50)) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-signature.png"
  ((${w:-0} > 100)) || fail "no red bar on the screen"
  ((inside > 50)) || fail "the signature widget shows no dark pixels: $inside"
  local around=0 part
  for part in "$width $band $left $((top - band - 2))" "$width $band $left $((top + height + 2))" \
              "$band $height $((left - band - 2)) $top" "$band $height $((left + width + 2)) $top"; do
    around=$((around + $(dark_pixels $part)))
  done
  expect_eq "dark pixels around the widget" "$around" "0"
}

check_sign_rectangle() {
  signed_page
  start_with "$work/plain.pdf"
  wait_for_title "$app" "plain.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local w=0 h=0 x=0 y=0 s left top width height band inside=0
  shot_until 60 widget_box || fail "no red bar on the screen"
  run_palette "digitally sign"
  drag_from_to "$left" "$top" $((left + width)) $((top + height))
  local password="Tess-0lan sign"
  new_id_to_sign_page "$password" sign-rectangle
  # The sign page's preview: the name large on the left, the lines beside it.
  keep_shot sign-rectangle-page
  xdotool type --delay 50 "$password"
  xdotool key Return
  local copy=$work/plain_signed.pdf
  type_zenity_path "$copy"
  wait_until 60 logged "signed copy saved to $copy" || fail "the signed copy was not saved"
  wait_for_title "$app" "plain_signed.pdf - Tessolan Local"
  xdotool mousemove $((X + 5)) $((Y + HEIGHT - 5))
  signed_widget_drawn() { widget_box && inside=$(dark_pixels "$width" "$height" "$left" "$top") && ((inside > 150)); }
  shot_until 60 signed_widget_drawn || fail "the signed rectangle shows no appearance: $inside dark pixels"
  keep_shot sign-rectangle-done
  local around=0 part
  for part in "$width $band $left $((top - band - 2))" "$width $band $left $((top + height + 2))" \
              "$band $height $((left - band - 2)) $top" "$band $height $((left + width + 2)) $top"; do
    around=$((around + $(dark_pixels $part)))
  done
  expect_eq "dark pixels around the signed rectangle" "$around" "0"
  pdfsig "$copy" >"$work/pdfsig.txt" 2>&1
  grep -q "Signature is Valid." "$work/pdfsig.txt" || fail "pdfsig: $(cat "$work/pdfsig.txt")"
  mutool draw -q -F txt "$copy" 1 >"$work/words.txt" 2>&1
  grep -q "E2E Signer" "$work/words.txt" || fail "the appearance names no signer: $(cat "$work/words.txt")"
  grep -q "Digitally signed by" "$work/words.txt" || fail "the appearance has no label: $(cat "$work/words.txt")"
  quit_with_ctrl_q "$app"
}

# Dark pixels right of the click at (X + 180, Y + 180) where the signature goes.
signature_on_screen() {
  (($(dark_pixels 200 40 $((X + 170)) $((Y + 160))) > 50))
}

check_signature_capture() {
  # "Signature" from the palette opens the capture dialog on the Type tab
  # with the name field taking the keys; Enter saves the typed name, the
  # store holds it after Ctrl+Q, and the next run's "Change signature"
  # opens the dialog on it again.
  start_xvfb
  mkdir -p "$work/profile"
  write_settings_store '{"author":"Someone"}'
  make_pdf "$work/a.pdf" "0 0 1"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  # "Signatures panel" ranks first for the query; "Signature" is the next row.
  open_palette "Signature"
  xdotool key --window "$window" Down
  sleep 0.3
  xdotool key --window "$window" Return
  wait_until 60 logged "creating the signature on tab 0" ||
    fail "the palette opened no signature capture: $(grep -a "running command\\|palette rows\\|refus" "$work/profile/logs/tessolan.log" | tail -6)"
  wait_for_card signature-create
  xdotool key --window "$window" ctrl+a
  xdotool type --window "$window" --delay 80 "Ada"
  xdotool key --window "$window" Return
  wait_until 60 logged "saved the signature graphic" || fail "Enter saved no signature"
  # The Signature tool is on: a click on the page's top margin puts the name
  # there, and Ctrl+S writes it into the file.
  wait_for_page "#0000FF" signature-tool
  click_at $((X + 180)) $((Y + 180))
  shot_until 30 signature_on_screen || fail "the click put no signature on the page"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-signature-placed.png"
  local before
  before=$(log_count "saved $work/a.pdf")
  xdotool key --window "$window" ctrl+s
  wait_until 60 logged_more "saved $work/a.pdf" "$before" || fail "Ctrl+S saved nothing"
  qpdf --check "$work/a.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf refuses the signed file: $(cat "$work/qpdf.txt")"
  mutool draw -q -r 72 -o "$work/page.png" "$work/a.pdf" 1 || fail "mutool cannot draw the signed file"
  local margin_ink
  # Dark pixels above the blue square (rows 0 to 99 of the 600 x 800 page).
  margin_ink=$(convert "$work/page.png" -crop 600x95+0+0 +repage -colorspace Gray -threshold 50% -negate \
    -format '%[fx:round(mean*w*h)]' info:)
  ((margin_ink > 100)) || fail "the saved page shows no signature above the square: $margin_ink dark pixels"
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/page.png" "$E2E_SHOT_DIR/tessolan-signature-page.png"
  quit_with_ctrl_q "$app"
  stored_settings_hold '\"signature_text\":\"Ada\"' ||
    fail "the store holds no typed signature: $(cat "$work/profile/tessolan-store.json")"
  start_with "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  run_palette "Change signature"
  wait_until 60 logged "changing the signature on tab 0" || fail "\"Change signature\" opened no dialog on the typed name"
  wait_for_card signature-change
  # The typed preview: dark strokes inside the card's white preview box.
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local ink
  ink=$(dark_pixels 300 80 $((X + WIDTH / 2 - 150)) $((Y + HEIGHT / 2 - 10)))
  ((ink > 200)) || fail "the preview shows no typed name: $ink dark pixels"
  quit_with_ctrl_q "$app"
  stored_settings_hold '\"signature_text\":\"Ada\"' || fail "the second run lost the signature"
}

# Pixels of exactly one colour in an area of the last screenshot:
# colour_pixels <hex colour> <w> <h> <x> <y>
colour_pixels() {
  convert "$work/shot.png" -crop "$2x$3+$4+$5" +repage -fill black +opaque "$1" \
    -fill white -opaque "$1" -colorspace Gray -format '%[fx:round(mean*w*h)]' info:
}

check_signature_badges() {
  # A fresh profile whose settings trust one self-signed certificate: the
  # file it signed is valid, one signed by another key has an unknown
  # signer, and a copy of the valid one with a signed byte changed is
  # invalid.
  signed_page
  local fixture=${binary%/*}/tessolan_e2e_sign
  "$fixture" "$work/plain.pdf" "$work/trusted.pdf" "$work/root.pem" &&
    "$fixture" "$work/plain.pdf" "$work/untrusted.pdf" ||
    fail "the test PDFs could not be signed"
  cp "$work/trusted.pdf" "$work/altered.pdf"
  # Byte 10 lies in the binary comment after the header: inside the first
  # signed range, and nothing the page shows.
  printf 'x' | dd of="$work/altered.pdf" bs=1 seek=10 conv=notrunc 2>/dev/null
  mkdir -p "$work/profile"
  local pem
  pem=$(awk '{ printf "%s\\n", $0 }' "$work/root.pem")
  write_settings_store "{\"trusted\":[\"$pem\"]}"
  local file colour other w=0 h=0 x=0 y=0 s left top width height band count
  for file in "trusted #2D9D78" "untrusted #E68619" "altered #D7373F"; do
    read -r file colour <<<"$file"
    start_with "$work/$file.pdf"
    wait_for_title "$app" "$file.pdf - Tessolan Local"
    count=0
    for _ in $(seq 60); do
      sleep 0.5
      import -window root "$work/shot.png" || fail "no screenshot"
      widget_box || continue
      count=$(colour_pixels "$colour" "$width" "$height" "$left" "$top")
      ((count > 100)) && break
    done
    [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-badge-$file.png"
    ((count > 100)) || fail "$file: no $colour badge over the widget: $count pixels"
    # No badge of another status anywhere on the screen.
    for other in "#2D9D78" "#E68619" "#D7373F"; do
      [[ $other == "$colour" ]] && continue
      expect_eq "$file: $other pixels" "$(colour_pixels "$other" 1920 1080 0 0)" "0"
    done
    quit_with_ctrl_q "$app"
  done
}

# The centre of the pixels near one colour (antialiased icons) in a rectangle
# of the screenshot, as "<x> <y>", or "": near_colour_centre <hex> <x> <y> <w> <h>
near_colour_centre() {
  convert "$work/shot.png" -crop "$4x$5+$2+$3" +repage -fuzz 12% -fill black +opaque "$1" \
    -format '%@' info: 2>/dev/null | tr 'x+' '  ' |
    awk -v x="$2" -v y="$3" '$1 > 0 && $2 > 0 && $1 < 60 && $2 < 60 {
      print int(x + $3 + $1 / 2), int(y + $4 + $2 / 2) }'
}

# The centres of the dialog-style buttons in a rectangle of the screenshot,
# top to bottom and left to right, one "<x> <y>" a line: a button's border
# (#DADADE) leaves a straight top and bottom line of equal width and left.
# dialog_buttons_in <x> <y> <w> <h>
dialog_buttons_in() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -fill black +opaque "#DADADE" \
    -fill white -opaque "#DADADE" -define connected-components:verbose=true \
    -connected-components 8 null: 2>/dev/null |
    awk -v x0="$1" -v y0="$2" '$5 == "srgb(255,255,255)" {
        split($2, g, /[x+]/); if (g[1] > 20 && g[2] == 1) print g[3], g[4], g[1] }' |
    sort -n -k2 -k1 |
    awk '{ key = $1 " " $3
           if (key in top && $2 - top[key] > 18 && $2 - top[key] < 40) {
             print int(x0 + $1 + $3 / 2), int(y0 + (top[key] + $2) / 2); delete top[key]
           } else top[key] = $2 }' x0="$1" y0="$2" | sort -n -k2 -k1
}

check_signature_rows() {
  signed_page
  local fixture=${binary%/*}/tessolan_e2e_sign
  "$fixture" "$work/plain.pdf" "$work/untrusted.pdf" "$work/id.pem" ||
    fail "the test PDF could not be signed"
  mkdir -p "$work/profile" "$work/out"
  start_with --panel signatures "$work/untrusted.pdf"
  wait_for_title "$app" "untrusted.pdf - Tessolan Local"
  wait_settled "the window" 0 0 1920 1080
  keep_shot rows-start
  # The row's orange verdict icon in the panel; its chevron lies left of it.
  local icon
  icon=$(near_colour_centre "#E68619" 1000 120 420 200)
  [[ -n $icon ]] || fail "no orange verdict icon in the Signatures panel"
  read -r ix iy <<<"$icon"
  click_at $((ix - 26)) "$iy"
  wait_settled "the open row" 0 0 1920 1080
  keep_shot rows-open
  # The unknown verdict offers the trust button first.
  local buttons
  buttons=$(dialog_buttons_in 1090 $((iy + 30)) 320 700)
  [[ -n $buttons ]] || fail "no buttons under the open row"
  click_at $(head -n1 <<<"$buttons")
  green_badge() { (( $(colour_pixels "#2D9D78" 1000 700 0 100) > 100 )); }
  shot_until 30 green_badge || fail "the badge did not turn green after trusting the signer"
  wait_settled "the trusted row" 0 0 1920 1080
  keep_shot rows-trusted
  # Now: View signed version, Show certificate…, Export certificate…, then
  # the row of the unsigned first revision with its View this version.
  buttons=$(dialog_buttons_in 1090 $((iy + 30)) 320 700)
  (( $(grep -c . <<<"$buttons") == 4 )) ||
    fail "not three buttons under the valid row and one under the unsigned revision: $buttons"
  click_at $(sed -n 2p <<<"$buttons")
  wait_settled "the certificate viewer" 0 0 1920 1080
  keep_shot certificate-viewer
  # The viewer's one bordered button on its Summary tab is "Export…".
  buttons=$(dialog_buttons_in 200 100 850 900)
  (( $(grep -c . <<<"$buttons") == 1 )) || fail "not one Export button in the viewer: $buttons"
  click_at $buttons
  choose_folder "$work/out"
  local cer="$work/out/E2E Signer.cer"
  wait_until 30 test -f "$cer" || fail "no certificate was exported: $(ls "$work/out")"
  expect_eq "the exported certificate" \
    "$(openssl x509 -in "$cer" -noout -fingerprint -sha256)" \
    "$(openssl x509 -in "$work/id.pem" -noout -fingerprint -sha256)"
  xdotool key --window "$window" Escape
  quit_with_ctrl_q "$app"
  # The trusted list is stored as the certificate's PEM text.
  grep -qF -- "$(sed -n 2p "$work/id.pem")" "$work/profile/tessolan-store.json" ||
    fail "the trusted certificate is not in the stored settings"
  grep -qF '\"trusted\":[\"-----BEGIN CERTIFICATE-----' "$work/profile/tessolan-store.json" ||
    fail "no trusted list stored"
}

# The centre of the pixels of one colour in a rectangle of the screenshot, as
# "<x> <y>" in screen pixels, or "" when there are none:
# colour_centre <hex> <x> <y> <w> <h>
colour_centre() {
  convert "$work/shot.png" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$1" \
    -format '%@' info: | tr 'x+' '  ' |
    awk -v x="$2" -v y="$3" '$1 > 0 && $2 > 0 && $1 < 100 && $2 < 100 {
      print int(x + $3 + $1 / 2), int(y + $4 + $2 / 2) }'
}

check_comment_tools() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --quick highlight "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" comment-tools-bar
  # The highlight tool's colour (1, 0.94, 0) in the tool bar's column.
  local control
  control=$(colour_centre "#FFF000" "$X" "$Y" 120 700)
  [[ -n $control ]] || fail "no yellow colour control under the tool bar"
  read -r cx cy <<<"$control"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  click_at "$cx" "$cy"
  local red=""
  for _ in $(seq 30); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    # Red (0.89, 0.13, 0.13) among the swatches right of the control.
    red=$(colour_centre "#E32121" $((cx + 20)) $((cy - 30)) 260 140)
    [[ -n $red ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-colour-picker.png"
  [[ -n $red ]] || fail "the colour popup shows no red swatch"
  read -r rx ry <<<"$red"
  click_at "$rx" "$ry"
  local shown=""
  for _ in $(seq 30); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    shown=$(unique_colour $((cx - 2)) $((cy - 2)) 5 5)
    [[ $shown == "#E32121" ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-colour-picked.png"
  expect_eq "the colour control after picking Red" "$shown" "#E32121"
  quit_with_ctrl_q "$app"
  stored_settings_hold '{\"color\":[0.89,0.13,0.13],\"fill\":null,\"opacity\":1.0,\"tool\":\"comment.highlight\"' ||
    fail "the stored highlight style is not red: $(cat "$work/profile/tessolan-store.json")"
}

# Pixels of a reddish hue (red well above green and blue) in a rectangle of
# the screenshot: red_pixels <x> <y> <w> <h>
red_pixels() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- | tail -n +2 |
    grep -o '([0-9]*,[0-9]*,[0-9]*' | tr -d '(' |
    awk -F, '$1 > 150 && $2 < 110 && $3 < 110 { n++ } END { print n + 0 }'
}

check_rectangle() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --quick square "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" rectangle-before
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # In the page's white margin, left of its blue rectangle.
  local area="$((X + 110)) $((Y + 130)) 140 120" red=0
  drag_from_to $((X + 130)) $((Y + 150)) $((X + 230)) $((Y + 230))
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(red_pixels $area)
    [[ $red -gt 200 ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-rectangle-drawn.png"
  [[ $red -gt 200 ]] || fail "no red outline where the rectangle was dragged ($red red pixels)"
  xdotool key --window "$window" ctrl+z
  for _ in $(seq 40); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    red=$(red_pixels $area)
    [[ $red -eq 0 ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-rectangle-undone.png"
  expect_eq "red pixels after Ctrl+Z" "$red" 0
  quit_with_ctrl_q "$app"
}

# Pixels near the measure tool's blue (0, 120, 214): measure_pixels <x> <y> <w> <h>
measure_pixels() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- | tail -n +2 |
    grep -o '([0-9]*,[0-9]*,[0-9]*' | tr -d '(' |
    awk -F, '$1 < 60 && $2 > 90 && $2 < 160 && $3 > 170 { n++ } END { print n + 0 }'
}

check_measure() {
  make_pdf "$work/a.pdf" "0 0 1"
  start_with --palette Distance "$work/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_until 60 palette_took Distance || fail "the palette did not list rows for Distance"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  local before
  before=$(log_count "running command ")
  hold_key Return
  wait_until 60 logged_more "running command " "$before" || fail "Return in the palette ran no command"
  # The page settles beside the opened measure panel: its blue rectangle
  # stands where it stood in the screenshot before.
  local box="" last=""
  page_settled() {
    last=$box
    box=$(colour_box "#0000FF")
    [[ -n $box && $box == "$last" ]]
  }
  shot_until 60 page_settled || fail "no blue rectangle settled on page 1 ($box)"
  read -r bx by bw bh <<<"$box"
  local y=$((by + bh / 2)) x1=$((bx + bw / 5)) x2=$((bx + bw * 4 / 5)) line=0
  click_at "$x1" "$y"
  click_at "$x2" "$y"
  for _ in $(seq 30); do
    sleep 0.3
    import -window root "$work/shot.png" || fail "no screenshot"
    line=$(measure_pixels "$x1" $((y - 4)) $((x2 - x1)) 9)
    [[ $line -gt 40 ]] && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-measure.png"
  [[ $line -gt 40 ]] || fail "no measured line between the clicks ($line pixels)"
  # Undone, so that quitting asks about no changes; the queue runs the undo
  # before Ctrl+Q.
  xdotool key --window "$window" ctrl+z
  quit_with_ctrl_q "$app"
}

# Pixels of a rectangle of the last screenshot that differ from the same
# rectangle of $work/before.png: changed_pixels <x> <y> <w> <h>
changed_pixels() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage "$work/now-region.png"
  convert "$work/before.png" -crop "$3x$4+$1+$2" +repage "$work/before-region.png"
  compare -metric AE -fuzz 4% "$work/now-region.png" "$work/before-region.png" null: 2>&1 | cut -d' ' -f1
}

# More than <pixels> pixels of the rectangle differ from $work/before.png:
# region_changed <x> <y> <w> <h> <pixels>
region_changed() {
  (( $(changed_pixels "$1" "$2" "$3" "$4") > $5 ))
}

# Pixels of a rectangle of the last screenshot that are not near white:
# inked_pixels <x> <y> <w> <h>
inked_pixels() {
  convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 90% \
    -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# A comment tool of the composer, chosen at start (--quick <tool>): a click
# on the page's margin (a drag ending there for the callout) opens the
# composer, the typed text and Ctrl+Return place the comment there; Save As
# writes a file in which mutool finds the comment with its text and its
# appearance, and the file opened again shows it where it was placed:
# composer_check <tool> <subtype> <text>
composer_check() {
  local tool=$1 subtype=$2 text=$3 target=$work/out/$1.pdf
  mkdir -p "$work/docs" "$work/out"
  make_pdf "$work/docs/a.pdf" "0 0 1"
  start_with --quick "$tool" "$work/docs/a.pdf"
  wait_for_title "$app" "a.pdf - Tessolan Local"
  wait_for_page "#0000FF" "composer-$tool-before"
  cp "$work/shot.png" "$work/before.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # The comment's corner: its text box's, or the note's icon's.
  local px=$((X + 140)) py=$((Y + 150)) changed=0 inked=0
  if [[ $tool == callout ]]; then
    drag_from_to $((X + 125)) $((Y + 235)) "$px" "$py"
  else
    click_at "$px" "$py"
  fi
  # The composer opens at the corner: its title bar right of the comment.
  for _ in $(seq 40); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    changed=$(changed_pixels $((px + 190)) $((py + 3)) 90 12)
    ((changed > 300)) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-composer-$tool.png"
  ((changed > 300)) || fail "no composer opened at the $tool's place ($changed pixels changed)"
  xdotool type --delay 60 "$text"
  xdotool key ctrl+Return
  # Off the new comment, whose hover tip would cover its place.
  xdotool mousemove $((X + 600)) $((Y + 500))
  for _ in $(seq 40); do
    sleep 0.2
    import -window root "$work/shot.png" || fail "no screenshot"
    changed=$(changed_pixels $((px + 190)) $((py + 3)) 90 12)
    inked=$(inked_pixels "$px" "$py" 60 24)
    ((changed < 20 && inked > 20)) && break
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-composer-$tool-placed.png"
  ((changed < 20)) || fail "the composer stayed open after Ctrl+Return ($changed pixels changed)"
  ((inked > 20)) || fail "no $tool drawn where it was placed ($inked inked pixels)"
  xdotool key --window "$window" ctrl+shift+s
  type_zenity_path "$target"
  local log=$work/profile/logs/tessolan.log
  for _ in $(seq 600); do
    grep -qa -- "saved $target" "$log" 2>/dev/null && break
    sleep 0.1
  done
  grep -qa -- "saved $target" "$log" || fail "Save As logged no 'saved $target'"
  qpdf --check "$target" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  local shown
  shown=$(mutool show -g "$target" grep | grep -a "/Subtype/$subtype")
  [[ -n $shown ]] || fail "mutool finds no /$subtype in $target"
  grep -qa "/Contents($text)" <<<"$shown" || fail "the $subtype has no /Contents($text): $shown"
  grep -qa "/AP<</N [0-9]* 0 R" <<<"$shown" || fail "the $subtype has no appearance: $shown"
  quit_with_ctrl_q "$app"

  start_with "$target"
  wait_for_title "$app" "$tool.pdf - Tessolan Local"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  # The Comments tab opens beside the page, which is then shown smaller: the
  # comment is looked for in the whole margin above the rectangle.
  for _ in $(seq 60); do
    import -window root "$work/shot.png" || fail "no screenshot"
    inked=$(inked_pixels $((X + 60)) $((Y + 120)) 300 100)
    ((inked > 20)) && break
    sleep 0.5
  done
  [[ -n ${E2E_SHOT_DIR:-} ]] && cp "$work/shot.png" "$E2E_SHOT_DIR/tessolan-composer-$tool-reopened.png"
  ((inked > 20)) || fail "the reopened file shows no $tool above the rectangle ($inked inked pixels)"
  quit_with_ctrl_q "$app"
}

# A page with the blue square of make_pdf and one empty text field that
# must be filled in, above the square: make_required_form_pdf <file>
make_required_form_pdf() {
  local page="0 0 1 rg 100 300 400 400 re f"
  {
    printf '%%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >> >> endobj\n'
    printf '2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n'
    printf '3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R /Annots [5 0 R] >> endobj\n'
    printf '4 0 obj << /Length %d >> stream\n%s\nendstream endobj\n' "${#page}" "$page"
    printf '5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Ff 2 /DA (/Helv 20 Tf 0 g) /F 4 /P 3 0 R /Rect [100 720 300 770] >> endobj\n'
    printf '6 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> endobj\n'
    printf 'trailer << /Size 7 /Root 1 0 R >>\n%%EOF\n'
  } >"$work/raw.pdf"
  qpdf --warning-exit-0 "$work/raw.pdf" "$1" 2>/dev/null || fail "qpdf could not rewrite the form PDF"
}

check_fill_sign() {
  mkdir -p "$work/docs"
  make_required_form_pdf "$work/docs/f.pdf"
  start_with --quick fill-check --fields on "$work/docs/f.pdf"
  wait_for_title "$app" "f.pdf - Tessolan Local"
  wait_for_colour "#0000FF" shown fill-sign-page
  # The field highlight: the required field's red outline above the square.
  wait_for_colour "#E32222" shown fill-sign-required
  [[ -n $box ]] || fail "the required field shows no red outline"
  local sx sy sw sh rx ry rw rh
  read -r rx ry rw rh <<<"$box"
  wait_for_colour "#0000FF" shown fill-sign-square
  read -r sx sy sw sh <<<"$box"
  (( ry + rh <= sy )) || fail "the red outline ($rx $ry $rw $rh) is not above the square ($box)"

  # A check mark in the middle of the square.
  local clicks
  clicks=$(log_count "sign.fill.check clicked on page 1")
  xdotool mousemove $((sx + sw / 2)) $((sy + sh / 2)) click 1
  wait_until 30 logged_more "sign.fill.check clicked on page 1" "$clicks" || fail "the click placed no check mark"
  shot_until 30 test "$(dark_pixels 40 40 $((sx + sw / 2 - 20)) $((sy + sh / 2 - 20)))" -gt 20 ||
    fail "no check mark shows where the square was clicked"
  keep_shot fill-sign-check

  # A text: the entry opens at a click and takes the typing; a click
  # elsewhere finishes it.
  # Two commands are called "Add text": the editing tool's comes first.
  local ran
  ran=$(log_count "running command sign.fill.text")
  open_palette "add text"
  hold_key Down
  hold_key Return
  wait_until 60 logged_more "running command sign.fill.text" "$ran" ||
    fail "the palette's second \"Add text\" ran no Fill & Sign text tool"
  clicks=$(log_count "sign.fill.text clicked on page 1")
  xdotool mousemove $((sx + 40)) $((sy + 60)) click 1
  wait_until 30 logged_more "sign.fill.text clicked on page 1" "$clicks" || fail "the text tool took no click"
  wait_for_colour "#E8F0FE" shown fill-sign-entry
  [[ -n $box ]] || fail "no text entry opened at the click"
  xdotool type --window "$window" --delay 120 "Ada"
  shot_until 30 test "$(dark_pixels 60 30 $((sx + 40)) $((sy + 40)))" -gt 20 ||
    fail "the typed Ada does not show in the entry"
  keep_shot fill-sign-typed
  clicks=$(log_count "sign.fill.text clicked on page 1")
  xdotool mousemove $((sx + 40)) $((sy + sh - 60)) click 1
  wait_until 30 logged_more "sign.fill.text clicked on page 1" "$clicks" || fail "the second click was not taken"
  save_and_wait "saved $work/docs/f.pdf"
  import -window root "$work/shot.png"
  keep_shot fill-sign-saved
  qpdf --check "$work/docs/f.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(tail -n3 "$work/qpdf.txt")"
  qpdf --json "$work/docs/f.pdf" >"$work/filled.json" || fail "qpdf --json failed"
  python3 - "$work/filled.json" <<'PY' || fail "the saved file lacks the placed items"
import json, sys
objects = json.load(open(sys.argv[1]))["qpdf"][1]
annots = [o["value"] for o in objects.values() if isinstance(o.get("value"), dict) and "/Rect" in o["value"]]
texts = [a for a in annots if a.get("/Subtype") == "/FreeText" and a.get("/Contents") == "u:Ada"]
marks = [a for a in annots if a.get("/Name") == "/TSCheck"]
print("annotations:", [(a.get("/Subtype"), a.get("/Contents"), a.get("/Name")) for a in annots])
assert len(texts) == 1, "one FreeText Ada"
assert len(marks) == 1, "one check mark"
PY
  pdftotext "$work/docs/f.pdf" - | grep -q "Ada" || fail "pdftotext reads no Ada in the saved file"
}

case $check in
  cli) check_cli ;;
  window) check_window ;;
  home) check_home ;;
  file) check_file ;;
  documents) check_documents ;;
  find) check_find ;;
  tiles) check_tiles ;;
  password) check_password ;;
  reload) check_reload ;;
  settings) check_settings ;;
  docking) check_docking ;;
  dock_area) check_dock_area ;;
  panel_moves) check_panel_moves ;;
  snapshot) check_snapshot ;;
  commands) check_commands ;;
  selection) check_selection ;;
  links) check_links ;;
  highlight) check_highlight ;;
  attach) check_attach ;;
  launch) check_launch ;;
  palette) check_palette ;;
  menus) check_menus ;;
  toolbar) check_toolbar ;;
  colon) check_colon ;;
  zoom) check_zoom ;;
  hand) check_hand ;;
  escape) check_escape ;;
  keys) check_keys ;;
  soak) check_soak ;;
  print_paper) check_print_paper ;;
  typing) check_typing ;;
  clicks) check_clicks ;;
  palette_dark) check_palette_dark ;;
  palette_rotate) check_palette_rotate ;;
  memory) check_memory ;;
  chrome) check_chrome ;;
  save) check_save ;;
  scrollbar) check_scrollbar ;;
  slow) check_slow ;;
  watermark) check_watermark ;;
  comments) check_comments ;;
  markup) check_markup ;;
  stamp) check_stamp ;;
  stamp_drag) check_stamp_drag ;;
  organize) check_organize ;;
  page_grid) check_page_grid ;;
  page_clipboard) check_page_clipboard ;;
  pages) check_pages ;;
  insert_password) check_insert_password ;;
  redaction) check_redaction ;;
  find_redact) check_find_redact ;;
  sign_cancel) check_sign_cancel ;;
  quick_drag) check_quick_drag ;;
  signature) check_signature ;;
  signature_capture) check_signature_capture ;;
  signature_badges) check_signature_badges ;;
  dialogs) check_dialogs ;;
  properties) check_properties ;;
  word_count) check_word_count ;;
  print) check_print ;;
  print_cups) check_print_cups ;;
  js_console) check_js_console ;;
  unlock) check_unlock ;;
  protect) check_protect ;;
  sign) check_sign ;;
  sign_rectangle) check_sign_rectangle ;;
  page_boxes) check_page_boxes ;;
  extract) check_extract ;;
  extract_selected) check_extract_selected ;;
  extract_files) check_extract_files ;;
  watermark_dialog) check_watermark_dialog ;;
  form_clear) check_form_clear ;;
  form_scan) check_form_scan ;;
  form_fill) check_form_fill ;;
  fill_sign) check_fill_sign ;;
  field_props) check_field_props ;;
  field_format) check_field_format ;;
  prepare_form) check_prepare_form ;;
  xfa) check_xfa ;;
  xfa_data) check_xfa_data ;;
  form_tabs) check_form_tabs ;;
  fields_panel) check_fields_panel ;;
  preferences) check_preferences ;;
  flatten) check_flatten ;;
  comment_tools) check_comment_tools ;;
  measure) check_measure ;;
  rectangle) check_rectangle ;;
  autotag) check_autotag ;;
  accessibility) check_accessibility ;;
  tags) check_tags ;;
  alt_text) check_alt_text ;;
  comments_panel) check_comments_panel ;;
  layers) check_layers ;;
  recovery) check_recovery ;;
  combine) check_combine ;;
  combine_files) check_combine_files ;;
  combine_list) check_combine_list ;;
  combine_grid) check_combine_grid ;;
  tools_panel) check_tools_panel ;;
  history) check_history ;;
  form_export) check_form_export ;;
  office_export) check_office_export ;;
  paragraph_edit) check_paragraph_edit ;;
  text_box) check_text_box ;;
  object_move) check_object_move ;;
  added_item_move) check_added_item_move ;;
  note_comment) composer_check note Text "A note" ;;
  text_box_comment) composer_check freetext FreeText "A box" ;;
  callout_comment) composer_check callout FreeText "A callout" ;;
  pages_tab) check_pages_tab ;;
  image_clipboard) check_image_clipboard ;;
  image_menu) check_image_menu ;;
  vulkan) check_vulkan ;;
  create) check_create ;;
  recognize) check_recognize ;;
  camera) check_camera ;;
  reduce) check_reduce ;;
  actions) check_actions ;;
  signature_rows) check_signature_rows ;;
  compare) check_compare ;;
  ask_ai) check_ask_ai ;;
  display_gone) check_display_gone ;;
  *) fail "unknown check $check" ;;
esac
echo "ok: $check"
