#!/bin/sh
# WebKitGTK's MiniBrowser as WebKitWebDriver starts it, with how it ended noted in the engine's
# runtime folder: a browser that crashes as it starts leaves the driver waiting for it for ever,
# and the engine learns of the crash from here.
"$SIGNCALC_MINIBROWSER_BINARY" "$@"
status=$?
echo "$status" >>"$XDG_RUNTIME_DIR/minibrowser-exits"
exit "$status"
