#!/usr/bin/env bash
# Contact sheet of every rendered picture of the art folder, each labelled with its file name.
set -euo pipefail
dir=${1:?art folder}
out=${2:?output png}
montage -label '%t' -pointsize 14 -geometry 240x180+8+8 -tile 8x -background '#D8E4EC' "$dir"/*.png "$out"
echo "wrote $out"
