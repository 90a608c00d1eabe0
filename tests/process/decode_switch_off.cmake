gyr_process_executable(decode_switch_off GYRXlatorToolsimp)
gyr_process_test(DecodeSwitchOffUnset decode_switch_off ENV "GYRMathDebug=")
gyr_process_test(DecodeSwitchOffZero decode_switch_off ENV "GYRMathDebug=0")
