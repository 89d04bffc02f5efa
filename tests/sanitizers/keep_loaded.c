/* Preloaded into the sanitized test run: dlclose() leaves every library in place until the
 * process ends, so that LeakSanitizer, which reports at exit, can name the library a leak came
 * from (SDL unloads the GL driver when its video closes) and lsan.supp can list it by name.
 * Built without sanitizers: it is preloaded into every process of the run. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
