# Shared by the scripts: moves to the project's root, installs what is missing, and builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

install_packages() {
  local package missing=() sudo=()
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || sudo=(sudo)
  echo "Installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || echo "Going on with the package lists that could be read" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Usage: build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  install_packages g++ cmake ninja-build python3 \
    libcjson-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev unicode-data
  if [[ $preset == windows ]]; then
    install_packages g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 googletest dpkg-dev
  fi
  [[ $preset != fuzz ]] || install_packages clang libclang-rt-14-dev
  [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
  cmake --build "build/$preset" --target "${@:-all}"
}

# Usage: check_run_paths FOLDER...
# Fails if a program or library in a folder has a run path with an empty entry, which the loader takes for the current
# folder.
check_run_paths() {
  local file entries found=0
  while IFS= read -r -d '' file; do
    cmp -s -n 4 "$file" <(printf '\x7fELF') || continue
    while IFS= read -r entries; do
      if [[ -z $entries || $entries == :* || $entries == *: || $entries == *::* ]]; then
        echo "$file has the run path [$entries], which leads to the current folder" >&2
        found=1
      fi
    done < <(readelf -d "$file" | sed -n 's/.*Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\2/p')
  done < <(find "$@" -type f -print0)
  return $found
}
