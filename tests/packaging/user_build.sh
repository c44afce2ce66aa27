#!/bin/sh
# A user's build, and that it is reproducible. Copies the source to another
# place and configures a fresh folder there with the release preset, as on a
# machine without GoogleTest and Google Benchmark (CMake may find neither,
# so that a look for them fails the configure; a plain configure without a
# preset is tried so too), and builds it: it must make the program and its
# tools and no test or benchmark. Its vornak20 and vornak20-sim must be byte
# for byte those of REFERENCE, a build of the same source with the release
# preset in another folder, and the Debian packages of the two, made with
# SOURCE_DATE_EPOCH set, the same file.
#
# Usage: user_build.sh SOURCE_DIR [REFERENCE]
# Without REFERENCE the reference is built too, in a folder of its own.
# CMAKE_BUILD_PARALLEL_LEVEL sets the compile jobs. Exit status 0: passed,
# 1: failed.
set -u

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 SOURCE_DIR [REFERENCE]" >&2
  exit 1
fi
source=$(cd "$1" && pwd) || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/vornak-user-build.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT PIPE TERM

failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

# Configures FOLDER from SOURCE with the release preset and OPTIONS, and
# builds it; the output goes to FOLDER.log.
release_build() {
  from=$1
  folder=$2
  shift 2
  cmake -S "$from" --preset release -B "$folder" "$@" >"$folder.log" 2>&1 &&
    cmake --build "$folder" >>"$folder.log" 2>&1
}

if [ $# -eq 2 ]; then
  reference=$(cd "$2" && pwd) || exit 1
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$reference/CMakeCache.txt" &&
    grep -qx 'VORNAK_TESTS:BOOL=OFF' "$reference/CMakeCache.txt" || {
    echo "user_build: $reference is no build of the release preset" >&2
    exit 1
  }
else
  reference=$work/reference
  release_build "$source" "$reference" || {
    cat "$reference.log"
    fail "the reference build failed"
    exit 1
  }
fi

# The copy lies deeper, under a longer name, so that no name of either
# folder can have the same length by chance.
copy=$work/elsewhere/a-copy-of-the-source
mkdir -p "$copy"
tar -C "$source" --exclude='./build*' --exclude=./.git --exclude=./.cache -cf - . | tar -C "$copy" -xf - ||
  { echo "user_build: cannot copy $source" >&2; exit 1; }
# A plain configure, without a preset, does not look for them either.
cmake -S "$copy" -B "$work/plain" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$work/plain.log" 2>&1 || { tail -n 30 "$work/plain.log"; fail "a plain configure looks for GoogleTest or Google Benchmark"; }
user=$work/elsewhere/the-user-s-own-build-folder
if ! release_build "$copy" "$user" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON; then
  tail -n 30 "$user.log"
  fail "the release preset does not build without GoogleTest and Google Benchmark"
else
  for file in vornak20 tools/vornak20-sim vornak20.pic packaging/vornak20.1.gz; do
    [ -f "$user/$file" ] || fail "the user's build made no $file"
  done
  targets=$(cmake --build "$user" --target help 2>/dev/null | grep -E 'vornak_tests|_bench')
  [ -z "$targets" ] || fail "the user's build has tests or benchmarks: $targets"

  for program in vornak20 tools/vornak20-sim; do
    if ! cmp -s "$reference/$program" "$user/$program"; then
      fail "$program differs between $reference and $user"
      for folder in "$source" "$reference" "$copy" "$user"; do
        grep -c -F "$folder" "$user/$program" "$reference/$program" 2>/dev/null | grep -v ':0$' |
          sed "s|^|   names $folder: |"
      done
    fi
  done

  if command -v cpack >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 1798102800)
    export SOURCE_DATE_EPOCH
    # The packages are made in folders of this test's own, so that the
    # reference is left as it was.
    for name in reference user; do
      eval build=\$$name
      if (cd "$build" && cpack -G DEB -B "$work/$name-package") >"$work/$name-package.log" 2>&1; then
        dpkg-deb -c "$work/$name-package"/vornak20_*.deb >"$work/$name-package.list"
      else
        cat "$work/$name-package.log"
        fail "cpack failed in $build"
      fi
    done
    if ! cmp -s "$work"/reference-package/vornak20_*.deb "$work"/user-package/vornak20_*.deb; then
      fail "the two Debian packages differ"
      diff "$work/reference-package.list" "$work/user-package.list"
    fi
  else
    echo "user_build: no cpack or dpkg-deb; the package is not compared"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "user_build: $failures check(s) failed"
  exit 1
fi
echo "user_build: passed (the user's build and the reference are the same byte for byte)"
