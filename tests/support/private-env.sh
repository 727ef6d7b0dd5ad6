# Sourced by the test launchers. private_env WORK gives everything started afterwards a home, XDG folders,
# runtime and temporary folders of its own under WORK, no way to the machine's buses, and a closed proxy:
# a test never reads or writes the user's files, never finds the real NetworkManager and never sends anything
# out, whatever the caller's environment holds.
private_env() {
    local work=$1
    mkdir -p "$work/home" "$work/config" "$work/data" "$work/state" "$work/cache" "$work/runtime" "$work/tmp"
    chmod 700 "$work/home" "$work/config" "$work/data" "$work/state" "$work/cache" "$work/runtime"
    # Tests run code as an ordinary user too, who needs a temporary folder as on any system: others may pass
    # through WORK (not list it) into a temporary folder shared like /tmp.
    chmod 711 "$work"
    chmod 1777 "$work/tmp"
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
    export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
    # Tests that need a bus start their own.
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no-system-bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
    # A proxy on a closed local port: a web check sends nothing out, not even a name look-up. No exceptions.
    export http_proxy="http://127.0.0.1:9" https_proxy="http://127.0.0.1:9" HTTPS_PROXY="http://127.0.0.1:9"
    unset no_proxy NO_PROXY all_proxy ALL_PROXY HTTP_PROXY
}
