# Installs the Debian packages the build needs, only those that are missing.
# Sourced by scripts/run and scripts/test.
BW_PACKAGES="g++ cmake ninja-build pkg-config git libgtest-dev libgmock-dev libbenchmark-dev
rapidjson-dev libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libstb-dev libfreetype-dev
fonts-dejavu-core libpugixml-dev libpixman-1-dev libsdl2-dev libsdl2-mixer-dev
libcpp-httplib-dev openjdk-17-jdk-headless xvfb xauth"

bw_install_deps() {
  local missing=""
  for p in $BW_PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
  fi
}

bw_build() {
  local preset="$1"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
}
