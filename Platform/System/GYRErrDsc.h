// GYRErrDsc.h - one entry of an error class's table of messages.
#pragma once

struct GYRErrDsc {
  unsigned int id;       // the error identifier
  const char* messageId; // its message identifier in the catalog
  const char* text;      // the message text
};
