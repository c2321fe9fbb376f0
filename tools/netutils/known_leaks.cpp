// Built into the utilities of a sanitizer build only: leaks of the libraries they link,
// which the leak checker must not count as theirs. libcups 2.4's cupsGetNamedDest loses
// an array of the options it parses from the user's lpoptions (seen after an endcap that
// left a Dest line of an instance and one of a queue the server does not list).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:cupsGetNamedDest\n";
}

// A suppressed leak is not the utility's to report: standard error stays its own.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}

// libcups is built without frame pointers: only the slow unwinder finds the libcups
// function that called the allocator, which the suppression names.
extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
