# Sourced, not run: defines start_xvfb LOGFOLDER, which starts a virtual X
# server on a display number that other X servers on the machine are unlikely
# to use, waits until it answers, exports DISPLAY and adds its process to the
# caller's `pids`; it returns 1 when ten numbers failed. -noreset: otherwise
# the server resets, refusing connections for a moment, whenever its last
# client leaves.
start_xvfb() {
    local display pid
    for _ in $(seq 10); do
        display=$((100 + RANDOM % 800))
        [ -e "/tmp/.X$display-lock" ] && continue
        Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$1/xvfb.log" &
        pid=$!
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            if DISPLAY=":$display" xdotool getdisplaygeometry >/dev/null 2>&1; then
                sleep 0.2
                if kill -0 "$pid" 2>/dev/null; then
                    pids+=("$pid")
                    export DISPLAY=":$display"
                    return 0
                fi
                break
            fi
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    return 1
}
