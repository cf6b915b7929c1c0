# Sourced: starts a private Xvfb, exports its DISPLAY, and sets $xvfb to its pid.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb <&3
read -r number <&3
exec 3<&-
export DISPLAY=":$number"
