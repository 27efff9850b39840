#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need,
# when any of them is missing.
set -euo pipefail
packages=(
    cmake make
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    clang lld llvm clang-tidy
    googletest
    wine64
    xvfb xauth x11-apps
    fonts-wqy-zenhei
    unicode-data
    python3 python3-pil python3-pefile
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
