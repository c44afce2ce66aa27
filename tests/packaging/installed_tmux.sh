#!/bin/sh
# The installed program, end to end: installs the build into a staged prefix
# with `cmake --install`, and unpacks the Debian package that `cpack` makes
# of it, and starts each copy in a real terminal (a detached tmux session of
# 80 x 25) from an empty folder with an empty home folder. Each time the
# program reaches the menu, a new profile is set up, and it lands in
# ~/.local/share/vornak20/; a second start from another empty folder finds
# the same profile; neither folder it was started from gets a file. The PC's
# fonts are in the program: it names no console fonts' folder, the package
# does not depend on console-data, and where the machine allows a mount table
# of the test's own, every start has /usr/share/consolefonts empty. The installed icon's small
# sizes are pictures of their own (with ImageMagick).
#
# Usage: installed_tmux.sh BUILD_DIR
# Exit status 0: passed, 1: failed, 77: skipped (no tmux).
set -u

e2e=$(cd "$(dirname "$0")/../e2e" && pwd)
# expect_arguments, absolute.
. "$e2e/script_arguments.sh"
expect_arguments 1 1 BUILD_DIR $#
build=$(cd "$1" && pwd) || exit 1
# work, tmx, term; skips without tmux.
work_name=vornak-installed
. "$e2e/tmux_session.sh"

# The console fonts' folder, hidden from the program by an empty tmpfs in a
# mount table of its own (`private` says how to get one), where there is one
# to hide and the machine allows it.
fonts=/usr/share/consolefonts
private=""
if [ -d "$fonts" ]; then
  if [ "$(id -u)" -eq 0 ]; then try="unshare --mount"; else try="unshare --mount --map-root-user"; fi
  if $try sh -c 'mount -t tmpfs -o size=4k tmpfs "$0" && [ -z "$(ls -A "$0")" ]' "$fonts" 2>/dev/null; then
    private=$try
  else
    echo "installed_tmux: no mount table of its own here; the program starts with $fonts in place"
  fi
fi

# What runs in the pane: the program in the folder START with the home folder
# HOME and nothing else of the caller's environment but PATH and TERM; with
# the console fonts hidden when PRIVATE is given.
cat >"$work/pane.sh" <<'PANE'
case_dir=$1
cd "$2" || exit 1
if [ -n "$6" ]; then
  $6 sh -c 'mount -t tmpfs -o size=4k tmpfs "$0" && exec "$@"' /usr/share/consolefonts \
    env -i PATH="$PATH" TERM="$5" HOME="$3" "$4"
else
  env -i PATH="$PATH" TERM="$5" HOME="$3" "$4"
fi
echo "$?" >"$case_dir/status"
exec sleep 3600
PANE

# fail, wait_for, pane, shows, exists, cut_title: the checks the tmux tests
# share.
. "$e2e/tmux_checks.sh"

profile_saved() { [ "$(wc -c <"$1" 2>/dev/null)" = 54 ]; }
# No file in FOLDER.
stays_empty() { [ -z "$(ls -A "$1")" ] || fail "the program made files in $1: $(ls -A "$1")"; }

# Starts PROGRAM in a new session NAME from an empty folder with the home
# folder HOME; cuts the title short, and returns once the menu prompt shows.
start_case() {
  session=$1
  case_dir=$work/$session
  mkdir -p "$case_dir/start"
  tmx new-session -d -s "$session" -x 80 -y 25 \
    "sh '$work/pane.sh' '$case_dir' '$case_dir/start' '$3' '$2' '$term' '$private'" || return 1
  cut_title || return 1
  wait_for "the menu prompt" shows "SELECTION:? "
}

end_case() {
  tmx send-keys -t "$session" x Enter
  wait_for "the program to end" exists "$case_dir/status" || return
  [ "$(cat "$case_dir/status")" = 0 ] || fail "exit status $(cat "$case_dir/status"), expected 0"
  stays_empty "$case_dir/start"
}

# The PC's 16 colours, as ImageMagick's colours.
pc_colours="#000000 #0000AA #00AA00 #00AAAA #AA0000 #AA00AA #AA5500 #AAAAAA #555555 #5555FF #55FF55 #55FFFF #FF5555
  #FF55FF #FFFF55 #FFFFFF"

# The icon's small sizes in the hicolor theme under ICONS are drawn for
# their pixels, as icon themes draw them: not the large picture made smaller
# (which smears the rower into a few blended pixels), in the PC's colours
# alone, and with the contrast of pixel art (the grey levels' standard
# deviation; the large picture made smaller has less than 0.25).
check_small_icons() {
  if ! command -v convert >/dev/null 2>&1 || ! command -v compare >/dev/null 2>&1; then
    echo "installed_tmux: no ImageMagick; the icon's small sizes are not checked"
    return
  fi
  session=icons
  set -- "$1" "$work/palette.png"
  # shellcheck disable=SC2086 # one argument a colour
  convert $(for colour in $pc_colours; do echo "xc:$colour"; done) +append "$2"
  for size in 16 24; do
    icon=$1/${size}x${size}/apps/vornak20.png
    convert "$1/256x256/apps/vornak20.png" -filter box -resize "${size}x$size" "$work/smaller.png" &&
      convert "$icon" -alpha off "$work/opaque.png" &&
      convert "$work/opaque.png" +dither -remap "$2" "$work/remapped.png" || {
      fail "ImageMagick cannot read the ${size} px icon"
      continue
    }
    difference=$(compare -metric RMSE "$icon" "$work/smaller.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
    awk "BEGIN { exit !($difference >= 0.1) }" ||
      fail "the ${size} px icon is the large one made smaller (normalised RMSE $difference)"
    others=$(compare -metric AE "$work/opaque.png" "$work/remapped.png" null: 2>&1)
    [ "$others" = 0 ] || fail "the ${size} px icon has $others pixels in other colours than the PC's"
    spread=$(convert "$work/opaque.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    awk "BEGIN { exit !($spread >= 0.3) }" ||
      fail "the ${size} px icon has too little contrast (grey levels' standard deviation $spread)"
  done
}

# PROGRAM, installed: a first start sets up the profile, a second finds it.
check_installed() {
  label=$1
  program=$2
  session=$label
  if grep -q /usr/share/consolefonts "$program"; then fail "$program names /usr/share/consolefonts"; fi
  home=$work/$label-home
  mkdir -p "$home"
  profile=$home/.local/share/vornak20/vornak20.dat
  if start_case "$label-first" "$program" "$home"; then
    tmx send-keys -t "$session" c Enter
    wait_for "the reset question" shows "Proceed ?" &&
      tmx send-keys -t "$session" y Enter &&
      wait_for "the name question" shows "NAME: ?" &&
      tmx send-keys -t "$session" "Anna Berg" Enter &&
      wait_for "the age question" shows "AGE: ?" &&
      tmx send-keys -t "$session" 42 Enter &&
      wait_for "the profile in the data folder" profile_saved "$profile"
    end_case
  fi
  # (The sound system may keep its own files in ~/.config.)
  [ "$(ls -A "$home/.local/share" 2>&1)" = vornak20 ] && [ "$(ls -A "$(dirname "$profile")" 2>&1)" = vornak20.dat ] ||
    fail "the data folder holds more than the profile: $(find "$home" | sort)"
  if start_case "$label-again" "$program" "$home"; then
    shows "NAME   : Anna Berg" || fail "the second start does not show the saved profile"
    end_case
  fi
}

# 1. cmake --install into a staged prefix.
stage=$work/stage
if cmake --install "$build" --prefix "$stage" >"$work/install.log" 2>&1; then
  for file in bin/vornak20 share/vornak20/vornak20.pic share/applications/vornak20.desktop \
    share/metainfo/org.vornak.vornak20.metainfo.xml share/man/man1/vornak20.1.gz \
    share/icons/hicolor/16x16/apps/vornak20.png share/icons/hicolor/256x256/apps/vornak20.png; do
    [ -f "$stage/$file" ] || fail "cmake --install put no $file"
  done
  check_small_icons "$stage/share/icons/hicolor"
  check_installed staged "$stage/bin/vornak20"
else
  fail "cmake --install failed: $(cat "$work/install.log")"
fi

# 2. The Debian package, unpacked: its files work from wherever they lie.
if command -v cpack >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1; then
  if (cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1; then
    deb=$(ls "$work"/package/vornak20_*.deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    for needed in libsdl2 libncursesw6 libc6; do
      case $depends in
        *"$needed"*) ;;
        *) fail "the package does not depend on $needed: $depends" ;;
      esac
    done
    case $depends in
      *console-data*) fail "the package depends on console-data, which the build alone needs: $depends" ;;
    esac
    dpkg-deb -x "$deb" "$work/unpacked"
    check_installed package "$work/unpacked/usr/bin/vornak20"
  else
    fail "cpack failed: $(cat "$work/cpack.log")"
  fi
else
  echo "installed_tmux: no cpack or dpkg-deb; the package is not checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "installed_tmux: $failures check(s) failed"
  exit 1
fi
echo "installed_tmux: passed"
