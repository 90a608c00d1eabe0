gyr_process_executable(decode_concurrent GYRXlatorToolsimp Threads::Threads)
gyr_process_test(DecodeConcurrentFirstCallsOn decode_concurrent ENV "GYRMathDebug=1"
  ARGS --gtest_filter=DecodeConcurrent.FirstCallsWithSwitchOn)
gyr_process_test(DecodeConcurrentFirstCallsOff decode_concurrent ENV "GYRMathDebug="
  ARGS --gtest_filter=DecodeConcurrent.FirstCallsWithSwitchOff)
