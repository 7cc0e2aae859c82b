#!/usr/bin/env bash
# Draws the 3-D view library's pictures with ImageMagick: the view tool icons (48 x 48 PNG
# line drawings) and the two animations of the obstacle-avoidance demonstration (side view
# of a six-axis arm on the demonstration's path, the contact in red). Run after changing a
# drawing; the files are committed.
set -euo pipefail
cd "$(dirname "$0")"
# No time stamps, so that drawing again gives the same files.
stable="-define png:exclude-chunk=date,time"

fg='#f0f0f0'

draw() { # name, then drawing options
    convert -size 48x48 xc:none -strokewidth 4 -stroke "$fg" -fill none "${@:2}" $stable \
        "PNG32:$1.png"
}

# A magnifier with a sign in it.
draw zoomin -draw "circle 20,20 20,6" -draw "line 30,30 43,43" -draw "line 13,20 27,20" \
    -draw "line 20,13 20,27"
draw zoomout -draw "circle 20,20 20,6" -draw "line 30,30 43,43" -draw "line 13,20 27,20"
# Turning arrows.
draw clockwise -draw "arc 8,8 40,40 -60,200" -draw "line 34,10 34,22" -draw "line 34,22 22,20"
draw contra -draw "arc 8,8 40,40 -20,240" -draw "line 14,10 14,22" -draw "line 14,22 26,20"
# Arrows.
draw up -draw "line 24,42 24,8" -draw "line 24,8 12,20" -draw "line 24,8 36,20"
draw down -draw "line 24,6 24,40" -draw "line 24,40 12,28" -draw "line 24,40 36,28"
draw left -draw "line 42,24 8,24" -draw "line 8,24 20,12" -draw "line 8,24 20,36"
draw right -draw "line 6,24 40,24" -draw "line 40,24 28,12" -draw "line 40,24 28,36"

# The standard views: a cube with the face looked at filled.
cube() { # name, then the filled face's polygon
    draw "$1" -draw "polygon 8,16 32,16 32,40 8,40" -draw "polygon 8,16 16,8 40,8 32,16" \
        -draw "polygon 32,16 40,8 40,32 32,40" -fill "$fg" -draw "$2"
}
cube fViewC "polygon 12,20 28,20 28,36 12,36"                   # front
cube uViewC "polygon 13,14 18,10 35,10 30,14"                   # top
cube rViewC "polygon 34,18 38,14 38,30 34,34"                   # right
cube lViewC "polygon 12,20 16,20 16,36 12,36"                   # left (its edge)
cube hViewC "polygon 20,20 24,20 24,36 20,36"                   # back (through the body)
# The home view: a cube in a house.
draw mViewC -draw "line 4,22 24,6" -draw "line 24,6 44,22" -draw "polygon 14,22 34,22 34,42 14,42" \
    -draw "line 14,22 20,16" -draw "line 34,22 40,16"

# An animation frame: a side view of a six-axis arm whose wrist stands at (wx, wy), an
# obstacle and, where a link meets it, the link and the contact in red.
#   scene: desk | box
frames() { # scene file
    local scene=$1 file=$2 tmp
    tmp=$(mktemp -d)
    awk -v scene="$scene" -v tmp="$tmp" '
    function hit(ax, ay, bx, by,   t, x, y) {
        # Samples the segment; the first point inside the obstacle, or "".
        for (t = 0; t <= 1.0001; t += 0.02) {
            x = ax + (bx - ax) * t; y = ay + (by - ay) * t
            if (inside(x, y)) return sprintf("%d,%d", x, y)
        }
        return ""
    }
    function inside(x, y) {
        if (scene == "desk") return x >= 200 && x <= 392 && y >= 246 && y <= 262
        return (x >= 236 && x <= 250 && y >= 196) || (x >= 366 && x <= 380 && y >= 196)
    }
    BEGIN {
        sx = 80; sy = 222; l1 = 140; l2 = 130; n = 16
        for (f = 0; f < n; ++f) {
            s = f / (n - 1)
            if (scene == "desk") { wx = 300; wy = 90 + 110 * s }
            else { wx = 300; wy = 100 + 150 * s }
            dx = wx - sx; dy = wy - sy; d = sqrt(dx * dx + dy * dy)
            a = d / 2; h = sqrt(l1 * l1 - a * a)
            mx = sx + dx / 2; my = sy + dy / 2
            # The elbow on the lower side: the arm angle a six-axis arm cannot change.
            ex = mx - dy / d * h; ey = my + dx / d * h
            if (ey < my) { ex = mx + dy / d * h; ey = my - dx / d * h }
            c1 = hit(sx, sy, ex, ey); c2 = hit(ex, ey, wx, wy); c3 = hit(wx, wy, wx, wy + 34)
            out = sprintf("%s/%02d.txt", tmp, f)
            printf "-fill \047#d8d8d8\047 -stroke none -draw \"rectangle 0,320 409,345\"\n" > out
            if (scene == "desk") {
                printf "-fill \047#8b0000\047 -draw \"rectangle 200,246 392,262\" " >> out
                printf "-draw \"rectangle 208,262 222,320\" -draw \"rectangle 370,262 384,320\"\n" >> out
            } else {
                printf "-fill \047#8b0000\047 -draw \"rectangle 236,196 250,320\" " >> out
                printf "-draw \"rectangle 366,196 380,320\" -draw \"rectangle 236,306 380,320\"\n" >> out
            }
            printf "-fill \047#696969\047 -draw \"rectangle 50,300 110,320\" -draw \"rectangle 68,230 92,300\"\n" >> out
            printf "-fill none -strokewidth 20\n" >> out
            printf "-stroke \047%s\047 -draw \"line %d,%d %d,%d\"\n", (c1 ? "#e02020" : "#f4f4f4"), sx, sy, ex, ey >> out
            printf "-stroke \047%s\047 -draw \"line %d,%d %d,%d\"\n", (c2 ? "#e02020" : "#f4f4f4"), ex, ey, wx, wy >> out
            printf "-strokewidth 14 -stroke \047%s\047 -draw \"line %d,%d %d,%d\"\n", (c3 ? "#e02020" : "#f4f4f4"), wx, wy, wx, wy + 34 >> out
            printf "-stroke \047#505050\047 -strokewidth 3 -fill \047#b0b0b0\047 -draw \"circle %d,%d %d,%d\" -draw \"circle %d,%d %d,%d\" -draw \"circle %d,%d %d,%d\"\n", sx, sy, sx + 12, sy, ex, ey, ex + 11, ey, wx, wy, wx + 9, wy >> out
            c = c1 ? c1 : c2 ? c2 : c3
            if (c) {
                split(c, p, ",")
                printf "-stroke \047#ff0000\047 -strokewidth 4 -fill none -draw \"circle %d,%d %d,%d\"\n", p[1], p[2], p[1] + 14, p[2] >> out
            }
            close(out)
        }
    }'
    local list=()
    for recipe in "$tmp"/*.txt; do
        eval "convert -size 410x346 xc:'#9fb6cd' $(tr '\n' ' ' < "$recipe") '${recipe%.txt}.png'"
        list+=("${recipe%.txt}.png")
    done
    convert -delay 12 "${list[@]}" -loop 0 -layers Optimize "$file"
    rm -r "$tmp"
}

frames desk timg.gif
frames box timg2.gif
