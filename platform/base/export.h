// Symbols are hidden unless they are marked with their library's macro. Compiles as C.
#pragma once

#ifdef _WIN32
#define RELVOU_EXPORT __declspec(dllexport)
#define RELVOU_IMPORT __declspec(dllimport)
#else
#define RELVOU_EXPORT __attribute__((visibility("default")))
#define RELVOU_IMPORT RELVOU_EXPORT
#endif

#ifdef RELVOU_BUILDING_PLATFORM
#define PLATFORM_API RELVOU_EXPORT
#else
#define PLATFORM_API RELVOU_IMPORT
#endif

#ifdef RELVOU_BUILDING_LIBRARY
#define RELVOU_API RELVOU_EXPORT
#else
#define RELVOU_API RELVOU_IMPORT
#endif
