#!/bin/sh
# Removes the install of vornak20 that this script came with: every file
# that its list beside it (installed-files, written by that install) names
# under the install's prefix, then the program's own folders when nothing
# else is left in them. Nothing else: not the profile and the logbook, which
# an install into ~/.local keeps in the same folder, nor the files of a
# Debian package of the program, which apt-get removes.
set -u
here=$(cd "$(dirname "$0")" && pwd) || exit 1
# share/vornak20 of the prefix.
prefix=$(cd "$here/../.." && pwd) || exit 1
list=$here/installed-files
if [ ! -f "$list" ]; then
  echo "vornak20 uninstall: $list is missing, so what to remove is not known; nothing was removed" >&2
  exit 1
fi
removed=0
folders=""
while IFS= read -r path; do
  case $path in
    "$prefix"/*) ;;
    *) continue ;;  # not of this install
  esac
  [ -f "$path" ] || [ -L "$path" ] || continue
  if rm -f "$path"; then
    removed=$((removed + 1))
    folder=$(dirname "$path")
    [ "$(basename "$folder")" = vornak20 ] && folders="$folders
$folder"
  fi
done <"$list"
# Our own folders (share/vornak20, share/doc/vornak20), when empty.
printf '%s\n' "$folders" | sort -u | while IFS= read -r folder; do
  [ -n "$folder" ] && rmdir "$folder" 2>/dev/null
done
echo "vornak20: removed the $removed files installed in $prefix"
if [ -e "$here/vornak20.dat" ]; then
  echo "vornak20: your profile and logbook stay in $here"
fi
