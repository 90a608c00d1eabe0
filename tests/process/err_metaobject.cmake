# Error classes: concurrent first use of each meta-object makes exactly one.
gyr_process_executable(err_metaobject GYRXlatorToolsimp)
gyr_process_test(ErrMetaObjectConcurrentFirstUse err_metaobject)
