#!/bin/bash
# The terminal front end in a real terminal that draws pictures, under a
# virtual X server: xterm playing a VT340 (sixel graphics) or kitty (its own
# graphics protocol, drawn with Mesa's software OpenGL). Driven with keys as
# a person would, to the picture pass 1 leaves held: the bytes the program
# sent hold that terminal's images, and the screenshot of the terminal shows
# the captured frame in its colours and in the 4:3 shape of a VGA monitor.
# xterm-vt420, xterm as it starts by default, has no sixels and says so: the
# picture comes in Unicode blocks, no sixel sent, still 4:3 (its colours are
# xterm's 256, so they are not compared). Ctrl+C then ends the run with a
# break. xterm-80x24 is the VT340 at 80 x 24 in DejaVu Sans Mono, where the
# picture is as tall as the screen. Skipped when the terminal is not installed.
# Usage: graphics_terminal.sh xterm|xterm-80x24|xterm-vt420|kitty VGAPOLY PICTURE_MATCH
set -u
terminal=$1 bin=$(realpath "$2") picture_match=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_lib.sh"
command -v "${terminal%-*}" >/dev/null || { echo "SKIP: ${terminal%-*} is not installed"; exit 0; }
command -v script >/dev/null || { echo "SKIP: script (util-linux) is not installed"; exit 0; }
terminal_pid=
at_exit 'kill $terminal_pid'
show_on_failure err
at_failure '[ -f "$work/shot.xwd" ] && echo "--- picture_match: $("$picture_match" "$work/shot.xwd" "$work/cap/03.png" 2>&1)"'

start_xvfb DISPLAY || die "Xvfb did not start"
export DISPLAY

# script(1) sits between the terminal and the program, keeping what the
# program sent; the terminal's answers pass through it both ways.
cat >"$work/run.sh" <<EOF
#!/bin/bash
cd "$work" || exit 1
script -q -f -e -c '"$bin" --display=terminal --capture "$work/cap" 2>"$work/err"' "$work/sent"
echo \$? >"$work/status"
EOF
chmod +x "$work/run.sh"
case $terminal in
  xterm)
    # A VT340 has sixel graphics; 256 colour registers, as a VGA has.
    xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
      -bg black -fg white -geometry 100x40 -e "$work/run.sh" 2>"$work/terminal.err" &
    image='\eP[0-9;]*q' ;;
  xterm-80x24)
    # Its picture takes the screen's height, which draws it to the last
    # row: one that reached it would scroll the caption away.
    xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
      -fa 'DejaVu Sans Mono' -fs 10 -bg black -fg white -geometry 80x24 -e "$work/run.sh" 2>"$work/terminal.err" &
    image='\eP[0-9;]*q' ;;
  xterm-vt420)
    xterm -bg black -fg white -geometry 100x40 -e "$work/run.sh" 2>"$work/terminal.err" &
    image= ;;
  kitty)
    LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=1 XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
      kitty --config NONE -o initial_window_width=800 -o initial_window_height=600 \
      -o background=#000000 -o window_padding_width=0 "$work/run.sh" 2>"$work/terminal.err" &
    image='\e_Ga=T' ;;
  *) die "no such terminal: $terminal" ;;
esac
terminal_pid=$!
# A terminal niced below busy cores (kitty on software OpenGL above all) can
# take tens of seconds to map its window; the bound only tells one that
# never starts.
wid=$(window_of "$terminal_pid" 600) || { cat "$work/terminal.err"; die "no $terminal window appeared"; }
# No window manager gives it the focus, and the keys go where the focus is.
xdotool windowfocus "$wid" 2>/dev/null
key() { xdotool key "$1" 2>/dev/null; }

# What the program writes and the keys it is sent both pass through the
# terminal, niced and busy decoding pictures beside busy cores: a key can take
# seconds to come through, so these bounds (30 s) only tell one that never does.
wait_for 300 test -s "$work/cap/01.png" || die "the program did not reach the opening screen"
key space
wait_for 300 test -s "$work/cap/02.png" || die "no key reached the program"
# The title's caption, "Original line routine....", as the terminal shows
# it: a box of lit pixels a text row high (not yet the opening text, which
# the terminal may still show). Held to the picture of the pass below.
caption=
caption_shown() {
  xwd -id "$wid" -silent >"$work/title.xwd" || return 1
  caption=$("$picture_match" --any "$work/title.xwd" "$work/cap/02.png" 2>&1) || return 1
  local h
  read -r _ _ _ _ h _ <<<"$caption"
  [ "$h" -lt 60 ]
}
# The terminal runs niced below every busy core and decodes a whole image
# before it shows any of it: beside a machine's worth of other work that has
# taken more than five seconds, so the bounds on what it shows (30 s) only
# tell a picture that never comes.
if [ -n "$image" ]; then
  wait_for 300 caption_shown || die "the $terminal shows no caption at the title: $caption"
fi
key space
wait_for 200 test -s "$work/cap/03.png" || die "pass 1 did not end"
if [ -n "$image" ]; then
  grep -qaP "$image" "$work/sent" || die "no $terminal image in what the program sent"
  least_close=0.85
else
  grep -qaP '\eP[0-9;]*q' "$work/sent" && die "sixels sent to a terminal that has none"
  grep -qa '▀\|▄\|█' "$work/sent" || die "no picture in block symbols sent"
  least_close=0
fi

# The terminal may still be drawing the last image: until the shot matches.
verdict=
shown_right() {
  xwd -id "$wid" -silent >"$work/shot.xwd" || return 1
  verdict=$("$picture_match" "$work/shot.xwd" "$work/cap/03.png") || return 1
  read -r _ _ _ _ _ _ shape _ _ _ close <<<"$verdict"
  # Whole cells round the 4:3 box by up to a cell; the colours are the frame's
  # but where the scaled picture blends an edge.
  awk -v s="$shape" -v c="$close" -v least="$least_close" 'BEGIN { exit !(s > 1.27 && s < 1.40 && c >= least) }'
}
wait_for 300 shown_right || die "the $terminal picture is not the frame: $verdict"
echo "$terminal: $verdict"

# The picture whole from its top row: an image that reached the terminal's
# last row would make it scroll, and the picture's top row would be gone,
# which the close share above forgives. At the title that row holds the
# caption: it must stand at the top of the picture of the pass, its full
# height, neither cut nor scrolled away.
if [ -n "$image" ]; then
  read -r _ _ picture_y _ picture_h _ <<<"$verdict"
  read -r _ _ caption_y _ caption_h _ <<<"$caption"
  read -r _ _ frame_y _ frame_h _ <<<"$("$picture_match" --any "$work/cap/02.png" "$work/cap/02.png")"
  # A frame row is picture_h / 200 pixels of the shot; a scaled edge may blur by one.
  awk -v py="$picture_y" -v ph="$picture_h" -v cy="$caption_y" -v ch="$caption_h" -v fy="$frame_y" -v fh="$frame_h" \
    'BEGIN { row = ph / 200; exit !(cy - py >= (fy - 1) * row - 1 && cy - py <= (fy + 1) * row + 1 && ch >= (fh - 1) * row) }' ||
    die "the $terminal caption is not whole at the picture's top: caption $caption; picture $verdict; in the frame rows $frame_y + $frame_h"
  echo "$terminal: caption $caption"
fi

key ctrl+c
wait_for 300 test -s "$work/status" || die "Ctrl+C did not end the program (30 s, through the terminal as above)"
[ "$(cat "$work/status")" -eq 130 ] || die "exit status $(cat "$work/status") after Ctrl+C, expected 130"
echo "PASS: $terminal showed the frame"
