# The Android host bridge (JniHost) is real JNI code, compiled when a JDK's jni.h is found
# (Debian: openjdk-17-jdk-headless). It needs only the header: the Java VM calls in through
# JNI_OnLoad, so nothing links against libjvm.
#
# FindJNI looks at JAVA_HOME and a list of well-known folders; Debian's JDK packages without
# default-jdk are in neither, so JAVA_HOME is derived from the javac on the path when unset.
macro(dunkavor_find_jni)
  if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
    find_program(DUNKAVOR_JAVAC javac)
    if(DUNKAVOR_JAVAC)
      file(REAL_PATH "${DUNKAVOR_JAVAC}" _dunkavor_javac)
      get_filename_component(_dunkavor_jdk "${_dunkavor_javac}" DIRECTORY)
      get_filename_component(_dunkavor_jdk "${_dunkavor_jdk}" DIRECTORY)
      set(JAVA_HOME "${_dunkavor_jdk}" CACHE PATH "JDK used for the JNI host and its test")
    endif()
  endif()
  find_package(JNI QUIET OPTIONAL_COMPONENTS JVM)
endmacro()

dunkavor_find_jni()
if(JNI_FOUND)
  target_include_directories(dunkavor_platform PUBLIC ${JNI_INCLUDE_DIRS})
  target_compile_definitions(dunkavor_platform PUBLIC DUNKAVOR_HAS_JNI=1)
  message(STATUS "JniHost: built against ${JNI_INCLUDE_DIRS}")
else()
  message(STATUS "JniHost: not built, no JDK with jni.h found (install openjdk-17-jdk-headless)")
endif()

# Online versus (NatsHost, NatsLink) needs the NATS C client (Debian: libnats-dev); without it the
# desktop plays versus against the computer only, as before.
# Debian's CMake package file of libnats names a static library the package does not ship, so the
# library is found through pkg-config. The browser build has no NATS client (pkg-config would find the
# machine's own library, not one built for the browser).
if(NOT EMSCRIPTEN)
  pkg_check_modules(NATS QUIET IMPORTED_TARGET GLOBAL libnats)
endif()
if(NATS_FOUND AND NOT EMSCRIPTEN) # NATS_FOUND may stand in a cache from before
  target_link_libraries(dunkavor_platform PUBLIC PkgConfig::NATS)
  target_compile_definitions(dunkavor_platform PUBLIC DUNKAVOR_HAS_NATS=1)
  message(STATUS "NatsHost: built against the NATS C client ${NATS_VERSION}")
else()
  message(STATUS "NatsHost: not built, no NATS C client found (install libnats-dev)")
endif()
