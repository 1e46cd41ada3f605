# shellcheck shell=bash
# Sourced by the scripts after install-deps.sh: on macOS, puts what it built
# into its cache folder on PATH (CMake, tmux) and names the wxWidgets and
# GoogleTest to build with; elsewhere the system's own packages need nothing.
if [ "$(uname)" = Darwin ]; then
  . "${REDODIRADUV_DEPS:-$HOME/Library/Caches/Redodiraduv}/env.sh"
fi
