// GYRXlatorSaveQ7.h - collecting geometry for inspection and saving it to native and text files.
//
// A translator that wants to look at geometry later gathers it in a
// GYRXlatorSaveQ7Collector: each Append... makes a GYRXlatorSaveQ7Elem holding
// a geometry pointer and an info text built from named fields, one line per
// field. XlatorSaveQ7NRVD then has the modeler's native-file debug saver write
// every collected geometry into one file "<prefix>_<name>" (the saver chooses
// the directory and the ".NRVD" extension), reporting each object and the file
// on the current standard-output trace channel when saves are traced.
// XlatorSaveQ7Text writes a text into a new numbered file
// "<directory>/<prefix><name>_<n>.txt".
//
//   GYRXlatorSaveQ7Collector collector;
//   collector.AppendGeom(curve)->AppendLong("edge", edgeNumber);
//   XlatorSaveQ7NRVD("seams", "Dbg", collector);
//
// Whether saves are traced is decided once, at the first XlatorSaveQ7NRVD call
// with a name: a standard-output channel (GYRXlatorTraceStdout) must then exist
// and be active, with the mathematics debug switch on. Tracing cannot start
// later in the process; a channel that goes inactive only silences the lines.
//
// The collector owns its elements; geometries always stay the caller's. A
// collector and its elements are used by one thread at a time.
#pragma once
#include <memory>
#include <vector>

#include "GYRUnicodeString.h"
#include "GYRXlatorToolsimp.h"

class GYRGeometry;

// One collected item: a geometry (not owned; may be null) and its info text.
class ExportedByGYRXlatorToolsimp GYRXlatorSaveQ7Elem {
public:
  // Empty info text, no geometry.
  GYRXlatorSaveQ7Elem();
  // Copies the info text and the geometry pointer (the geometry itself is shared, never copied).
  GYRXlatorSaveQ7Elem(const GYRXlatorSaveQ7Elem& other);
  // Replaces the info text and the geometry pointer with the other's.
  GYRXlatorSaveQ7Elem& operator=(const GYRXlatorSaveQ7Elem& other);
  // Leaves the geometry alone.
  ~GYRXlatorSaveQ7Elem();

  // Appends the line name + " : " + value + "\n"; a null name or value counts as empty.
  // Either may be taken from this element's own info: it is read as it stood.
  void AppendField(const char* name, const char* value);
  // AppendField with the value in decimal ("%ld").
  void AppendLong(const char* name, const int& value);
  // AppendField with the value rendered by "%g" ("0.001", "1.23457e+06").
  void AppendDouble(const char* name, const double& value);
  // AppendField with the low 32 bits of the address in lower-case hexadecimal ("%x"; null gives "0").
  void AppendPtr(const char* name, void* address);
  // Appends the text as it is, adding no separator and no line end; null appends nothing.
  void AppendString(const char* text);

  const GYRUnicodeString& GetInfo() const;
  // The geometry, or null.
  GYRGeometry* GetGeometry() const;
  // Replaces the pointer; the previous geometry is not touched.
  void SetGeometry(GYRGeometry* geometry);

private:
  GYRUnicodeString _info;
  GYRGeometry* _geometry = nullptr;
};

// The elements gathered for one native-file save, in the order of appending.
//
// The slot array doubles when full, so appending is amortised constant time.
// An element's index (from 0) never changes; elements live until the collector
// is destroyed. Append(nullptr) is ambiguous between the two overloads: write
// Append(static_cast<GYRXlatorSaveQ7Elem*>(nullptr)) for an empty element.
class ExportedByGYRXlatorToolsimp GYRXlatorSaveQ7Collector {
public:
  // Room for 20 elements: the default capacity of GYRXlatorSaveQ7Collector(int).
  GYRXlatorSaveQ7Collector();
  // Room for capacity elements. Capacity 0 allocates nothing; the first append
  // then makes room for 20. A negative capacity throws std::bad_alloc.
  explicit GYRXlatorSaveQ7Collector(int capacity);
  // The copy holds copies of the other's elements (same info texts, same geometry pointers) and its capacity.
  GYRXlatorSaveQ7Collector(const GYRXlatorSaveQ7Collector& other);
  // Destroys this collector's elements, then takes copies of the other's
  // elements and its capacity. Assigning a collector to itself changes nothing.
  // When memory runs out the collector is left as it was.
  GYRXlatorSaveQ7Collector& operator=(const GYRXlatorSaveQ7Collector& other);
  // Destroys every element; geometries are left alone.
  ~GYRXlatorSaveQ7Collector();

  // Appends element, which must come from new and now belongs to the collector
  // (destroyed by it, even when the append throws std::bad_alloc); it must not be
  // appended again. Null appends a new empty element. Returns the element appended.
  GYRXlatorSaveQ7Elem* Append(GYRXlatorSaveQ7Elem* element);
  // Appends a new element holding geometry, even a null one; returns it.
  GYRXlatorSaveQ7Elem* Append(GYRGeometry* geometry);
  // As Append(geometry), but a null geometry appends nothing and gives null.
  GYRXlatorSaveQ7Elem* AppendGeom(GYRGeometry* geometry);

  // The element at index (from 0), or null outside 0..Size()-1.
  GYRXlatorSaveQ7Elem* GetElem(int index) const;
  // The geometry of the element at index, or null (index out of range, element without geometry).
  GYRGeometry* GetGeometry(int index) const;
  // The number of elements appended.
  int Size() const;

private:
  friend struct GYRXlatorTestPeer;

  // Makes room for one more element (doubling); throws std::bad_alloc with nothing changed.
  void Grow();

  // The slots: their capacity is the collector's, the elements in appending order.
  std::vector<std::unique_ptr<GYRXlatorSaveQ7Elem>> _elements;
};

// Writes the geometry of every element of collector that has one, in order,
// into the native debug file "<prefix>_<name>" (a null prefix counts as empty).
// A null name does nothing at all. No geometry: no file. When the modeler gives
// no saver, nothing is written. When saves are traced, prints one line per
// geometry ("XlatorSaveQ7NRVD : _save_geom_ : i/n : <type and tag marks>", i
// counting every element) and, before the file is asked for,
// "XlatorSaveQ7NRVD : create_NRVD_file <base>.NRVD". Lines longer than 1999
// characters are cut to their first 1999. Errors raised by the modeler's saver
// pass through.
ExportedByGYRXlatorToolsimp void XlatorSaveQ7NRVD(const char* name, const char* prefix,
                                                  const GYRXlatorSaveQ7Collector& collector);

// Writes all bytes of text, with no line end added, into a new text file
// <directory>/<prefix><name>_<n>.txt (created or truncated). The directory is
// the modeler's record directory when it has one, else directory, else "/tmp"
// (an empty directory gives a path from "/"); a null prefix counts as empty, a
// null name is "ErrorModel". n counts the calls of the process from 1, whether
// or not the file could be written, and is unique even under concurrent calls.
// A file that cannot be created or written is silently skipped.
ExportedByGYRXlatorToolsimp void XlatorSaveQ7Text(const char* name, const char* prefix, const char* directory,
                                                  const GYRUnicodeString& text);
