// Stands in for a file system that refuses locks, as a network file system without its lock service does: while
// RELVOU_TEST_REFUSED_LOCKS holds an errno, every fcntl that sets or asks a record lock fails with it; while
// RELVOU_TEST_REFUSED_FLOCKS holds a file's name and an errno, such as "store.writer 37", so does every flock of a file
// of that name. While RELVOU_TEST_REFUSED_FORK_HANDLERS holds an errno, the system refuses every fork handler with it,
// as it does for want of memory. While RELVOU_TEST_REFUSED_LSTAT holds an errno, every lstat fails with it, as where
// the system has no memory for the walk or a folder on the way lets nobody look; with a name before the errno, only an
// lstat of a path that ends in that name. While RELVOU_TEST_REFUSED_RENAME holds an errno, every rename fails with it,
// as on a full disk; with a count after it, such as "28 1", only those after that many renames have gone through since
// the variable last changed. While RELVOU_TEST_REFUSED_WRITES holds a file's name and an errno, such as "store.count
// 28", so does every pwrite and posix_fallocate of a file of that name. A test's child loads it through LD_PRELOAD, and
// may change the variables as it runs.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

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

// The name is the last part of the path that the descriptor leads to.
static int refusalByName(const char* variable, int descriptor) {
  const char* const refused = getenv(variable);
  const char* const space = refused ? strchr(refused, ' ') : NULL;
  if (!space) return 0;
  char link[64];
  char path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = '\0';
  const char* const slash = strrchr(path, '/');
  const char* const name = slash ? slash + 1 : path;
  const size_t nameLength = (size_t)(space - refused);
  return strlen(name) == nameLength && strncmp(name, refused, nameLength) == 0 ? atoi(space + 1) : 0;
}

__attribute__((visibility("default"))) int flock(int descriptor, int operation) {
  const int error = refusalByName("RELVOU_TEST_REFUSED_FLOCKS", descriptor);
  if (error != 0) {
    errno = error;
    return -1;
  }
  int (*real)(int, int) = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, "flock");
  return real(descriptor, operation);
}

// Where pthread_atfork of every library ends up.
typedef void (*tHandler)(void);
__attribute__((visibility("default"))) int __register_atfork(tHandler prepare, tHandler parent, tHandler child,
                                                             void* library) {
  const char* const error = getenv("RELVOU_TEST_REFUSED_FORK_HANDLERS");
  if (error) return atoi(error);
  int (*real)(tHandler, tHandler, tHandler, void*) = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, "__register_atfork");
  return real(prepare, parent, child, library);
}

// The status is passed on untouched, whichever form of it the caller's headers name.
static int lookUp(const char* name, const char* path, void* information) {
  const char* const refused = getenv("RELVOU_TEST_REFUSED_LSTAT");
  const char* const space = refused ? strchr(refused, ' ') : NULL;
  const char* const slash = strrchr(path, '/');
  const char* const last = slash ? slash + 1 : path;
  if (refused && (!space || (strlen(last) == (size_t)(space - refused) && strncmp(last, refused, strlen(last)) == 0))) {
    errno = atoi(space ? space + 1 : refused);
    return -1;
  }
  int (*real)(const char*, void*) = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, name);
  return real(path, information);
}

__attribute__((visibility("default"))) int lstat(const char* path, void* information) {
  return lookUp("lstat", path, information);
}

__attribute__((visibility("default"))) int lstat64(const char* path, void* information) {
  return lookUp("lstat64", path, information);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to) {
  static char seen[64];
  static int done = 0;
  const char* const refused = getenv("RELVOU_TEST_REFUSED_RENAME");
  if (refused && strncmp(seen, refused, sizeof seen - 1) != 0) {
    strncpy(seen, refused, sizeof seen - 1);
    done = 0;
  }
  const char* const space = refused ? strchr(refused, ' ') : NULL;
  if (refused && (!space || done >= atoi(space + 1))) {
    errno = atoi(refused);
    return -1;
  }
  if (refused) ++done;
  int (*real)(const char*, const char*) = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, "rename");
  return real(from, to);
}

static ssize_t writeAt(const char* name, int descriptor, const void* bytes, size_t size, off_t offset) {
  const int error = refusalByName("RELVOU_TEST_REFUSED_WRITES", descriptor);
  if (error != 0) {
    errno = error;
    return -1;
  }
  ssize_t (*real)(int, const void*, size_t, off_t) = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, name);
  return real(descriptor, bytes, size, offset);
}

__attribute__((visibility("default"))) ssize_t pwrite(int descriptor, const void* bytes, size_t size, off_t offset) {
  return writeAt("pwrite", descriptor, bytes, size, offset);
}

__attribute__((visibility("default"))) ssize_t pwrite64(int descriptor, const void* bytes, size_t size, off_t offset) {
  return writeAt("pwrite64", descriptor, bytes, size, offset);
}

// It gives the error itself, and leaves errno alone.
static int allocate(const char* name, int descriptor, off_t offset, off_t length) {
  const int error = refusalByName("RELVOU_TEST_REFUSED_WRITES", descriptor);
  if (error != 0) return error;
  int (*real)(int, off_t, off_t) = NULL;
  *(void**)&real = dlsym(RTLD_NEXT, name);
  return real(descriptor, offset, length);
}

__attribute__((visibility("default"))) int posix_fallocate(int descriptor, off_t offset, off_t length) {
  return allocate("posix_fallocate", descriptor, offset, length);
}

__attribute__((visibility("default"))) int posix_fallocate64(int descriptor, off_t offset, off_t length) {
  return allocate("posix_fallocate64", descriptor, offset, length);
}
