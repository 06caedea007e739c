#!/usr/bin/env bash
# The layers as the build declares them: a source below src/ includes only from its own
# folder and from the folders its library may use (its DEPS in CMake, directly or through
# theirs). An include from a layer above, or from a subsystem not declared, fails.
#
# Usage: check-includes.sh <folder table> <src folder>
# The table is written by CMake (build/folders.txt), one line per folder:
#   <name> <folder below src> <names it uses...>
set -euo pipefail

table=$1
src=${2%/}

declare -A uses folder_name
while read -r name folder deps; do
  [ -n "${name:-}" ] || continue
  uses[$name]=$deps
  folder_name[$folder]=$name
done <"$table"

# Everything a name may use: itself and, transitively, what it declares.
declare -A allowed
for name in "${!uses[@]}"; do
  declare -A seen=()
  stack=("$name")
  while ((${#stack[@]})); do
    n=${stack[-1]}
    unset 'stack[-1]'
    [ -z "${seen[$n]:-}" ] || continue
    seen[$n]=1
    for d in ${uses[$n]:-}; do stack+=("$d"); done
  done
  allowed[$name]=" ${!seen[*]} "
  unset seen
done

# The declared folder a path lies in (the longest matching one) into $owner, or "".
owner_of() {
  local dir=$1
  owner=
  while [ -n "$dir" ]; do
    if [ -n "${folder_name[$dir]:-}" ]; then
      owner=${folder_name[$dir]}
      return
    fi
    [[ $dir == */* ]] && dir=${dir%/*} || dir=
  done
}

include_line='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)/[^"/]*"'
failures=0
while IFS= read -r line; do
  [[ $line =~ $include_line ]] || continue
  file=${BASH_REMATCH[1]}
  lineno=${BASH_REMATCH[2]}
  included_dir=${BASH_REMATCH[3]}
  rel_dir=${file#"$src"/}
  [[ $rel_dir == */* ]] && rel_dir=${rel_dir%/*} || rel_dir=
  owner_of "$rel_dir"
  from=$owner
  owner_of "$included_dir"
  to=$owner
  if [ -z "$from" ]; then
    echo "$file:$lineno: the folder ${rel_dir:-.} is declared by no library in CMake"
  elif [ -z "$to" ]; then
    echo "$file:$lineno: $included_dir/ is no declared folder"
  elif [[ ${allowed[$from]} != *" $to "* ]]; then
    if [[ ${allowed[$to]} == *" $from "* ]]; then
      echo "$file:$lineno: includes from $to ($included_dir/), a layer above $from"
    else
      echo "$file:$lineno: includes from $to ($included_dir/), which $from does not declare (DEPS)"
    fi
  else
    continue
  fi
  failures=$((failures + 1))
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' "$src" || true)

if ((failures)); then
  echo "$failures include(s) against the layers"
  exit 1
fi
echo "includes follow the layers (${#uses[@]} folders)"
