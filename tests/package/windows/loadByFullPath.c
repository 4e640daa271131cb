// Loads relvou.dll by its full path, from a folder that holds none of the library's DLLs, as a program of its own
// would. The ways are "plain" (LoadLibrary), "altered" (LoadLibraryEx with LOAD_WITH_ALTERED_SEARCH_PATH) and "path"
// (LoadLibrary with the library's folder on PATH).
//
// Usage: test_loadByFullPath WAY LIBRARY ERROR      (it succeeds if the load ends with that error, 0 for none)

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static BOOL putFolderOnPath(const char* library) {
  char path[32768];
  const DWORD folderLength = (DWORD)(strrchr(library, '\\') - library);
  memcpy(path, library, folderLength);
  path[folderLength] = ';';
  const DWORD pathLength = GetEnvironmentVariableA("PATH", path + folderLength + 1, sizeof path - folderLength - 1);
  return pathLength < sizeof path - folderLength - 1 && SetEnvironmentVariableA("PATH", path);
}

int main(int argc, char** argv) {
  char library[MAX_PATH];
  if (argc != 4 || GetFullPathNameA(argv[2], sizeof library, library, NULL) >= sizeof library) return 2;

  HMODULE module = NULL;
  if (strcmp(argv[1], "plain") == 0) {
    module = LoadLibraryA(library);
  } else if (strcmp(argv[1], "altered") == 0) {
    module = LoadLibraryExA(library, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
  } else if (strcmp(argv[1], "path") == 0 && putFolderOnPath(library)) {
    module = LoadLibraryA(library);
  } else {
    return 2;
  }
  const DWORD error = module ? 0 : GetLastError();
  if (module) FreeLibrary(module);
  printf("Loading %s the %s way ends with error %lu\n", library, argv[1], (unsigned long)error);
  return error == strtoul(argv[3], NULL, 10) ? 0 : 1;
}
