#!/usr/bin/env bash
# The one list of Debian packages the build, the product and the tests need.
# Idempotent: installs only what is missing, and skips apt entirely when nothing is.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  # native libraries
  libboost1.81-dev libboost-url1.81-dev libboost-json1.81-dev libboost-program-options1.81-dev
  libcurl4-openssl-dev libssl-dev libbrotli-dev brotli libsecret-1-dev
  libwebkit2gtk-4.1-dev libgtk-3-dev
  libsqlite3-dev libpq-dev libcrypt-dev zlib1g-dev
  # the scale-out backend and its balancer: tests start their own PostgreSQL; tools/ starts both
  postgresql nginx-light
  # drafting questions from learners' material: PDF, Word/Excel, OCR (Indonesian and English), .doc
  libpoppler-cpp-dev libzip-dev libpugixml-dev libtesseract-dev libleptonica-dev
  tesseract-ocr tesseract-ocr-ind tesseract-ocr-eng antiword
  # the spatial practice images: cairo, FreeType and the font they are drawn with
  libcairo2-dev libfreetype-dev libpng-dev fonts-dejavu-core
  # fonts the content needs: Japanese (kana, kanji, furigana) and the emoji of the quest panels
  fonts-noto-cjk fonts-noto-color-emoji
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth webkit2gtk-driver dbus-x11 xdotool imagemagick openbox faketime sqlite3
  gnome-keyring dbus-daemon dbus-bin
  chromium
  # interface build (npm comes with the nodejs package where that is NodeSource's)
  nodejs
  ca-certificates openssl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Debian's own nodejs ships npm separately; NodeSource's carries it inside.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Memasang paket yang belum ada: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
