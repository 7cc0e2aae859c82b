#!/usr/bin/env bash
# Draws the body's status bar icons (48 x 48 PNG, for a dark bar) and the slider handles of
# the themes with ImageMagick. Run once after changing a drawing; the PNG files are committed.
set -euo pipefail
cd "$(dirname "$0")"
mkdir -p body widget
# No time stamps, so that drawing again gives the same files.
stable="-define png:exclude-chunk=date,time"

font=DejaVu-Sans-Bold
white='#f0f0f0'
grey='#8c8c8c'
green='#3cc45a'
red='#e0463c'
amber='#f0a030'
blue='#3c8ce6'

draw() { # name, then drawing options
    local name=$1; shift
    convert -size 48x48 xc:none -strokewidth 4 "$@" $stable "PNG32:body/$name.png"
}

# A power symbol: an open ring and a bar through its gap.
power() { # name colour
    draw "$1" -stroke "$2" -fill none -draw "arc 10,10 38,38 -60,240" \
        -draw "line 24,6 24,22"
}

# Text in a rounded badge.
badge() { # name colour text pointsize
    draw "$1" -stroke "$2" -fill none -draw "roundrectangle 2,10 45,37 6,6" \
        -stroke none -fill "$2" -font "$font" -pointsize "$4" -gravity center \
        -annotate +0+0 "$3"
}

# A ring with a mark inside.
ring() { # name colour, then the mark's drawing options
    local name=$1 colour=$2; shift 2
    draw "$name" -stroke "$colour" -fill none -draw "circle 24,24 24,4" "$@"
}

# Controller link: two plug halves, joined or apart.
draw connected -stroke "$green" -fill none -draw "roundrectangle 4,16 20,32 4,4" \
    -draw "roundrectangle 28,16 44,32 4,4" -draw "line 20,24 28,24"
draw disconnected -stroke "$grey" -fill none -draw "roundrectangle 2,16 16,32 4,4" \
    -draw "roundrectangle 32,16 46,32 4,4" -stroke "$red" -draw "line 20,16 28,32"

draw user -stroke "$white" -fill none -draw "circle 24,15 24,7" \
    -draw "arc 8,28 40,60 180,360"
draw robot -stroke "$white" -fill none -draw "line 10,42 38,42" -draw "line 24,42 24,30" \
    -draw "line 24,30 14,16" -draw "line 14,16 34,10" -draw "circle 24,30 24,27" \
    -draw "circle 14,16 14,13"

badge mode_manual "$amber" MAN 14
badge mode_auto "$blue" AUTO 11

power power_on "$green"
power power_off "$grey"
badge power_estop "$red" STOP 11
badge power_gstop "$amber" STOP 11

ring state_idle "$green" -fill "$green" -stroke none -draw "rectangle 17,15 21,33" \
    -draw "rectangle 27,15 31,33"
ring state_start "$green" -fill "$green" -stroke none -draw "polygon 19,14 35,24 19,34"
ring state_error "$red" -fill "$red" -stroke none -draw "rectangle 22,12 26,28" \
    -draw "circle 24,34 24,32"
ring state_demo_stop "$blue" -fill "$blue" -stroke none -draw "rectangle 16,16 32,32"
ring state_jog_move "$white" -stroke "$white" -draw "line 24,12 24,36" \
    -draw "line 12,24 36,24" -fill "$white" -stroke none \
    -draw "polygon 24,9 20,15 28,15" -draw "polygon 24,39 20,33 28,33" \
    -draw "polygon 9,24 15,20 15,28" -draw "polygon 39,24 33,20 33,28"
ring state_drag "$white" -stroke "$white" -draw "line 15,33 31,17" -fill "$white" \
    -stroke none -draw "polygon 35,13 23,15 33,25"
ring state_dynamic_ident "$amber" -fill none -strokewidth 3 \
    -draw "stroke-linejoin round fill none polyline 10,24 12,18 14,15 16,15 18,20 \
    20,26 22,31 24,33 26,31 28,26 30,20 32,15 34,15 36,18 38,23"
draw state_collaboration -stroke "$blue" -fill none -draw "circle 17,24 17,10" \
    -stroke "$green" -draw "circle 31,24 31,10"

# Slider handles (32 x 30): a knob at rest, lit under the mouse, in the accent when held.
handle() { # name fill rim
    convert -size 32x30 xc:none -strokewidth 2 -stroke "$3" -fill "$2" \
        -draw "roundrectangle 3,2 28,27 8,8" $stable "PNG32:widget/$1.png"
}
handle handle '#4a4a4a' '#9a9a9a'
handle handle_hover '#5e5e5e' '#d0d0d0'
handle handle_pressed '#0e639c' '#5aa0d8'
