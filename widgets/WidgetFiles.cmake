# The shared half of the form library, which every backend builds into `widgets` with its own
# peer's files (Peer.h says what a peer implements).
set(SIGNCALC_WIDGET_FILES ${CMAKE_CURRENT_LIST_DIR}/Forms.cpp)
