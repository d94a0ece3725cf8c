#!/usr/bin/env bash
# Draws the Dropvane artwork from scratch with ImageMagick 6 (/usr/bin/convert):
#   Dropvane.png / Dropvane.ico - a teal weather vane standing over a dashed
#                                 drop tray, with two pages falling into it;
#   Dropvane@2x.png             - the same at twice the size, for dense screens;
#   icons/dropvane-N.png        - the square application icon, N = 16 ... 256:
#                                 the same motif, and from 32 px down a bolder
#                                 one without pages or dashes, legible at 16 px;
#   unCheck.ico                 - a red rounded cross on a pale disc (remove icon).
# Output is written next to this script; re-running gives identical files.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")"
IM=/usr/bin/convert
# Leave out timestamps and other metadata so the output is reproducible.
CLEAN=(-strip -define png:exclude-chunks=date,time)

# A falling page with a folded corner (30 x 38): page <x,y> <angle>
page() {
  cat <<MVG
  push graphic-context
    translate $1 rotate $2
    stroke '#5d7385' stroke-width 2 stroke-linejoin round fill '#ffffff'
    polygon 0,0 21,0 30,9 30,38 0,38
    fill '#c9d6df' polygon 21,0 21,9 30,9
    stroke '#9fb3c2' stroke-linecap round
    line 6,17 24,17  line 6,23 24,23  line 6,29 18,29
    stroke '#8fbcc7' line 9,-7 9,-15  line 15,-7 15,-21  line 21,-7 21,-15
  pop graphic-context
MVG
}

# Everything is drawn 4x larger and scaled down, for smooth edges.
VANE=$(cat <<MVG
push graphic-context
  scale 4,4
  # drop tray: soft fill, dashed rim, downward arrow
  fill '#dcedf1' stroke '#4f97a8' stroke-width 3 stroke-dasharray 9 6
  roundrectangle 14,170 192,240 18,18
  stroke-dasharray none
  fill none stroke '#2f8396' stroke-width 7 stroke-linecap round stroke-linejoin round
  line 103,186 103,222  polyline 89,210 103,224 117,210
  $(page 38,104 -14)
  $(page 140,118 12)
  # vane: pole with base, arrow with feathered tail, compass arms, ball on top
  fill none stroke '#0f5566' stroke-width 5 stroke-linecap round
  line 103,28 103,160
  line 40,54 160,54
  stroke-width 3 line 80,88 126,88
  stroke none fill '#0f5566'
  polygon 152,41 184,54 152,67
  polygon 18,38 46,38 60,54 46,70 18,70 32,54
  polygon 91,166 115,166 109,156 97,156
  circle 78,88 78,92.5  circle 128,88 128,92.5
  fill '#f0b23a' stroke '#c2861c' stroke-width 2
  circle 103,20 103,29
pop graphic-context
MVG
)

"$IM" -size 828x1020 xc:none -draw "$VANE" -resize 207x255 "${CLEAN[@]}" PNG32:Dropvane.png
"$IM" -size 828x1020 xc:none -draw "$VANE" -resize 414x510 "${CLEAN[@]}" PNG32:Dropvane@2x.png
"$IM" Dropvane.png "${CLEAN[@]}" Dropvane.ico

CROSS=$(cat <<MVG
fill '#fbecec' stroke '#e9c4c4' stroke-width 6
circle 128,128 128,10
fill none stroke '#c62828' stroke-width 44 stroke-linecap round
line 76,76 180,180  line 180,76 76,180
MVG
)

"$IM" -size 256x256 xc:none -draw "$CROSS" -depth 8 "${CLEAN[@]}" \
  -define icon:auto-resize=256,128,96,72,64,48,32,24,16 unCheck.ico

# The application icon, drawn on a 256 grid at 4x. The pages keep only their
# outline here: the falling streaks would be noise at 48 px.
ICON=$(cat <<MVG
push graphic-context
  scale 4,4
  fill '#dcedf1' stroke '#4f97a8' stroke-width 6 stroke-dasharray 14 9
  roundrectangle 14,180 242,244 20,20
  stroke-dasharray none
  fill none stroke '#2f8396' stroke-width 9 stroke-linecap round stroke-linejoin round
  line 128,194 128,226  polyline 112,212 128,228 144,212
  $(page 30,124 -14 | grep -v 'line 9,-7')
  $(page 196,118 12 | grep -v 'line 9,-7')
  fill none stroke '#0f5566' stroke-width 10 stroke-linecap round
  line 128,40 128,166
  line 50,76 196,76
  stroke-width 6 line 102,116 154,116
  stroke none fill '#0f5566'
  polygon 186,52 238,76 186,100
  polygon 10,52 50,52 72,76 50,100 10,100 32,76
  polygon 112,174 144,174 138,160 118,160
  circle 98,116 98,123  circle 158,116 158,123
  fill '#f0b23a' stroke '#c2861c' stroke-width 4
  circle 128,26 128,41
pop graphic-context
MVG
)

# Small sizes: vane, ball and tray only, in strokes a pixel or more wide at 16 px.
SMALL_ICON=$(cat <<MVG
push graphic-context
  scale 4,4
  fill '#dcedf1' stroke '#2f8396' stroke-width 16
  roundrectangle 20,196 236,244 22,22
  fill none stroke '#0f5566' stroke-width 28 stroke-linecap butt
  line 128,64 128,200
  line 52,92 184,92
  stroke none fill '#0f5566'
  polygon 172,48 248,92 172,136
  polygon 6,52 60,52 92,92 60,132 6,132 36,92
  fill '#f0b23a' stroke '#a8700f' stroke-width 8
  circle 128,38 128,62
pop graphic-context
MVG
)

mkdir -p icons
for size in 16 22 24 32 48 64 128 256; do
  if [ "$size" -le 32 ]; then draw=$SMALL_ICON; else draw=$ICON; fi
  "$IM" -size 1024x1024 xc:none -draw "$draw" -resize "${size}x${size}" "${CLEAN[@]}" \
    PNG32:"icons/dropvane-$size.png"
done
