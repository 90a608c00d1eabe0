// GYRXlatorSaveQ7.cpp - the save element and the save collector.
#include "GYRXlatorSaveQ7.h"

#include <climits>
#include <new>
#include <utility>

#include "GYRXlatorStrToolsFrame.h"
#include "GYRXlatorStrToolsInternal.h"

// ------------------------------------------------------------------ GYRXlatorSaveQ7Elem

GYRXlatorSaveQ7Elem::GYRXlatorSaveQ7Elem() = default;

GYRXlatorSaveQ7Elem::GYRXlatorSaveQ7Elem(const GYRXlatorSaveQ7Elem& other) = default;

GYRXlatorSaveQ7Elem& GYRXlatorSaveQ7Elem::operator=(const GYRXlatorSaveQ7Elem& other) = default;

GYRXlatorSaveQ7Elem::~GYRXlatorSaveQ7Elem() {
  _geometry = nullptr;
}

// Adds one line to the info: name "Tol" and value "0.5" give "Tol : 0.5" and a line end.
// AppendLong, AppendDouble and AppendPtr render their value first and then come through here, so a
// change to the line's shape reaches them all.
void GYRXlatorSaveQ7Elem::AppendField(const char* name, const char* value) {
  // The line is framed like a formatter's text (name as prefix, line end as
  // suffix), so a name or value taken from this very info is read as it stood.
  XlatorFramed(
      _info, XlatorAffix::kPlain, name, "\n",
      [](GYRUnicodeString& line, const char* text) {
        XlatorAppendLiteral(line, " : ");
        line.Append(text);
      },
      value);
}

void GYRXlatorSaveQ7Elem::AppendLong(const char* name, const int& value) {
  GYRUnicodeString rendering;
  rendering.BuildFromNum(value, "%ld");
  AppendField(name, rendering.ConvertToChar());
}

void GYRXlatorSaveQ7Elem::AppendDouble(const char* name, const double& value) {
  GYRUnicodeString rendering;
  // "%g" keeps six significant digits, so 1234567.0 reads 1.23457e+06: the info does not give the
  // exact value back.
  rendering.BuildFromNum(value, "%g");
  AppendField(name, rendering.ConvertToChar());
}

// Addresses that differ only above their low 32 bits read the same here, and a null address reads
// "0", not the "NULL" of XlatorAppendAddress.
void GYRXlatorSaveQ7Elem::AppendPtr(const char* name, void* address) {
  char rendering[kXlatorAddressHexSize];
  XlatorAddressLow32Hex(address, rendering);
  AppendField(name, rendering);
}

// Adds the text bare, without name, separator or line end; a caller that wants a line must bring
// its own line end.
void GYRXlatorSaveQ7Elem::AppendString(const char* text) {
  _info.Append(text);
}

const GYRUnicodeString& GYRXlatorSaveQ7Elem::GetInfo() const {
  return _info;
}

GYRGeometry* GYRXlatorSaveQ7Elem::GetGeometry() const {
  return _geometry;
}

void GYRXlatorSaveQ7Elem::SetGeometry(GYRGeometry* geometry) {
  _geometry = geometry;
}

// ------------------------------------------------------------------ GYRXlatorSaveQ7Collector

namespace {

// What a collector of capacity 0 grows to: doubling 0 would give no room.
constexpr int kDefaultCapacity = 20;

} // namespace

GYRXlatorSaveQ7Collector::GYRXlatorSaveQ7Collector() : GYRXlatorSaveQ7Collector(kDefaultCapacity) {}

GYRXlatorSaveQ7Collector::GYRXlatorSaveQ7Collector(int capacity) {
  // Checked before the cast below, which would turn -1 into the largest size_t.
  if (capacity < 0) throw std::bad_alloc();
  _elements.reserve(static_cast<std::size_t>(capacity));
}

// Takes over the other's capacity, not just its size, so the room is there before the first
// element is copied and both collectors grow at the same point.
GYRXlatorSaveQ7Collector::GYRXlatorSaveQ7Collector(const GYRXlatorSaveQ7Collector& other)
    : GYRXlatorSaveQ7Collector(static_cast<int>(other._elements.capacity())) {
  for (const auto& element : other._elements)
    _elements.push_back(std::make_unique<GYRXlatorSaveQ7Elem>(*element));
}

GYRXlatorSaveQ7Collector& GYRXlatorSaveQ7Collector::operator=(const GYRXlatorSaveQ7Collector& other) {
  if (this == &other) return *this;
  // Copied aside first: when memory runs out, this collector is left as it was.
  GYRXlatorSaveQ7Collector copy(other);
  // The former elements leave with copy at the return, so pointers that Append or GetElem gave out
  // for this collector before the assignment no longer hold.
  _elements.swap(copy._elements);
  return *this;
}

GYRXlatorSaveQ7Collector::~GYRXlatorSaveQ7Collector() = default;

void GYRXlatorSaveQ7Collector::Grow() {
  const std::size_t capacity = _elements.capacity();
  // Keeps the capacity within int, which the cast in Size and the one in the copy constructor rely
  // on.
  if (capacity >= INT_MAX) throw std::bad_alloc();
  std::size_t doubled = kDefaultCapacity;
  // 20 grows to 40, then 80; a capacity above 1073741823 goes straight to INT_MAX, as its double
  // would no longer fit an int.
  if (capacity > 0) doubled = capacity > INT_MAX / 2 ? INT_MAX : 2 * capacity;
  _elements.reserve(doubled);
}

// Takes ownership of the element, so the caller must not delete it; null stands for a new, empty
// element. The returned pointer stays valid when the collector grows, since growing moves the
// owning pointers and not the elements.
GYRXlatorSaveQ7Elem* GYRXlatorSaveQ7Collector::Append(GYRXlatorSaveQ7Elem* element) {
  // Owned from here on, so that a failed append does not leak it.
  std::unique_ptr<GYRXlatorSaveQ7Elem> owned(element ? element : new GYRXlatorSaveQ7Elem());
  if (_elements.size() == _elements.capacity()) Grow();
  _elements.push_back(std::move(owned));
  return _elements.back().get();
}

GYRXlatorSaveQ7Elem* GYRXlatorSaveQ7Collector::Append(GYRGeometry* geometry) {
  // The cast picks the element overload; a bare nullptr would fit both overloads and not compile.
  GYRXlatorSaveQ7Elem* element = Append(static_cast<GYRXlatorSaveQ7Elem*>(nullptr));
  element->SetGeometry(geometry);
  return element;
}

// Unlike Append, which adds an element even for a null geometry, this adds nothing for null and
// returns null.
GYRXlatorSaveQ7Elem* GYRXlatorSaveQ7Collector::AppendGeom(GYRGeometry* geometry) {
  return geometry ? Append(geometry) : nullptr;
}

GYRXlatorSaveQ7Elem* GYRXlatorSaveQ7Collector::GetElem(int index) const {
  if (index < 0 || index >= Size()) return nullptr;
  return _elements[static_cast<std::size_t>(index)].get();
}

// Null means either an index out of range or an element without geometry; XlatorSaveQ7NRVD skips
// both alike.
GYRGeometry* GYRXlatorSaveQ7Collector::GetGeometry(int index) const {
  const GYRXlatorSaveQ7Elem* element = GetElem(index);
  return element ? element->GetGeometry() : nullptr;
}

int GYRXlatorSaveQ7Collector::Size() const {
  return static_cast<int>(_elements.size());
}
