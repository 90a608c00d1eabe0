gyr_process_executable(decode_once GYRXlatorToolsimp)
gyr_process_test(DecodeOnceAppearingLater decode_once ENV "GYRMathDebug="
  ARGS --gtest_filter=DecodeOnce.DebugObjectAppearingLater)
gyr_process_test(DecodeOnceGoingAwayLater decode_once ENV "GYRMathDebug=1"
  ARGS --gtest_filter=DecodeOnce.DebugObjectGoingAwayLater)
