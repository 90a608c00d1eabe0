// DemoBatch.cpp - xlator_demo's inputs through worker processes, their lines and the total in order.
#include "DemoBatch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "DemoReport.h"
#include "DemoTranslator.h"
#include "DemoWorkers.h"

namespace xlator_demo {
namespace {

// The status of an input whose worker ended abnormally: an internal error.
constexpr int kWorkerLost = 2;

// What a worker sends back: fixed-size numbers as their bytes (both ends are
// the same program on the same machine), texts after their size.
class Encoder {
public:
  // Keeps a reference: the string has to outlive the encoder, and what is put is appended to what
  // it already holds.
  explicit Encoder(std::string& out) : _out(out) {}
  template <class Number>
  void Put(Number value) {
    static_assert(std::is_arithmetic_v<Number>, "numbers only");
    _out.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void Put(const std::string& text) {
    // The size goes out as 64 bits whatever size_t is, since Decoder reads a uint64_t; "ab" takes
    // 8 + 2 = 10 bytes.
    Put<std::uint64_t>(text.size());
    _out += text;
  }
  template <class Value>
  void Put(const std::map<std::string, Value>& map) {
    Put<std::uint64_t>(map.size());
    for (const auto& [key, value] : map) {
      Put(key);
      Put(value);
    }
  }
  void Put(const std::vector<std::string>& texts) {
    Put<std::uint64_t>(texts.size());
    for (const std::string& text : texts)
      Put(text);
  }

private:
  std::string& _out;
};

class Decoder {
public:
  explicit Decoder(const std::string& in) : _in(in) {}
  // True when nothing ran short and no byte is left over, so a payload that is too long is refused
  // like one cut off.
  bool Done() const { return _ok && _at == _in.size(); }
  template <class Number>
  void Get(Number& value) {
    static_assert(std::is_arithmetic_v<Number>, "numbers only");
    if (!Have(sizeof value)) return;
    std::memcpy(&value, _in.data() + _at, sizeof value);
    _at += sizeof value;
  }
  void Get(std::string& text) {
    std::uint64_t size = 0;
    Get(size);
    // When the size itself could not be read, _ok is already false, so Have(0) fails too and text
    // stays as it was.
    if (!Have(size)) return;
    text.assign(_in, _at, size);
    _at += size;
  }
  template <class Value>
  void Get(std::map<std::string, Value>& map) {
    std::uint64_t size = 0;
    Get(size);
    // Testing _ok in the loop ends it at the first failed read, so a damaged count cannot keep it
    // running or fill the map.
    for (std::uint64_t i = 0; _ok && i < size; ++i) {
      std::string key;
      Get(key);
      Get(map[key]);
    }
  }
  void Get(std::vector<std::string>& texts) {
    std::uint64_t size = 0;
    Get(size);
    for (std::uint64_t i = 0; _ok && i < size; ++i)
      Get(texts.emplace_back());
  }

private:
  bool Have(std::uint64_t size) {
    // _at does not pass _in.size(), so the subtraction cannot wrap. Comparing with what is left,
    // instead of adding size to _at, keeps a huge size from overflowing. Once false, _ok stays
    // false and later reads change nothing.
    _ok = _ok && size <= _in.size() - _at;
    return _ok;
  }
  const std::string& _in;
  std::size_t _at = 0;
  bool _ok = true;
};

// Every field of the summary but its input, which the coordinator knows, then the drawing.
// A field added to DemoSummary must be added here too, or it is lost on its way from the worker.
static_assert(sizeof(DemoSummary) == 2 * sizeof(std::string) + 4 * sizeof(std::map<std::string, long>) +
                                         2 * sizeof(std::map<std::string, double>) + sizeof(long) +
                                         sizeof(std::vector<std::string>) + sizeof(double),
              "a field of DemoSummary that Fields does not list");
// One list serves both directions, so writer and reader cannot differ in order. Encoding deduces
// const types for Summary and Text, decoding deduces writable ones, and Put then means append or
// read.
template <class Codec, class Summary, class Text>
void Fields(Codec& codec, Summary& s, Text& svg) {
  codec.Put(s.read);
  codec.Put(s.translated);
  codec.Put(s.refused);
  codec.Put(s.skipped);
  codec.Put(s.length);
  codec.Put(s.area);
  codec.Put(s.bodies);
  codec.Put(s.error);
  codec.Put(s.files);
  codec.Put(s.seconds);
  codec.Put(svg);
}

// Decoder reads through the same list of fields.
class Reading : public Decoder {
public:
  using Decoder::Decoder;
  // Takes the field by reference, since Get fills it in place; Get's overloads pick the form by
  // the field's type, as Encoder's Put does.
  template <class Field>
  void Put(Field& field) {
    Get(field);
  }
};

std::string Encode(const DemoSummary& summary, const std::string& svg) {
  std::string payload;
  Encoder encoder(payload);
  Fields(encoder, summary, svg);
  return payload;
}

bool Decode(const std::string& payload, DemoSummary& summary, std::string& svg) {
  Reading reading(payload);
  Fields(reading, summary, svg);
  return reading.Done();
}

void WriteOut(const DemoSummary& summary, bool json) {
  if (json)
    WriteJson(std::cout, summary);
  else
    WriteLine(std::cout, summary);
  // Without the flush, lines sent to a pipe or a file would sit in the buffer until it fills, and
  // not appear as inputs finish.
  std::cout.flush();
}

} // namespace

int TranslateAll(const std::vector<DemoInput>& inputs, const DemoOptions& options,
                 GYRXlatorToolsEnvs& variables, const DemoBatchSetup& setup, DemoSummary& total,
                 std::vector<std::string>& files) {
  int status = 0;
  // Runs in the worker process, so changes to captured variables stay there; payload and the
  // returned status are what deliver gets to see.
  const auto work = [&](std::size_t i, std::string& payload) {
    const DemoInput& input = inputs[i];
    DemoSummary summary;
    DemoDrawing drawing;
    const auto began = std::chrono::steady_clock::now();
    const int result = TranslateInput(input.path, input.name, options, variables, summary,
                                      setup.report ? &drawing : nullptr);
    // Timed inside the worker, so waiting for a free worker or for earlier inputs to be delivered
    // is not counted.
    summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    payload = Encode(summary, setup.report ? drawing.Svg() : std::string());
    return result;
  };
  const auto deliver = [&](std::size_t i, DemoWorkerResult& result) {
    const DemoInput& input = inputs[i];
    DemoSummary summary;
    std::string svg;
    if (!result.complete || !Decode(result.payload, summary, svg)) {
      // A failed Decode may have filled some of the fields, so summary and drawing start afresh
      // before the error is set; otherwise half-read counts would enter the total.
      summary = DemoSummary();
      svg.clear();
      summary.error = input.path + ": the worker translating it " +
                      (result.complete ? "sent a result that cannot be read" : result.failure);
      result.status = kWorkerLost;
    }
    // Set after the possible reset above, because the input's name is not part of the payload.
    summary.input = input.display;
    status = std::max(status, result.status);
    // The carriage return and the erase-to-end code overwrite the previous progress text, which
    // has no line end. That is why an error printed after it starts with a line end of its own.
    if (setup.progress)
      std::fprintf(stderr, "\r[%zu/%zu] %s\033[K", i + 1, inputs.size(), Printable(input.display).c_str());
    if (!summary.error.empty())
      std::fprintf(stderr, "%sxlator_demo: %s\n", setup.progress ? "\n" : "",
                   Printable(summary.error).c_str());
    total.Add(summary);
    files.insert(files.end(), summary.files.begin(), summary.files.end());
    if (setup.report) setup.report->Add(summary, svg);
    WriteOut(summary, setup.json);
  };
  // Both lambdas capture locals by reference, and status is complete once this call has returned.
  RunInWorkers(inputs.size(), setup.jobs, work, deliver);
  if (setup.progress && !inputs.empty()) std::fputc('\n', stderr);
  return status;
}

} // namespace xlator_demo
