#!/usr/bin/env bash
# End-to-end journeys: the real motrino binary on its own X server (Xvfb),
# driven by keystrokes (xdotool), checked by what a user can see or find:
# window titles, files written, rows in the database (sqlite3), screenshots.
#
# Usage: journeys.sh BUILD_DIR OUTPUT_DIR JOURNEY
set -uo pipefail

BUILD=$(cd "$1" && pwd)
OUT=$(mkdir -p "$2" && cd "$2" && pwd)
JOURNEY=$3
MOTRINO="$BUILD/motrino"
MOTRINO_DB="$BUILD/motrino-db"

WORK=$(mktemp -d /tmp/motrino-e2e.XXXXXX)
PIDS=()
XVFB_PID=""
export LC_ALL=C.UTF-8
unset QT_QPA_PLATFORM

cleanup() {
    for pid in "${PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    sleep 0.2
    for pid in "${PIDS[@]}"; do
        kill -9 "$pid" 2>/dev/null
    done
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

screenshot() {
    local file="$OUT/$JOURNEY-$1.png"
    import -window root "$file" 2>/dev/null
    echo "$file"
}

fail() {
    echo "FAIL [$JOURNEY]: $*" >&2
    echo "Screenshot: $(screenshot failure)" >&2
    for log in "$WORK"/*.log; do
        [ -s "$log" ] && { echo "--- $log" >&2; grep -v XDG_RUNTIME_DIR "$log" >&2; }
    done
    exit 1
}

start_x() {
    local fd_file="$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -1 "$fd_file")"
}

# A fresh demo database in a folder of its own; prints the folder.
new_database() {
    local dir="$WORK/$1"
    mkdir -p "$dir"
    (cd "$dir" && "$MOTRINO_DB" demo >/dev/null 2>&1) || fail "motrino-db demo failed"
    echo "$dir"
}

sql() {
    sqlite3 "$1/garvik.dbfx" "$2"
}

# Starts motrino in a folder, with MOTRINO_ARGS on its command line; sets APP_PID.
MOTRINO_ARGS=()
start_app() {
    (cd "$1" && exec "$MOTRINO" "${MOTRINO_ARGS[@]}" >"$WORK/app-$(basename "$1")-$2.log" 2>&1) &
    APP_PID=$!
    PIDS+=("$APP_PID")
}

# Waits until NUMBER visible windows of the process carry a title matching NAME; prints the last one.
wait_windows() {
    local pid=$1 name=$2 number=${3:-1} timeout=${4:-20}
    local found
    for _ in $(seq $((timeout * 10))); do
        found=$(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2>/dev/null)
        if [ "$(echo "$found" | grep -c .)" -ge "$number" ]; then
            echo "$found" | tail -1
            return 0
        fi
        sleep 0.1
    done
    return 1
}

window_gone() {
    local pid=$1 name=$2
    for _ in $(seq 100); do
        xdotool search --all --onlyvisible --pid "$pid" --name "$name" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null
    sleep 0.2
}

type_text() {
    xdotool type --delay 30 -- "$1"
}

key() {
    xdotool key --delay 60 "$@"
    sleep 0.2
}

# Signs in through the login window; the user name field starts selected.
sign_in() {
    local pid=$1 user=$2 password=$3
    local login
    login=$(wait_windows "$pid" "^Motrino 4.3$" 1) || fail "no login window"
    focus "$login"
    key ctrl+a
    type_text "$user"
    key Tab
    [ -n "$password" ] && type_text "$password"
    key Return
}

# The main window: the wide window titled "Motrino 4.3" (the login window is narrower).
wait_main_window() {
    local pid=$1 tenths=${2:-200} w width
    for _ in $(seq "$tenths"); do
        for w in $(xdotool search --all --onlyvisible --pid "$pid" --name "^Motrino 4.3$" 2>/dev/null); do
            width=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^WIDTH=//p')
            if [ "${width:-0}" -ge 800 ]; then
                echo "$w"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# Starts motrino in a folder and signs in; sets APP_PID and MAIN (the main window, focused).
start_signed_in() {
    local dir=$1 tag=$2 user=$3 password=$4
    start_app "$dir" "$tag"
    sign_in "$APP_PID" "$user" "$password"
    MAIN=$(wait_main_window "$APP_PID") || fail "$tag: the main window did not appear"
    focus "$MAIN"
}

clipboard() {
    xclip -selection clipboard -o 2>/dev/null
}

clipboard_of_focused_field() {
    key ctrl+a ctrl+c
    clipboard
}

# The text of a message box: it copies its text with Ctrl+C, as a user would to pass it on.
text_of_message() {
    focus "$1"
    key ctrl+c
    clipboard
}

# A window manager, as on a user's desktop: it maps, frames and focuses the
# windows. Nothing is started when one already manages the display.
start_window_manager() {
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wm_running && return 0
    local wm_pid=""
    for _ in $(seq 300); do
        wm_running && return 0
        # Started once the display answers, and again should it have given up.
        if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
            if xprop -root >/dev/null 2>&1; then
                openbox --sm-disable >>"$WORK/wm.log" 2>&1 &
                wm_pid=$!
                PIDS+=("$wm_pid")
            fi
        fi
        sleep 0.1
    done
    fail "the window manager did not start"
}

# How many pixels of a window, as the screen shows it now, are the banner's red.
# The grab is kept as $WORK/last-grab.png.
red_pixels_on_screen() {
    import -window "$1" "$WORK/last-grab.png" 2>/dev/null || { echo 0; return; }
    convert "$WORK/last-grab.png" -fuzz 25% -fill black +opaque red -fill white -opaque red \
        -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0
}

# ---------------------------------------------------------------- journeys

journey_signin() {
    local db
    db=$(new_database signin)
    start_app "$db" 1
    local pid=$APP_PID

    # A wrong password: the window takes no input for two seconds and nothing is recorded.
    sign_in "$pid" "Administrator" "wrong"
    local start=$(date +%s.%N)
    sleep 0.4
    type_text "Administrator"
    key Return
    sleep 2.2
    [ "$(sql "$db" 'SELECT count(*) FROM AdminLog')" = 0 ] || fail "a failed attempt wrote a login row"
    [ "$(sql "$db" 'SELECT count(*) FROM AdminLog')" = 0 ] || fail "input typed during the pause signed in"

    # On a slow machine the pause may still be running: a try it swallowed is repeated.
    local tries=0
    until sign_in "$pid" "Administrator" "" && wait_main_window "$pid" 60 >/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 3 ] || fail "the main window did not appear"
    done
    local elapsed
    elapsed=$(echo "$(date +%s.%N) - $start" | bc)
    [ "$(echo "$elapsed >= 2" | bc)" = 1 ] || fail "the failed attempt cost only $elapsed s"
    sleep 0.5
    [ "$(sql "$db" "SELECT count(*) FROM AdminLog WHERE KorisnikX = 'Administrator'")" = 1 ] \
        || fail "a sign-in must add exactly one login row"
    screenshot signed-in >/dev/null
    echo "signed in after a failed attempt; $elapsed s"
}

# A failed sign-in on a desktop with a window manager: screenshots taken through
# the pause show "Try again!" in red until the pause ends, and what is typed
# meanwhile is not taken.
journey_signin_banner() {
    start_window_manager
    local db
    db=$(new_database banner)
    start_app "$db" 1
    local pid=$APP_PID login
    login=$(wait_windows "$pid" "^Motrino 4.3$" 1) || fail "no login window"
    focus "$login"
    local at_rest
    at_rest=$(red_pixels_on_screen "$login")
    [ "$at_rest" -lt 10 ] || fail "the login window shows red before any attempt ($at_rest pixels)"

    key ctrl+a
    type_text "Administrator"
    key Tab
    type_text "wrong"
    # The pause lasts two seconds from the press: a grab without the banner,
    # once it has been seen, must come from after that.
    local pressed grabs=0 seen=0 red gone=""
    pressed=$(date +%s.%N)
    xdotool key Return
    while [ "$(echo "$(date +%s.%N) - $pressed < 30" | bc)" = 1 ]; do
        red=$(red_pixels_on_screen "$login")
        grabs=$((grabs + 1))
        if [ "$red" -gt 40 ]; then
            seen=$((seen + 1))
            if [ $seen = 1 ]; then
                cp "$WORK/last-grab.png" "$OUT/$JOURNEY-banner.png"
                # Emptying the password and pressing Enter would sign in, were it taken.
                xdotool key --delay 20 BackSpace BackSpace BackSpace BackSpace BackSpace Return
            fi
        elif [ $seen -gt 0 ]; then
            gone=$(echo "$(date +%s.%N) - $pressed" | bc)
            break
        fi
    done
    [ $seen -gt 0 ] || fail "\"Try again!\" never reached the screen in $grabs grabs"
    [ -n "$gone" ] || fail "the banner was still on the screen after 30 s"
    [ "$(echo "$gone >= 2" | bc)" = 1 ] || fail "the banner left the screen $gone s after the press, before the pause ended"
    wait_main_window "$pid" 15 >/dev/null && fail "keys typed during the pause signed in"
    [ "$(sql "$db" 'SELECT count(*) FROM AdminLog')" = 0 ] || fail "the failed attempt wrote a login row"

    # The fields are empty again; a try that another pause swallowed is repeated.
    local tries=0
    until sign_in "$pid" "Administrator" "" && wait_main_window "$pid" 60 >/dev/null; do
        tries=$((tries + 1))
        [ $tries -lt 3 ] || fail "the main window did not appear"
    done
    sleep 0.5
    [ "$(sql "$db" 'SELECT count(*) FROM AdminLog')" = 1 ] || fail "a sign-in must add exactly one login row"
    echo "\"Try again!\" on the screen in $seen of $grabs grabs; gone $gone s after the press"
}

journey_insurance_warning() {
    local db today
    db=$(new_database warning)
    today=$(date +%Y-%m-%d)
    sql "$db" "UPDATE Vozilo_Osnovno SET Osiguranje_Datum = '$today 00:00:00.000' WHERE ID IN (4, 9)"
    start_signed_in "$db" 1 "Administrator" ""
    local pid=$APP_PID main=$MAIN
    key alt+w
    key i
    local dialog
    dialog=$(wait_windows "$pid" "^Insurance policy expiration$" 1 10) || fail "the date interval window did not open"
    focus "$dialog"
    key Return
    window_gone "$pid" "^Insurance policy expiration$" || fail "the date interval window stayed open"
    [ -f "$db/temp.txt" ] || fail "temp.txt was not written"
    local day
    day=$(date +%d.%m.%Y)
    printf 'Vehicle insurance policy that expires at the interval (%s - %s):\r\n\r\n' "$day" "$day" >"$WORK/header"
    head -c "$(stat -c %s "$WORK/header")" "$db/temp.txt" | cmp -s - "$WORK/header" || fail "unexpected header: $(head -1 "$db/temp.txt")"
    [ "$(grep -c $'\r$' "$db/temp.txt")" = 4 ] || fail "expected the header, an empty line and two vehicle lines"
    for id in 4 9; do
        local plates
        plates=$(sql "$db" "SELECT Registracija FROM Vozilo_Osnovno WHERE ID = $id")
        grep -q -- "$plates" "$db/temp.txt" || fail "vehicle $plates missing from the warning"
        grep -q "($day)" "$db/temp.txt" || fail "the expiry date is not listed"
    done
    grep -q '^01\. ' "$db/temp.txt" && grep -q '^02\. ' "$db/temp.txt" || fail "lines are not numbered 01, 02"
    echo "temp.txt lists both vehicles that expire today"
}

journey_pdf_export() {
    local db
    db=$(new_database pdf)
    start_signed_in "$db" 1 "Administrator" ""
    local pid=$APP_PID main=$MAIN
    key ctrl+p
    local pdf=""
    for _ in $(seq 100); do
        pdf=$(ls "$db"/*.pdf 2>/dev/null | head -1)
        [ -n "$pdf" ] && break
        sleep 0.1
    done
    [ -n "$pdf" ] || fail "Ctrl+P wrote no PDF"
    sleep 0.5
    qpdf --check "$pdf" >/dev/null || fail "qpdf rejects $pdf"
    local plates
    plates=$(basename "$pdf" .pdf)
    local title
    title=$(sql "$db" "SELECT Marka_Vozila || ' ' || Tip_Vozila || ', ' || Model_Vozila || ' (' || Registracija || ')' FROM Vozilo_Osnovno WHERE Registracija = '$plates'")
    [ -n "$title" ] || fail "no vehicle has the plates $plates"
    pdftotext "$pdf" - | grep -qF -- "$title" || fail "the dossier does not hold its title line \"$title\""
    echo "exported \"$title\""
}

journey_two_workstations() {
    local db
    db=$(new_database shared)
    start_signed_in "$db" a "Administrator" ""
    local pid_a=$APP_PID main_a=$MAIN
    start_signed_in "$db" b "Ana" "ana2026"
    local pid_b=$APP_PID main_b=$MAIN

    # The first start-up backed the shared file up; the second found that backup and made none.
    local backups=0
    for _ in $(seq 100); do
        backups=$(ls "$db"/backups/garvik-*.dbfx 2>/dev/null | wc -l)
        [ "$backups" -ge 1 ] && break
        sleep 0.1
    done
    sleep 0.5
    backups=$(ls "$db"/backups/garvik-*.dbfx 2>/dev/null | wc -l)
    [ "$backups" = 1 ] || fail "two start-ups made $backups backups, not one"

    # Both open the first vehicle of the list; its key is the same in both.
    focus "$main_a"
    key ctrl+o
    local info_a
    info_a=$(wait_windows "$pid_a" "^Basic vehicle info$" 1 10) || fail "A: no basic info window"
    focus "$main_b"
    key ctrl+o
    local info_b
    info_b=$(wait_windows "$pid_b" "^Basic vehicle info$" 1 10) || fail "B: no basic info window"

    # A changes the vehicle type (the first field) and presses OK.
    focus "$info_a"
    key ctrl+a
    type_text "Changed by A"
    key Return
    window_gone "$pid_a" "^Basic vehicle info$" || fail "A: the window did not close on OK"
    [ "$(sql "$db" "SELECT count(*) FROM Vozilo_Osnovno WHERE Vrsta_Vozila = 'Changed by A' AND Korisnik = 'Administrator'")" = 1 ] \
        || fail "A's change did not reach the file"

    # B changes another field and is refused, naming A.
    focus "$info_b"
    key Tab
    key ctrl+a
    type_text "Changed by B"
    key Return
    local message
    message=$(wait_windows "$pid_b" "^Error saving record!$" 1 10) || fail "B was not told of the conflict"
    screenshot conflict-message >/dev/null
    local text
    text=$(text_of_message "$message")
    echo "$text" | grep -q "User: Administrator" || fail "the conflict message does not name the first user: $text"
    key Return
    window_gone "$pid_b" "^Basic vehicle info$" || fail "B: the window did not close after the message"
    [ "$(sql "$db" "SELECT count(*) FROM Vozilo_Osnovno WHERE Vrsta_Vozila = 'Changed by A'")" = 1 ] || fail "A's value was lost"
    [ "$(sql "$db" "SELECT count(*) FROM Vozilo_Osnovno WHERE Marka_Vozila = 'Changed by B'")" = 0 ] || fail "B's refused change was written"

    # After "Database update" both show A's value.
    for side in a b; do
        local pid main
        if [ $side = a ]; then pid=$pid_a main=$main_a; else pid=$pid_b main=$main_b; fi
        focus "$main"
        key ctrl+r
        sleep 0.5
        focus "$main"
        key ctrl+o
        local info
        info=$(wait_windows "$pid" "^Basic vehicle info$" 1 10) || fail "$side: no basic info window after the update"
        focus "$info"
        local shown
        shown=$(clipboard_of_focused_field)
        [ "$shown" = "Changed by A" ] || fail "$side shows \"$shown\" instead of A's value"
        # OK with nothing changed writes nothing and closes the window.
        key Return
        window_gone "$pid" "^Basic vehicle info$" || fail "$side: the window did not close on OK"
    done
    echo "the second write was refused and both workstations show the first one's value"
}

# Two workstations on a PostgreSQL server (the test run's cluster): one names
# it with --database, the other with MOTRINO_DATABASE; the second writer is
# told who changed the vehicle first.
journey_two_workstations_server() {
    local socket=${MOTRINO_TEST_POSTGRES_DIR:?the socket folder of the test cluster}
    local name="motrino_e2e_$$"
    local url="postgresql:///$name?host=$socket&user=postgres"
    psql -X -q "postgresql:///postgres?host=$socket&user=postgres" -c "CREATE DATABASE $name" || fail "cannot create the server database"
    server_sql() { psql -X -q -t -A "$url" -c "$1"; }
    "$MOTRINO_DB" demo "$url" >/dev/null 2>&1 || fail "motrino-db demo on the server failed"
    local dir_a="$WORK/a" dir_b="$WORK/b"
    mkdir -p "$dir_a" "$dir_b"

    MOTRINO_ARGS=(--database "$url")
    start_signed_in "$dir_a" a "Administrator" ""
    local pid_a=$APP_PID main_a=$MAIN
    MOTRINO_ARGS=()
    export MOTRINO_DATABASE="$url"
    start_signed_in "$dir_b" b "Ana" "ana2026"
    unset MOTRINO_DATABASE
    local pid_b=$APP_PID main_b=$MAIN
    [ -e "$dir_a/garvik.dbfx" ] || [ -e "$dir_b/garvik.dbfx" ] && fail "a workstation made a database file"

    focus "$main_a"
    key ctrl+o
    local info_a info_b
    info_a=$(wait_windows "$pid_a" "^Basic vehicle info$" 1 10) || fail "A: no basic info window"
    focus "$main_b"
    key ctrl+o
    info_b=$(wait_windows "$pid_b" "^Basic vehicle info$" 1 10) || fail "B: no basic info window"

    focus "$info_a"
    key ctrl+a
    type_text "Changed by A"
    key Return
    window_gone "$pid_a" "^Basic vehicle info$" || fail "A: the window did not close on OK"
    [ "$(server_sql "SELECT count(*) FROM \"Vozilo_Osnovno\" WHERE \"Vrsta_Vozila\" = 'Changed by A' AND \"Korisnik\" = 'Administrator'")" = 1 ] \
        || fail "A's change did not reach the server"

    focus "$info_b"
    key Tab
    key ctrl+a
    type_text "Changed by B"
    key Return
    local message text
    message=$(wait_windows "$pid_b" "^Error saving record!$" 1 10) || fail "B was not told of the conflict"
    screenshot conflict-message >/dev/null
    text=$(text_of_message "$message")
    echo "$text" | grep -q "User: Administrator" || fail "the conflict message does not name the first user: $text"
    key Return
    window_gone "$pid_b" "^Basic vehicle info$" || fail "B: the window did not close after the message"
    [ "$(server_sql "SELECT count(*) FROM \"Vozilo_Osnovno\" WHERE \"Marka_Vozila\" = 'Changed by B'")" = 0 ] || fail "B's refused change was written"

    # B was loaded again: its window shows A's value at once.
    focus "$main_b"
    key ctrl+o
    info_b=$(wait_windows "$pid_b" "^Basic vehicle info$" 1 10) || fail "B: no basic info window after the conflict"
    focus "$info_b"
    local shown
    shown=$(clipboard_of_focused_field)
    [ "$shown" = "Changed by A" ] || fail "B shows \"$shown\" instead of A's value"
    key Escape
    [ "$(server_sql "SELECT count(*) FROM pg_stat_activity WHERE datname = '$name' AND application_name = 'motrino' AND state <> 'idle'")" = 0 ] \
        || fail "a workstation holds a transaction open on the server"
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    sleep 0.5
    psql -X -q "postgresql:///postgres?host=$socket&user=postgres" -c "DROP DATABASE $name WITH (FORCE)" >/dev/null 2>&1
    echo "on the server too, the second write was refused naming the first user"
}

journey_database_removed() {
    local db
    db=$(new_database removed)
    start_signed_in "$db" 1 "Administrator" ""
    local pid=$APP_PID main=$MAIN
    rm -f "$db/garvik.dbfx"
    key ctrl+r
    local message
    message=$(wait_windows "$pid" "^Error$" 1 10) || fail "no error message after the file was removed"
    screenshot cannot-access >/dev/null
    local text
    text=$(text_of_message "$message")
    [ "$text" = "Cannot access database!" ] || fail "unexpected message: $text"
    key Return
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end"
    [ -e "$db/garvik.dbfx" ] && fail "a new database file was created"
    echo "\"Cannot access database!\" shown and the program ended without creating a file"
}

journey_costs() {
    local db
    db=$(new_database costs)
    start_signed_in "$db" 1 "Administrator" ""
    local pid=$APP_PID main=$MAIN

    # Costs -> Fleet costs..., then its CSV through the save dialog, which starts in the working directory.
    key alt+c
    key f
    local fleet
    fleet=$(wait_windows "$pid" "^Fleet costs$" 1 15) || fail "the fleet costs window did not open from the menu"
    screenshot fleet-costs >/dev/null
    focus "$fleet"
    key alt+e
    local dialog
    dialog=$(wait_windows "$pid" "^Export CSV$" 1 10) || fail "no save dialog"
    focus "$dialog"
    key Return
    window_gone "$pid" "^Export CSV$" || fail "the save dialog stayed open"
    local csv="$db/fleet-costs.csv"
    for _ in $(seq 50); do [ -s "$csv" ] && break; sleep 0.1; done
    [ -s "$csv" ] || fail "no fleet-costs.csv in the working directory"
    head -1 "$csv" | tr -d '\r' | grep -qx 'ID,License plates,Brand name,Series,Model,Sector,Maintenance,Repairs,MOT test and insurance,Other expenses,Fuel,Total,Distance,Cost per 100 km,Leasing (undated),Fuel (undated)' \
        || fail "unexpected header: $(head -1 "$csv")"
    [ "$(($(wc -l <"$csv") - 1))" = "$(sql "$db" 'SELECT count(*) FROM Vozilo_Osnovno')" ] || fail "the export does not hold one row per vehicle"
    focus "$fleet"
    key Escape
    window_gone "$pid" "^Fleet costs$" || fail "the fleet costs window did not close"

    # Costs -> Vehicle costs... for the vehicle selected in the list.
    focus "$main"
    key alt+c
    key v
    local vehicle
    vehicle=$(wait_windows "$pid" "^Vehicle costs$" 1 15) || fail "the vehicle costs window did not open from the menu"
    screenshot vehicle-costs >/dev/null
    focus "$vehicle"
    key Escape
    window_gone "$pid" "^Vehicle costs$" || fail "the vehicle costs window did not close"
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    echo "both cost windows opened from the menu; the fleet costs CSV holds $(($(wc -l <"$csv") - 1)) vehicles"
}

# Waits until the query gives the expected answer; fails with the message otherwise.
wait_sql() {
    local db=$1 query=$2 expected=$3 message=$4
    for _ in $(seq 200); do
        [ "$(sql "$db" "$query")" = "$expected" ] && return 0
        sleep 0.1
    done
    fail "$message (got \"$(sql "$db" "$query")\")"
}

# The detail window on a desktop: Esc cancels the cell, then the row, and
# never closes the window; Alt+F4 closes it, and a row still open is saved
# first instead of surfacing later.
journey_detail_keyboard() {
    start_window_manager
    local db
    db=$(new_database detail)
    local vehicle
    start_signed_in "$db" 1 "Administrator" ""
    local pid=$APP_PID main=$MAIN
    vehicle=$(sql "$db" "SELECT ID FROM Vozilo_Osnovno ORDER BY Marka_Vozila COLLATE NOCASE, Tip_Vozila COLLATE NOCASE, Model_Vozila COLLATE NOCASE LIMIT 1")
    local before summer winter both
    before=$(sql "$db" "SELECT count(*) FROM Gume")
    count_of() { sql "$db" "SELECT count(*) FROM Gume WHERE Tip_Gume = '$1' AND IDVozilo = $vehicle"; }
    summer=$(count_of Summer)
    winter=$(count_of Winter)
    both=$(count_of S-W)

    key ctrl+d
    local detail
    detail=$(wait_windows "$pid" "^Detail vehicle info$" 1 20) || fail "no detail window"
    focus "$detail"
    # A new row, a cell typed into, then Esc by habit, more than once.
    key Insert
    type_text "Summer"
    key Escape Escape Escape Escape
    # The window is still there: the keys that follow reach its grid and save a row.
    key Insert
    type_text "Winter"
    key Return Return
    wait_sql "$db" "SELECT count(*) FROM Gume WHERE Tip_Gume = 'Winter' AND IDVozilo = $vehicle" $((winter + 1)) \
        "Esc closed the detail window or the row typed after it was not saved"
    [ "$(count_of Summer)" = "$summer" ] || fail "a cancelled row was saved"

    # A row left open when Alt+F4 closes the window is saved with it.
    key Insert
    type_text "S-W"
    key Return
    key alt+F4
    window_gone "$pid" "^Detail vehicle info$" || fail "Alt+F4 did not close the detail window"
    wait_sql "$db" "SELECT count(*) FROM Gume WHERE Tip_Gume = 'S-W' AND IDVozilo = $vehicle" $((both + 1)) \
        "the row open when the window closed was not saved"
    [ "$(sql "$db" "SELECT count(*) FROM Gume")" = $((before + 2)) ] || fail "unexpected rows in Gume"
    wait_main_window "$pid" 50 >/dev/null || fail "the main window is gone"
    screenshot closed >/dev/null
    echo "Esc kept the window; Alt+F4 closed it and saved the open row"
}

# The about window, opened twice from the Help menu on a desktop, opens at the same place.
journey_about_position() {
    start_window_manager
    local db
    db=$(new_database about)
    start_signed_in "$db" 1 "Administrator" ""
    local pid=$APP_PID main=$MAIN
    local places=()
    for round in 1 2 3; do
        focus "$main"
        # Alt+C opens the Costs menu; Right walks on to Help, whose second item is About.
        key alt+c Right Down Return
        local about
        about=$(wait_windows "$pid" "^About$" 1 20) || fail "round $round: the about window did not open"
        places+=("$(xdotool getwindowgeometry "$about" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p')")
        focus "$about"
        key Return
        window_gone "$pid" "^About$" || fail "round $round: the about window did not close"
    done
    [ "${places[0]}" = "${places[1]}" ] && [ "${places[1]}" = "${places[2]}" ] \
        || fail "the about window moved between openings: ${places[*]}"
    echo "the about window opened three times at ${places[0]}"
}

start_x
case "$JOURNEY" in
signin) journey_signin ;;
signin-banner) journey_signin_banner ;;
insurance-warning) journey_insurance_warning ;;
pdf-export) journey_pdf_export ;;
two-workstations) journey_two_workstations ;;
two-workstations-server) journey_two_workstations_server ;;
database-removed) journey_database_removed ;;
costs) journey_costs ;;
detail-keyboard) journey_detail_keyboard ;;
about-position) journey_about_position ;;
*) fail "unknown journey $JOURNEY" ;;
esac
