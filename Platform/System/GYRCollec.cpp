// GYRCollec.cpp - the index error of the framework's lists.
#include "GYRCollec.h"

#include <exception>
#include <new>
#include <string>

#include "GYRInternalError.h"

void GYRCollecRaiseIndexError(int index, int size) {
  GYRInternalError* error = new GYRInternalError(1, "IndexOutOfRange", "GYRSystem");
  // The allocation test switch may have been left on: one more try before giving up.
  if (!error) error = new GYRInternalError(1, "IndexOutOfRange", "GYRSystem");
  if (!error) throw std::bad_alloc();
  const std::string text =
      "list index " + std::to_string(index) +
      (size > 0 ? " is outside 1.." + std::to_string(size) : " is outside the empty list");
  error->SetMessageText(text.c_str());
  error->raise();
  std::terminate(); // GYRInternalError::raise() always throws
}
