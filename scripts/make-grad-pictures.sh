#!/bin/sh
# Draws the pictures of the colour dialog's gradient editor into resources/panels/ with
# ImageMagick: its tool bar's strip of eight 16 x 15 buttons (ToolBar260.png: pick up, sample,
# connect, cut, select, paste, copy, new node) and its six cursors (Cursor261.png to
# Cursor267.png, 32 x 32, the hot spot at the top-left corner, where each picture points).
# Run it again after changing a picture; the PNG files are what the build embeds.
set -e
out="$(dirname "$0")/../resources/panels"
png="-define png:exclude-chunks=date,time"
button() { # $1: draw commands of one 16 x 15 button, $2: file
  eval "convert -size 16x15 xc:silver -stroke black -strokewidth 1 -fill none $1 $png PNG32:$2"
}
tmp=$(mktemp -d)
button "-fill gold -draw 'circle 7,7 7,2' -fill black -draw 'line 11,11 15,14'" "$tmp/0.png"
button "-draw 'line 2,13 9,6' -fill royalblue -draw 'rectangle 9,2 13,6'" "$tmp/1.png"
button "-fill red -draw 'rectangle 1,1 5,5' -fill blue -draw 'rectangle 10,9 14,13' -draw 'line 4,4 11,10'" "$tmp/2.png"
button "-draw 'line 3,2 12,12' -draw 'line 12,2 3,12' -draw 'circle 3,12 3,14' -draw 'circle 12,12 12,14'" "$tmp/3.png"
button "-fill white -draw 'polygon 3,1 3,13 6,10 9,14 11,13 8,9 12,9'" "$tmp/4.png"
button "-fill tan -draw 'rectangle 2,2 12,13' -fill white -draw 'rectangle 6,5 14,14'" "$tmp/5.png"
button "-fill white -draw 'rectangle 1,1 9,10' -draw 'rectangle 5,4 14,13'" "$tmp/6.png"
button "-fill limegreen -draw 'rectangle 2,3 10,11' -stroke black -draw 'line 12,2 12,8' -draw 'line 9,5 15,5'" "$tmp/7.png"
convert "$tmp/0.png" "$tmp/1.png" "$tmp/2.png" "$tmp/3.png" "$tmp/4.png" "$tmp/5.png" "$tmp/6.png" "$tmp/7.png" \
  +append $png "PNG32:$out/ToolBar260.png"
rm -r "$tmp"
cursor() { # $1: draw commands on a clear 32 x 32 picture whose point is (0, 0), $2: id
  eval "convert -size 32x32 xc:none -stroke black -strokewidth 1 -fill white \
    -draw 'polygon 0,0 0,14 4,10 7,16 9,15 6,9 11,9' $1 $png PNG32:$out/Cursor$2.png"
}
cursor "-fill limegreen -draw 'rectangle 14,14 26,26' -draw 'line 20,16 20,24' -draw 'line 16,20 24,20'" 261
cursor "-fill royalblue -draw 'line 12,12 24,24' -draw 'rectangle 22,22 28,28'" 262
cursor "-fill red -draw 'rectangle 12,12 18,18' -fill blue -draw 'rectangle 22,22 28,28' -draw 'line 17,17 23,23'" 263
cursor "-fill orange -draw 'polygon 14,18 22,12 28,20 20,26' -fill white -draw 'rectangle 22,24 30,30'" 264
cursor "-fill orange -draw 'polygon 14,18 22,12 28,20 20,26'" 265
cursor "-fill gold -draw 'circle 21,21 21,14'" 267
