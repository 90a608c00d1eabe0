// GYRXlatorDecodeTool.h - reading of debug selector texts such as "i3.k12.n5".
//
// A selector names numbers under prefixes, one per segment, segments being
// separated by ".": "i3.k12.n5" names 3 under "i", 12 under "k" and 5 under
// "n"; "i*" names every number under "i". A translator asks, at the places where
// it wants to stop or trace, whether the number at hand is selected:
//
//   XlatorDecodeData data;
//   Init_XlatorDecodeData(data);
//   if (GYRXlatorDecodeTool::CStrFind_K(selector, tag, data)) ...
//
// The finding functions only look at the selector while the mathematics debug
// switch has a debug object; otherwise they answer 0 at once. Each of the two
// families (the CStrFind_ functions, CStrGetintAfterPrefix) asks the switch on
// its first call and keeps that answer for the life of the process.
//
// Lengths and positions are counted in bytes of the narrow text: selectors,
// prefixes and type texts are single-byte texts, and a character that UTF-8
// writes with several bytes counts as that many characters here.
#pragma once

#include "GYRListValGYRUnicodeString.h"
#include "GYRUnicodeString.h"
#include "GYRXlatorToolsimp.h"

// Caller-owned record of the finding functions: the type text a segment must
// begin with, and where the last call found its match. Pass it through
// Init_XlatorDecodeData before its first use; two threads must not share one.
struct XlatorDecodeData {
  GYRUnicodeString StrType; // text that must stand before the prefix; "" for none
  int LengthType = 0;       // bytes of StrType, kept in step by the two setters below
  int NbrDecoded = 0;       // segments of the selector examined by the last call that split it
  int PosDecoded = 0;       // segment (from 1) that matched in that call, 0 for none
};

class ExportedByGYRXlatorToolsimp GYRXlatorDecodeTool {
public:
  // The class holds no data: assignment only returns the object. Defined in the
  // library so that translators link the same operations on every compiler.
  GYRXlatorDecodeTool() = default;
  GYRXlatorDecodeTool(const GYRXlatorDecodeTool&) = default;
  GYRXlatorDecodeTool& operator=(const GYRXlatorDecodeTool&);
  GYRXlatorDecodeTool& operator=(GYRXlatorDecodeTool&&) noexcept;

  // Whether number is selected under "i", "k" or "n": CStrFind_Prefix with that
  // prefix.
  static int CStrFind_I(const char* selector, int number, XlatorDecodeData& data);
  static int CStrFind_K(const char* selector, int number, XlatorDecodeData& data);
  static int CStrFind_N(const char* selector, int number, XlatorDecodeData& data);

  // Looks for the first segment made of data's type text, prefix and either "*"
  // or a number of number's magnitude (either sign). Returns number itself for a
  // number, -999999998 for "*", 0 for no match. Returns 0 and leaves data
  // unchanged when the debug switch is off, selector or prefix is null, the
  // selector is not longer than type text plus prefix, or number is 0; otherwise
  // sets NbrDecoded to the count of segments (empty ones included) and
  // PosDecoded to the matching segment, 0 for none. A number of more than 32
  // bits in a segment saturates to INT_MIN or INT_MAX. A record whose LengthType
  // is negative matches no segment.
  static int CStrFind_Prefix(const char* selector, const char* prefix, int number, XlatorDecodeData& data);

  // Reads the number after prefix in the first segment that begins with prefix
  // and is longer than it: found 1 and the number (0 when the rest has no
  // digits, saturated beyond 32 bits). value 0 and found 0 when no segment
  // qualifies, the debug switch is off, selector or prefix is null, or the
  // selector is not longer than prefix.
  static void CStrGetintAfterPrefix(const char* selector, const char* prefix, int& value,
                                    unsigned char& found);

  // The separator of selector segments: "." (static storage).
  static const char* GetXlatorCStrTraceSeparator();

  // Replaces segments' content by the pieces of text between the occurrences of
  // separator, found from left to right without overlap; what follows the last
  // occurrence is the last segment, so a text ending with separator gives a last
  // empty segment and "" gives one empty segment. A null text gives no segment;
  // a null or empty separator gives the whole text as one segment. Text and
  // separator may be strings of segments itself: they are read as they stood
  // before the call. Not switched by the debug switch.
  static void SplitStringCCS(const char* text, GYRListValGYRUnicodeString& segments, const char* separator);
};

// StrType "", LengthType, NbrDecoded and PosDecoded 0.
ExportedByGYRXlatorToolsimp void Init_XlatorDecodeData(XlatorDecodeData& data);

// Sets StrType to type (null: "") and LengthType to its length in bytes, which
// is returned; NbrDecoded and PosDecoded are left as they are.
ExportedByGYRXlatorToolsimp int Set_XlatorDecodeData_StrType(XlatorDecodeData& data, const char* type);

ExportedByGYRXlatorToolsimp int Get_XlatorDecodeData_NbrDecoded(const XlatorDecodeData& data);
ExportedByGYRXlatorToolsimp int Get_XlatorDecodeData_PosDecoded(const XlatorDecodeData& data);
