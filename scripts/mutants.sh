#!/usr/bin/env bash
# Runs the faults listed in tests/mutants.txt against the Debug test suite, one at a time, and
# says for each whether a test caught it. scripts/mutants.sh FILTER runs only the list's lines
# that match the extended regular expression FILTER; AMBREL_MUTANTS_LIST names another list, for
# a mutant tried by hand.
#
# The mutants are applied to a scratch copy of the tracked files (AMBREL_MUTANTS_DIR, by
# default ${TMPDIR:-/tmp}/ambrel-mutants/tree), never to this tree, and built there in its own
# build-test/ through the compiler cache. Each runs the test programs of its own subsystem
# first and stops at the first failure; only when they all pass does the rest of the suite run,
# so a survivor has passed every test. AMBREL_MUTANTS_TIMEOUT limits one test (90 s unless
# told); a test that runs out of time counts as a catch, as a hang is a fault a user would see.
# The whole list first runs the suite on the unmutated tree, since a test that fails anyway
# would count every mutant as caught; AMBREL_MUTANTS_BASELINE=1 asks for that with a filter too.
set -euo pipefail
given_list="${AMBREL_MUTANTS_LIST:+$(realpath "$AMBREL_MUTANTS_LIST")}"
cd "$(dirname "$0")/.."

# The whole script is read before it runs, so that a change to it (or a checkout) during a
# run of an hour cannot change what the rest of the run does.
main() {
  filter="${1:-}"
  baseline="${AMBREL_MUTANTS_BASELINE:-$([ -z "$filter" ] && echo 1 || echo 0)}"
  scratch="${AMBREL_MUTANTS_DIR:-${TMPDIR:-/tmp}/ambrel-mutants/tree}"
  # A copy of the list is read, for the same reason.
  list="$scratch/.mutants-list"
  test_timeout="${AMBREL_MUTANTS_TIMEOUT:-90}"
  jobs=$(($(nproc) < 2 ? $(nproc) : 2))

  scripts/setup.sh

  # The scratch tree takes every tracked file whose text differs from it, with a new time, so
  # that a file a stopped run left mutated is rebuilt too.
  mkdir -p "$scratch"
  git ls-files -z | while IFS= read -r -d '' path; do
    if ! cmp -s "$path" "$scratch/$path"; then
      mkdir -p "$scratch/$(dirname "$path")"
      cp "$path" "$scratch/$path"
    fi
  done

  cp "${given_list:-tests/mutants.txt}" "$list"

  export QT_QPA_PLATFORM=offscreen
  # Paths are taken relative to the scratch tree, so that its objects are those of any tree.
  if command -v ccache >/dev/null; then
    export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$scratch" CCACHE_NOHASHDIR=true
  fi
  build="$scratch/build-test"
  log="$scratch/mutant.log"
  # Every mutant links the programs and its tests again: lld does that several times faster.
  linker=""
  if command -v ld.lld >/dev/null; then linker=-fuse-ld=lld; fi
  cmake -S "$scratch" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON \
    -DAMBREL_WERROR=ON -DCMAKE_EXE_LINKER_FLAGS="$linker" -DCMAKE_SHARED_LINKER_FLAGS="$linker" \
    >/dev/null
  echo "== building the unmutated tree in $build"
  if ! cmake --build "$build" --parallel "$jobs" >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "The unmutated tree does not build." >&2
    exit 2
  fi

  # The test folders that see a fault in a source folder first.
  tests_of() {
    case "$1" in
      src/main.cpp) echo e2e ;;
      src/drop/*) echo ui navigator ;;
      src/notetool/*) echo notetool e2e ;;
      src/viewer/*) echo viewer e2e ;;
      src/*/*)
        local sub="${1#src/}"
        sub="${sub%%/*}"
        [ -d "tests/$sub" ] && echo "$sub"
        ;;
    esac
    return 0
  }

  build_targets() {
    cmake --build "$build" --parallel "$jobs" --target "$@" >>"$log" 2>&1
  }

  # Runs ctest with the given arguments inside a session bus; prints the failed tests' names and
  # fails when a test failed or ran out of time.
  run_tests() {
    local output status=0
    output=$(dbus-run-session -- ctest "$@" --output-on-failure --stop-on-failure \
      --timeout "$test_timeout" --parallel "$jobs" 2>&1) || status=$?
    printf '%s\n' "$output" >>"$log"
    if [ "$status" -ne 0 ]; then
      printf '%s\n' "$output" | sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \((.*)\)$/\1 (\2)/p' | head -n 1
      return 1
    fi
  }

  # The names of the tests under the given test folders, as one anchored regular expression.
  names_under() {
    local folder names=()
    for folder in "$@"; do
      while IFS= read -r name; do
        names+=("$(printf '%s' "$name" | sed 's/[][\\.^$*+?(){}|]/\\&/g')")
      done < <(ctest --test-dir "$build/tests/$folder" -N 2>/dev/null |
        sed -n 's/^ *Test *#[0-9]*: //p')
    done
    [ ${#names[@]} -gt 0 ] || return 0
    local IFS='|'
    echo "^(${names[*]})\$"
  }

  if [ "$baseline" = 1 ]; then
    echo "== running the suite on the unmutated tree"
    if ! failed=$(run_tests --test-dir "$build"); then
      echo "The suite fails without a mutant: $failed" >&2
      exit 2
    fi
  fi

  caught=0 survived=0 unbuilt=0 broken=0
  original="$scratch/.mutant-original"
  target=""
  # A run stopped halfway leaves the scratch tree unmutated; a new time makes the next build
  # compile the file again.
  restore() {
    if [ -n "$target" ] && [ -f "$original" ]; then
      cp "$original" "$target"
      rm -f "$original"
    fi
  }
  trap restore EXIT
  trap 'exit 130' INT TERM
  # The list comes on its own descriptor: nothing run below reads it.
  while IFS= read -r line <&3 || [ -n "$line" ]; do
    case "$line" in '' | '#'*) continue ;; esac
    if [ -n "$filter" ] && ! printf '%s\n' "$line" | grep -qE -- "$filter"; then
      continue
    fi
    file="${line%% | *}"
    rest="${line#* | }"
    fault="${rest##* | }"
    change="${rest% | *}"
    from="${change%% ==> *}"
    to="${change#* ==> }"
    if [ "$file" = "$line" ] || [ "$fault" = "$rest" ] || [ "$from" = "$change" ] ||
      [[ "$to" == *" ==> "* ]] || [ ! -f "$scratch/$file" ]; then
      echo "broken      $line"
      broken=$((broken + 1))
      continue
    fi
    target="$scratch/$file"
    cp "$target" "$original"
    # The line is compared without its indentation, which the replacement keeps.
    if ! FROM="$from" TO="$to" awk '
        { text = $0; sub(/^[ \t]+/, "", text); sub(/[ \t]+$/, "", text) }
        text == ENVIRON["FROM"] { found++; match($0, /^[ \t]*/); $0 = substr($0, 1, RLENGTH) ENVIRON["TO"] }
        { print }
        END { exit found == 1 ? 0 : 3 }' "$original" >"$target"; then
      restore
      target=""
      echo "broken      $file: the line is not there exactly once: $from"
      broken=$((broken + 1))
      continue
    fi

    echo "== $file: $fault" >>"$log"
    started=$SECONDS
    read -r -a first < <(tests_of "$file") || true
    # The programs and the subsystem's own tests are built first; the rest only when needed.
    targets=(src/all resources/all)
    for folder in ${first[@]+"${first[@]}"}; do targets+=("tests/$folder/all"); done
    result=survived
    if ! build_targets "${targets[@]}"; then
      result="did not build"
    elif own=$([ ${#first[@]} -eq 0 ] || names_under "${first[@]}") && [ -n "$own" ] &&
      ! failed=$(run_tests --test-dir "$build" -R "$own"); then
      result=caught
    elif ! build_targets all; then
      result="did not build"
    elif ! failed=$(run_tests --test-dir "$build" ${own:+-E "$own"}); then
      result=caught
    fi
    case "$result" in
      caught) caught=$((caught + 1)) ;;
      survived) survived=$((survived + 1)) ;;
      *) unbuilt=$((unbuilt + 1)) ;;
    esac
    restore
    target=""
    if [ "$result" = caught ]; then
      printf '%-13s %s: %s, by %s (%d s)\n' "$result" "$file" "$fault" "${failed:-a failed run}" \
        $((SECONDS - started))
    else
      printf '%-13s %s: %s (%d s)\n' "$result" "$file" "$fault" $((SECONDS - started))
    fi
  done 3<"$list" </dev/null

  echo "== $((SECONDS / 60)) min $((SECONDS % 60)) s"
  summary="mutants: $caught caught, $survived survived, $unbuilt did not build"
  [ "$broken" -eq 0 ] || summary+=", $broken broken"
  echo "$summary"
  [ "$survived" -eq 0 ] && [ "$broken" -eq 0 ]
}

main "$@"; exit
