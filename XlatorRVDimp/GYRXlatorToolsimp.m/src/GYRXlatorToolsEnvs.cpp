// Variable registry: records, registration from the environment, widths.
#include "GYRXlatorToolsEnvs.h"

#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

#include "GYRGetEnv.h"
#include "GYRXlatorToolsEnvsInternal.h"

// Shared by all registries. While it is 0, AddChr and AddInt store a record with just its kind
// and, where given, its name, and leave the caller's variable untouched.
unsigned char GYRXlatorToolsEnvs::_static_Perform_GYRGetEnv = 1;

namespace {

constexpr int kColumns = 6;
constexpr int kWidths = 2 * kColumns; // an active and a passive width per column

const char* Lookup(const char* name) {
  return name ? GYRGetEnv(name) : nullptr;
}

// The standard decimal conversion, saturated to the int range instead of the
// undefined overflow of atoi.
int ToInt(const char* text) {
  // Reading stops at the first character that is not part of the number: "12abc" gives 12 and
  // "abc" gives 0. Where long has 64 bits, "3000000000" is read in full and then becomes INT_MAX.
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ToDouble(const char* text) {
  return std::strtod(text, nullptr);
}

GYRUnicodeString IntText(int value) {
  GYRUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

GYRUnicodeString DoubleText(double value) {
  GYRUnicodeString text;
  text.BuildFromNum(value, "%g");
  return text;
}

int LMaxIndex(int column, int active) {
  // Active and passive widths alternate: column 2 uses index 4 for active and 5 for passive.
  // Column 5 ends at index 11, the last of kWidths.
  return 2 * column + (active ? 0 : 1);
}

// Blocks of the record table: 10 records, then as many as all before each block.
constexpr int kFirstBlock = 10;
// Blocks 0 to 27 hold 10 << 27 records, the largest capacity that doubles within an int.
constexpr int kMaxBlocks = 28;

int BlockSize(int block) {
  // Sizes run 10, 10, 20, 40, so the running totals are 10, 20, 40, 80 and each new block doubles
  // the room.
  return block == 0 ? kFirstBlock : kFirstBlock << (block - 1);
}

} // namespace

// --- Record ---------------------------------------------------------------

const char* GYRXlatorToolsEnvElem::GetDefaultText() const {
  // defaultSlot holds either a text pointer or an int, and kind decides which. Reading it as text
  // is valid only for kTextDefault.
  return reinterpret_cast<const char*>(static_cast<std::intptr_t>(defaultSlot));
}

// Reads through the caller's pointer at the time of the call, so a change made after registration
// shows up here and in the selection functions.
GYRUnicodeString GYRXlatorToolsEnvElem::GetStrValue() const {
  switch (kind) {
  case kTextNoDefault:
  case kTextDefault: {
    const char* const* text = static_cast<const char* const*>(variable);
    return GYRUnicodeString(text ? *text : nullptr);
  }
  case kInt:
    return variable ? IntText(*static_cast<const int*>(variable)) : GYRUnicodeString("0");
  case kDouble:
    return doubleVariable ? DoubleText(*doubleVariable) : GYRUnicodeString("0");
  default:
    return GYRUnicodeString();
  }
}

// A double without a default still yields the text of the NoDefaultDouble marker, "-999999". The
// report tests for the marker itself before it shows a default.
GYRUnicodeString GYRXlatorToolsEnvElem::GetStrDefault() const {
  switch (kind) {
  case kTextDefault:
    return GYRUnicodeString(GetDefaultText());
  case kInt:
    return IntText(GetDefaultInt());
  case kDouble:
    return DoubleText(doubleDefault);
  default:
    return GYRUnicodeString();
  }
}

GYRUnicodeString GYRXlatorToolsEnvElem::GetLabel() const {
  if (description) return GYRUnicodeString(description);
  if (!name.IsEmpty()) return name;
  return GYRUnicodeString("none");
}

// --- Record table ---------------------------------------------------------------

GYRXlatorToolsEnvs::Table::Table(Table&& other) noexcept : _blocks(std::exchange(other._blocks, nullptr)) {}

GYRXlatorToolsEnvs::Table& GYRXlatorToolsEnvs::Table::operator=(Table&& other) noexcept {
  if (this != &other) {
    // The blocks held so far are freed as raw memory, so records still living in them must have
    // been destroyed beforehand.
    Release();
    _blocks = std::exchange(other._blocks, nullptr);
  }
  return *this;
}

GYRXlatorToolsEnvs::Table::~Table() {
  Release();
}

// Runs no record destructors, because the table does not know how many records were made. The
// owner calls DestroyRecords with its count first.
void GYRXlatorToolsEnvs::Table::Release() noexcept {
  if (!_blocks) return;
  for (int block = 0; block < kMaxBlocks; ++block)
    ::operator delete(static_cast<void*>(_blocks[block]));
  delete[] _blocks;
  _blocks = nullptr;
}

GYRXlatorToolsEnvElem* GYRXlatorToolsEnvs::Table::Slot(int index) const noexcept {
  if (index < kFirstBlock) return _blocks[0] + index;
  // Block b >= 1 holds the indices [10 * 2^(b-1), 10 * 2^b).
  const unsigned int tens = static_cast<unsigned int>(index) / kFirstBlock; // in [2^(b-1), 2^b)
  // Index 25 gives tens 2, which has 30 leading zero bits, hence block 2 and offset 25 - 20 = 5.
  // Indices below 10 must return earlier, since __builtin_clz is undefined for 0.
  const int block = 32 - __builtin_clz(tens);
  return _blocks[block] + (index - (kFirstBlock << (block - 1)));
}

// Adds the blocks that are not there yet and keeps the others, so pointers to records stay valid.
// Room comes in whole blocks: a capacity of 25 gets 10 + 10 + 20 = 40 places.
void GYRXlatorToolsEnvs::Table::Reserve(int capacity) {
  // The pointers start as null, which is how Reserve recognises a block still to be allocated and
  // why Release can delete all of them even if an allocation failed midway.
  if (!_blocks) _blocks = new GYRXlatorToolsEnvElem* [kMaxBlocks] {};
  int room = 0;
  for (int block = 0; block < kMaxBlocks && room < capacity; ++block) {
    const int size = BlockSize(block);
    // Raw room: a record is made in it when it is registered, not before.
    if (!_blocks[block])
      _blocks[block] =
          static_cast<GYRXlatorToolsEnvElem*>(::operator new(sizeof(GYRXlatorToolsEnvElem) * size));
    room += size;
  }
}

void GYRXlatorToolsEnvs::Table::DestroyRecords(int count) noexcept {
  // Destroys in reverse order of construction and keeps the memory. The count must match the
  // records really made.
  for (int i = count; i > 0; --i)
    (*this)[i - 1].~GYRXlatorToolsEnvElem();
}

// --- Registry ---------------------------------------------------------------

GYRXlatorToolsEnvs::GYRXlatorToolsEnvs() {
  _static_Perform_GYRGetEnv = 1;
}

GYRXlatorToolsEnvs::~GYRXlatorToolsEnvs() {
  // The records have to go before the table member is destroyed, as that frees only their storage.
  if (_table) _table.DestroyRecords(_count);
}

// Builds the widths and records aside and changes this object only afterwards, so an exception
// leaves the old contents as they were.
GYRXlatorToolsEnvs& GYRXlatorToolsEnvs::operator=(const GYRXlatorToolsEnvs& other) {
  if (this == &other) return *this;
  std::unique_ptr<int[]> lmax;
  if (other._lmaxAP) {
    lmax.reset(new int[kWidths]);
    for (int i = 0; i < kWidths; ++i)
      lmax[i] = other._lmaxAP[i];
  }
  // The copies come last of what can throw; a copy that throws leaves none behind.
  Table table;
  if (other._table) {
    table = AllocTPB(other._capacity);
    int made = 0;
    try {
      for (; made < other._count; ++made)
        new (&table[made]) GYRXlatorToolsEnvElem(other._table[made]);
    } catch (...) {
      // Destroys only the copies completed so far; the local table then frees the blocks as the
      // exception leaves.
      table.DestroyRecords(made);
      throw;
    }
  }
  // This must precede the assignments below: _count still describes the old records, and moving in
  // the new table frees their memory.
  if (_table) _table.DestroyRecords(_count);
  _table = std::move(table);
  _lmaxAP = std::move(lmax);
  _capacity = other._capacity;
  _count = other._count;
  _activeSwitch = other._activeSwitch;
  return *this;
}

void GYRXlatorToolsEnvs::Active(int active) {
  // Affects later registrations only, because Add copies the switch into each record.
  _activeSwitch = active != 0 ? 1 : 0;
}

unsigned char GYRXlatorToolsEnvs::Get_Perform_GYRGetEnv() {
  return _static_Perform_GYRGetEnv;
}

int GYRXlatorToolsEnvs::AddChr(const char* name, const char* defaultText, char** variable,
                               const char* description) {
  GYRXlatorToolsEnvElem elem;
  elem.kind = kTextDefault;
  elem.name = name;
  if (_static_Perform_GYRGetEnv) {
    elem.envText = Lookup(name);
    // Only the pointer is kept, so the default text must outlive the record and any use of the
    // caller's variable.
    elem.defaultSlot = reinterpret_cast<std::intptr_t>(defaultText);
    elem.variable = variable;
    elem.description = description;
    // The caller's variable points at the environment's or the default's own text.
    if (variable) *variable = const_cast<char*>(elem.envText ? elem.envText : defaultText);
  }
  return Add(elem);
}

int GYRXlatorToolsEnvs::AddChr(const char* name, char** variable, const char* description) {
  GYRXlatorToolsEnvElem elem;
  elem.kind = kTextNoDefault;
  elem.name = name;
  if (_static_Perform_GYRGetEnv) {
    elem.envText = Lookup(name);
    elem.variable = variable;
    elem.description = description;
    // Without an environment value the variable keeps what the caller put in it.
    if (variable && elem.envText) *variable = const_cast<char*>(elem.envText);
  }
  return Add(elem);
}

int GYRXlatorToolsEnvs::AddInt(const char* name, int defaultValue, int* variable, const char* description) {
  GYRXlatorToolsEnvElem elem;
  elem.kind = kInt;
  elem.name = name;
  if (_static_Perform_GYRGetEnv) {
    elem.envText = Lookup(name);
    elem.defaultSlot = defaultValue;
    elem.variable = variable;
    elem.description = description;
    // The default applies only if the lookup finds nothing. A text without digits, even an empty
    // one, counts as found and gives 0.
    if (variable) *variable = elem.envText ? ToInt(elem.envText) : defaultValue;
  }
  return Add(elem);
}

// Takes the value from the caller and looks nothing up. The record has no name, so its label is
// the description or "none".
int GYRXlatorToolsEnvs::AddInt(int value, int defaultValue, int* variable, const char* description) {
  GYRXlatorToolsEnvElem elem;
  elem.kind = kInt;
  if (_static_Perform_GYRGetEnv) {
    elem.defaultSlot = defaultValue;
    elem.variable = variable;
    elem.description = description;
    if (variable) *variable = value;
  }
  return Add(elem);
}

int GYRXlatorToolsEnvs::AddDouble(const char* name, double* variable, const char* description) {
  GYRXlatorToolsEnvElem elem;
  elem.kind = kDouble;
  elem.name = name;
  elem.envText = Lookup(name);
  // Marks the record as having no default; the variable keeps its own value if the environment has
  // none.
  elem.doubleDefault = NoDefaultDouble();
  elem.doubleVariable = variable;
  elem.description = description;
  if (variable && elem.envText) *variable = ToDouble(elem.envText);
  return Add(elem);
}

// Returns the new number of records, which is also the 1-based position of this one, or 0 if it
// was not stored. The table and the widths are allocated at the first record.
int GYRXlatorToolsEnvs::Add(const GYRXlatorToolsEnvElem& elem) {
  if (_capacity <= 0) return 0;
  if (!_table) _table = AllocTPB(_capacity);
  if (_count == _capacity) {
    // Doubling beyond this point would overflow int, so the record is refused.
    if (_capacity > INT_MAX / 2) return 0;
    // A block as large as the table so far: the capacity doubles, no record moves.
    _table.Reserve(2 * _capacity);
    _capacity *= 2;
  }
  GYRXlatorToolsEnvElem& stored = *new (&_table[_count]) GYRXlatorToolsEnvElem(elem);
  // Counted as soon as it is constructed, so that the destructor also covers it if one of the
  // measuring steps below throws.
  ++_count;
  stored.active = _activeSwitch ? 1 : 0;
  if (!_lmaxAP) AllocTLmaxAP();
  // Widths are measured here, from the texts as they are at registration. Columns 3 and 4 are not
  // measured here and stay at -1 unless UpdLMax raises them.
  RaiseLMax(0, stored.GetLabel().GetLengthInChar(), stored.active);
  RaiseLMax(1, stored.GetStrValue().GetLengthInChar(), stored.active);
  RaiseLMax(2, stored.GetStrDefault().GetLengthInChar(), stored.active);
  return _count;
}

GYRXlatorToolsEnvs::Table GYRXlatorToolsEnvs::AllocTPB(int n) {
  Table table;
  table.Reserve(n);
  return table;
}

void GYRXlatorToolsEnvs::AllocTLmaxAP() {
  _lmaxAP.reset(new int[kWidths]);
  for (int i = 0; i < kWidths; ++i)
    _lmaxAP[i] = -1;
}

int GYRXlatorToolsEnvs::GetLMaxAP(int column, int mode) {
  if (!_lmaxAP) AllocTLmaxAP();
  // The unsigned cast turns a negative column into a large number, so one comparison rejects both
  // ends.
  if (static_cast<unsigned int>(column) >= kColumns) return -1;
  const int active = _lmaxAP[LMaxIndex(column, 1)];
  const int passive = _lmaxAP[LMaxIndex(column, 0)];
  switch (mode) {
  case kActiveWidths:
    return active;
  case kPassiveWidths:
    return passive;
  case kLargerWidths:
    return active > passive ? active : passive;
  default:
    return -1;
  }
}

void GYRXlatorToolsEnvs::UpdLMax(int column, const GYRUnicodeString& text,
                                 const GYRXlatorToolsEnvElem& elem) {
  if (static_cast<unsigned int>(column) >= kColumns) return;
  if (!_lmaxAP) AllocTLmaxAP();
  RaiseLMax(column, text.GetLengthInChar(), elem.active);
}

void GYRXlatorToolsEnvs::RaiseLMax(int column, int chars, int active) {
  // Callers must have allocated the widths and checked the column, because neither is tested here.
  int& width = _lmaxAP[LMaxIndex(column, active)];
  if (chars > width) width = chars;
}

// --- Selection ---------------------------------------------------------------

unsigned char GYRXlatorToolsEnvs::IsStandard(const GYRXlatorToolsEnvElem* elem) {
  // Compares the printed texts, not the numbers: two doubles that agree in the six significant
  // digits of "%g" count as equal.
  return elem && elem->GetStrValue() == elem->GetStrDefault() ? 1 : 0;
}

unsigned char GYRXlatorToolsEnvs::IsActiveNotStandard(const GYRXlatorToolsEnvElem* elem) {
  return elem && elem->active && !IsStandard(elem) ? 1 : 0;
}

unsigned char GYRXlatorToolsEnvs::IsPassiveNotStandard(const GYRXlatorToolsEnvElem* elem) {
  return elem && !elem->active && !IsStandard(elem) ? 1 : 0;
}

int GYRXlatorToolsEnvs::Count(GYRXlatorToolsEnvSelectFct fct) const {
  // A null selection counts nothing here, whereas TraceStrFct takes it to mean every record.
  if (!fct) return 0;
  int selected = 0;
  for (int i = 0; i < _count; ++i)
    if (fct(&_table[i])) ++selected;
  return selected;
}

int GYRXlatorToolsEnvs::GetActiveNotStandard() const {
  return Count(IsActiveNotStandard);
}

int GYRXlatorToolsEnvs::IsActive() const {
  return _activeSwitch;
}
double GYRXlatorToolsEnvs::NoDefaultDouble() {
  // A marker value: a double default of exactly this number is treated as none.
  return -999999.0;
}
