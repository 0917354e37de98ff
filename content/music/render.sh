#!/usr/bin/env bash
# Renders one ABC tune to an OGG Vorbis track: MIDI, then the General MIDI soundfont, then an
# evened loudness, a trimmed reverb tail and a short fade so every track ends without a click.
# Usage: render.sh <tune.abc> <out.ogg> <work dir>
set -euo pipefail

abc=$1
out=$2
work=$3
soundfont=/usr/share/sounds/sf2/FluidR3_GM.sf2
# Every track sits at the same average level; the peak ceiling keeps loud passages unclipped.
target_rms_db=-20
peak_ceiling_db=-1

name=$(basename "$abc" .abc)
mkdir -p "$work" "$(dirname "$out")"
mid="$work/$name.mid"
dry="$work/$name.dry.wav"
trimmed="$work/$name.trimmed.wav"
even="$work/$name.even.wav"

abc2midi "$abc" -o "$mid" -silent
fluidsynth -q -n -i -F "$dry" -r 44100 -g 0.7 "$soundfont" "$mid" >/dev/null

levels=$(sox "$dry" -n stats 2>&1)
rms=$(awk '/^RMS lev dB/ { print $4 }' <<<"$levels")
peak=$(awk '/^Pk lev dB/ { print $4 }' <<<"$levels")
gain=$(awk -v t="$target_rms_db" -v c="$peak_ceiling_db" -v r="$rms" -v p="$peak" \
  'BEGIN { g = t - r; if (p + g > c) g = c - p; printf "%.2f", g }')

sox "$dry" "$trimmed" gain "$gain" reverse silence 1 0.05 -55d reverse
# The fade needs a known length, which the trim above only fixes once it has run.
sox "$trimmed" "$even" fade t 0 -0 1.5
oggenc -Q -q 2 -o "$out.part" "$even"
mv "$out.part" "$out"
rm -f "$dry" "$trimmed" "$even"
