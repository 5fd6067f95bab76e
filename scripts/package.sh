#!/usr/bin/env bash
# Sets up and builds the Debian package quillmark-ambrel_<version>_<arch>.deb from a Release
# build in build-package/ (the same tree as scripts/install.sh, under /usr), with Debian's
# hardening flags, then checks it with lintian. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything but the package's path goes to the error stream, so that callers can take the path.
exec 3>&1 1>&2

scripts/setup.sh package
if command -v ccache >/dev/null && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
fi

# The flags every Debian package is built with: fortified functions, stack protection,
# read-only relocations.
DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_BUILD_MAINT_OPTIONS
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DAMBREL_DEBIAN_PACKAGE=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build-package --parallel "$(nproc)"
(cd build-package && cpack -G DEB)

package="$(ls build-package/quillmark-ambrel_*.deb)"
# Errors fail the build; warnings and notes are shown, each kept one is in the overrides.
lintian --fail-on error --info "$package"
echo "$package" >&3
