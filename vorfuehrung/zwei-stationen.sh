#!/usr/bin/env bash
# Two doors of one shared check side by side, for the picture in the README:
# a throwaway PostgreSQL cluster, two checker windows of the demo event under
# one Xvfb (each door with its own folder and copy of the event file), a few
# cards scanned at each with xdotool, and the screen saved as PNG.
#   vorfuehrung/zwei-stationen.sh BUILD_DIR OUT.png
# Needs postgresql, xvfb, xdotool and imagemagick; as root the server runs as
# the package's postgres user (it refuses root).
set -euo pipefail
build=$(realpath "$1"); ziel=$(realpath -m "$2")
demo=$build/vorfuehrung/gw_checker_vorfuehrung
pgbin=/usr/lib/postgresql/15/bin
tmp=$(mktemp -d /tmp/gw-zwei-XXXXXX)
chmod 755 "$tmp"
pids=()
aufraeumen() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -f "$tmp/pg/postmaster.pid" ]; then kill "$(head -1 "$tmp/pg/postmaster.pid")" 2>/dev/null || true; sleep 1; fi
  rm -rf "$tmp"
}
trap aufraeumen EXIT

als=()
[ "$(id -u)" = 0 ] && als=(runuser -u postgres --)
mkdir -p "$tmp/pg" "$tmp/sock"
[ "$(id -u)" = 0 ] && chown postgres "$tmp/pg" "$tmp/sock"
"${als[@]}" "$pgbin/initdb" -D "$tmp/pg" -U gw --auth=trust >/dev/null
"${als[@]}" "$pgbin/pg_ctl" -D "$tmp/pg" -l "$tmp/pg/log" -w \
  -o "-p 5432 -k $tmp/sock -c listen_addresses=''" start >/dev/null
"$pgbin/createdb" -h "$tmp/sock" -U gw gatewardensoft
verbindung="host=$tmp/sock dbname=gatewardensoft user=gw"

anzeige=:$((90 + RANDOM % 9))
Xvfb "$anzeige" -screen 0 1410x340x24 -nolisten tcp & pids+=($!)
export DISPLAY=$anzeige
sleep 1
for tuer in Nord Süd; do
  "$demo" "$tmp/$tuer" --shared "$verbindung" --station "Tür $tuer" >"$tmp/$tuer.karten" & pids+=($!)
  sleep 2
done
mapfile -t fenster < <(xdotool search --sync --name 'Billetmachine Gatewardensoft' | head -2)
xdotool windowmove "${fenster[0]}" 0 0
xdotool windowmove "${fenster[1]}" 711 0
mapfile -t karten < "$tmp/Nord.karten"

scannen() { # window, card
  xdotool windowfocus --sync "$1"
  xdotool type --delay 5 "$2"; xdotool key Return
  sleep 0.3
}
# North lets in three cards; south one of its own, then one that north let in.
for k in 0 1 2; do scannen "${fenster[0]}" "${karten[$k]}"; done
scannen "${fenster[1]}" "${karten[3]}"
scannen "${fenster[1]}" "${karten[0]}"
sleep 2.5 # the count across doors follows within a second
import -window root "$ziel"
echo "$ziel"
