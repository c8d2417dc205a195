#!/usr/bin/env bash
# A real X server with a window manager for the window tests where focus,
# activation, modality or minimising matter: Xvfb on a free display number and
# openbox on it, both stopped by "stop" however the tests ended.
#   desktop.sh start DIR   prints the display (":N") once the window manager runs
#   desktop.sh stop DIR
set -euo pipefail
action=$1
dir=$(realpath -m "$2")

stop() {
  for p in openbox xvfb; do
    if [ -f "$dir/$p.pid" ]; then
      kill "$(cat "$dir/$p.pid")" 2>/dev/null || true
      rm -f "$dir/$p.pid"
    fi
  done
}

case "$action" in
  start)
    stop
    mkdir -p "$dir"
    : >"$dir/display"
    # Xvfb picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
    [ -s "$dir/display" ] || { cat "$dir/xvfb.log" >&2; stop; exit 1; }
    display=":$(head -n1 "$dir/display")"
    DISPLAY=$display openbox >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/openbox.pid"
    # The window manager is up once it names itself on the root window.
    for _ in $(seq 200); do
      DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.05
    done
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
      || { cat "$dir/openbox.log" >&2; stop; exit 1; }
    echo "$display"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
