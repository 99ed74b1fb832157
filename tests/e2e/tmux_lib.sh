# Shared by the terminal tests: a tmux server of our own, a pane running a
# shell, and waiting for what the pane shows. Source it with bin= set.
export LC_ALL=C.utf8
socket="vgapoly-e2e-$$"
work=$(mktemp -d)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
frozen=  # the tmux server's pid while a test holds it stopped
cleanup() { [ -n "$frozen" ] && kill -CONT "$frozen"; tm kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

failed=0
fail() { echo "FAIL: $*"; failed=1; }
die() { echo "FAIL: $*"; echo "--- pane:"; tm capture-pane -p -t e2e 2>/dev/null; exit 1; }

# A detached session WIDTH x HEIGHT with a plain shell in it.
start_session() {
  tm new-session -d -s e2e -x "$1" -y "$2" "env PS1='$ ' TERM=tmux-256color bash --norc --noprofile"
  tm set-option -t e2e window-size manual
  wait_for '^\$' 10 || die "no shell prompt"
}

pane() { tm capture-pane -p -t e2e "$@"; }

# Waits up to SECONDS for the command that follows to succeed.
until_ok() {
  local seconds=$1 i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for a line of the pane to match the extended regex.
wait_for() {
  local pattern=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to SECONDS for the pane to show a picture: cells of block
# symbols in colour, and none of the text that was there before.
block_cells() { pane | grep -oP '[\x{2580}-\x{259F}]' | wc -l; }
wait_for_picture() {
  local seconds=$1 i
  for ((i = 0; i < seconds * 10; i++)); do
    [ "$(block_cells)" -ge 20 ] && pane -e | grep -q $'\e\\[[0-9;]*[34]8;' && return 0
    sleep 0.1
  done
  return 1
}
