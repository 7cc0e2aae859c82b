#!/usr/bin/env bash
# Draws the station's icons (48 x 48 PNG line drawings) and the slider handles of the themes
# with ImageMagick. Run after changing a drawing; the PNG files are committed.
#   <group>/<name>.png        for the dark bars and the dark home menu
#   light/<group>/<name>.png  the same bar icons in dark lines, for a theme with light bars
#                             (its "image" entries name them)
set -euo pipefail
cd "$(dirname "$0")"
# No time stamps, so that drawing again gives the same files.
stable="-define png:exclude-chunk=date,time"

font=DejaVu-Sans-Bold

# Lines, a muted line and the four signal colours, for the background the icons stand on;
# then the badges' fills, each with a word colour of at least 4.5 : 1 against it.
dark_palette() {
    fg='#f0f0f0' dim='#8c8c8c' green='#3cc45a' red='#e0463c' amber='#f0a030' blue='#3c8ce6'
    badge_amber='#f0a030' on_amber='#141414' badge_blue='#1f6fc8' badge_red='#d0342c'
}
light_palette() {
    fg='#2a2a2a' dim='#7a7a7a' green='#1b8f36' red='#c8281f' amber='#b86a00' blue='#1d64b8'
    badge_amber='#9a5800' on_amber='#ffffff' badge_blue='#1d64b8' badge_red='#c8281f'
}

out=.
draw() { # group/name, then drawing options
    mkdir -p "$out/${1%/*}"
    convert -size 48x48 xc:none -strokewidth 4 "${@:2}" $stable "PNG32:$out/$1.png"
}

# A power symbol: an open ring and a bar through its gap.
power() { # group/name colour
    draw "$1" -stroke "$2" -fill none -draw "arc 10,10 38,38 -60,240" \
        -draw "line 24,6 24,22"
}

# A word on a filled badge (operating mode, emergency stop): the word is what matters for
# safety, so it is drawn as large as the badge allows, bold, in a colour of high contrast
# with the badge, and stretched to the badge's inner box so that it still reads at the
# bars' icon size of 24 px.
badge() { # group/name badge-colour word-colour word
    mkdir -p "$out/${1%/*}"
    convert -size 48x48 xc:none -fill "$2" -draw "roundrectangle 0,7 47,40 7,7" \
        \( -size 600x200 xc:none -fill "$3" -font DejaVu-Sans-Condensed-Bold -pointsize 160 \
        -gravity center -annotate +0+0 "$4" -trim +repage -resize '40x22!' \) \
        -gravity center -compose over -composite $stable "PNG32:$out/$1.png"
}

# A ring with a mark inside.
ring() { # group/name colour, then the mark's drawing options
    local name=$1 colour=$2; shift 2
    draw "$name" -stroke "$colour" -fill none -draw "circle 24,24 24,4" "$@"
}

# A robot arm on its base.
arm() { # group/name
    draw "$1" -stroke "$fg" -fill none -draw "line 10,42 38,42" -draw "line 24,42 24,30" \
        -draw "line 24,30 14,16" -draw "line 14,16 34,10" -draw "circle 24,30 24,27" \
        -draw "circle 14,16 14,13"
}

# Arrows to all four sides: sets the drawing options in "arrows".
cross_arrows() { # colour
    arrows=(-stroke "$1" -draw "line 24,12 24,36" -draw "line 12,24 36,24" -fill "$1"
        -stroke none -draw "polygon 24,9 20,15 28,15" -draw "polygon 24,39 20,33 28,33"
        -draw "polygon 9,24 15,20 15,28" -draw "polygon 39,24 33,20 33,28")
}

# Everything that stands on the top menu and the status bar, in the palette set last.
bar_icons() {
    # Top menu: home menu, tool (a gripper), work object (a block), monitor window, side panel.
    draw body/home -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 5,24 24,7 43,24" \
        -draw "stroke-linejoin round polyline 11,19 11,41 37,41 37,19" \
        -draw "stroke-linejoin round polyline 20,41 20,29 28,29 28,41"
    draw body/tool -stroke "$fg" -fill none -draw "line 24,4 24,16" -draw "line 8,16 40,16" \
        -draw "stroke-linejoin round polyline 10,16 10,32 17,41" \
        -draw "stroke-linejoin round polyline 38,16 38,32 31,41"
    draw body/wobj -stroke "$fg" -fill none \
        -draw "stroke-linejoin round polygon 24,5 42,14 42,34 24,43 6,34 6,14" \
        -draw "stroke-linejoin round polyline 6,14 24,23 42,14" -draw "line 24,23 24,43"
    draw body/monitor -stroke "$fg" -fill none -draw "roundrectangle 4,7 44,35 4,4" \
        -draw "line 24,35 24,42" -draw "line 14,42 34,42" -strokewidth 3 \
        -draw "stroke-linejoin round stroke-linecap round polyline 11,28 18,21 25,25 32,15 37,18"
    draw body/menu_panel -stroke "$fg" -fill none -draw "roundrectangle 4,8 44,40 4,4" \
        -draw "line 29,8 29,40" -strokewidth 3 -draw "line 34,17 39,17" \
        -draw "line 34,24 39,24" -draw "line 34,31 39,31"

    # Log levels on the log button.
    ring log/info "$blue" -fill "$blue" -stroke none -draw "circle 24,15 24,12" \
        -draw "rectangle 22,21 26,35"
    draw log/warning -stroke "$amber" -fill none \
        -draw "stroke-linejoin round polygon 24,6 44,41 4,41" -fill "$amber" -stroke none \
        -draw "rectangle 22,17 26,30" -draw "circle 24,35 24,32.5"
    ring log/error "$red" -draw "line 17,17 31,31" -draw "line 31,17 17,31"

    # Status bar: controller link, two plug halves joined or apart.
    draw body/connected -stroke "$green" -fill none -draw "roundrectangle 4,16 20,32 4,4" \
        -draw "roundrectangle 28,16 44,32 4,4" -draw "line 20,24 28,24"
    draw body/disconnected -stroke "$dim" -fill none -draw "roundrectangle 2,16 16,32 4,4" \
        -draw "roundrectangle 32,16 46,32 4,4" -stroke "$red" -draw "line 20,16 28,32"

    draw body/user -stroke "$fg" -fill none -draw "circle 24,15 24,7" \
        -draw "arc 8,28 40,60 180,360"
    arm body/robot

    badge body/mode_manual "$badge_amber" "$on_amber" MAN
    badge body/mode_auto "$badge_blue" '#ffffff' AUTO

    power body/power_on "$green"
    power body/power_off "$dim"
    badge body/power_estop "$badge_red" '#ffffff' STOP
    badge body/power_gstop "$badge_amber" "$on_amber" STOP

    # Robot states.
    ring body/state_idle "$green" -fill "$green" -stroke none -draw "rectangle 17,15 21,33" \
        -draw "rectangle 27,15 31,33"
    ring body/state_start "$green" -fill "$green" -stroke none \
        -draw "polygon 19,14 35,24 19,34"
    ring body/state_error "$red" -fill "$red" -stroke none -draw "rectangle 22,12 26,28" \
        -draw "circle 24,34 24,32"
    ring body/state_demo_stop "$blue" -fill "$blue" -stroke none -draw "rectangle 16,16 32,32"
    cross_arrows "$fg"
    ring body/state_jog_move "$fg" "${arrows[@]}"
    ring body/state_drag "$fg" -stroke "$fg" -draw "line 15,33 31,17" -fill "$fg" \
        -stroke none -draw "polygon 35,13 23,15 33,25"
    ring body/state_dynamic_ident "$amber" -fill none -strokewidth 3 \
        -draw "stroke-linejoin round fill none polyline 10,24 12,18 14,15 16,15 18,20 \
        20,26 22,31 24,33 26,31 28,26 30,20 32,15 34,15 36,18 38,23"
    draw body/state_collaboration -stroke "$blue" -fill none -draw "circle 17,24 17,10" \
        -stroke "$green" -draw "circle 31,24 31,10"
}

# The home menu's tiles, one per module; the menu is dark in every theme.
menu_tiles() {
    cross_arrows "$fg"
    draw body/menu_move "${arrows[@]}"
    draw body/menu_project -stroke "$fg" -fill none \
        -draw "stroke-linejoin round polygon 4,10 18,10 22,15 44,15 44,40 4,40" \
        -draw "line 4,21 44,21"
    arm body/menu_robot
    # Diagnosis: a clipboard with a pulse.
    draw body/menu_log -stroke "$fg" -fill none -draw "roundrectangle 9,7 39,44 3,3" \
        -fill "$fg" -draw "roundrectangle 17,3 31,10 2,2" -fill none -strokewidth 3 \
        -draw "stroke-linejoin round stroke-linecap round polyline 14,28 19,28 22,21 26,35 \
        29,28 34,28"
    draw body/menu_guide -stroke "$fg" -fill none -draw "roundrectangle 5,5 43,43 8,8" \
        -fill "$fg" -stroke none -draw "polygon 19,14 35,24 19,34"
    # A gear: a ring and eight teeth.
    draw body/menu_option -stroke "$fg" -fill none -draw "circle 24,24 24,12" \
        -draw "circle 24,24 24,20" -strokewidth 6 \
        -draw "line 24,11 24,4" -draw "line 24,37 24,44" -draw "line 11,24 4,24" \
        -draw "line 37,24 44,24" -draw "line 33,15 38,10" -draw "line 15,15 10,10" \
        -draw "line 33,33 38,38" -draw "line 15,33 10,38"
    ring body/menu_help "$fg" -stroke none -fill "$fg" -font "$font" -pointsize 28 \
        -gravity center -annotate +0+1 "?"
}

# Slider handles (32 x 30): a knob at rest, lit under the mouse, in the accent when held.
handle() { # name fill rim
    mkdir -p "$out/widget"
    convert -size 32x30 xc:none -strokewidth 2 -stroke "$3" -fill "$2" \
        -draw "roundrectangle 3,2 28,27 8,8" $stable "PNG32:$out/widget/$1.png"
}

# Robot pictures of the connection page's controller cards (200 x 200): a light arm with dark
# outlines and blue joints, which reads on a page of either brightness. The seven-axis arm
# stands taller than the three-kilogram one; "unknown" is a grey arm with a question mark.
robot_picture() { # name body joint, then the arm's lines as "x,y x,y ..." and the width
    local name=$1 body=$2 joint=$3 points=$4 width=$5
    local outline='#3a3f47' joints=() p
    for p in $points; do
        joints+=(-draw "circle ${p} $((${p%,*} + width / 2 + 3)),${p#*,}")
    done
    mkdir -p "$out/option"
    convert -size 200x200 xc:none \
        -fill "$outline" -draw "roundrectangle 52,170 148,188 6,6" \
        -fill "$body" -draw "roundrectangle 56,173 144,185 4,4" \
        -stroke "$outline" -strokewidth $((width + 6)) -fill none \
        -draw "stroke-linecap round stroke-linejoin round polyline $points" \
        -stroke "$body" -strokewidth "$width" \
        -draw "stroke-linecap round stroke-linejoin round polyline $points" \
        -stroke "$outline" -strokewidth 3 -fill "$joint" "${joints[@]}" \
        "${@:6}" $stable "PNG32:$out/option/$name.png"
}

option_pictures() {
    robot_picture plova7 '#dfe3e8' '#3c8ce6' "100,170 100,120 70,78 118,40 150,52 160,76" 20
    robot_picture plova3 '#dfe3e8' '#3c8ce6' "100,170 100,134 76,104 116,82 140,96" 16
    robot_picture unknown '#b8bcc2' '#8c9096' "100,170 100,120 70,78 118,40 150,52 160,76" 20 \
        -stroke '#3a3f47' -strokewidth 2 -fill '#f0a030' -font "$font" -pointsize 72 \
        -gravity center -annotate +38+22 "?"
}

# The program editor's icons (tool bar, search bar, status, pointer markers). They stand on the
# editor page of either theme, dark or light, so one set in mid tones reads on both.
editor_icons() {
    local fg='#6f7d8c' green='#2e9e4a' amber='#d08a1a' red='#d0453a' blue='#2f7fd0'
    # Save status: a disk, green when saved, amber with a dot when not, muted when nothing is
    # open, a padlock when the robot locks the editor, a turning wheel of dots while a
    # program runs.
    disk() { # group/name colour, then more drawing options
        local name=$1 colour=$2; shift 2
        draw "$name" -stroke "$colour" -fill none \
            -draw "stroke-linejoin round polygon 6,6 36,6 42,12 42,42 6,42" \
            -draw "rectangle 14,6 32,16" -draw "rectangle 13,26 35,42" "$@"
    }
    disk project/saved "$green"
    disk project/not_saved "$amber" -fill "$amber" -stroke none -draw "circle 24,34 24,30"
    disk project/uneditable "$fg" -stroke "$red" -draw "line 4,44 44,4"
    draw project/system -stroke "$amber" -fill none -draw "roundrectangle 8,22 40,44 3,3" \
        -draw "arc 14,6 34,34 180,360" -draw "line 14,20 14,24" -draw "line 34,20 34,24" \
        -fill "$amber" -stroke none -draw "circle 24,33 24,30"
    local frame angle x y dots
    for frame in 0 1 2 3 4 5 6 7; do
        dots=()
        for angle in 0 1 2 3 4 5 6 7; do
            x=$(awk "BEGIN{printf \"%.1f\", 24 + 16 * sin($angle * 3.14159265 / 4)}")
            y=$(awk "BEGIN{printf \"%.1f\", 24 - 16 * cos($angle * 3.14159265 / 4)}")
            if [ "$angle" = "$frame" ]; then
                dots+=(-fill "$green" -draw "circle $x,$y $x,$(awk "BEGIN{print $y - 6}")")
            else
                dots+=(-fill "$fg" -draw "circle $x,$y $x,$(awk "BEGIN{print $y - 3.5}")")
            fi
        done
        draw "project/running_$frame" -stroke none "${dots[@]}"
    done

    # Editing: undo and redo, cut, copy, paste, lines up and down, comment, delete a line,
    # search, the statement builder.
    draw project/undo -stroke "$fg" -fill none -draw "line 12,10 28,10" \
        -draw "arc 12,10 44,42 270,90" -draw "line 28,42 16,42" -fill "$fg" -stroke none \
        -draw "polygon 3,10 14,2 14,18"
    draw project/redo -stroke "$fg" -fill none -draw "line 36,10 20,10" \
        -draw "arc 4,10 36,42 90,270" -draw "line 20,42 32,42" -fill "$fg" -stroke none \
        -draw "polygon 45,10 34,2 34,18"
    draw project/cut -stroke "$fg" -fill none -draw "circle 14,36 14,30" \
        -draw "circle 34,36 34,30" -draw "line 18,31 34,6" -draw "line 30,31 14,6"
    draw project/copy -stroke "$fg" -fill none -draw "roundrectangle 6,6 30,32 3,3" \
        -draw "roundrectangle 18,16 42,42 3,3"
    draw project/paste -stroke "$fg" -fill none -draw "roundrectangle 8,8 40,44 3,3" \
        -fill "$fg" -draw "roundrectangle 17,4 31,12 2,2" -stroke none \
        -draw "rectangle 15,22 33,25" -draw "rectangle 15,31 29,34"
    draw project/move_up -stroke "$fg" -fill none -draw "line 24,42 24,12" \
        -draw "line 6,42 16,42" -draw "line 32,42 42,42" -fill "$fg" -stroke none \
        -draw "polygon 24,4 14,16 34,16"
    draw project/move_down -stroke "$fg" -fill none -draw "line 24,6 24,36" \
        -draw "line 6,6 16,6" -draw "line 32,6 42,6" -fill "$fg" -stroke none \
        -draw "polygon 24,44 14,32 34,32"
    draw project/comment -stroke "$green" -fill none -draw "line 8,40 20,8" \
        -draw "line 26,40 38,8"
    draw project/del_line -stroke "$fg" -fill none -draw "line 4,14 44,14" \
        -draw "line 4,34 16,34" -stroke "$red" -draw "line 24,26 40,42" -draw "line 40,26 24,42"
    draw project/search -stroke "$fg" -fill none -draw "circle 20,20 20,8" \
        -strokewidth 6 -draw "line 29,29 42,42"
    draw project/empression -stroke "$fg" -fill none -draw "roundrectangle 4,8 44,40 4,4" \
        -stroke "$blue" -draw "line 24,16 24,32" -draw "line 16,24 32,24"

    # Search bar: backward and forward, replace one and all, open and close the replace row.
    draw project/back -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 30,8 14,24 30,40"
    draw project/front -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 18,8 34,24 18,40"
    draw project/replace -stroke "$fg" -fill none -draw "roundrectangle 4,6 18,20 2,2" \
        -stroke "$blue" -draw "roundrectangle 30,28 44,42 2,2" -stroke "$fg" \
        -draw "stroke-linejoin round polyline 11,26 11,35 24,35" -fill "$fg" -stroke none \
        -draw "polygon 28,35 22,30 22,40"
    draw project/replace_all -stroke "$fg" -fill none -draw "roundrectangle 4,4 18,14 2,2" \
        -draw "roundrectangle 4,18 18,28 2,2" -stroke "$blue" \
        -draw "roundrectangle 30,24 44,34 2,2" -draw "roundrectangle 30,38 44,46 2,2" \
        -stroke "$fg" -draw "line 20,24 28,32" -fill "$fg" -stroke none \
        -draw "polygon 30,34 22,33 29,26"
    draw project/up_arrow -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 8,32 24,16 40,32"
    draw project/down_arrow -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 8,16 24,32 40,16"

    # Pointer markers in the margin: the execution pointer a filled arrow, the advance
    # pointer an open one.
    draw project/pp -stroke none -fill "$amber" -draw "polygon 4,16 24,16 24,6 44,24 24,42 24,32 4,32"
    draw project/ap -stroke "$blue" -fill none \
        -draw "stroke-linejoin round polygon 6,17 25,17 25,9 42,24 25,39 25,31 6,31"

    # The edit group's fold button.
    draw body/fold -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 24,10 10,24 24,38" \
        -draw "stroke-linejoin round stroke-linecap round polyline 38,10 24,24 38,38"
    draw body/unfold -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 10,10 24,24 10,38" \
        -draw "stroke-linejoin round stroke-linecap round polyline 24,10 38,24 24,38"
}

# The log pop-up's close button: a cross. The pop-up is dark in every theme, so it has one
# light set only.
log_icons() {
    draw log/close -stroke "$fg" -draw "stroke-linecap round line 14,14 34,34" \
        -draw "stroke-linecap round line 34,14 14,34"
}

# The demonstration buttons stand on light page buttons in every theme: dark lines; the
# demonstrations' list entries stand on a coloured button with white text: white lines.
demo_icons() {
    draw demo/start -stroke none -fill "$green" -draw "polygon 14,8 40,24 14,40"
    draw demo/pause -stroke none -fill "$amber" -draw "rectangle 12,9 20,39" \
        -draw "rectangle 28,9 36,39"
    draw demo/stop -stroke none -fill "$red" -draw "roundrectangle 10,10 38,38 3,3"
    draw demo/loop -stroke "$dim" -fill none -draw "arc 8,8 40,40 30,330" -stroke none \
        -fill "$dim" -draw "polygon 41,16 41,30 31,23"
    draw demo/loop_enabled -stroke "$blue" -fill none -draw "arc 8,8 40,40 30,330" \
        -stroke none -fill "$blue" -draw "polygon 41,16 41,30 31,23"
    draw demo/item -stroke '#ffffff' -fill none -draw "circle 24,24 24,6" -stroke none \
        -fill '#ffffff' -draw "polygon 19,15 34,24 19,33"
}

# The move side panel and its choosers: pictures on the panel's white pages and light menus
# in every theme, so one set in dark lines. A held button shows its picture in white on a
# tile of the accent colour.
held_tile() { # group/name: draws the tile, the drawing follows in white
    tile=(-fill "$blue" -stroke none -draw "roundrectangle 0,0 47,47 10,10" -fill none)
}
jog_sign() { # group/name colour plus|minus, then the tile options
    local name=$1 colour=$2 sign=$3; shift 3
    local bar=(-draw "line 14,24 34,24")
    [ "$sign" = plus ] && bar+=(-draw "line 24,14 24,34")
    draw "$name" "$@" -stroke "$colour" -fill none -draw "roundrectangle 5,5 43,43 9,9" \
        -strokewidth 5 "${bar[@]}"
}
posture_home() { # group/name colour, then the tile options
    local name=$1 colour=$2; shift 2
    draw "$name" "$@" -stroke "$colour" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 6,24 24,8 42,24" \
        -draw "stroke-linejoin round polyline 12,20 12,40 36,40 36,20" \
        -draw "line 24,40 24,28" -draw "circle 24,26 24,23"
}
posture_drag() { # a hand that pulls: palm and fingers
    local name=$1 colour=$2; shift 2
    draw "$name" "$@" -stroke "$colour" -fill none -strokewidth 3 \
        -draw "stroke-linejoin round polyline 14,40 10,28 10,22 14,22 17,30" \
        -draw "line 17,30 17,10" -draw "line 23,28 23,7" -draw "line 29,28 29,9" \
        -draw "line 35,29 35,14" \
        -draw "stroke-linejoin round polyline 35,29 35,36 30,42 18,42 14,40"
}
posture_transport() { # an arm folded onto its base
    local name=$1 colour=$2; shift 2
    draw "$name" "$@" -stroke "$colour" -fill none -draw "line 8,42 40,42" \
        -draw "line 14,42 14,30" -draw "line 14,30 36,30" -draw "line 36,30 22,20" \
        -draw "circle 14,30 14,27" -draw "circle 36,30 36,27"
}
move_icons() {
    for sign in plus minus; do
        jog_sign move/jog_$sign "$fg" $sign
        held_tile
        jog_sign move/jog_${sign}_pressed '#ffffff' $sign "${tile[@]}"
    done
    for posture in home drag transport; do
        posture_$posture move/posture_$posture "$fg"
        held_tile
        posture_$posture move/posture_${posture}_pressed '#ffffff' "${tile[@]}"
    done

    # Spaces: a joint turning, the world, the flange, the base frame's axes, a tool, a work
    # object.
    draw move/space_joint -stroke "$fg" -fill none -draw "circle 24,24 24,16" \
        -draw "line 24,24 24,42" -stroke "$blue" -draw "arc 6,6 42,42 200,340" \
        -fill "$blue" -stroke none -draw "polygon 40,19 34,13 43,11"
    draw move/space_world -stroke "$fg" -fill none -draw "circle 24,24 24,5" \
        -draw "ellipse 24,24 8,19 0,360" -draw "line 5,24 43,24" -strokewidth 3 \
        -draw "line 9,14 39,14" -draw "line 9,34 39,34"
    draw move/space_flange -stroke "$fg" -fill none -draw "circle 24,24 24,5" \
        -draw "circle 24,24 24,15" -fill "$fg" -stroke none -draw "circle 24,9 24,7" \
        -draw "circle 24,39 24,37" -draw "circle 9,24 11,24" -draw "circle 39,24 37,24"
    draw move/space_cartesian -stroke "$fg" -fill none -draw "line 12,36 12,8" \
        -draw "line 12,36 42,36" -draw "line 12,36 28,20" -fill "$fg" -stroke none \
        -draw "polygon 12,4 7,12 17,12" -draw "polygon 46,36 38,31 38,41" \
        -draw "polygon 31,17 22,20 28,26"
    draw move/space_tool -stroke "$fg" -fill none -draw "line 24,4 24,16" \
        -draw "line 8,16 40,16" -draw "stroke-linejoin round polyline 10,16 10,32 17,41" \
        -draw "stroke-linejoin round polyline 38,16 38,32 31,41"
    draw move/space_wobj -stroke "$fg" -fill none \
        -draw "stroke-linejoin round polygon 24,5 42,14 42,34 24,43 6,34 6,14" \
        -draw "stroke-linejoin round polyline 6,14 24,23 42,14" -draw "line 24,23 24,43"

    # Drag types: translation (arrows to four sides), rotation (a turning arrow), free (both).
    cross_arrows "$fg"
    draw move/drag_translation "${arrows[@]}"
    draw move/drag_rotation -stroke "$fg" -fill none -draw "arc 8,8 40,40 -30,250" \
        -fill "$fg" -stroke none -draw "polygon 38,12 30,20 42,24"
    draw move/drag_free "${arrows[@]}" -stroke "$blue" -fill none -strokewidth 3 \
        -draw "circle 24,24 24,15"

    # Steps: continuous motion (a long arrow) and the step sizes as figures.
    draw move/step_continuous -stroke "$fg" -fill none -draw "line 4,24 38,24" \
        -fill "$fg" -stroke none -draw "polygon 46,24 36,17 36,31" \
        -draw "polygon 30,24 22,17 22,31"
    for step in 10:10 1:1 01:.1 001:.01; do
        draw move/step_${step%%:*} -stroke "$fg" -fill none \
            -draw "roundrectangle 3,9 45,39 6,6" -stroke none -fill "$fg" -font "$font" \
            -pointsize 19 -gravity center -annotate +0+1 "${step#*:}"
    done
}

# The operation page's program buttons: back, run, stop, forward.
program_icons() {
    draw project/exec_previous -stroke none -fill "$fg" -draw "rectangle 8,10 13,38" \
        -draw "polygon 40,10 40,38 16,24"
    draw project/exec_start -stroke none -fill "$green" -draw "polygon 12,6 42,24 12,42"
    draw project/exec_pause -stroke none -fill "$red" -draw "roundrectangle 9,9 39,39 4,4"
    draw project/exec_next -stroke none -fill "$fg" -draw "rectangle 35,10 40,38" \
        -draw "polygon 8,10 8,38 32,24"
}

dark_palette
out=.
bar_icons
log_icons
menu_tiles
handle handle '#4a4a4a' '#9a9a9a'
handle handle_hover '#5e5e5e' '#d0d0d0'
handle handle_pressed '#0e639c' '#5aa0d8'
# The monitor pages' maximise button stands on a page of either kind: a mid grey reads on both.
draw move/maximize -stroke '#7f7f7f' -fill none \
    -draw "stroke-linejoin round polyline 6,18 6,6 18,6" \
    -draw "stroke-linejoin round polyline 30,6 42,6 42,18" \
    -draw "stroke-linejoin round polyline 42,30 42,42 30,42" \
    -draw "stroke-linejoin round polyline 18,42 6,42 6,30"
light_palette
demo_icons
dark_palette
editor_icons
# The log pages' search button (a magnifier) stands on a light page button in every theme:
# dark lines in both sets.
find_icon() {
    draw "$1" -stroke "$2" -fill none -draw "circle 20,20 20,8" -strokewidth 6 \
        -draw "stroke-linecap round line 29,29 41,41"
}
find_icon log/find '#4a4a4a'
find_icon light/log/find '#2a2a2a'
option_pictures

# The project pages' operation buttons stand on the page of either theme: a mid grey reads on
# both.
grey='#7f7f7f'
draw project/import -stroke "$grey" -fill none \
    -draw "stroke-linejoin round polyline 8,28 8,40 40,40 40,28" -draw "line 24,6 24,30" \
    -draw "stroke-linejoin round polyline 15,21 24,30 33,21"
draw project/export -stroke "$grey" -fill none \
    -draw "stroke-linejoin round polyline 8,28 8,40 40,40 40,28" -draw "line 24,30 24,6" \
    -draw "stroke-linejoin round polyline 15,15 24,6 33,15"
draw project/add -stroke "$grey" -fill none -draw "line 24,8 24,40" -draw "line 8,24 40,24"
draw project/edit -stroke "$grey" -fill none \
    -draw "stroke-linejoin round polygon 32,6 42,16 18,40 8,40 8,30" -draw "line 27,11 37,21"
draw project/remove -stroke "$grey" -fill none -draw "line 8,12 40,12" \
    -draw "stroke-linejoin round polyline 19,12 19,6 29,6 29,12" \
    -draw "stroke-linejoin round polyline 12,12 14,42 34,42 36,12" -draw "line 21,20 21,34" \
    -draw "line 27,20 27,34"

# The task file step's refresh from the folder: two arrows chasing round, in the same grey.
draw project/sync -stroke "$grey" -fill none -draw "path 'M 9,18.5 A 16,16 0 0,1 39,18.5'" \
    -draw "path 'M 39,29.5 A 16,16 0 0,1 9,29.5'" -draw "stroke-linejoin round polyline 33,13 39,19 45,13" \
    -draw "stroke-linejoin round polyline 3,35 9,29 15,35"

light_palette
out=light
bar_icons
handle handle '#fbfbfb' '#8a8a8a'
handle handle_hover '#e5f1fb' '#3c7fb1'
handle handle_pressed '#cce4f7' '#2c628b'

# The move side panel and the program buttons, in dark lines for the white pages.
light_palette
out=.
move_icons
program_icons

# The program editor page's bar: the task-module splitter, the program pointer to main and to
# the cursor, the routine chooser, check, loop (cycle and once) and the output panel. Like the
# editor's own icons they stand on a page of either theme, so one set in mid tones.
coder_icons() {
    local fg='#6f7d8c' green='#2e9e4a' amber='#d08a1a' blue='#2f7fd0'
    draw project/splitter -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 16,6 32,24 16,42"
    draw project/pp_main -stroke none -fill "$amber" \
        -draw "polygon 4,16 20,16 20,6 38,24 20,42 20,32 4,32" -stroke "$fg" -fill none \
        -draw "line 42,6 42,42"
    draw project/pp_cursor -stroke none -fill "$amber" \
        -draw "polygon 4,16 20,16 20,6 36,24 20,42 20,32 4,32" -stroke "$blue" -fill none \
        -draw "line 42,8 42,40" -draw "line 38,8 46,8" -draw "line 38,40 46,40"
    draw project/func -stroke "$fg" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 16,6 10,6 10,42 16,42" \
        -draw "stroke-linejoin round stroke-linecap round polyline 32,6 38,6 38,42 32,42" \
        -stroke "$blue" -draw "line 18,18 30,18" -draw "line 18,30 30,30"
    draw project/check -stroke "$green" -fill none \
        -draw "stroke-linejoin round stroke-linecap round polyline 8,26 19,37 40,12"
    draw project/loop_cycle -stroke "$fg" -fill none -draw "arc 6,6 42,42 20,300" \
        -fill "$fg" -stroke none -draw "polygon 44,4 44,20 30,12"
    draw project/loop_once -stroke "$fg" -fill none -draw "line 4,24 34,24" \
        -draw "line 42,8 42,40" -fill "$fg" -stroke none -draw "polygon 38,24 26,14 26,34"
    draw project/print -stroke "$fg" -fill none -draw "roundrectangle 4,6 44,42 3,3" \
        -draw "line 4,14 44,14" -stroke "$blue" -draw "line 11,23 23,23" \
        -draw "line 11,31 31,31"
}
coder_icons
# The monitor window. A task's state on the task tab: running (a green triangle) or not (a
# grey square), on the page of either theme. The check-box and radio indicators of the
# monitor pages (32 x 24): a box or ring, filled with the accent and marked white when on.
dark_palette
out=.
draw project/run -stroke none -fill "$green" -draw "polygon 14,8 40,24 14,40"
draw project/stop -stroke none -fill '#7f7f7f' -draw "roundrectangle 12,12 36,36 3,3"
indicator() { # widget/name, then the drawing options
    mkdir -p "$out/${1%/*}"
    convert -size 32x24 xc:none -strokewidth 2 "${@:2}" $stable "PNG32:$out/$1.png"
}
indicator widget/chb_unchecked -stroke '#7f7f7f' -fill white -draw "roundrectangle 7,3 25,21 3,3"
indicator widget/chb_checked -stroke '#1d64b8' -fill '#1d64b8' \
    -draw "roundrectangle 7,3 25,21 3,3" -stroke white -strokewidth 3 -fill none \
    -draw "stroke-linejoin round polyline 10,12 14,17 22,7"
indicator widget/rdb_unchecked -stroke '#7f7f7f' -fill white -draw "circle 16,12 16,3"
indicator widget/rdb_checked -stroke '#1d64b8' -fill white -draw "circle 16,12 16,3" \
    -stroke none -fill '#1d64b8' -draw "circle 16,12 16,7"

# The combo box arrow of the 3-D monitor (12 x 8): a chevron in the bar lines of each theme.
drop_down() { # folder colour
    mkdir -p "$1/widget"
    convert -size 12x8 xc:none -strokewidth 2 -stroke "$2" -fill none \
        -draw "stroke-linejoin round polyline 1,1 6,6 11,1" $stable "PNG32:$1/widget/drop_down.png"
}
drop_down . '#f0f0f0'
drop_down light '#2a2a2a'
