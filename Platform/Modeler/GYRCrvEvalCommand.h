// GYRCrvEvalCommand.h - what a curve evaluation computes: the point and derivatives.
//
// Commands combine with |; an evaluation fills exactly the outputs its command
// asks for and leaves the others untouched.
#pragma once

class GYRCrvEvalCommand {
public:
  static const GYRCrvEvalCommand EvalPoint;
  static const GYRCrvEvalCommand EvalFirstDeriv;
  static const GYRCrvEvalCommand EvalSecondDeriv;
  static const GYRCrvEvalCommand EvalThirdDeriv;
  static const GYRCrvEvalCommand EvalAll;

  constexpr explicit GYRCrvEvalCommand(unsigned int bits) noexcept : _bits(bits) {}
  constexpr unsigned int GetBits() const noexcept { return _bits; }
  // True when every output that other asks for is asked for here too.
  constexpr bool Has(const GYRCrvEvalCommand& other) const noexcept {
    return (_bits & other._bits) == other._bits;
  }
  constexpr GYRCrvEvalCommand operator|(const GYRCrvEvalCommand& other) const noexcept {
    return GYRCrvEvalCommand(_bits | other._bits);
  }

private:
  unsigned int _bits;
};
