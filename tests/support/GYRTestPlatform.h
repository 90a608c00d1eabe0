// GYRTestPlatform.h - what the test support needs of the operating system, one
// function per facility, so that the rest of the support is standard C++. Each
// system has its source: GYRTestPlatform_Posix.cpp, GYRTestPlatform_Windows.cpp
// (the build takes one). Not for the suites: they use GYRTestSupport.h.
#pragma once
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <sys/types.h>

namespace gyrtest {
namespace platform {

// The variable's value as the platform stand-in reads it, or nullopt when unset.
std::optional<std::string> GetEnv(const char* name);
// Sets (value null: unsets) a variable of the process's environment. An empty
// value stays an empty value on Windows too, where the stand-in reads it.
void SetEnv(const char* name, const char* value);
// Every variable of the process's environment, by name.
std::map<std::string, std::string> Environment();

// Sets the file-creation mask, returns the one before.
mode_t SetUmask(mode_t mask);

int ProcessId();
// A folder this process may make files in.
bool IsUsableFolder(const std::filesystem::path& folder);
// Makes a new folder below base named prefix and six characters nobody else
// got; throws std::runtime_error when it cannot.
std::filesystem::path MakeUniqueFolder(const std::filesystem::path& base, const std::string& prefix);
// Whether the permission bits of files and folders stop this process (not so
// for root, nor on Windows, where they are not what decides access).
bool PermissionBitsApply();

// The standard streams carry the bytes written to them: no line-end
// translation (Windows' C runtime makes "\n" into "\r\n" on text streams).
void StandardStreamsAsBytes();

// Points the stream's descriptor at the file at path, created and emptied, or,
// readOnly, at the existing file opened for reading only, so that every write
// to the stream fails; returns a descriptor of where it pointed before. Throws
// std::runtime_error when the file cannot be opened.
int RedirectStream(FILE* stream, const std::string& path, bool readOnly);
// Points the stream's descriptor back at saved, what RedirectStream returned.
void RestoreStream(FILE* stream, int saved);

} // namespace platform
} // namespace gyrtest
