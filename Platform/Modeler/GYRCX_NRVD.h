// GYRCX_NRVD.h - the native-file debug saver: writes modeler objects into "<dir>/<base>.NRVD".
//
// GetDebug gives the saver of a base name (the same one on every call, living
// until the process ends; never released by callers), or null when the
// environment variable GYRNRVDDisable is set to a non-empty value. SaveObjects
// writes the file anew each time, into the directory named by GYRNRVDDir when
// it is set and non-empty, else the record directory (GetRecordDirectory),
// else "/tmp". The file is written as it is built, through a buffer of 64 KB,
// under a temporary name beside it that replaces it once complete: a save that
// fails leaves the previous file as it was. GYRNRVDReader loads such a file back.
//
// File format (text, one record per line, numbers written with "%.17g"):
//   NRVD 1
//   base <base name>
//   text <the SaveObjects text, line feeds replaced by spaces>
//   count <number of entries>
//   object <position from 1> <tag> <type id, 0x%x> <type name, to the end of the line>
//   data <kind> <numbers...>
//   ... (one object line and one data line per entry; a null entry: "object <position> null")
//   end
// The data kinds and their numbers:
//   point x y z | pointgroup n x1 y1 z1 ... | line ox oy oz dx dy dz low high
//   circle cx cy cz nx ny nz xx xy xz r low high
//   ellipse cx cy cz nx ny nz xx xy xz a b low high
//   plane ox oy oz ux uy uz vx vy vz umin umax vmin vmax
//   cylinder ox oy oz ax ay az xx xy xz r vmin vmax
//   bspline degree periodic rational count knotcount (x y z w) * count knots low high
//   pline supporttag u0 v0 u1 v1 low high | pcircle supporttag cu cv r low high
//   pellipse supporttag cu cv au av ratio low high
//   pbspline supporttag degree periodic rational count knotcount (u v w) * count knots low high
//   body domains cells0 cells1 cells2 completed | domain dimension cells
//   vertex geometrytag | edge curvetag low high orientation
//   face surfacetag umin umax vmin vmax, and for a face bounded by loops:
//     loopcount, then per loop its piece count and (pcurvetag low high orientation) per piece
// (w is 1 for a B-spline that is not rational; its knots are knotcount numbers.)
// A kind this list does not name writes "data <type name>" with no numbers.
#pragma once
#include <string>

#include "GYRCXDumpOneLine.h"
#include "GYRListPtrGYRIRVDObject.h"

class GYRCX_NRVD {
public:
  // Fault point. The saver of base (null or empty base: null); text and mode
  // are accepted for callers' sake.
  static GYRCX_NRVD* GetDebug(const char* base, const char* text, int mode);
  // Fault point. Writes the objects (each a GYRGeometry; null entries allowed)
  // into the native file; each object line also goes to dump when non-null.
  // mode is accepted for callers' sake. Raises GYRModelerErrWrite when the
  // file cannot be written (before any line is dumped when it cannot be made).
  void SaveObjects(const GYRListPtrGYRIRVDObject& objects, const char* text, GYRCXDumpOneLine* dump,
                   int mode) const;
  // The value of GYRRecordDir, or null when it is unset.
  static const char* GetRecordDirectory();

  const char* GetBaseName() const noexcept { return _base.c_str(); }
  // The path SaveObjects writes to now (the directory variables are read at each call).
  std::string GetFilePath() const;

  explicit GYRCX_NRVD(const char* base) : _base(base) {}

private:
  std::string _base;
};
