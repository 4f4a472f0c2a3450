/* Linked into every program of the sanitized test tree, never into a
 * release build. The GL driver, the audio back ends and the D-Bus client are
 * loaded with dlopen and unloaded again at shutdown; LeakSanitizer reports at
 * exit, when the code that allocated is gone, and its report could then name
 * neither the library nor the function, so no suppression could match it.
 * Keeping every library loaded until exit keeps those reports attributable:
 * a leak inside the system libraries is suppressed by name, one of ours is
 * reported with its stack. The program's own definition takes precedence
 * over the C library's for every caller. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
