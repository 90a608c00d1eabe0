// GYRGetEnv.h - environment lookup of the framework.
#pragma once

// The value of the environment variable, or null when it is unset (a null name
// gives null). The text lives for the rest of the process, even when the
// variable is changed later: each distinct value is kept, never re-pointed.
// Safe to call from several threads. On Windows the environment is read as the
// system holds it (what _putenv and SetEnvironmentVariable set, empty values
// too), and the value given in UTF-8.
const char* GYRGetEnv(const char* name);
