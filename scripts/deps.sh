# Debian packages the project builds, tests and runs with. Sourced by the
# other scripts; qm_ensure_packages installs what is missing when run as root.

# What the game needs to build and run (scripts/play.sh).
QM_PACKAGES=(
  g++ cmake ninja-build pkg-config
  zlib1g-dev
  libsdl2-dev libopenal-dev libvorbis-dev libogg-dev angelscript-dev
  libegl-dev libgl-dev libopengl-dev libepoxy-dev libegl-mesa0 libgl1-mesa-dri
  librsvg2-dev libfreetype-dev fonts-dejavu-core
)

# What the tests and benchmarks need on top of it (scripts/test.sh): test
# frameworks, the test-only reference decoder (libpng) with its sample images
# and the benchmark's second PNG decoder (stb_image), a virtual display with
# input injection and a window manager, real sound files, and an independent
# SWF reader (yaswfp) with two independent SWF writers (ffmpeg, haxe); and a
# faster linker (lld) for the many test programs.
QM_TEST_PACKAGES=(
  lld libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libstb-dev pngcheck adwaita-icon-theme locales
  xvfb xauth xdotool openbox
  alsa-utils sound-theme-freedesktop
  python3-yaswfp ffmpeg haxe
)

qm_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "${QM_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them (as root: apt-get install ${missing[*]}) and run again." >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A fresh system has no package lists (and old ones name versions the
  # mirrors no longer hold): they are brought up to date first.
  if ! qm_package_lists_fresh; then
    apt-get update
  fi
  apt-get install -y --no-install-recommends "${missing[@]}"
}

# True when apt's package lists exist and the newest is less than a day old.
qm_package_lists_fresh() {
  [ -n "$(find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mmin -1440 -print -quit 2>/dev/null)" ]
}
