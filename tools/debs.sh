# Debian packages for the setup scripts (sourced, not run).
# missing_debs PKG...: prints, a line each, the packages not installed.
missing_debs() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# install_debs WHO PKG...: installs the packages given, if any, saying so as WHO.
install_debs() {
  local who=$1 sudo=""
  shift
  [ $# -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "$who: installing $*" >&2
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$@"
}
