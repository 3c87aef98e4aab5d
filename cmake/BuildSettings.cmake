# Build settings: values fixed at build time and read by the game through one generated header,
# ${CMAKE_BINARY_DIR}/generated/dunkavor/BuildSettings.h (#include "dunkavor/BuildSettings.h").
#
# To add a text setting: one dunkavor_text_setting() call below and one line in BuildSettings.h.in
# that uses @NAME_C@ (the value as a C string literal, quotes and backslashes escaped).

# Declares the cache variable NAME (a STRING, default DEFAULT) and sets NAME_C to its value as a C++
# string literal, quotes included.
function(dunkavor_text_setting name default doc)
  set(${name} "${default}" CACHE STRING "${doc}")
  set(value "${${name}}")
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${name}_C "\"${value}\"" PARENT_SCOPE)
endfunction()

# Ad unit identifiers of the advertising platform. Empty means the desktop "house" ads of our own.
dunkavor_text_setting(DUNKAVOR_AD_BANNER_ID "" "Ad unit of the top banner (empty: house ads)")
dunkavor_text_setting(DUNKAVOR_AD_MEDIUM_ID "" "Ad unit of the medium-rectangle banner (empty: house ads)")
dunkavor_text_setting(DUNKAVOR_AD_INTERSTITIAL_ID "" "Ad unit of the interstitial (empty: house ads)")
dunkavor_text_setting(DUNKAVOR_AD_REWARD_ID "" "Ad unit of the rewarded video (empty: house ads)")
dunkavor_text_setting(DUNKAVOR_REWARD_APP_ID "0001" "Application number of the reward-code service (four digits)")
dunkavor_text_setting(DUNKAVOR_REWARD_CODE_URL "" "Reward-code service address (empty: no rewards on the desktop)")
dunkavor_text_setting(DUNKAVOR_MORE_GAMES_URL "" "More-games page (empty: the page is not offered)")
# Base addresses of the maker's content server (push-topic list) and consent-information server (IP
# check, detail pages); https only. Empty: no server, every download and check fails as offline.
dunkavor_text_setting(DUNKAVOR_CONTENT_SERVER "" "Content server base address, https:// (empty: none)")
dunkavor_text_setting(DUNKAVOR_CONSENT_SERVER "" "Consent-information server base address, https:// (empty: none)")
foreach(server DUNKAVOR_CONTENT_SERVER DUNKAVOR_CONSENT_SERVER)
  if(NOT "${${server}}" STREQUAL "" AND NOT "${${server}}" MATCHES "^https://[^/]")
    message(FATAL_ERROR "${server} must be an https:// address, not \"${${server}}\"")
  endif()
endforeach()

set(DUNKAVOR_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in"
               "${DUNKAVOR_GENERATED_DIR}/dunkavor/BuildSettings.h" @ONLY)
# Every target below the root (dunkavor_platform and all that use it) finds the generated header.
include_directories("${DUNKAVOR_GENERATED_DIR}")
