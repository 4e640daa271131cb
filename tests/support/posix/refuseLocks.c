// Stands in for a file system that refuses record locks, as a network file system without its lock service does: while
// RELVOU_TEST_REFUSED_LOCKS holds an errno, every fcntl that sets or asks a record lock fails with it. A test's child
// loads it through LD_PRELOAD, and may change the variable as it runs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdlib.h>

typedef int (*tControl)(int, int, ...);

static int refusalOf(int command) {
  switch (command) {
    case F_SETLK:
    case F_SETLKW:
    case F_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
    case F_OFD_GETLK: break;
    default: return 0;
  }
  const char* const error = getenv("RELVOU_TEST_REFUSED_LOCKS");
  return error ? atoi(error) : 0;
}

// The third argument, where there is one, is a pointer or an int, and either passes as a pointer.
static int control(const char* name, int descriptor, int command, void* argument) {
  const int error = refusalOf(command);
  if (error != 0) {
    errno = error;
    return -1;
  }
  tControl real = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, name);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "fcntl");
  return real(descriptor, command, argument);
}

__attribute__((visibility("default"))) int fcntl(int descriptor, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);
  return control("fcntl", descriptor, command, argument);
}

__attribute__((visibility("default"))) int fcntl64(int descriptor, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* const argument = va_arg(arguments, void*);
  va_end(arguments);
  return control("fcntl64", descriptor, command, argument);
}
