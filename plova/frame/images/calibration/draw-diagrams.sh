#!/usr/bin/env bash
# Draws the frame calibration diagrams (400 x 400 JPEG) with ImageMagick: for each step the
# arm, the reference the operator brings it to, the points of the method (the current one
# red, the others grey) and its number. Run after changing a drawing; the JPEG files are
# committed.
set -euo pipefail
cd "$(dirname "$0")"
font=DejaVu-Sans-Bold
grey="'#b4b4b4'" red="'#d0342c'" ink="'#303030'" blue="'#1d64b8'"

# arm WRIST_X WRIST_Y TIP_X TIP_Y: base, two links and the tool from the wrist to the tip.
arm() {
    echo "-stroke $ink -strokewidth 10 -fill none -draw \"line 70,340 70,250\"" \
        "-draw \"line 70,250 $(( ($1 + 70) / 2 )),$(( ($2 + 250) / 2 - 60 ))\"" \
        "-draw \"line $(( ($1 + 70) / 2 )),$(( ($2 + 250) / 2 - 60 )) $1,$2\"" \
        "-stroke $blue -strokewidth 5 -draw \"line $1,$2 $3,$4\"" \
        "-stroke none -fill $ink -draw \"rectangle 40,340 100,370\""
}

# marks CURRENT X1 Y1 X2 Y2 ...: numbered points, the current one red.
marks() {
    local current=$1 i=1 out=""
    shift
    while (($#)); do
        local colour=$grey
        ((i == current)) && colour=$red
        out+=" -stroke none -fill $colour -draw \"circle $1,$2 $(($1 + 9)),$2\""
        out+=" -fill $colour -font $font -pointsize 20 -draw \"text $(($1 + 12)),$(($2 - 10)) 'P$i'\""
        i=$((i + 1))
        shift 2
    done
    echo "$out"
}

picture() { # name current-point total drawing...
    local name=$1 current=$2 total=$3
    shift 3
    eval convert -size 400x400 xc:white "$*" \
        -stroke none -fill $ink -font $font -pointsize 28 \
        -draw "\"text 250,40 '$current / $total'\"" -quality 85 "$name.jpg"
}

# A held tool touching a fixed tip from different directions.
tool_points() { # prefix total [first-picture]
    local total=$2
    for p in $(seq 1 "$total"); do
        local wx=$((200 + p * 22)) wy=$((150 + (p % 2) * 30))
        picture "$1_${total}point_$p" "$p" "$total" \
            "-stroke $grey -strokewidth 2 -fill $grey -draw \"polygon 280,330 300,330 290,300\"" \
            "$(arm "$wx" "$wy" 290 300)"
    done
}

# The arm holds a pointer and touches a tool that stands outside the robot.
external_points() { # total count
    for p in $(seq 1 "$2"); do
        local wx=$((150 + p * 20)) wy=$((140 + (p % 2) * 25))
        picture "external_tool_$1point_$p" "$p" "$2" \
            "-stroke $ink -strokewidth 8 -draw \"line 320,360 320,260\"" \
            "-stroke $blue -strokewidth 5 -draw \"line 320,260 290,240\"" \
            "$(arm "$wx" "$wy" 290 240)"
    done
}

# Three points on a plate: origin, a point on X, a point in the XY plane.
plate_points() { # name plate-colour
    local xs=(0 200 320 240) ys=(0 300 300 230)
    for p in 1 2 3; do
        picture "$1_$p" "$p" 3 \
            "-stroke $ink -strokewidth 3 -fill $2 -draw \"polygon 160,330 370,330 340,210 190,210\"" \
            "$(marks "$p" 200 300 320 300 240 230)" \
            "$(arm $((${xs[$p]} - 40)) $((${ys[$p]} - 110)) "${xs[$p]}" "${ys[$p]}")"
    done
}

# The arm holds the work object; a fixed pointer touches its three points.
held_plate_points() {
    local xs=(0 180 260 220) ys=(0 200 200 150)
    for p in 1 2 3; do
        picture "hand_wobj_point3_$p" "$p" 3 \
            "$(arm 200 130 200 170)" \
            "-stroke $ink -strokewidth 3 -fill '#e6d7b4' -draw \"polygon 150,200 290,200 270,140 170,140\"" \
            "$(marks "$p" 180 200 260 200 220 150)" \
            "-stroke $red -strokewidth 6 -draw \"line ${xs[$p]},$((${ys[$p]} + 150)) ${xs[$p]},$((${ys[$p]} + 12))\""
    done
}

tool_points tool 3
tool_points tool 4
tool_points tool 6
external_points 3 3
external_points 6 4
plate_points wobj "'#e6d7b4'"
plate_points workbench "'#c8dcf0'"
held_plate_points
