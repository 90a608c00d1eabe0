// GYRXlatorStrToolsFrame.h - the frame every formatter and dump is written in; not exported.
//
// A formatter notes the target's length, appends its prefix, its own text and
// its suffix, and returns the characters added. XlatorFramed does all of that
// but the formatter's own text, which its body appends.
//
// Callers hand pieces of the target back in: a translator's own line as the
// suffix (a GYRUnicodeString converts silently to const char*), a qualifier
// that is the target itself. Such a text moves or dies as soon as the target
// grows. So every text the body reads comes through the
// frame, which looks at each one before the target is first changed: when any
// lies in the target, the whole piece is composed in a string of its own, while
// the target stays untouched, and appended in one step. Otherwise the body
// appends straight to the target and nothing is copied. Either way the text is
// the one a separate copy of each argument would give, and text appended before
// an exception stays in the target.
//
// The busiest formatters first try XlatorAppendShort: prefix, text and suffix
// made on the stack and appended in one step, which reads every affix before the
// target changes too; a text too long for the stack takes XlatorFramed.
#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "GYRUnicodeString.h"
#include "GYRXlatorStrToolsInternal.h"

// How a prefix or suffix is appended: unchanged, or as a format without
// arguments ("%%" gives "%").
enum class XlatorAffix { kPlain, kAsFormat };

inline void XlatorAppendAffix(GYRUnicodeString& target, XlatorAffix affix, const char* text) {
  if (!text) return;
  if (affix == XlatorAffix::kAsFormat)
    XlatorAppendAsFormat(target, text);
  else
    target.Append(text);
}

template <typename... Args>
bool XlatorAnyPointsInto(const GYRUnicodeString& target, const Args&... args) noexcept {
  return (XlatorPointsInto(target, args) || ...);
}

// Appends prefix, body(sink, args...) and suffix to sink.
template <typename Body, typename... Args>
void XlatorCompose(GYRUnicodeString& sink, XlatorAffix affix, const char* prefix, const char* suffix,
                   Body body, const Args&... args) {
  XlatorAppendAffix(sink, affix, prefix);
  body(sink, args...);
  XlatorAppendAffix(sink, affix, suffix);
}

// XlatorCompose on a string of its own, appended to target in one step, also
// when composing throws. Kept out of line: it is the rare path.
template <typename Body, typename... Args>
[[gnu::noinline]] void XlatorComposeAside(GYRUnicodeString& target, XlatorAffix affix, const char* prefix,
                                          const char* suffix, Body body, const Args&... args) {
  GYRUnicodeString aside;
  try {
    XlatorCompose(aside, affix, prefix, suffix, body, args...);
  } catch (...) {
    target.Append(aside);
    throw;
  }
  target.Append(aside);
}

// Appends prefix, body(sink, args...) and suffix to target; returns the
// characters added. body is a function or a lambda that captures nothing, so
// that each argument it reads is one of args, which the frame has looked at.
template <typename Body, typename... Args>
int XlatorFramed(GYRUnicodeString& target, XlatorAffix affix, const char* prefix, const char* suffix,
                 Body body, const Args&... args) {
  static_assert(std::is_empty_v<Body> || std::is_function_v<std::remove_pointer_t<Body>>,
                "a formatter's body takes every argument from the frame");
  const XlatorGrowth growth(target);
  if (XlatorAnyPointsInto(target, prefix, suffix, args...))
    XlatorComposeAside(target, affix, prefix, suffix, body, args...);
  else
    XlatorCompose(target, affix, prefix, suffix, body, args...);
  return growth.Result();
}

// Room for a prefix or a suffix composed on the stack by XlatorAppendShort, and
// for a name its body copies there.
constexpr std::size_t kXlatorShortText = 64;

// Length of text (0 for null) when it is at most kXlatorShortText bytes, else more than that.
inline std::size_t XlatorShortLength(const char* text) noexcept {
  return text ? strnlen(text, kXlatorShortText + 1) : 0;
}

// Appends prefix, the text put(first) writes and suffix to target in one step,
// composed on the stack; put writes at most BodyRoom bytes at first and returns
// their end, or null when it cannot give the text. The affixes are copied
// before the target changes, so they may lie in it. False, with target
// untouched, when an affix is longer than kXlatorShortText or put gives null.
template <std::size_t BodyRoom, typename Put>
bool XlatorAppendShort(GYRUnicodeString& target, const char* prefix, const char* suffix, Put put) {
  const std::size_t prefixBytes = XlatorShortLength(prefix);
  const std::size_t suffixBytes = XlatorShortLength(suffix);
  if (prefixBytes > kXlatorShortText || suffixBytes > kXlatorShortText) return false;
  char text[kXlatorShortText + BodyRoom + kXlatorShortText];
  if (prefixBytes) std::memcpy(text, prefix, prefixBytes);
  char* end = put(text + prefixBytes);
  if (!end) return false;
  if (suffixBytes) end = static_cast<char*>(std::memcpy(end, suffix, suffixBytes)) + suffixBytes;
  target.Append(text, static_cast<std::size_t>(end - text));
  return true;
}
