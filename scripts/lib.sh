# Shared by scripts/run and scripts/test: install missing Debian packages, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

PACKAGES=(cmake g++ make pkg-config qt6-base-dev libqt6sql6-ibase libfbclient2
  firebird3.0-server-core firebird3.0-utils firebird-dev qt6-charts-dev libqt6opengl6-dev libxlsxwriter-dev
  qt6-image-formats-plugins qt6-translations-l10n xvfb xauth poppler-utils fonts-dejavu-core unzip zip
  libqrencode-dev zbar-tools faketime tzdata xdg-utils libxml2-utils libssl-dev libzip-dev)

# What scripts/package needs besides: CPack's DEB step (dpkg-shlibdeps, file), the checks of
# the desktop entry and the AppStream metadata, and lintian.
PACKAGE_TOOLS=(dpkg-dev file desktop-file-utils appstream lintian)
# scripts/package-check (run as root) installs on the host what it lacks of: debootstrap zstd
# util-linux xvfb x11-utils x11-apps xdotool imagemagick iproute2.

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j"$(nproc)"
}

# The Firebird server program the server tests start (downloaded once into the build directory;
# the tests fetch it themselves when it is missing).
prepare_test_server() {
  "$ROOT/scripts/fbserver-package" "$BUILD/fbserver" >/dev/null
}
