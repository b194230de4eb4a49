#!/bin/sh
# The thumbnailer a desktop could have without Pictaro, as bench/peers.sh
# measures `pictaro-cli thumbnail` against it: the program's icon groups
# taken out with wrestool, the images of the first with icotool, the largest
# of them brought down to SIZE with ImageMagick's convert.
#   bench/peer_thumbnailer.sh SIZE INPUT OUTPUT.png
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/groups" "$work/images"
wrestool -x -t14 -o "$work/groups" "$2" 2>/dev/null
first=$(ls "$work/groups" | head -n 1)
[ -n "$first" ] || exit 1
icotool -x -o "$work/images" "$work/groups/$first" 2>/dev/null
largest=$(ls -S "$work/images" | head -n 1)
convert "$work/images/$largest" -resize "${1}x${1}>" "$3"
