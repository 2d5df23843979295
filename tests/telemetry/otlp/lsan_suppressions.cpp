// Debian 12's c-ares (1.18) leaks a few bytes for every answer it takes from
// /etc/hosts (such as "localhost") inside ares_getaddrinfo, which gRPC's DNS
// resolver calls. The library has no frame pointers, so the leak report's
// stack ends inside it and only the module can be named: allocations made by
// c-ares itself are ignored; any other leak still fails this test binary.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libcares.so\n";
}

// Keeps the report of the known leak above out of every passing run's output.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
