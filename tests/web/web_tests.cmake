# The browser build's tests (label "web"): tests/web/web_test.mjs drives build/web in Debian's
# chromium. Each case is skipped with its reason (exit 77) when build/web, chromium or
# playwright-core (cd tests/web && npm ci) is absent, so a suite without the web build stays green.
find_program(DUNKAVOR_NODE node)
if(DUNKAVOR_NODE)
  foreach(web_case menu level coins offline back)
    add_test(NAME web.${web_case}
             COMMAND ${DUNKAVOR_NODE} ${CMAKE_CURRENT_LIST_DIR}/web_test.mjs ${web_case}
                     ${CMAKE_SOURCE_DIR}/build/web ${CMAKE_BINARY_DIR}/screenshots)
    set_tests_properties(web.${web_case} PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
  endforeach()
endif()
