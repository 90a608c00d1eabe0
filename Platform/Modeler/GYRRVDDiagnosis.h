// GYRRVDDiagnosis.h - a diagnosis of the modeler: a reference-counted text about a failure.
//
// Made with new (the class allocator, which may yield null) holding one
// reference, its creator's; each holder releases the reference it holds, and
// the last Release destroys it. LiveCount lets a test see that every diagnosis
// was released.
#pragma once
#include <string>

#include "GYRBaseUnknown.h"

class GYRRVDDiagnosis : public GYRBaseUnknown {
public:
  // text null: empty.
  explicit GYRRVDDiagnosis(const char* text = nullptr);
  ~GYRRVDDiagnosis() override;
  GYRRVDDiagnosis(const GYRRVDDiagnosis&) = delete;
  GYRRVDDiagnosis& operator=(const GYRRVDDiagnosis&) = delete;

  const char* GetText() const noexcept { return _text.c_str(); }
  // Diagnoses constructed and not yet destroyed in the process.
  static long LiveCount() noexcept;

private:
  std::string _text;
};
