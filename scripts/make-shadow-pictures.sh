#!/bin/sh
# Draws the pictures behind the controls of the shadow and transition panels into resources/panels/ with
# ImageMagick: a box casting a soft grey shadow (Image302.png, the box-shadow panel, 344 x 212)
# and a word casting a shadow (Image312.png, the text-shadow panel, 284 x 194). Both are drawn
# at twice the panels' size in dialog units and stretched over the panel. Run it again after
# changing a picture; the PNG files are what the build embeds.
set -e
out="$(dirname "$0")/../resources/panels"
convert -size 344x212 xc:'#f4f6fa' \
  \( -size 344x212 xc:none -fill '#00000060' -draw 'rectangle 120,70 250,170' -blur 0x8 \) -composite \
  -fill '#5b8bd0' -stroke '#2c4f8a' -strokewidth 2 -draw 'rectangle 100,50 230,150' \
  -stroke '#c8641a' -strokewidth 2 -draw 'line 230,80 250,80' -draw 'line 130,150 130,170' \
  -define png:exclude-chunks=date,time "PNG24:$out/Image302.png"
convert -size 284x194 xc:'#f4f6fa' \
  \( -size 284x194 xc:none -fill '#00000070' -font DejaVu-Sans-Bold -pointsize 64 -draw "text 46,128 'Abc'" -blur 0x3 \) -composite \
  -fill '#2c4f8a' -font DejaVu-Sans-Bold -pointsize 64 -draw "text 36,116 'Abc'" \
  -define png:exclude-chunks=date,time "PNG24:$out/Image312.png"
# The transition panel's picture (Image314.png, 219 x 131): nested bands in shades of blue.
convert -size 219x131 xc:'#dbe7f7' -fill '#c3d6f0' -draw 'rectangle 8,8 210,122' -fill '#aac4ea' \
  -draw 'rectangle 16,16 202,114' -fill '#92b3e3' -draw 'rectangle 24,24 194,106' -fill '#e9f0fa' \
  -draw 'rectangle 32,32 186,98' -define png:exclude-chunks=date,time "PNG24:$out/Image314.png"
