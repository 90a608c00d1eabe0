// GYRGetEnv.h - environment lookup of the framework.
#pragma once

// The value of the environment variable, or null when it is unset (a null name
// gives null). The text lives for the rest of the process, even when the
// variable is changed later: each distinct value is kept, never re-pointed.
// Safe to call from several threads.
const char* GYRGetEnv(const char* name);
