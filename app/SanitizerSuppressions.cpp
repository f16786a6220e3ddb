// Read by the leak checker of sanitizer builds only; other builds never call it.
//
// SDL's X11 video keeps a D-Bus connection, and libdbus holds its memory until
// dbus_shutdown(), which SDL leaves uncalled because other users of the library may still
// need it. That memory is not ours and is still in use at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
