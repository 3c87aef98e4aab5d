# The JNI host's round trip runs in a real Java VM: the test loads libjvm at run time and uses a small
# Java class of ours, compiled here, that plays the app's activity and app class. Without a JDK the
# test is compiled to skip with the reason.
dunkavor_find_jni()
find_package(Java QUIET COMPONENTS Development)
if(JNI_FOUND AND JAVA_JVM_LIBRARY AND Java_JAVAC_EXECUTABLE)
  set(_host_java_source ${CMAKE_CURRENT_SOURCE_DIR}/host/java/com/quenzal/basketball/Dunkavor.java)
  set(_host_java_classes ${CMAKE_CURRENT_BINARY_DIR}/host_java)
  set(_host_java_class ${_host_java_classes}/com/quenzal/basketball/Dunkavor.class)
  add_custom_command(OUTPUT ${_host_java_class}
                     COMMAND ${Java_JAVAC_EXECUTABLE} -d ${_host_java_classes} ${_host_java_source}
                     DEPENDS ${_host_java_source}
                     COMMENT "Compiling the Java side of the JNI host test")
  add_custom_target(dunkavor_host_java DEPENDS ${_host_java_class})
  add_dependencies(dunkavor_tests dunkavor_host_java)
  target_compile_definitions(dunkavor_tests PRIVATE DUNKAVOR_JVM_LIBRARY="${JAVA_JVM_LIBRARY}"
                                                    DUNKAVOR_HOST_JAVA_CLASSES="${_host_java_classes}")
  target_link_libraries(dunkavor_tests PRIVATE ${CMAKE_DL_LIBS})
else()
  message(STATUS "JniHost test: will skip, no JDK found (install openjdk-17-jdk-headless)")
endif()
