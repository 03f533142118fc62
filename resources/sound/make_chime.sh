#!/usr/bin/env bash
# Makes chime.wav, Belmelder's alarm sound: three soft bell tones rising (C6, E6, G6), each a
# sine with two quieter overtones that dies away. Mono, 16 kHz, 16 bit and without dither, so
# the same sox makes the same file, small enough to live inside the program.
# Run it again after changing a note: resources/sound/make_chime.sh
set -euo pipefail
cd "$(dirname "$0")"
command -v sox >/dev/null || { echo "make_chime.sh needs sox (apt-get install sox)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=16000
length=1.2   # seconds of the whole chime
attack=0.012 # a fade-in this short is not heard as one, but it takes the click off a start

calc() { awk "BEGIN { printf \"%.3f\", $1 }"; }

tone() { # tone FILE SECONDS FREQUENCY VOLUME
    sox -D -n -r "$rate" -c 1 -b 16 "$1" synth "$2" sine "$3" vol "$4"
}

# note NAME FREQUENCY DELAY: one bell tone that starts DELAY seconds into the chime and rings
# to its end. The fundamental and the overtones at 2 and 3 times its pitch at falling strength;
# a logarithmic fade-out over nearly the whole tone makes it ring out like a bell.
note() {
    local name=$1 freq=$2 delay=$3 ring
    ring=$(calc "$length - $delay")
    tone "$work/f1.wav" "$ring" "$freq" 0.60
    tone "$work/f2.wav" "$ring" "$(calc "$freq * 2")" 0.18
    tone "$work/f3.wav" "$ring" "$(calc "$freq * 3")" 0.07
    sox -D -m "$work/f1.wav" "$work/f2.wav" "$work/f3.wav" "$work/$name.wav" \
        fade q "$attack" "$ring" "$(calc "$ring - $attack")" \
        fade l 0 "$ring" "$(calc "$ring * 0.97")" \
        pad "$delay" 0
}

note c 1046.50 0.00
note e 1318.51 0.14
note g 1567.98 0.28

# Mixed at a third each, then brought to a comfortable level well below full scale.
sox -D -m -v 0.34 "$work/c.wav" -v 0.34 "$work/e.wav" -v 0.34 "$work/g.wav" \
    -r "$rate" -c 1 -b 16 chime.wav norm -3
echo "chime.wav: $(stat -c %s chime.wav) bytes"
