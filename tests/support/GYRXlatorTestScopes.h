// GYRXlatorTestScopes.h - process-wide settings of the library changed for one scope.
//
// ScopedTraceModes sets the three trace modes and puts the previous ones back;
// ScopedPoint3DFmt registers a point-3D format function and restores the
// default. Suites that use them link the library.
#pragma once
#include "GYRXlatorStrTools.h"
#include "GYRXlatorTrace.h"

namespace gyrtest {

class ScopedTraceModes {
public:
  ScopedTraceModes(unsigned char noref, unsigned char noadr, unsigned char notag)
      : _noref(GYRXlatorTraceModeNOREFget()), _noadr(GYRXlatorTraceModeNOADRget()),
        _notag(GYRXlatorTraceModeNOTAGget()) {
    Set(noref, noadr, notag);
  }
  // The modes of the documented examples: tags shown, reference values hidden,
  // addresses as they are.
  ScopedTraceModes() : ScopedTraceModes(1, GYRXlatorTraceModeNOADRget(), 0) {}
  ~ScopedTraceModes() { Set(_noref, _noadr, _notag); }
  ScopedTraceModes(const ScopedTraceModes&) = delete;
  ScopedTraceModes& operator=(const ScopedTraceModes&) = delete;

  static void Set(unsigned char noref, unsigned char noadr, unsigned char notag) {
    GYRXlatorTraceModeNOREFset(noref);
    GYRXlatorTraceModeNOADRset(noadr);
    GYRXlatorTraceModeNOTAGset(notag);
  }

private:
  unsigned char _noref, _noadr, _notag;
};

class ScopedPoint3DFmt {
public:
  explicit ScopedPoint3DFmt(XlatorPoint3DFmtFct function) { Xlator_Set_XlatorPoint3DFmtFct(function); }
  ~ScopedPoint3DFmt() { Xlator_Set_XlatorPoint3DFmtFct(nullptr); }
  ScopedPoint3DFmt(const ScopedPoint3DFmt&) = delete;
  ScopedPoint3DFmt& operator=(const ScopedPoint3DFmt&) = delete;
};

} // namespace gyrtest
