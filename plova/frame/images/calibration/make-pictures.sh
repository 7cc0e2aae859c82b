#!/usr/bin/env bash
# Draws the pictures of the six-point base calibration (400 x 400 JPEG, ImageMagick), seen
# from above: the robot's base in the middle, the six points the tool tip touches around it
# on a circle, the points taken in green and the point to take now in blue with the tool's
# arrow on it. base_point6_<n>: n = 1-6 the point to take, 0 none (the sequence cannot go
# on), 7 all taken. Run after changing a drawing; the files are committed.
set -euo pipefail
cd "$(dirname "$0")"
# No time stamps or comments, so that drawing again gives the same files.
stable="-strip -define jpeg:dct-method=integer -quality 90"
font=DejaVu-Sans-Bold

cx=200 cy=200 r=140
point_xy() { # n -> "x y" on the circle, point 1 at the top, clockwise
    awk -v n="$1" -v cx=$cx -v cy=$cy -v r=$r 'BEGIN {
        a = (n - 1) * 3.14159265 / 3 - 3.14159265 / 2
        printf "%d %d", cx + r * cos(a), cy + r * sin(a) }'
}

for step in 0 1 2 3 4 5 6 7; do
    args=(-size 400x400 xc:'#f4f6f8'
        -fill none -stroke '#b8c2cc' -strokewidth 2 -draw "circle $cx,$cy $((cx + r)),$cy"
        -fill '#5a6672' -stroke none -draw "rectangle $((cx - 34)),$((cy - 34)) $((cx + 34)),$((cy + 34))"
        -fill '#8c98a4' -draw "circle $cx,$cy $((cx + 18)),$cy")
    for n in 1 2 3 4 5 6; do
        read -r x y <<<"$(point_xy $n)"
        if [ "$step" -eq 7 ] || { [ "$n" -lt "$step" ] && [ "$step" -ge 1 ]; }; then
            colour='#2e9e4f'
        elif [ "$n" -eq "$step" ]; then
            colour='#1d64b8'
        else
            colour='#aab4be'
        fi
        args+=(-fill "$colour" -stroke none -draw "circle $x,$y $((x + 22)),$y"
            -fill white -font $font -pointsize 22 -gravity NorthWest
            -annotate "+$((x - 7))+$((y - 14))" "$n")
        if [ "$n" -eq "$step" ]; then
            # The tool's arrow from the base towards the point.
            args+=(-stroke '#1d64b8' -strokewidth 5
                -draw "line $cx,$cy $(( (cx + x) / 2 + (x - cx) / 4 )),$(( (cy + y) / 2 + (y - cy) / 4 ))")
        fi
    done
    convert "${args[@]}" $stable "base_point6_$step.jpg"
done
